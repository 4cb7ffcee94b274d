//===- KELControlsTestInstallation.cpp - A small installation for control tests ---===//
#include "KELControlsTestInstallation.h"

#include "KELCatalogPath.h"
#include "KELSettingStore.h"
#include "KELXMLDOMDocumentBuilder.h"

#include <vector>

// Lays out a small installation in a temporary folder, points the catalog lookup and the setting
// store at it, and builds controls inside a form there. The constructor fills `page` with one
// repository and prepares the forms; Build then turns a piece of XML into a metadata node, creates
// the control for the data type and lets it build its fields, which FormItem and Field look up. A
// test that wants a starting value stores it before Build. Both path configurations are static, so
// the installation created last decides them for the whole process.
KELControlsTestInstallation::KELControlsTestInstallation(const std::string &messages, const std::string &resources,
                                                         bool newKind, const std::string &adminSettings)
    : KELControlsTestInstallation(Contents{"CtlTest", "CtlRepo", messages, resources, newKind, adminSettings, ""}) {}

// The order carries the set-up: the files are written first, then the paths are configured, and
// only then are the repository opened and the forms made. Messages go into the language folder,
// resources directly into the catalog folder.
KELControlsTestInstallation::KELControlsTestInstallation(const Contents &contents) {
  _folder.Write("msgcatalog/English/" + contents.catalog + ".KELNls", contents.messages);
  _folder.Write("msgcatalog/" + contents.catalog + ".KELRsc", contents.resources);
  if (!contents.customControls.empty())
    _folder.Write("msgcatalog/CustomControls.KELRsc", contents.customControls);
  KELCatalogPath::Configure((_folder.Path() / "msgcatalog").string(), "English");
  std::vector<std::string> reference;
  // Without administrator values the list of reference folders stays empty.
  if (!contents.adminSettings.empty()) {
    _folder.Write("reference/" + contents.repository + ".json", contents.adminSettings);
    reference.push_back((_folder.Path() / "reference").string());
  }
  KELSettingStore::Configure((_folder.Path() / "user").string(), reference);
  // Exactly one of the two repositories is set. Store and Stored test `page.system` first and
  // otherwise use `page.user` unchecked, so one must exist.
  if (contents.newKind)
    page.system =
        KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository(contents.repository));
  else
    page.user = KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository(contents.repository));
  page.resourceFile = contents.catalog;

  holder = KELSmartPtr<KELCAfrForm>::Adopt(new KELCAfrForm());
  item = KELSmartPtr<KELTestNamedNode>::Adopt(new KELTestNamedNode("KELAfrPrefItem"));
  item->SetResourceFile(contents.catalog);
  holder->SetModel(item.Get());
  KELICAfrComponent *made = nullptr;
  // The name is the first part of the component path in test events, "ControlFrom/...", so it
  // cannot change alone. The new child comes back through the out parameter and `form` adopts it.
  holder->CreateChild("KELCAfrForm", "ControlFrom", nullptr, &made);
  form = KELSmartPtr<KELICAfrComponent>::Adopt(made);
}

KELControlsTestInstallation::~KELControlsTestInstallation() { KELCatalogPath::ForgetConfiguration(); }

// EXPECT is used because ASSERT needs a function returning void. After a parse error the test is
// marked failed, but the call still returns the element of whatever document there is.
KELXMLDOMNode KELControlsTestInstallation::Metadata(const std::string &xml) {
  auto builder = KELSmartPtr<KELXMLDOMDocumentBuilder>::Adopt(new KELXMLDOMDocumentBuilder());
  KELXMLDOMDocument document;
  EXPECT_TRUE(SUCCEEDED(builder->ParseText(xml, document))) << builder->GetLastError();
  return document.GetDocumentElement();
}

// The arguments point at this installation's own form and page, so they must not outlive it.
KELCAfrPreferenceControl::Arguments KELControlsTestInstallation::ArgumentsFor(const char *setting,
                                                                              const KELXMLDOMNode &node,
                                                                              const char *representation,
                                                                              const char *moreInfo, int indent) {
  return KELCAfrPreferenceControl::Arguments{form.Get(), setting,        &page,    node, nullptr,
                                             nullptr,    representation, moreInfo, 60,   indent};
}

KELSmartPtr<KELCAfrPreferenceControl> KELControlsTestInstallation::Build(const char *dataType, const char *setting,
                                                                         const std::string &xml,
                                                                         const char *representation,
                                                                         const char *moreInfo, int indent) {
  // An empty `xml` passes a null node instead of parsing nothing, which would count as a failure
  // in Metadata.
  KELSmartPtr<KELCAfrPreferenceControl> control = KELCAfrPreferenceControl::CreateForDataType(
      dataType, ArgumentsFor(setting, xml.empty() ? KELXMLDOMNode() : Metadata(xml), representation, moreInfo, indent));
  // The factory may give no control; the null is returned for the test to check.
  if (control)
    control->BuildControl();
  return control;
}

// Null when no such child exists or when it is of another class. The pointer is borrowed from the
// form and must not be released.
KELCAfrFormItem *KELControlsTestInstallation::FormItem(const KELString &name) const {
  return dynamic_cast<KELCAfrFormItem *>(form->FindChild(name).Get());
}

KELCAfrFormItemField *KELControlsTestInstallation::Field(const KELString &formItem, const KELString &field) const {
  KELCAfrFormItem *found = FormItem(formItem);
  return found ? found->FindField(field) : nullptr;
}

void KELControlsTestInstallation::StoreText(const char *setting, const char *text) {
  // Passing `text` straight to Store would deduce a character pointer as the value type, and the
  // address of the pointer would be handed to the repository.
  KELUnicodeString value(text);
  Store(setting, value);
}

std::string KELControlsTestInstallation::StoredText(const char *setting) const {
  return Stored(setting, KELUnicodeString("<none>")).ConvertToUTF8();
}
