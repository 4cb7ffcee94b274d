//===- KELChoicesTestInstallation.h - A small installation for choice tests -*- C++ -*-===//
#pragma once

#include "KELAfrModelRoot.h"
#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfKELVidRGBA.h"
#include "KELBoxingOfint.h"
#include "KELCAfrForm.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrPreferenceControl.h"
#include "KELCatalogPath.h"
#include "KELIAfrControlPage.h"
#include "KELSettingStore.h"
#include "KELTempDir.h"
#include "KELXMLDOMDocument.h"
#include "KELXMLDOMDocumentBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

/// The page of the controls under test: its repositories and resource file.
class KELChoicesTestPage : public KELIAfrControlPage {
public:
  KELSettingRepository *GetSettingRepository() override { return user.Get(); }
  KELSysSettingRepository *GetSysSettingRepository() override { return system.Get(); }
  KELString GetPageResourceFile() const override { return resourceFile; }

  KELSmartPtr<KELSettingRepository> user;
  KELSmartPtr<KELSysSettingRepository> system;
  KELString resourceFile;
};

/// A model node that answers class queries as an item does, so that a
/// control finds its resource file on it.
class KELChoicesTestItem : public KELAfrModelRoot {
public:
  KELChoicesTestItem() : _meta("KELAfrPrefItem", KELAfrModelRoot::ClassMetaObject(), "Test") {}
  const KELMetaObject *GetMetaObject() const override { return &_meta; }

private:
  KELMetaObject _meta;
};

/// A temporary installation: the catalog "ChoTest" (messages and resources),
/// the repository "ChoRepo" of the kind asked for, and a control form inside
/// a component whose model is an item of resource file "ChoTest".
class KELChoicesTestInstallation {
public:
  explicit KELChoicesTestInstallation(const std::string &messages = "", const std::string &resources = "",
                                      bool newKind = true) {
    _folder.Write("msgcatalog/English/ChoTest.KELNls", messages);
    _folder.Write("msgcatalog/ChoTest.KELRsc", resources);
    KELCatalogPath::Configure((_folder.Path() / "msgcatalog").string(), "English");
    KELSettingStore::Configure((_folder.Path() / "user").string(), {});
    if (newKind)
      page.system = KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository("ChoRepo"));
    else
      page.user = KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("ChoRepo"));
    page.resourceFile = "ChoTest";

    holder = KELSmartPtr<KELCAfrForm>::Adopt(new KELCAfrForm());
    item = KELSmartPtr<KELChoicesTestItem>::Adopt(new KELChoicesTestItem());
    item->SetResourceFile("ChoTest");
    holder->SetModel(item.Get());
    KELICAfrComponent *made = nullptr;
    holder->CreateChild("KELCAfrForm", "ControlFrom", nullptr, &made);
    form = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  }
  ~KELChoicesTestInstallation() { KELCatalogPath::ForgetConfiguration(); }

  /// A built control of `dataType` for the data-type element `xml`.
  KELSmartPtr<KELCAfrPreferenceControl> Build(const char *dataType, const char *setting, const std::string &xml,
                                              const char *representation = "", const char *moreInfo = "") {
    KELSmartPtr<KELXMLDOMDocumentBuilder> builder =
        KELSmartPtr<KELXMLDOMDocumentBuilder>::Adopt(new KELXMLDOMDocumentBuilder());
    KELXMLDOMDocument document;
    EXPECT_TRUE(SUCCEEDED(builder->ParseText(xml, document))) << builder->GetLastError();
    KELCAfrPreferenceControl::Arguments arguments{form.Get(),     setting,  &page,    document.GetDocumentElement(),
                                                  nullptr,        nullptr,  representation, moreInfo, 60, 0};
    KELSmartPtr<KELCAfrPreferenceControl> control = KELCAfrPreferenceControl::CreateForDataType(dataType, arguments);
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

  template <typename T> void StoreValues(const char *setting, const T *values, int count) {
    if (page.system)
      ASSERT_EQ(page.system->WriteAttr(setting, values, count), S_OK);
    else
      ASSERT_EQ(page.user->WriteSetting(setting, values, count), S_OK);
  }
  template <typename T> void Store(const char *setting, T value) { StoreValues(setting, &value, 1); }
  /// The stored value, or `fallback` when there is none of that count.
  template <typename T> T Stored(const char *setting, T fallback) const {
    T value = fallback;
    if (page.system)
      page.system->ReadAttr(setting, &value);
    else
      page.user->ReadSetting(setting, &value);
    return value;
  }

  KELChoicesTestPage page;
  KELSmartPtr<KELCAfrForm> holder;
  KELSmartPtr<KELChoicesTestItem> item;
  KELSmartPtr<KELICAfrComponent> form;

private:
  KELTempDir _folder;
};

inline KELSmartPtr<KELBaseUnknown> BoxInt(int value) {
  return KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfint(value));
}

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
