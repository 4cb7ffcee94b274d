//===- KELCAfrPreferencesControllerNavigation.cpp - Tree selection, tab switch, value change -===//
#include "KELCAfrPreferencesController.h"

#include "KELAfrModelBase.h"
#include "KELAfrPrefItem.h"
#include "KELAfrPreferencePaths.h"
#include "KELAfrPreferenceSwitch.h"
#include "KELCAfrComponentControllerArg.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesManager.h"
#include "KELICAfrComponent.h"
#include "KELRecord.h"

#include <algorithm>

namespace {
using KELAfrPreferencePaths::AllTree;
using KELAfrPreferencePaths::MainTree;
namespace Paths = KELAfrPreferencePaths;

// True while a tree selection re-selects a node: the selection event that
// this causes must not select again.
bool &SelectionGuard() {
  // The flag is shared by the whole process and starts false. OnTreeSelection sets it around its
  // call into the manager, so a selection event that arrives during that call finds it set.
  static bool selecting = false;
  return selecting;
}

bool PrefPageActivePath() {
  // Read at the first call and then kept for the life of the process, unlike the switches below
  // that are asked again on each event.
  static const bool on = KELAfrSwitchOn("PrefPageActivePath");
  return on;
}

KELCAfrPreferencesManager *ExistingManager() {
  // HasManager is asked first because GetPreferencesManager makes a manager when there is none. An
  // event that arrives after the window has closed would otherwise bring a new one to life.
  return KELCAfrPreferencesManager::HasManager() ? KELCAfrPreferencesManager::GetPreferencesManager() : nullptr;
}

// The path of a tree node: its name after those of its parents, up to the
// tree's root ("MainPreferences\\General\\Display").
KELString NodePath(const KELAfrModelBase &node) {
  KELString path = node.GetName();
  // For Display below General the text grows from "Display" to "General\\Display" to
  // "MainPreferences\\General\\Display". The name test comes before the step up, so the elements
  // above the tree's root stay out of the path.
  for (const KELAfrModelBase *at = &node; at->GetParent();) {
    if (at->GetName() == MainTree || at->GetName() == AllTree)
      break;
    at = at->GetParent();
    path = at->GetName() + "\\" + path;
  }
  return path;
}

// Below `node` (at `path`), the first descendant along first children
// whose path has pages; its path, and its name in `name`, or an empty path.
KELString FirstDescendantWithPages(KELCAfrPreferencesManager &manager, const KELAfrModelBase &node, KELString path,
                                   KELString &name) {
  // Siblings are not tried: a node whose pages lie only below its second child gives an empty
  // path, and `name` is then left as it was. Each look-up also rebuilds the manager's current page
  // list.
  for (KELAfrModelBase *child = node.GetFirstChild(); child; child = child->GetFirstChild()) {
    path += "\\" + child->GetName();
    if (!manager.GetPageListAtPath(path).IsEmpty()) {
      name = child->GetName();
      return path;
    }
  }
  return KELString();
}

// The identifier of the component of page file `file` of node `node`
// ("/"-separated), in the controller's reading of the search naming.
KELString NodePageIdentifier(const KELString &node, const KELString &file) {
  // Only this copy loses its extension and prefix; the path handed on below keeps the full file
  // name. The result has to equal the identifier the page was instantiated under, or the component
  // look-up finds nothing.
  KELString baseName = file;
  baseName.ReplaceAll(".xml", "");
  Paths::TrimPositionPrefix(baseName);
  bool searchNaming = KELCAfrPreferencesController::IsPreferenceSearch();
  return Paths::PageComponentIdentifier(searchNaming, node + "/" + file, baseName);
}
} // namespace

