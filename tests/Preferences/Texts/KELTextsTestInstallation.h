//===- KELTextsTestInstallation.h - A small installation for text controls -*- C++ -*-===//
#pragma once

#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfint.h"
#include "KELControlsTestInstallation.h"
#include "KELEnvironment.h"

#include <climits>
#include <cstdlib>
#include <string>

/// The control-test installation with the catalog "TxtTest", the
/// repository "TxtRepo" and, when given, the resource catalog "CustomControls".
class KELTextsTestInstallation : public KELControlsTestInstallation {
public:
  explicit KELTextsTestInstallation(const std::string &messages = "", const std::string &resources = "",
                                    bool newKind = true, const std::string &customControls = "")
      : KELControlsTestInstallation(Contents{.catalog = "TxtTest",
                                             .repository = "TxtRepo",
                                             .messages = messages,
                                             .resources = resources,
                                             .newKind = newKind,
                                             .customControls = customControls}) {}
};

/// Sets an environment variable for one scope; the platform's kept answers
/// are forgotten on both ends so the change is seen.
class KELTextsScopedVariable {
public:
  KELTextsScopedVariable(const char *name, const char *value) : _name(name) {
    setenv(name, value, 1);
    KELEnvironment::ForgetKeptValues();
  }
  ~KELTextsScopedVariable() {
    unsetenv(_name.c_str());
    KELEnvironment::ForgetKeptValues();
  }

private:
  std::string _name;
};

inline KELSmartPtr<KELBaseUnknown> BoxText(const char *text) {
  return KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfKELUnicodeString(KELUnicodeString(text)));
}
inline int IntOf(const KELCAfrFormItemField *field) {
  auto *boxed = field ? dynamic_cast<KELBoxingOfint *>(field->GetValue()) : nullptr;
  return boxed ? boxed->GetValue() : INT_MIN;
}
inline std::string TextOf(const KELCAfrFormItemField *field) {
  return field ? field->GetValueText().ConvertToUTF8() : std::string("<no field>");
}
/// A change reported by the form; `status` comes back in `inOut`.
inline HRESULT Change(KELCAfrPreferenceControl &control, KELBaseUnknown *value, const char *event = "ValueChanged",
                      const char *status = "", KELUnicodeString *inOut = nullptr) {
  KELUnicodeString answer(status);
  HRESULT result = control.OnValueChanged(control.GetSettingName(), value, event, answer);
  if (inOut)
    *inOut = answer;
  return result;
}
