//===- KELCAfrPreferencesManagerTree.cpp - The trees: catalogs, components, rebuild, trace -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrModelRoot.h"
#include "KELAfrPreferencePaths.h"
#include "KELAfrPreferenceSwitch.h"
#include "KELCAfrComponentServices.h"
#include "KELICAfrComponent.h"
#include "KELPlatformQueries.h"

#include <cstdio>

namespace {
using KELAfrPreferencePaths::AllTree;
using KELAfrPreferencePaths::MainTree;

// Finds, rebuilds and prints the two preference trees. A tree name becomes a chain of component
// names, which is walked down from the window one child at a time. Display names and correct
// spellings come from two message catalogs, loaded on first use and shared by the path methods.
// RefreshTree swaps the tab that holds the trees, then adds nodes and hides empty ones.
constexpr const char *kTreeTabInstance = "pPrefParentTreeTab";
} // namespace

// The main tree is tested first, and a path naming neither tree gives an empty string, which
// GetTreeRootComponent takes as no tree. The chain stops at the leaf, so callers append the tree
// name themselves.
KELString KELCAfrPreferencesManager::GetDefaultTreePath(const KELString &path) {
  KELString leaf;
  if (path.Contains(MainTree))
    leaf = "MyPreferencesTree1";
  else if (path.Contains(AllTree))
    leaf = "MyPreferencesTree2";
  else
    return KELString();
  KELString chain = KELAfrSwitchOn("MEPREFERENCES_SEARCH") ? "FormVertical\\" : "";
  return chain + "FormHorizontal\\TreeFrom\\PreferencesCategories\\MyPreferencesTrees\\" + leaf;
}

KELSmartPtr<KELICAfrComponent> KELCAfrPreferencesManager::GetComponentFromPath(KELICAfrComponent *root,
                                                                               const KELString &chain, char separator) {
  KELSmartPtr<KELICAfrComponent> current(root);
  for (const KELString &name : chain.Split(separator)) {
    if (!current)
      return {};
    current = current->FindChild(name);
  }
  return current;
}

// Looks up names[position] to names[names.Size()], both included; a position past that hands back
// the starting component. A missing name ends the walk with null in out. Detach gives up the
// reference, so releasing it falls to the caller.
void KELCAfrPreferencesManager::GetComponentFromName(KELICAfrComponent *component, const KELListValKELString &names,
                                                     int position, KELICAfrComponent **out) {
  if (!out)
    return;
  KELSmartPtr<KELICAfrComponent> current(component);
  for (int at = position; current && at <= names.Size(); ++at)
    current = current->FindChild(names[at]);
  *out = current.Detach();
}

KELSmartPtr<KELICAfrComponent> KELCAfrPreferencesManager::GetTreeRootComponent(const KELString &tree) {
  KELString chain = GetDefaultTreePath(tree);
  if (chain.IsEmpty() || !_Window)
    return {};
  return GetComponentFromPath(_Window.Get(), chain + "\\" + tree, '\\');
}

void KELCAfrPreferencesManager::LoadTreeCatalogs() {
  if (_TreeCatalogsLoaded)
    return;
  _MainTreeKeys.RemoveAll();
  _AllTreeKeys.RemoveAll();
  if (_MainTreeCatalog.LoadMsgCatalog("KELCMainPreferencesTree"))
    _MainTreeCatalog.GetCatalogKeys(_MainTreeKeys);
  if (_AllTreeCatalog.LoadMsgCatalog("KELCAllPreferencesTree"))
    _AllTreeCatalog.GetCatalogKeys(_AllTreeKeys);
  // Set even when a catalog failed to load: its key list then stays empty and the load is not
  // tried again.
  _TreeCatalogsLoaded = true;
}

// A path that names neither tree falls back to the main one, unlike in GetDefaultTreePath.
const KELListValKELString &KELCAfrPreferencesManager::TreeKeysOf(const KELString &path) const {
  return path.Contains(AllTree) ? _AllTreeKeys : _MainTreeKeys;
}

const KELMsgCatalog &KELCAfrPreferencesManager::TreeCatalogOf(const KELString &path) const {
  return path.Contains(AllTree) ? _AllTreeCatalog : _MainTreeCatalog;
}

// Splits at forward slashes only and puts one after each display name, so "A/B" gives two display
// names and a trailing slash.
KELUnicodeString KELCAfrPreferencesManager::GetCompletePagePath(const KELUnicodeString &path) {
  LoadTreeCatalogs();
  KELString text = path.ConvertToChar();
  const KELMsgCatalog &catalog = TreeCatalogOf(text);
  KELUnicodeString complete;
  for (const KELString &name : text.Split('/')) {
    KELUnicodeString display;
    catalog.GetCatalogMsg(name + ".Display").BuildMessage(display, nullptr, 0);
    complete += display + KELUnicodeString("/");
  }
  return complete;
}

