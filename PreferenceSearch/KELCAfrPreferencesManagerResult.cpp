//===- KELCAfrPreferencesManagerResult.cpp - How the window shows a search result -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrModelBase.h"
#include "KELAfrModelRoot.h"
#include "KELAfrPreferencePaths.h"
#include "KELAfrPreferenceSwitch.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencePage.h"
#include "KELICAfrComponent.h"
#include "KELICAfrList.h"
#include "KELMsgCatalog.h"
#include "KELRecord.h"
#include "KELRscCatalog.h"

namespace {
using KELAfrPreferencePaths::AllTree;
using KELAfrPreferencePaths::MainTree;
using Services = KELCAfrComponentServices;

// Turns a search into what the window shows: it activates the full-result path, puts up a label
// when nothing was found, filters both trees down to leaves with pages and expands pages up to a
// limit. Expand flags from before the search are kept by instance name in
// _ExpandStatesBeforeSearch, and a restore uses up the entries of its path. Paths are rewritten
// into the underscored form of instance names before pages are looked up. The steps share
// _PageList as working state, so their order matters.
constexpr const char *kFullResultPath = "ShowFullSearchResult";
constexpr const char *kEmptyResultLabel = "EmptySearchResultLabel";
/// Separates a form's instance name from its pages' digits in a state entry.
constexpr const char *kFormStateMark = "_*#";

// Gives a path the separators of an instance name: "A/B\C" becomes "A_B_C".
KELString Underscored(KELString path) {
  path.ReplaceAll("/", "_");
  path.ReplaceAll("\\", "_");
  return path;
}

// A form has page models without its own model being one; a component that is itself a page
// answers false.
bool IsForm(KELICAfrComponent &component) {
  return !dynamic_cast<KELCAfrPreferencePage *>(component.GetModel()) &&
         !KELCAfrPreferencesManager::PageModelsOf(&component).empty();
}

void ExpandEveryPage(KELICAfrComponent *component) {
  for (KELCAfrPreferencePage *page : KELCAfrPreferencesManager::PageModelsOf(component))
    page->SetExpandFlag(true);
}
} // namespace

void KELCAfrPreferencesManager::PresentSearchResult() {
  SetActivePath(kFullResultPath);
  // Tested before the trees are filtered, because ShowLeavesWithPages has _PageList formed again
  // for each leaf, and the test would then tell of a leaf instead of the full result.
  if (IsSearchActive() == 1 && _PageList.IsEmpty())
    ShowSearchResultInfo();
  if (!_TreeFilteringOff) {
    HideEmptyNodeForTreeFiltering(MainTree);
    HideEmptyNodeForTreeFiltering(AllTree);
    for (const char *tree : {MainTree, AllTree})
      if (KELSmartPtr<KELICAfrComponent> root = FindComponentByChain(GetDefaultTreePath(tree) + "\\" + tree))
        if (root->GetModel())
          CheckIntermediateNodeVisibility(root->GetModel()->GetFirstChild());
    InstallTreeFilterProxy(MainTree);
    InstallTreeFilterProxy(AllTree);
  }
  // While this is 1, ExpandCollapseAllPages heeds _PagesToExpand; with 0 it goes through every
  // visible component.
  _ExpandingForSearch = 1;
  ExpandCollapseAllPages(1);
  _ExpandingForSearch = 0;
  if (KELICAfrComponent *container = GetPageContainer())
    container->RefreshView();
  if (KELRecord::GetMain().IsReplaying()) {
    PrintTreeStructure(MainTree);
    PrintTreeStructure(AllTree);
  }
}

// Sets the flag on the pages of visible components, in container order. During a search with
// _PagesToExpand at 3, components of 1 and 2 pages bring the count to 3 and end the walk, leaving
// later pages as they were; components of 2 and 2 pages give 2, then 4, and the walk goes on.
void KELCAfrPreferencesManager::ExpandCollapseAllPages(int expand) {
  KELICAfrComponent *container = GetPageContainer();
  if (!container)
    return;
  int count = 0;
  for (const auto &child : container->GetChildren()) {
    if (child->GetVisibility() && (!child->GetModel() || child->GetModel()->GetVisibility()))
      for (KELCAfrPreferencePage *page : PageModelsOf(child.Get())) {
        page->SetExpandFlag(expand != 0);
        ++count;
      }
    // The limit is tested after whole components only: a form that carries
    // the count past it lets the expansion run on to the end.
    if (_ExpandingForSearch == 1 && count == _PagesToExpand)
      return;
  }
}

