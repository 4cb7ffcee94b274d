//===- KELControlsTestInstallation.h - A small installation for control tests -*- C++ -*-===//
#pragma once

#include "KELAfrModelRoot.h"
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

#include <string>

/// The page of the controls under test: its repositories and resource file.
class KELTestControlPage : public KELIAfrControlPage {
public:
  KELSettingRepository *GetSettingRepository() override { return user.Get(); }
  KELSysSettingRepository *GetSysSettingRepository() override { return system.Get(); }
  KELString GetPageResourceFile() const override { return resourceFile; }

  KELSmartPtr<KELSettingRepository> user;
  KELSmartPtr<KELSysSettingRepository> system;
  KELString resourceFile;
};

/// A model node that answers class queries as the node of class `Name` does
/// (an item, a page ...), so that a control finds its resource file on it.
class KELTestNamedNode : public KELAfrModelRoot {
public:
  explicit KELTestNamedNode(const char *className) : _meta(className, KELAfrModelRoot::ClassMetaObject(), "Test") {}
  const KELMetaObject *GetMetaObject() const override { return &_meta; }

private:
  KELMetaObject _meta;
};

/// A temporary installation: the catalog "CtlTest" (messages and resources),
/// the repository "CtlRepo" of the kind asked for (with optional
/// administrator values), a control form inside a component whose model is
/// an item node of resource file "CtlTest", and the page.
class KELControlsTestInstallation {
public:
  explicit KELControlsTestInstallation(const std::string &messages = "", const std::string &resources = "",
                                       bool newKind = true, const std::string &adminSettings = "") {
    _folder.Write("msgcatalog/English/CtlTest.KELNls", messages);
    _folder.Write("msgcatalog/CtlTest.KELRsc", resources);
    KELCatalogPath::Configure((_folder.Path() / "msgcatalog").string(), "English");
    std::vector<std::string> reference;
    if (!adminSettings.empty()) {
      _folder.Write("reference/CtlRepo.json", adminSettings);
      reference.push_back((_folder.Path() / "reference").string());
    }
    KELSettingStore::Configure((_folder.Path() / "user").string(), reference);
    if (newKind)
      page.system = KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository("CtlRepo"));
    else
      page.user = KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("CtlRepo"));
    page.resourceFile = "CtlTest";

    holder = KELSmartPtr<KELCAfrForm>::Adopt(new KELCAfrForm());
    item = KELSmartPtr<KELTestNamedNode>::Adopt(new KELTestNamedNode("KELAfrPrefItem"));
    item->SetResourceFile("CtlTest");
    holder->SetModel(item.Get());
    KELICAfrComponent *made = nullptr;
    holder->CreateChild("KELCAfrForm", "ControlFrom", nullptr, &made);
    form = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  }
  ~KELControlsTestInstallation() { KELCatalogPath::ForgetConfiguration(); }

  /// The first element of `xml`: the data-type element of a setting.
  KELXMLDOMNode Metadata(const std::string &xml) {
    KELSmartPtr<KELXMLDOMDocumentBuilder> builder = KELSmartPtr<KELXMLDOMDocumentBuilder>::Adopt(new KELXMLDOMDocumentBuilder());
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
        dataType, ArgumentsFor(setting, xml.empty() ? KELXMLDOMNode() : Metadata(xml), representation, moreInfo, indent));
    if (control)
      control->BuildControl();
    return control;
  }

  KELCAfrFormItem *FormItem(const KELString &name) const {
    return dynamic_cast<KELCAfrFormItem *>(form->FindChild(name).Get());
  }
  KELCAfrFormItemField *Field(const KELString &formItem, const KELString &field) const {
    KELCAfrFormItem *item = FormItem(formItem);
    return item ? item->FindField(field) : nullptr;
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
  KELTestControlPage page;
  KELSmartPtr<KELCAfrForm> holder;
  KELSmartPtr<KELTestNamedNode> item;
  KELSmartPtr<KELICAfrComponent> form;
};