HRESULT KELCAfrPreferencesController::OnTreeSelection(KELCAfrComponentControllerArg &arg) {
  KELCAfrPreferencesManager *manager = KELCAfrPreferencesManager::GetPreferencesManager();
  if (!manager)
    return S_OK;
  // The lists of this library count from 1, so [1] is the first identifier.
  const KELString itemId = arg.GetItemsId().IsEmpty() ? KELString() : arg.GetItemsId()[1];
  if (!itemId.IsEmpty())
    manager->AddGlobalCallbacks(itemId);
  const bool newFormat = KELAfrSwitchOn("MePreferenceNewTreeFormat");
  // In the old tree format two or more selected elements do not end here: `node` stays null and is
  // looked up by the item identifier instead.
  if (arg.GetSelectedElements().size() >= 2 && newFormat) {
    ShowSeveralNodes(arg.GetSelectedElements());
    return S_OK;
  }
  // The tree finds the node anywhere below it; without its answer, a child of the root.
  KELAfrModelBase *node = arg.GetSelectedElements().size() == 1
                              ? dynamic_cast<KELAfrModelBase *>(arg.GetSelectedElements().front().Get())
                              : nullptr;
  if (KELAfrModelBase *root = arg.GetComponent()->GetModel(); !node && root)
    node = root->GetName() == itemId ? root : root->GetChildElement(itemId);
  if (!node)
    return S_OK;

  const KELString path = NodePath(*node);
  // _LastSelectedPath holds the path whose pages are shown, which can be a descendant of the node
  // clicked. After General has led to General\\Display, a second click on General therefore passes
  // this test, while a click on Display fails it.
  if (path == _LastSelectedPath)
    return E_FAIL;
  if (SelectionGuard())
    return S_OK;
  KELString descendantName;
  KELString descendant = manager->GetPageListAtPath(path).IsEmpty()
                             ? FirstDescendantWithPages(*manager, *node, path, descendantName)
                             : KELString();
  // An empty descendant means that the node has pages of its own or that none were found below it.
  // Both cases make the node's own path the active one.
  if (descendant.IsEmpty()) {
    _LastSelectedPath = path;
    manager->SetActivePath(path);
    manager->RestoreExpandStateOfPagesBeforeSearch(path);
    return S_OK;
  }
  manager->AddGlobalCallbacks(descendantName);
  // Stored before the manager is called, so the selection event for the descendant itself already
  // ends at the comparison with the last path. The guard stops events for other nodes.
  _LastSelectedPath = descendant;
  SelectionGuard() = true;
  const KELRecord &record = KELRecord::GetMain();
  // While a session is captured or replayed in the new format, the pages change but the selection
  // in the tree is not moved: SetActivePath does not touch the tree, SetSelected does.
  if ((record.IsCapturing() || record.IsReplaying()) && newFormat)
    manager->SetActivePath(descendant);
  else
    manager->SetSelected(descendant);
  SelectionGuard() = false;
  return S_OK;
}

// Joins the paths of the selected nodes with ";", the form that SetActivePath takes apart again in
// the new tree format. A node without pages is replaced by its first descendant that has some.
void KELCAfrPreferencesController::ShowSeveralNodes(const std::vector<KELSmartPtr<KELBaseUnknown>> &selected) {
  KELCAfrPreferencesManager *manager = KELCAfrPreferencesManager::GetPreferencesManager();
  KELString combined;
  for (const auto &element : selected) {
    auto *node = dynamic_cast<KELAfrModelBase *>(element.Get());
    if (!node)
      continue;
    KELString taken = NodePath(*node);
    bool pagesBelow = true;
    if (manager->GetPageListAtPath(taken).IsEmpty()) {
      KELString name;
      KELString descendant = FirstDescendantWithPages(*manager, *node, taken, name);
      pagesBelow = !descendant.IsEmpty();
      if (pagesBelow) {
        manager->AddGlobalCallbacks(name);
        taken = descendant;
      }
    }
    // A node without pages at or below it is dropped only when it repeats the last path. Otherwise
    // its path joins the list and adds no pages.
    if (!pagesBelow && taken == _LastSelectedPath)
      continue;
    _LastSelectedPath = taken;
    combined += taken + ";";
  }
  // Without the cut the manager would see an empty last part. If no element was a model node, the
  // text is empty and SetActivePath falls back to the remembered page.
  if (combined.EndsWith(";"))
    combined = combined.SubString(0, combined.GetLengthInChar() - 1);
  manager->SetActivePath(combined);
  manager->RestoreExpandStateOfPagesBeforeSearch(combined);
}

void KELCAfrPreferencesController::RememberPathLeft(bool mainTabSelected, bool newFormat) {
  const KELString &left = _LastSelectedPath;
  if (mainTabSelected) {
    // Normally the path left belongs to the tree that is not selected now. In the new format it
    // can already lie in the selected tree, and it is then kept for that tree.
    if (left.Contains(AllTree))
      _AllTreePath = left;
    else if (newFormat && left.Contains(MainTree))
      _MainTreePath = left;
  } else {
    if (left.Contains(MainTree))
      _MainTreePath = left;
    else if (newFormat && left.Contains(AllTree))
      _AllTreePath = left;
  }
}

