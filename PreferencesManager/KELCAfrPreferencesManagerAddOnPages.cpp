//===- KELCAfrPreferencesManagerAddOnPages.cpp - Placing the pages of add-ons in the trees -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrModelBase.h"
#include "KELAfrPreferencePaths.h"
#include "KELAfrPropertyBundle.h"
#include "KELICAfrComponent.h"
#include "KELRscCatalog.h"
#include "KELVidWidget.h"

void KELCAfrPreferencesManager::CreateADKPreferencesList() {
  _ADKLocations.RemoveAll();
  _ADKPageFiles.RemoveAll();
  _PendingADKLocations.RemoveAll();
  _PendingADKPageFiles.RemoveAll();
  FormPageListAtPath("ADKPreferences");
  for (const KELString &file : _PageList) {
    KELString catalog = KELAfrPreferencePaths::WithoutXmlExtension(file);
    KELString location;
    KELRscCatalog::BuildResource(catalog, catalog + ".Location", location, nullptr, 0, "");
    _ADKPageFiles.Append(file);
    _PendingADKPageFiles.Append(file);
    _ADKLocations.Append(location);
    _PendingADKLocations.Append(location);
  }
}

void KELCAfrPreferencesManager::UpdateNewADKPageList(const KELString &location) {
  for (int i = _PendingADKLocations.Size(); i >= 1; --i)
    if (_PendingADKLocations[i] == location) {
      _PendingADKLocations.RemovePosition(i);
      _PendingADKPageFiles.RemovePosition(i);
    }
}

KELAfrModelBase *KELCAfrPreferencesManager::GetNextExistingNode(KELAfrModelBase *node, KELString &path) {
  while (node) {
    KELAfrPreferencePaths::RemoveLastName(path);
    if (path.IsEmpty())
      return nullptr;
    if (KELAfrModelBase *next = node->GetNextSibling())
      return next;
    node = node->GetParent();
  }
  return nullptr;
}

void KELCAfrPreferencesManager::AddNewADKPreferences(const KELString &tree) {
  if (KELSmartPtr<KELICAfrComponent> root = GetTreeRootComponent(tree)) {
    KELAfrModelBase *node = root->GetModel();
    KELString path = node ? node->GetName() : KELString();
    while (node) {
      if (KELAfrModelBase *child = node->GetFirstChild()) {
        node = child;
        path += "\\" + child->GetName();
        continue;
      }
      UpdateNewADKPageList(path);
      node = GetNextExistingNode(node, path);
      if (node)
        path += "\\" + node->GetName();
    }
  }
  CreateAndAddNewADKNode(tree);
}

void KELCAfrPreferencesManager::CreateAndAddNewADKNode(const KELString &tree) {
  KELString treeChain = GetDefaultTreePath(tree);
  // The nodes added below go under the root, which stays the same component.
  KELSmartPtr<KELICAfrComponent> root;
  for (int i = 1; i <= _PendingADKLocations.Size() && i <= _PendingADKPageFiles.Size(); ++i) {
    const KELString location = _PendingADKLocations[i];
    if (!location.Contains(tree))
      continue;
    if (!root)
      root = GetTreeRootComponent(tree);
    if (!root)
      return;
    KELString known;
    KELAfrModelBase *node = root->GetModel();
    KELString walk = node ? node->GetName() : KELString();
    while (node) {
      KELAfrModelBase *next = nullptr;
      if (location.Contains(node->GetName())) {
        known += "\\" + node->GetName();
        next = node->GetFirstChild();
        if (next)
          walk += "\\" + next->GetName();
      }
      if (!next) {
        next = GetNextExistingNode(node, walk);
        if (next)
          walk += "\\" + next->GetName();
      }
      node = next;
    }
    if (known.StartsWith("\\"))
      known = known.SubString(1);
    const KELString catalog = KELAfrPreferencePaths::WithoutXmlExtension(_PendingADKPageFiles[i]);
    // A node name found inside another name can give a prefix that does not
    // lead to the location; the entry is then left where it is.
    while (known != location && location.StartsWith(known + "\\")) {
      KELString rest = location.SubString(known.GetLengthInChar() + 1);
      int end = rest.Search("\\");
      KELString name = end < 0 ? rest : rest.SubString(0, end);
      if (name.IsEmpty())
        break;
      AddNewADKNode(treeChain + "\\" + known, name, catalog);
      known += "\\" + name;
    }
  }
}

void KELCAfrPreferencesManager::AddNewADKNode(const KELString &parentChain, const KELString &nodeName,
                                              const KELString &catalog) {
  if (!_Window)
    return;
  KELSmartPtr<KELICAfrComponent> parent = GetComponentFromPath(_Window.Get(), parentChain, '\\');
  if (!parent)
    return;
  KELAfrPropertyBundle bundle;
  FillPropertyBundle(&bundle, nodeName, catalog);
  KELICAfrComponent *child = nullptr;
  parent->CreateChild("KELCAfrTree", nodeName, &bundle, &child);
  KELSmartPtr<KELICAfrComponent> added = KELSmartPtr<KELICAfrComponent>::Adopt(child);
  // A shown parent gave the new node its view as it was added; showing the
  // parent again would refresh all its nodes once per node added.
  if (!parent->GetVisibility() || !added || !added->GetView())
    parent->SetVisibility(true);
}

void KELCAfrPreferencesManager::FillPropertyBundle(KELAfrPropertyBundle *bundle, const KELString &name,
                                                   const KELString &catalog) {
  KELString tooltip, icon;
  KELRscCatalog::BuildResource(catalog, name + ".Tooltip", tooltip, nullptr, 0, "");
  KELUnicodeString display = KELMsgCatalog::BuildMessage(catalog, name + ".Display", nullptr, 0, KELUnicodeString());
  KELRscCatalog::BuildResource(catalog, name + ".Icon", icon, nullptr, 0, "");
  if (!bundle)
    return;
  bundle->Set("Name", KELSYPValue::String(name));
  bundle->SetText("Tooltip", KELUnicodeString(tooltip));
  bundle->SetText("Display", display);
  bundle->SetText("Icon", KELUnicodeString(icon));
}