// An expanded page is kept as one entry, its name; a form with an expanded page takes two
// neighbouring entries, its name and then its state. Pages found collapsed lose their entry, so
// calling this again updates the list without duplicates.
void KELCAfrPreferencesManager::RecordExpandStateOfPagesBeforeSearch() {
  for (const KELString &name : _PageInstances) {
    KELSmartPtr<KELICAfrComponent> component = Services::KELCAfrGetComponent(name);
    if (!component)
      continue;
    if (auto *page = dynamic_cast<KELCAfrPreferencePage *>(component->GetModel())) {
      if (page->GetExpandFlag()) {
        if (!_ExpandStatesBeforeSearch.Locate(name))
          _ExpandStatesBeforeSearch.Append(name);
      } else {
        _ExpandStatesBeforeSearch.RemoveValue(name);
      }
      continue;
    }
    if (!IsForm(*component))
      continue;
    // For a form "F" with its first and third of three pages expanded, the state becomes
    // "F_*#101".
    KELString state = name + kFormStateMark;
    bool anyExpanded = false;
    for (KELCAfrPreferencePage *page : PageModelsOf(component.Get())) {
      state += page->GetExpandFlag() ? "1" : "0";
      anyExpanded = anyExpanded || page->GetExpandFlag();
    }
    const int at = _ExpandStatesBeforeSearch.Locate(name);
    const bool stateFollows = at && at < _ExpandStatesBeforeSearch.Size();
    if (!anyExpanded && at) {
      // The state goes first: removing the name would move the state down to position `at`.
      if (stateFollows)
        _ExpandStatesBeforeSearch.RemovePosition(at + 1);
      _ExpandStatesBeforeSearch.RemovePosition(at);
    } else if (anyExpanded && stateFollows) {
      _ExpandStatesBeforeSearch[at + 1] = state;
    } else if (anyExpanded && !at) {
      _ExpandStatesBeforeSearch.Append(name);
      _ExpandStatesBeforeSearch.Append(state);
    }
  }
}

// Only ever expands: a page without an entry, or with a 0 digit, keeps the flag it has. Entries
// that match the path are dropped afterwards, even when their component no longer exists.
void KELCAfrPreferencesManager::RestoreExpandStateOfPagesBeforeSearch(const KELString &path) {
  if (_ExpandStatesBeforeSearch.IsEmpty())
    return;
  const KELString key = Underscored(path);
  KELListValKELString restored;
  for (int i = 1; i <= _ExpandStatesBeforeSearch.Size(); ++i) {
    const KELString entry = _ExpandStatesBeforeSearch[i];
    if (!entry.Contains(key.Str()))
      continue;
    // A form's state entry begins with the form's name, so it matches the key whenever the name
    // does and both are dropped together.
    restored.Append(entry);
    if (entry.Contains(kFormStateMark))
      continue;
    KELSmartPtr<KELICAfrComponent> component = Services::KELCAfrGetComponent(entry);
    if (!component)
      continue;
    if (auto *page = dynamic_cast<KELCAfrPreferencePage *>(component->GetModel())) {
      page->SetExpandFlag(true);
      continue;
    }
    if (i == _ExpandStatesBeforeSearch.Size())
      continue;
    const KELString &state = _ExpandStatesBeforeSearch[i + 1];
    const int digits = state.Search(kFormStateMark);
    if (digits < 0)
      continue;
    // The mark is three characters long: in "F_*#101" it is found at 1, so the digits start at 4
    // and the pattern is "101".
    const std::string pattern = state.Str().substr(static_cast<std::size_t>(digits) + 3);
    std::size_t k = 0;
    // Digits are matched to pages by position, so PageModelsOf must give the same order here as
    // when the state was recorded. Pages beyond the last digit are left alone.
    for (KELCAfrPreferencePage *page : PageModelsOf(component.Get()))
      if (k < pattern.size() && pattern[k++] == '1')
        page->SetExpandFlag(true);
  }
  // Removed only after the walk, since removing during it would shift the positions that `i` and
  // `i + 1` rely on.
  for (const KELString &entry : restored)
    _ExpandStatesBeforeSearch.RemoveValue(entry);
}

