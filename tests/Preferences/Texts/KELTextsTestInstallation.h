//===- KELTextsTestInstallation.h - A small installation for text controls -*- C++ -*-===//
#pragma once

#include "KELAfrModelRoot.h"
#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfint.h"
#include "KELCAfrForm.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrPreferenceControl.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"
#include "KELIAfrControlPage.h"
#include "KELSettingStore.h"
#include "KELTempDir.h"
#include "KELXMLDOMDocument.h"
#include "KELXMLDOMDocumentBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

/// The page of the controls under test: its repositories and resource file.
class KELTextsTestPage : public KELIAfrControlPage {
public:
  KELSettingRepository *GetSettingRepository() override { return user.Get(); }
  KELSysSettingRepository *GetSysSettingRepository() override { return system.Get(); }
  KELString GetPageResourceFile() const override { return resourceFile; }

  KELSmartPtr<KELSettingRepository> user;
  KELSmartPtr<KELSysSettingRepository> system;
  KELString resourceFile;
};

/// A model node that answers class queries as an item node does, so that a
/// control finds its resource file on it.
class KELTextsTestItemNode : public KELAfrModelRoot {
public:
  KELTextsTestItemNode() : _meta("KELAfrPrefItem", KELAfrModelRoot::ClassMetaObject(), "Test") {}
  const KELMetaObject *GetMetaObject() const override { return &_meta; }

private:
  KELMetaObject _meta;
};

/// A temporary installation: the catalog "TxtTest" (messages and resources),
/// optionally the resource catalog "CustomControls", the repository
/// "TxtRepo" of the kind asked for, a control form inside a component whose
/// model is an item node of resource file "TxtTest", and the page.
class KELTextsTestInstallation {
public:
  explicit KELTextsTestInstallation(const std::string &messages = "", const std::string &resources = "",
                                    bool newKind = true, const std::string &customControls = "") {
    _folder.Write("msgcatalog/English/TxtTest.KELNls", messages);
    _folder.Write("msgcatalog/TxtTest.KELRsc", resources);
    if (!customControls.empty())
      _folder.Write("msgcatalog/CustomControls.KELRsc", customControls);
    KELCatalogPath::Configure((_folder.Path() / "msgcatalog").string(), "English");
    KELSettingStore::Configure((_folder.Path() / "user").string(), {});
    if (newKind)
      page.system = KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository("TxtRepo"));
    else
      page.user = KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("TxtRepo"));
    page.resourceFile = "TxtTest";

    holder = KELSmartPtr<KELCAfrForm>::Adopt(new KELCAfrForm());
    item = KELSmartPtr<KELTextsTestItemNode>::Adopt(new KELTextsTestItemNode());
    item->SetResourceFile("TxtTest");
    holder->SetModel(item.Get());
    KELICAfrComponent *made = nullptr;
    holder->CreateChild("KELCAfrForm", "ControlFrom", nullptr, &made);
    form = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  }
  ~KELTextsTestInstallation() { KELCatalogPath::ForgetConfiguration(); }

  /// The first element of `xml`: the data-type element of a setting.
  KELXMLDOMNode Metadata(const std::string &xml) {
    auto builder = KELSmartPtr<KELXMLDOMDocumentBuilder>::Adopt(new KELXMLDOMDocumentBuilder());
    KELXMLDOMDocument document;
    EXPECT_TRUE(SUCCEEDED(builder->ParseText(xml, document))) << builder->GetLastError();
    return document.GetDocumentElement();
  }

  KELCAfrPreferenceControl::Arguments ArgumentsFor(const char *setting, const KELXMLDOMNode &node,
                                                   const char *representation = "", const char *moreInfo = "",
                                                   int indent = 0) {
    return KELCAfrPreferenceControl::Arguments{form.Get(), setting, &page, node, nullptr, nullptr,
                                               representation, moreInfo, 60, indent};
  }
  /// A built control of `dataType`.
  KELSmartPtr<KELCAfrPreferenceControl> Build(const char *dataType, const char *setting, const std::string &xml,
                                              const char *representation = "", const char *moreInfo = "",
                                              int indent = 0) {
    KELSmartPtr<KELCAfrPreferenceControl> control = KELCAfrPreferenceControl::CreateForDataType(
        dataType,
        ArgumentsFor(setting, xml.empty() ? KELXMLDOMNode() : Metadata(xml), representation, moreInfo, indent));
    if (control)
      control->BuildControl();
    return control;
  }

  KELCAfrFormItem *FormItem(const KELString &name) const {
    return dynamic_cast<KELCAfrFormItem *>(form->FindChild(name).Get());
  }
  KELCAfrFormItemField *Field(const KELString &formItem, const KELString &field) const {
    KELCAfrFormItem *found = FormItem(formItem);
    return found ? found->FindField(field) : nullptr;
  }

  void StoreText(const char *setting, const char *text) {
    KELUnicodeString value(text);
    if (page.system)
      ASSERT_EQ(page.system->WriteAttr(setting, &value), S_OK);
    else
      ASSERT_EQ(page.user->WriteSetting(setting, &value), S_OK);
  }
  /// The stored text, or "<none>" when nothing is stored.
  std::string StoredText(const char *setting) const {
    KELUnicodeString value("<none>");
    if (page.system)
      page.system->ReadAttr(setting, &value);
    else
      page.user->ReadSetting(setting, &value);
    return value.ConvertToUTF8();
  }
  template <typename T> void Store(const char *setting, T value) {
    if (page.system)
      ASSERT_EQ(page.system->WriteAttr(setting, &value), S_OK);
    else
      ASSERT_EQ(page.user->WriteSetting(setting, &value), S_OK);
  }
  template <typename T> T Stored(const char *setting, T fallback) const {
    T value = fallback;
    if (page.system)
      page.system->ReadAttr(setting, &value);
    else
      page.user->ReadSetting(setting, &value);
    return value;
  }

  const KELTempDir &Folder() const { return _folder; }

private:
  KELTempDir _folder;

public:
  KELTextsTestPage page;
  KELSmartPtr<KELCAfrForm> holder;
  KELSmartPtr<KELTextsTestItemNode> item;
  KELSmartPtr<KELICAfrComponent> form;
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

inline KELSmartPtr<KELBaseUnknown> BoxInt(int value) {
  return KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfint(value));
}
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
