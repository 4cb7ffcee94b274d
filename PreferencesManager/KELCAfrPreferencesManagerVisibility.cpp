//===- KELCAfrPreferencesManagerVisibility.cpp - Which tree nodes are shown -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrModelBase.h"
#include "KELAfrPreferencePaths.h"
#include "KELEnvironment.h"
#include "KELICAfrComponent.h"
#include "KELICAfrList.h"

namespace {
using KELAfrPreferencePaths::AllTree;
using KELAfrPreferencePaths::MainTree;
using KELAfrPreferencePaths::RemoveLastName;

/// Set, to anything: every node is shown, empty or not.
bool ShowEmptyNodes() { return KELEnvironment::IsSet("MePref_KELShowEmptyNodes"); }

bool AnyChildVisible(const KELAfrModelBase &node) {
  for (KELAfrModelBase *child = node.GetFirstChild(); child; child = child->GetNextSibling())
    if (child->GetVisibility())
      return true;
  return false;
}

/// Shows again the node components below `node` that were hidden through
/// their list (a leaf that held no result of the last search): a node's
/// component is hidden with its model, and drawn by both.
void ShowNodeComponents(const KELICAfrComponent &node) {
  for (const auto &child : node.GetChildren()) {
    if (KELSmartPtr<KELICAfrList> list = KELQueryInterface<KELICAfrList>(child.Get()); list && !child->GetVisibility())
      list->SetListVisibility(true);
    ShowNodeComponents(*child);
  }
}
} // namespace

KELSmartPtr<KELICAfrComponent> KELCAfrPreferencesManager::FindComponentByChain(const KELString &chain) {
  if (!_Window || chain.IsEmpty())
    return {};
  return GetComponentFromPath(_Window.Get(), chain, '\\');
}

void KELCAfrPreferencesManager::HideEmptyNode(const KELString &nodePath) {
  if (ShowEmptyNodes())
    return;
  KELString treeChain = GetDefaultTreePath(nodePath);
  KELSmartPtr<KELICAfrComponent> component = FindComponentByChain(treeChain + "\\" + nodePath);
  KELAfrModelBase *node = component ? component->GetModel() : nullptr;
  KELString walk;
  while (node) {
    walk += "\\" + node->GetName();
    for (KELAfrModelBase *child = node->GetFirstChild(); child; child = child->GetFirstChild()) {
      node = child;
      walk += "\\" + node->GetName();
    }
    KELString leafPath = walk.SubString(1);
    bool empty = GetPageListAtPath(leafPath).IsEmpty();
    KELString leafName = node->GetName();
    node = GetNextExistingNode(node, walk);
    KELString parentPath = leafPath;
    RemoveLastName(parentPath);
    if (empty) {
      KELString parentChain = treeChain + "\\" + parentPath;
      HideNode(parentChain, leafName);
    }
  }
}

void KELCAfrPreferencesManager::HideNode(KELString &parentChain, KELString &nodeName) {
  KELSmartPtr<KELICAfrComponent> component = FindComponentByChain(parentChain);
  KELSmartPtr<KELICAfrList> list = component ? KELQueryInterface<KELICAfrList>(component.Get()) : nullptr;
  if (!list)
    return;
  list->HideElement(nodeName);
  // A component left showing nothing is hidden in the one above it, and so
  // on up; the chain loses a name at each step, so the climb ends.
  while (list->GetVisibleElements().IsEmpty()) {
    KELString name = component->GetComponentName();
    RemoveLastName(parentChain);
    component = FindComponentByChain(parentChain);
    list = component ? KELQueryInterface<KELICAfrList>(component.Get()) : nullptr;
    if (!list)
      return;
    list->HideElement(name);
  }
}

void KELCAfrPreferencesManager::ShowAllTreeNodes() {
  for (const char *tree : {MainTree, AllTree}) {
    KELSmartPtr<KELICAfrComponent> root = FindComponentByChain(GetDefaultTreePath(tree) + "\\" + tree);
    KELAfrModelBase *model = root ? root->GetModel() : nullptr;
    if (!model)
      continue;
    model->SetVisibility(true);
    MakeAllTreeNodesVisible(model->GetFirstChild());
    MakeAllTreeNodesVisible(model->GetNextSibling());
    ShowNodeComponents(*root);
  }
}

void KELCAfrPreferencesManager::MakeAllTreeNodesVisible(KELAfrModelBase *node) {
  for (; node; node = node->GetNextSibling()) {
    node->SetVisibility(true);
    MakeAllTreeNodesVisible(node->GetFirstChild());
  }
}

void KELCAfrPreferencesManager::CheckIntermediateNodeVisibility(KELAfrModelBase *node) {
  for (; node; node = node->GetNextSibling()) {
    if (!node->GetFirstChild())
      continue;
    CheckIntermediateNodeVisibility(node->GetFirstChild());
    node->SetVisibility(AnyChildVisible(*node));
  }
}

void KELCAfrPreferencesManager::SetIntermediateNodeVisibility(KELAfrModelBase *node) {
  if (node)
    node->SetVisibility(AnyChildVisible(*node));
}