void KELCAfrPreferencesManager::HideEmptyNodeForTreeFiltering(const KELString &treeName) {
  KELSmartPtr<KELICAfrComponent> tree = FindComponentByChain(GetDefaultTreePath(treeName) + "\\" + treeName);
  if (tree)
    ShowLeavesWithPages(*tree, treeName);
}

// Goes down to the leaves, building each path from the tree's name on; a node with children is
// only passed through, and its own visibility is not set here.
void KELCAfrPreferencesManager::ShowLeavesWithPages(KELICAfrComponent &node, const KELString &path) {
  for (const auto &child : node.GetChildren()) {
    const KELString childPath = path + "\\" + child->GetComponentName();
    if (!child->GetChildren().empty()) {
      ShowLeavesWithPages(*child, childPath);
      continue;
    }
    // Forms _PageList for this leaf, and the next line reads it at once; whatever the list held
    // before is not kept.
    FormPageListAtPath(childPath);
    if (KELSmartPtr<KELICAfrList> list = KELQueryInterface<KELICAfrList>(child.Get()))
      list->SetListVisibility(!_PageList.IsEmpty());
  }
}

// Reuses the label if a component of that name exists, and otherwise makes it. Without a page
// container nothing is shown.
void KELCAfrPreferencesManager::ShowSearchResultInfo() {
  KELICAfrComponent *container = GetPageContainer();
  if (!container)
    return;
  if (KELSmartPtr<KELICAfrComponent> label = Services::KELCAfrGetComponent(kEmptyResultLabel)) {
    if (label->GetParentComponent() != container)
      container->AddChild(label.Get());
    label->SetVisibility(true);
    if (auto *model = dynamic_cast<KELAfrModelRoot *>(label->GetModel()))
      model->SetVisibility(true);
    label->RefreshView();
    return;
  }
  // Created under the same name that the lookup above uses, so a later empty result can find this
  // label again.
  KELICAfrComponent *made = nullptr;
  if (FAILED(
          Services::KELCAfrInstantiateComponent(ChooseWindowFile(), "KELAfrPrefItemGroup", kEmptyResultLabel, &made)) ||
      !made)
    return;
  auto label = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  if (KELAfrModelBase *model = label->GetModel()) {
    model->SetName("EmptyResult");
    model->SetTitle(KELMsgCatalog::BuildMessage("MePreferences", kEmptyResultLabel, nullptr, 0, KELUnicodeString()));
  }
  label->SetComponentName(kEmptyResultLabel);
  container->AddChild(label.Get());
  label->SetVisibility(true);
  label->RefreshView();
}

// Expands the result pages of a group. With the switch on, a path such as "A/B" is looked up as
// "A.B" in the location catalog, whose answer may name several places separated by ";"; without an
// entry or the switch, the path itself is used.
void KELCAfrPreferencesManager::ExpandResultPagesBelongstoPath(const KELString &path) {
  KELString key = path;
  key.ReplaceAll("/", ".");
  KELString locations;
  const bool listed = KELRscCatalog::BuildResource("KELCommonPreferenceLocation", key, locations, nullptr, 0, "") &&
                      !locations.IsEmpty();
  if (!listed || !KELAfrSwitchOn("MePreferenceNewTreeFormat")) {
    ExpandResultPagesContaining(path);
    return;
  }
  for (KELString location : locations.Split(';')) {
    location.ReplaceAll("\\", "/");
    if (!location.IsEmpty())
      ExpandResultPagesContaining(location);
  }
}

// A result "A/B/Page.xml" that contains the part "A/B" leads to the instance "A_B_PageComID".
void KELCAfrPreferencesManager::ExpandResultPagesContaining(const KELString &part) {
  for (const KELUnicodeString &result : SearchResultPaths()) {
    KELString identifier = result.ConvertToChar();
    // Compared before the separators are replaced, because `part` still has its slashes.
    if (!identifier.Contains(part.Str()))
      continue;
    identifier = Underscored(identifier);
    if (identifier.EndsWith(".xml"))
      identifier = identifier.SubString(0, identifier.GetLengthInChar() - 4);
    identifier += "ComID";
    // Only pages this window has already made are expanded; other results are passed over.
    if (_PageInstances.Locate(identifier))
      ExpandEveryPage(Services::KELCAfrGetComponent(identifier).Get());
  }
}
