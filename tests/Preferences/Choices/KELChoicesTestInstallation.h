//===- KELChoicesTestInstallation.h - A small installation for choice tests -*- C++ -*-===//
#pragma once

#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfKELVidRGBA.h"
#include "KELBoxingOfint.h"
#include "KELControlsTestInstallation.h"

#include <climits>
#include <string>

/// The control-test installation with the catalog "ChoTest" and the
/// repository "ChoRepo".
class KELChoicesTestInstallation : public KELControlsTestInstallation {
public:
  explicit KELChoicesTestInstallation(const std::string &messages = "", const std::string &resources = "",
                                      bool newKind = true)
      : KELControlsTestInstallation(Contents{.catalog = "ChoTest",
                                             .repository = "ChoRepo",
                                             .messages = messages,
                                             .resources = resources,
                                             .newKind = newKind}) {}
};

inline int IntOf(KELBaseUnknown *value) {
  auto *boxed = dynamic_cast<KELBoxingOfint *>(value);
  return boxed ? boxed->GetValue() : INT_MIN;
}

inline KELUnicodeString TextOf(KELBaseUnknown *value) {
  auto *boxed = dynamic_cast<KELBoxingOfKELUnicodeString *>(value);
  return boxed ? boxed->GetValue() : KELUnicodeString("<no text>");
}

/// Reports `value` to `control` as the form does, with `event` naming the
/// field; answers the status text afterwards.
inline KELUnicodeString Report(KELCAfrPreferenceControl &control, KELBaseUnknown *value, const char *event,
                               const char *status = "") {
  KELUnicodeString inOut(status);
  control.OnValueChanged(control.GetSettingName(), value, event, inOut);
  return inOut;
}