KELString KELCAfrPreferencesManager::GetPathWithCorrectCase(KELString &path) {
  KELString slashed = path;
  slashed.ReplaceAll("\\", "/");
  LoadTreeCatalogs();
  const KELListValKELString &keys = TreeKeysOf(slashed);
  KELString corrected;
  bool first = true;
  for (KELString name : slashed.Split('/')) {
    name.Strip();
    KELString wanted = name + ".Display";
    // An exact key wins; the search that ignores case runs only without one. A name with no match
    // at all is kept as given, apart from the stripping.
    if (!keys.Locate(wanted))
      for (const KELString &key : keys)
        if (key.Stripped().IsEqualIgnoringCase(wanted)) {
          KELString stripped = key.Stripped();
          // Cuts the 8 characters of ".Display": "General.Display" has 15, which leaves the 7 of
          // "General".
          name = stripped.SubString(0, stripped.GetLengthInChar() - 8);
          break;
        }
    if (!first)
      corrected += "/";
    corrected += name;
    first = false;
  }
  return corrected;
}

void KELCAfrPreferencesManager::RefreshTree() {
  _RefreshingTree = true;
  // The same levels as in GetDefaultTreePath, down to the parent of the tab; the two must change
  // together.
  KELString treeFormChain = KELAfrSwitchOn("MEPREFERENCES_SEARCH") ? "FormVertical/" : "";
  treeFormChain += "FormHorizontal/TreeFrom";
  if (KELSmartPtr<KELICAfrComponent> treeForm =
          _Window ? GetComponentFromPath(_Window.Get(), treeFormChain, '/') : nullptr) {
    if (KELSmartPtr<KELICAfrComponent> old = treeForm->FindChild("PreferencesCategories")) {
      // Holds the model before its component goes, so that it can still be removed afterwards.
      KELSmartPtr<KELAfrModelBase> model(old->GetModel());
      // The tab made by an earlier rebuild is an instance of its own; the
      // one of the window file is a plain child.
      if (KELCAfrComponentServices::KELCAfrGetComponent(kTreeTabInstance) == old)
        KELCAfrComponentServices::KELCAfrDeleteComponent(kTreeTabInstance);
      else
        treeForm->RemoveChild(old.Get());
      if (model)
        model->Remove();
    }
    bool newFormat = KELAfrSwitchOn("MePreferenceNewTreeFormat");
    KELString file = newFormat && isA2X() ? "PreferenceWindow_A2X.xml" : "PreferenceWindow.xml";
    KELString tabClass = newFormat ? "KELAfrParentTreeTab_NewTree" : "KELAfrParentTreeTab";
    KELICAfrComponent *made = nullptr;
    if (SUCCEEDED(KELCAfrComponentServices::KELCAfrInstantiateComponent(file, tabClass, kTreeTabInstance, &made)) &&
        made) {
      auto tab = KELSmartPtr<KELICAfrComponent>::Adopt(made);
      // The trees are found by the name of the tab, not by its instance name.
      tab->SetComponentName("PreferencesCategories");
      tab->SetVisibility(true);
      treeForm->AddChild(tab.Get());
    }
    treeForm->SetVisibility(true);
  }
  _RefreshingTree = false;
  // Nodes are added before empty ones are hidden, so that HideEmptyNode judges the trees with the
  // additions in them.
  AddNewADKPreferences(MainTree);
  AddNewADKPreferences(AllTree);
  HideEmptyNode(MainTree);
  HideEmptyNode(AllTree);
}

void KELCAfrPreferencesManager::PrintTreeStructure(const KELString &tree) {
  KELUnicodeString searchText;
  bool filtered = GetSearchState(searchText) == 1;
  std::printf("\n ************ %s Tree ", tree.ConvertToChar());
  if (filtered)
    std::printf(" , After tree filter ");
  KELSmartPtr<KELICAfrComponent> root = GetTreeRootComponent(tree);
  if (root && root->GetModel())
    PrintNodeAndSubNodes(root->GetModel(), "", "item", root->GetModel()->GetName(), filtered);
  std::fflush(stdout);
}

// The node must not be null. A hidden node is left out when onlyVisible is set, but its children
// are still visited. Numbers count hidden siblings too: under "item" the second child is "item.1"
// and its first child "item.1.0", filtered or not.
void KELCAfrPreferencesManager::PrintNodeAndSubNodes(KELAfrModelBase *node, const KELString &indentation,
                                                     const KELString &number, const KELString &path, bool onlyVisible) {
  if (!onlyVisible || node->GetVisibility()) {
    auto *treeNode = dynamic_cast<KELAfrModelRoot *>(node);
    KELUnicodeString display = treeNode ? treeNode->GetDisplay() : KELUnicodeString();
    // Only the printed copy gets forward slashes; the page lookup and the recursion go on with
    // backslashes.
    KELString slashed = path;
    slashed.ReplaceAll("\\", "/");
    std::printf("\n %s[%s] %s[%s] (%s) ", indentation.ConvertToChar(), number.ConvertToChar(), display.CStr(),
                node->GetName().ConvertToChar(), slashed.ConvertToChar());
    for (KELString page : GetPageListAtPath(path)) {
      page.ReplaceAll("\\", "/");
      std::printf("\n      %s -%s", indentation.ConvertToChar(), page.ConvertToChar());
    }
  }
  int k = 0;
  for (KELAfrModelBase *child = node->GetFirstChild(); child; child = child->GetNextSibling(), ++k)
    PrintNodeAndSubNodes(child, indentation + "    ", number + KELString::Format(".%d", k),
                         path + "\\" + child->GetName(), onlyVisible);
}