HRESULT KELCAfrPreferencesController::OnTabSwitch(KELCAfrComponentControllerArg &arg) {
  KELCAfrPreferencesManager *manager = ExistingManager();
  if (!manager || manager->IsRefreshingTree())
    return S_OK;
  // The tab page's model is named like the tab; a tab set names it in the event.
  KELAfrModelBase *model = arg.GetComponent()->GetModel();
  KELString tab = model ? model->GetName() : KELString();
  if (tab.IsEmpty() && !arg.GetItemsId().IsEmpty())
    tab = arg.GetItemsId()[1];
  const bool allTab = tab.Contains("MyPreferencesTree2");
  const bool newFormat = KELAfrSwitchOn("MePreferenceNewTreeFormat");
  // The new format takes the manager's path on each switch; the old one keeps the controller's own
  // value and asks the manager only while it has none.
  if (newFormat || _LastSelectedPath.IsEmpty())
    _LastSelectedPath = manager->GetActivePath();
  if (newFormat && _LastSelectedPath == "ShowFullSearchResult")
    return S_OK;
  // Must run before the path to show is read below, since it can change either of the two
  // remembered paths.
  RememberPathLeft(!allTab, newFormat);
  const KELString shown = allTab ? _AllTreePath : _MainTreePath;
  // With an empty path the manager would open the last active page or the default node. The switch
  // suppresses that and leaves the shown pages alone.
  if (!(PrefPageActivePath() && shown.IsEmpty())) {
    if (newFormat)
      manager->SetSelected(shown);
    else
      manager->SetActivePath(shown);
  }
  PlaceHolderRefresh();
  return S_OK;
}

HRESULT KELCAfrPreferencesController::OnValueChanged(KELCAfrComponentControllerArg &arg) {
  KELAfrPrefItem *item = nullptr;
  // The event can come from a view nested inside the item, so the search climbs from the nearest
  // model to the first preference item.
  for (KELAfrModelBase *node = arg.GetComponent()->GetNearestModel(); node && !item; node = node->GetParent())
    item = dynamic_cast<KELAfrPrefItem *>(node);
  if (!item)
    return S_OK;
  item->SetChangeAfterLoad(1);
  item->OnValueChanged(arg.GetValue().GetObject(), arg.GetPropertyID());
  for (KELAfrModelBase *node = item->GetParent(); node; node = node->GetParent())
    if (auto *page = dynamic_cast<KELCAfrPreferencePage *>(node)) {
      // Marked before the refresh, because PlaceHolderRefresh takes its node from the last
      // expanded page when its switch is off.
      page->MarkLastExpanded();
      PlaceHolderRefresh();
      break;
    }
  return S_OK;
}

void KELCAfrPreferencesController::PlaceHolderRefresh() {
  KELCAfrPreferencesManager *manager = ExistingManager();
  if (!manager)
    return;
  KELString node = KELAfrSwitchOn("PlaceHolderRefresh")
                       ? manager->GetActivePath()
                       : KELCAfrPreferencePage::GetLastExpandedPagePath().ConvertToChar();
  node.ReplaceAll("\\", "/");
  // The last expanded path names a file, so "MainPreferences/General/Display.xml" becomes
  // "MainPreferences/General". A file name without any "/" gives an empty node.
  if (node.Search(".xml") > 0)
    node = node.SubString(0, std::max(node.SearchLast("/"), 0));
  for (const KELString &file : manager->GetPageListAtPath(node)) {
    if (!file.Contains(".xml"))
      continue;
    KELSmartPtr<KELICAfrComponent> component =
        KELCAfrComponentServices::KELCAfrGetComponent(NodePageIdentifier(node, file));
    // A page located by its name alone, outside its node's folder, is named after its file.
    if (!component)
      component = KELCAfrComponentServices::KELCAfrGetComponent(Paths::PageComponentIdentifier(true, file, {}));
    // A component that was not found yields no page models, so the loop is skipped. Collapsed
    // pages are not read again here.
    for (KELCAfrPreferencePage *page : KELCAfrPreferencesManager::PageModelsOf(component.Get()))
      if (page->GetExpandFlag())
        page->RefreshFromRepository();
  }
}
