//===- KELCAfrPreferencesManagerAddOnPages.cpp - Placing the pages of add-ons in the trees -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrModelBase.h"
#include "KELAfrPreferencePaths.h"
#include "KELAfrPropertyBundle.h"
#include "KELICAfrComponent.h"
#include "KELRscCatalog.h"
#include "KELVidWidget.h"

#include <unordered_set>
#include <vector>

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

namespace {
// A tree's nodes in depth-first order, each with the index just past its
// subtree: a walk passes over a whole subtree in one step.
struct FlatNode {
  KELAfrModelBase *Model;
  std::size_t End;
};

void Flatten(KELAfrModelBase &node, std::vector<FlatNode> &nodes) {
  std::size_t at = nodes.size();
  nodes.push_back({&node, 0});
  for (const KELSmartPtr<KELAfrModelBase> &child : node.GetChildren())
    if (child)
      Flatten(*child, nodes);
  nodes[at].End = nodes.size();
}

// The tree paths of the nodes without children below `node`, whose path is `path`.
void CollectLeafPaths(const KELAfrModelBase &node, KELString &path, std::unordered_set<KELString> &leaves) {
  if (node.GetChildren().empty()) {
    leaves.insert(path);
    return;
  }
  const int length = path.GetLengthInChar();
  for (const KELSmartPtr<KELAfrModelBase> &child : node.GetChildren()) {
    if (!child)
      continue;
    path += "\\" + child->GetName();
    CollectLeafPaths(*child, path, leaves);
    path = path.SubString(0, length);
  }
}

// The known prefix of `location`: the walk takes every node whose name
// occurs in the location and goes down into it, and passes over the others
// with their subtrees.
KELString KnownPrefix(const std::vector<FlatNode> &nodes, const KELString &location) {
  KELString known;
  for (std::size_t i = 0; i < nodes.size();) {
    const KELString &name = nodes[i].Model->GetName();
    if (location.Contains(name.View())) {
      known += "\\" + name;
      ++i;
    } else {
      i = nodes[i].End;
    }
  }
  return known;
}
} // namespace

void KELCAfrPreferencesManager::AddNewADKPreferences(const KELString &tree) {
  KELSmartPtr<KELICAfrComponent> root = GetTreeRootComponent(tree);
  if (KELAfrModelBase *node = root ? root->GetModel() : nullptr) {
    // Pages located at a node without children need no new node.
    std::unordered_set<KELString> leaves;
    KELString path = node->GetName();
    CollectLeafPaths(*node, path, leaves);
    for (int i = _PendingADKLocations.Size(); i >= 1; --i)
      if (leaves.count(_PendingADKLocations[i])) {
        _PendingADKLocations.RemovePosition(i);
        _PendingADKPageFiles.RemovePosition(i);
      }
  }
  CreateAndAddNewADKNode(tree);
}

void KELCAfrPreferencesManager::CreateAndAddNewADKNode(const KELString &tree) {
  KELString treeChain = GetDefaultTreePath(tree);
  // The nodes added below go under the root, which stays the same component.
  KELSmartPtr<KELICAfrComponent> root;
  // The tree as last flattened; flattened again once a node was added.
  std::vector<FlatNode> nodes;
  bool flattened = false;
  for (int i = 1; i <= _PendingADKLocations.Size() && i <= _PendingADKPageFiles.Size(); ++i) {
    const KELString location = _PendingADKLocations[i];
    if (!location.Contains(tree))
      continue;
    if (!root)
      root = GetTreeRootComponent(tree);
    if (!root)
      return;
    if (!flattened) {
      nodes.clear();
      if (KELAfrModelBase *model = root->GetModel())
        Flatten(*model, nodes);
      flattened = true;
    }
    KELString known = KnownPrefix(nodes, location);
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
      flattened = false;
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
