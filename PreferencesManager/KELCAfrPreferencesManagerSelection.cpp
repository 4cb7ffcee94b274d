//===- KELCAfrPreferencesManagerSelection.cpp - The active path and the tree selection -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrModelRoot.h"
#include "KELAfrPreferencePaths.h"
#include "KELAfrPreferenceSwitch.h"
#include "KELCAfrComponent.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrEventSeam.h"
#include "KELCAfrForm.h"
#include "KELCAfrPreferencePage.h"
#include "KELFileSystem.h"
#include "KELICAfrComponent.h"
#include "KELICAfrList.h"
#include "KELRecord.h"

#include <cstdio>

namespace {
using KELAfrPreferencePaths::AllTree;
using KELAfrPreferencePaths::MainTree;
namespace Paths = KELAfrPreferencePaths;

// The node opened when nothing is remembered, its names joined by `separator`.
KELString DefaultNodePath(const char *separator) {
  return KELString(MainTree) + separator + Paths::DefaultNodeName(KELAfrSwitchOn("MePreferenceNewTreeFormat"));
}

// The children of `container` that are shown, or hidden with a shown model,
// but `strip`. Hidden already is what a node shows, not every page made so
// far: a hidden page with a hidden model is passed over without a cast, and
// the children are looked at where they are held, none copied.
std::vector<KELSmartPtr<KELICAfrComponent>> ShownChildren(KELICAfrComponent &container,
                                                          const KELICAfrComponent *strip) {
  // Holds references, so an element stays alive while the caller hides the others, and the list
  // does not change with the container.
  std::vector<KELSmartPtr<KELICAfrComponent>> shown;
  auto consider = [&](KELICAfrComponent *element) {
    if (element == strip)
      return;
    if (!element->GetVisibility())
      if (KELAfrModelBase *base = element->GetModel(); !base || !base->GetVisibility())
        return;
    shown.emplace_back(element);
  };
  if (auto *held = dynamic_cast<KELCAfrComponent *>(&container))
    for (const auto &child : held->Children())
      consider(child.Get());
  else
    for (const auto &child : container.GetChildren())
      consider(child.Get());
  return shown;
}

// Shows a page component with its model, which the hiding of the
// container's elements hid too.
void ShowPageComponent(KELICAfrComponent &component) {
  if (auto *model = dynamic_cast<KELAfrModelRoot *>(component.GetModel()))
    model->SetVisibility(true);
  component.SetVisibility(true);
}
} // namespace

// Looks the container up once and keeps it until Teardown. The search layout puts one more form
// around the others, hence the longer chain. Returns null before the window exists; a failed
// lookup is tried again at the next call.
KELICAfrComponent *KELCAfrPreferencesManager::GetPageContainer() {
  if (!_PageContainer && _Window) {
    KELString chain = KELAfrSwitchOn("MEPREFERENCES_SEARCH") ? "FormVertical/" : "";
    _PageContainer = GetComponentFromPath(_Window.Get(), chain + "FormHorizontal/MainForm/PreferenceContainer", '/');
  }
  return _PageContainer.Get();
}

KELString KELCAfrPreferencesManager::PageComponentIdentifier(const KELString &locatedPath, const KELString &baseName) {
  return Paths::PageComponentIdentifier(_PreferenceSearch, locatedPath, baseName);
}

KELString KELCAfrPreferencesManager::PageComponentClass(const KELString &baseName) {
  return Paths::PageComponentClass(baseName);
}

// A component yields its own page model, or, if it is a form, those of its leading children. The
// walk ends at the first child without one: page, page, label, page gives two.
std::vector<KELCAfrPreferencePage *> KELCAfrPreferencesManager::PageModelsOf(KELICAfrComponent *component) {
  std::vector<KELCAfrPreferencePage *> pages;
  if (!component)
    return pages;
  if (auto *page = dynamic_cast<KELCAfrPreferencePage *>(component->GetModel())) {
    pages.push_back(page);
    return pages;
  }
  if (!dynamic_cast<KELCAfrForm *>(component))
    return pages;
  for (const auto &child : component->GetChildren()) {
    auto *page = dynamic_cast<KELCAfrPreferencePage *>(child->GetModel());
    if (!page)
      break;
    pages.push_back(page);
  }
  return pages;
}

void KELCAfrPreferencesManager::ReadLastActivePage() {
  if (!_FrameGeneralRepository)
    return;
  // Emptied first, so a setting that cannot be read does not leave an older page behind. Without a
  // repository the old value stays.
  _LastActivePage = KELUnicodeString();
  _FrameGeneralRepository->ReadSetting("LastActivePage", &_LastActivePage);
}

// Forms the page list of the path, hides what the container shows and then shows the new pages.
// The list is formed even when there is no container.
void KELCAfrPreferencesManager::SetActivePath(KELString path) {
  // The pages of a result go with it: the node shown next makes its own
  // again, with the expand states they had before the search.
  const bool leavingResult = _ActivePath == "ShowFullSearchResult" && path != _ActivePath;
  // Must precede FormActivePageList, which overwrites _ActivePath with each part of a path in the
  // new tree format.
  _ActivePath = path;
  if (KELRecord::GetMain().IsReplaying())
    std::printf("\n #### KELCAfrPreferencesManager::ActivePath - %s", path.ConvertToChar());
  std::vector<KELString> nodes = FormActivePageList(path);
  if (KELSmartPtr<KELICAfrComponent> container = KELSmartPtr<KELICAfrComponent>(GetPageContainer())) {
    HideShownPages(*container, leavingResult);
    ShowPageList(*container, nodes);
  }
}

// Fills _PageList and returns the node of each of its pages, so both have the same length and
// order. With the new tree format, "A;B" where A lists two pages and B one gives A, A, B. An empty
// path stands for the remembered page or the default node.
std::vector<KELString> KELCAfrPreferencesManager::FormActivePageList(const KELString &path) {
  if (path.IsEmpty()) {
    ReadLastActivePage();
    KELString remembered = _LastActivePage.ConvertToChar();
    KELString node;
    if (remembered.IsEmpty()) {
      node = DefaultNodePath("\\");
    } else {
      if (remembered.Search(".xml") > 0)
        _OpenLastPage = true;
      node = Paths::DirectoryOfPageFile(remembered);
    }
    FormPageListAtPath(node);
    return std::vector<KELString>(static_cast<std::size_t>(_PageList.Size()), node);
  }
  if (!KELAfrSwitchOn("MePreferenceNewTreeFormat")) {
    FormPageListAtPath(path);
    return std::vector<KELString>(static_cast<std::size_t>(_PageList.Size()), path);
  }
  // Each page is located below the node that listed it.
  KELListValKELString collected;
  std::vector<KELString> nodes;
  for (const KELString &part : path.Split(';')) {
    _ActivePath = part;
    if (part.IsEmpty())
      continue;
    FormPageListAtPath(part);
    // FormPageListAtPath clears _PageList at each call, so the pages of the parts are gathered
    // here and put back after the loop.
    collected.Append(_PageList);
    nodes.insert(nodes.end(), static_cast<std::size_t>(_PageList.Size()), part);
  }
  _PageList = collected;
  return nodes;
}

void KELCAfrPreferencesManager::HideShownPages(KELICAfrComponent &container, bool leavingResult) {
  // A shown container is refreshed once its new pages are shown (ShowPageList)
  // and need not be hidden and shown again meanwhile: each refresh of it
  // looks at every page made so far.
  const bool refreshedAfter = !_PageContainerRefreshView && container.GetVisibility();
  if (!refreshedAfter)
    container.SetVisibility(false);
  // Search pages are deleted rather than hidden, and before the shown children are collected, so
  // that the hiding below deals with what is left.
  if (IsSearchActive() == 1 || leavingResult)
    DeleteExistingPages();
  // Without the search layout the strip above the pages sits among them and stays.
  KELSmartPtr<KELICAfrComponent> strip = KELCAfrComponentServices::KELCAfrGetComponent("MyToggleButton");
  std::vector<KELSmartPtr<KELICAfrComponent>> shown = ShownChildren(container, strip.Get());
  for (const auto &element : shown) {
    auto *model = dynamic_cast<KELAfrModelRoot *>(element->GetModel());
    // Hidden meanwhile with a page hidden before it: nothing to do.
    if (!element->GetVisibility() && (!model || !model->GetVisibility()))
      continue;
    element->SetVisibility(false);
    if (model)
      model->SetVisibility(false);
  }
  if (!refreshedAfter)
    container.SetVisibility(true);
}

// Shows every page of _PageList, making those not made yet, and leaves one expanded where the
// rules below call for it. Entry i of `nodes` belongs to page i; if there are fewer nodes than
// pages, _ActivePath serves instead.
void KELCAfrPreferencesManager::ShowPageList(KELICAfrComponent &container, const std::vector<KELString> &nodes) {
  KELString remembered = _LastActivePage.ConvertToChar();
  // ReopenRememberedPage compares with a path whose separators are slashes, so the remembered one
  // is brought to the same form here.
  remembered.ReplaceAll("\\", "/");
  _LastActivePage = KELUnicodeString(remembered);
  // A page that cannot be shown must not leave the identifier of a page of
  // an earlier node behind: that page would be expanded below.
  _FirstPageInstance = KELString();
  bool pageExpanded = false;
  // The loop runs over a copy, because making a page may lead back into code that changes
  // _PageList.
  const KELListValKELString pages = _PageList;
  for (int i = 1; i <= pages.Size(); ++i) {
    KELString file = pages[i];
    KELString workingPath =
        static_cast<std::size_t>(i) <= nodes.size() ? nodes[static_cast<std::size_t>(i - 1)] : _ActivePath;
    workingPath.ReplaceAll("\\", "/");
    // May shorten `file` to its bare name, so the extension test and the base name have to come
    // after it.
    KELString located = LocatePageFile(workingPath, file);
    if (!file.Contains(".xml"))
      continue;
    // Cuts the four characters of ".xml": "Grid.xml" has eight and leaves "Grid".
    KELString baseName = file.SubString(0, file.GetLengthInChar() - 4);
    TrimtoOrigionalName(baseName);
    KELString identifier = PageComponentIdentifier(located, baseName);
    KELSmartPtr<KELICAfrComponent> page = ShowOrInstantiatePage(container, located, baseName, identifier);
    if (!page) {
      ShowBrokenPage(container, identifier, baseName, KELCAfrComponentServices::GetLastError());
      continue;
    }
    if (auto broken = _BrokenPages.find(identifier.Str()); broken != _BrokenPages.end()) {
      container.RemoveChild(broken->second.Get());
      _BrokenPages.erase(broken);
    }
    if (_FirstPageInstance.IsEmpty())
      _FirstPageInstance = identifier;
    if (ReopenRememberedPage(*page, located))
      pageExpanded = true;
    ShowPageComponent(*page);
  }
  // If no page came out expanded, the first one shown is opened, unless the expand and collapse
  // options are switched on.
  if (!_ExpandAllCollapseAll && !pageExpanded && !_FirstPageInstance.IsEmpty()) {
    std::vector<KELCAfrPreferencePage *> first =
        PageModelsOf(KELCAfrComponentServices::KELCAfrGetComponent(_FirstPageInstance).Get());
    if (!first.empty())
      first.front()->SetExpandFlag(true);
  }
  // The wish to reopen a page holds for one display; left set, it could open a page of the next
  // node.
  _OpenLastPage = false;
  if (!_PageContainerRefreshView)
    container.RefreshView();
}

// Tries the file below its node, then among the add-on pages, then by itself, and returns the
// first form that KELFindPath resolves, not the resolved path. `file` is changed only in the third
// case.
KELString KELCAfrPreferencesManager::LocatePageFile(const KELString &workingPath, KELString &file) {
  const KELString folders = GetCAfrComponentPath();
  const KELString forms[] = {workingPath + "/" + file, "ADKPreferences\\" + file, file};
  KELString found;
  for (const KELString &form : forms) {
    if (FAILED(KELFindPath(form, folders, found)))
      continue;
    // Comparing addresses tells that the third form matched. Its name may carry folders, so `file`
    // becomes the last part of the path found: "X\Sub\Grid.xml" leaves "Grid.xml".
    if (&form == &forms[2]) {
      KELString name = found;
      name.ReplaceAll("\\", "/");
      file = name.SubString(name.SearchLast("/") + 1);
    }
    return form;
  }
  return forms[2];
}

// Reuses the component made under the identifier, or makes one and adds it to the container. An
// empty result means it could not be made, and ShowPageList then shows the error.
KELSmartPtr<KELICAfrComponent> KELCAfrPreferencesManager::ShowOrInstantiatePage(KELICAfrComponent &container,
                                                                                const KELString &locatedPath,
                                                                                const KELString &baseName,
                                                                                const KELString &identifier) {
  if (_PageInstances.Holds(identifier)) {
    if (KELSmartPtr<KELICAfrComponent> shown = KELCAfrComponentServices::KELCAfrGetComponent(identifier)) {
      ShowPageComponent(*shown);
      for (KELCAfrPreferencePage *page : PageModelsOf(shown.Get()))
        if (page->GetExpandFlag())
          page->RefreshFromRepository();
      return shown;
    }
    // Deleted behind the manager's back: made again below.
    _PageInstances.RemoveValue(identifier);
  }
  KELICAfrComponent *made = nullptr;
  HRESULT status = KELCAfrComponentServices::KELCAfrInstantiateComponent(locatedPath, PageComponentClass(baseName),
                                                                         identifier, &made);
  if (FAILED(status) || !made)
    return {};
  auto page = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  // Recorded so that the next visit finds the page again and DeleteExistingPages and Teardown can
  // delete it.
  _PageInstances.Append(identifier);
  container.AddChild(page.Get());
  ShowPageComponent(*page);
  return page;
}

void KELCAfrPreferencesManager::ShowBrokenPage(KELICAfrComponent &container, const KELString &identifier,
                                               const KELString &baseName, const KELString &error) {
  KELSmartPtr<KELICAfrComponent> &shown = _BrokenPages[identifier.Str()];
  KELSYPValue before;
  if (!shown) {
    shown = KELSmartPtr<KELICAfrComponent>::Adopt(new KELCAfrComponent("KELCAfrComponent"));
    shown->SetComponentName(identifier);
    shown->SetProperty("Title", KELSYPValue::String(baseName));
    container.AddChild(shown.Get());
  } else {
    shown->GetProperty("PageLoadError", before);
  }
  // Returning to the node with the same error writes nothing more; a different error is reported
  // and replaces the old text.
  if (before.ToText().ConvertToChar() != error) {
    std::fprintf(stderr, "The page \"%s\" cannot be shown: %s\n", baseName.ConvertToChar(), error.ConvertToChar());
    shown->SetProperty("PageLoadError", KELSYPValue::String(error));
  }
  shown->SetVisibility(true);
}

void KELCAfrPreferencesManager::RemoveBrokenPages() {
  for (auto &[identifier, shown] : _BrokenPages)
    if (KELICAfrComponent *parent = shown->GetParentComponent())
      parent->RemoveChild(shown.Get());
  _BrokenPages.clear();
}

// Tells whether the page is expanded, expanding it first if it is the remembered one. ShowPageList
// uses the answer to decide whether the first page still has to be opened.
bool KELCAfrPreferencesManager::ReopenRememberedPage(KELICAfrComponent &page, const KELString &locatedPath) {
  std::vector<KELCAfrPreferencePage *> models = PageModelsOf(&page);
  KELString remembered = _LastActivePage.ConvertToChar();
  // An add-on page is located as "ADKPreferences\\<file>"; the remembered path has slashes.
  KELString located = locatedPath;
  located.ReplaceAll("\\", "/");
  if (_OpenLastPage && (remembered == located || remembered == Paths::WithoutPageVariant(located))) {
    // Both are cleared at the first match, so no second page of the list is opened as the
    // remembered one.
    _OpenLastPage = false;
    _LastActivePage = KELUnicodeString();
    if (!models.empty())
      models.front()->SetExpandFlag(true);
    // Counts as expanded even if the page has no model, which keeps the first page from being
    // opened in its stead.
    return true;
  }
  return !models.empty() && models.front()->GetExpandFlag();
}

void KELCAfrPreferencesManager::DeleteExistingPages() {
  if (!GetPageContainer())
    return;
  for (const KELString &identifier : _PageInstances) {
    // This reference keeps the component alive past its deletion by name, since its model is still
    // needed below.
    KELSmartPtr<KELICAfrComponent> component = KELCAfrComponentServices::KELCAfrGetComponent(identifier);
    if (component) {
      component->SetVisibility(false);
      for (KELCAfrPreferencePage *page : PageModelsOf(component.Get()))
        page->MarkLeftWindow();
    }
    KELCAfrComponentServices::KELCAfrDeleteComponent(identifier);
    if (component && component->GetModel())
      component->GetModel()->Remove();
  }
  _PageInstances.RemoveAll();
  RemoveBrokenPages();
}

// Opens the given node or page at the start, or the remembered one if the path is blank, or else
// the default node. The pages are shown first and the tree selection follows them.
void KELCAfrPreferencesManager::SetSelected(const KELString &path) {
  static bool selecting = false;
  // A nested call, as could come from the selection made below, is dropped instead of starting
  // over.
  if (selecting)
    return;
  selecting = true;
  // Resets the flag on each way out, including an exception; otherwise every later call would be
  // ignored.
  struct Guard {
    bool &flag;
    ~Guard() { flag = false; }
  } guard{selecting};

  _LastActivePage = KELUnicodeString(path.Stripped());
  if (_LastActivePage.IsEmpty())
    ReadLastActivePage();
  KELString remembered = _LastActivePage.ConvertToChar();
  KELString defaultNode = DefaultNodePath("/");
  if (remembered.IsEmpty()) {
    SetActivePath(defaultNode);
    SelectInTree(defaultNode, true, false);
    return;
  }
  bool namesPage = remembered.Search(".xml") > 0;
  // Runs the callback belonging to the node before its pages are made.
  AddGlobalCallbacks(Paths::GlobalCallbackName(remembered, namesPage));
  if (namesPage)
    _OpenLastPage = true;
  KELString node = namesPage ? Paths::DirectoryOfPageFile(remembered) : remembered;
  // The key recorded for the page takes precedence over its folder. Its dots become separators, so
  // "A.B.C" turns into "A\B\C".
  if (KELAfrSwitchOn("MePreferenceNewTreeFormat")) {
    KELString key = KeymapNodeOf(remembered);
    if (!key.IsEmpty()) {
      key.ReplaceAll(".", "\\");
      node = key;
    }
  }
  // The path of an add-on page names its folder but neither tree, so its node is taken from the
  // add-on lists.
  if (namesPage && !node.Contains(MainTree) && !node.Contains(AllTree)) {
    KELString location = AddOnPageLocation(remembered);
    if (!location.IsEmpty())
      node = location;
  }
  // Decided before the default node is put in: a path naming neither tree counts as main tree,
  // which is where the default node lies. Only a path naming AllTree without MainTree selects the
  // second tree.
  const bool mainTree = node.Contains(MainTree) || !node.Contains(AllTree);
  if (!node.Contains(MainTree) && !node.Contains(AllTree))
    node = defaultNode;
  SetActivePath(node);
  SelectInTree(node, mainTree, namesPage);
}

// Accepts a file directly in "ADKPreferences" and returns the node at the same index in the
// parallel list: "ADKPreferences\Grid.xml" is looked up as "Grid.xml", and the first match wins.
// Anything else gives an empty string.
KELString KELCAfrPreferencesManager::AddOnPageLocation(const KELString &pageFile) const {
  KELString slashed = pageFile;
  slashed.ReplaceAll("\\", "/");
  int last = slashed.SearchLast("/");
  if (last <= 0 || slashed.SubString(0, last) != "ADKPreferences")
    return KELString();
  KELString file = slashed.SubString(last + 1);
  for (int i = 1; i <= _ADKPageFiles.Size() && i <= _ADKLocations.Size(); ++i) {
    if (_ADKPageFiles[i] != file)
      continue;
    return _ADKLocations[i];
  }
  return KELString();
}

KELString KELCAfrPreferencesManager::KeymapNodeOf(const KELString &pageFile) {
  KELString backslashed = pageFile;
  backslashed.ReplaceAll("/", "\\");
  KELString slashed = pageFile;
  slashed.ReplaceAll("\\", "/");
  // The map is keyed by the name as the catalog spells it, so both separators are tried.
  for (const KELString &form : {backslashed, slashed})
    if (auto found = pathKeymap.find(form); found != pathKeymap.end())
      return found->second.ConvertToChar();
  return KELString();
}

// Marks the node in its tree without touching the pages. Both the tree page and the node must be
// found and the node must have a model, or the selection stays as it is.
void KELCAfrPreferencesManager::SelectInTree(const KELString &node, bool mainTree, bool namedPage) {
  if (!_Window)
    return;
  const bool newFormat = KELAfrSwitchOn("MePreferenceNewTreeFormat");
  const KELString trees = KELString(KELAfrSwitchOn("MEPREFERENCES_SEARCH") ? "FormVertical/" : "") +
                          "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees";
  const KELString treeChain = trees + (mainTree ? "/MyPreferencesTree1/" : "/MyPreferencesTree2/");
  KELSmartPtr<KELICAfrComponent> root =
      KELCAfrEventSeam::FindByChain(_Window.Get(), treeChain + (mainTree ? MainTree : AllTree));
  if (newFormat)
    if (KELSmartPtr<KELICAfrComponent> selectable = KELCAfrEventSeam::FindByChain(_Window.Get(), trees))
      selectable->SetProperty("SelectableFlag", KELSYPValue::Int(0));
  // Node paths come with either separator; both lead from the tab page to the node.
  KELSmartPtr<KELICAfrComponent> nodeComponent = KELCAfrEventSeam::FindByChain(_Window.Get(), treeChain + node);
  // Second try for a remembered page: the first part of the path is dropped and the rest searched
  // from the tree page, so "Tree\A\B" is looked up as "A\B".
  if (!nodeComponent && namedPage && root) {
    KELString below = node;
    below.ReplaceAll("/", "\\");
    int first = below.Search("\\");
    if (first >= 0)
      nodeComponent = KELCAfrEventSeam::FindByChain(root.Get(), below.SubString(first + 1));
  }
  if (!root || !nodeComponent || !nodeComponent->GetModel())
    return;
  // The list selects models, not components, so the node's model is handed over.
  if (KELSmartPtr<KELICAfrList> list = KELQueryInterface<KELICAfrList>(root.Get()))
    list->SetSelection({KELSmartPtr<KELBaseUnknown>(static_cast<KELSYPObject *>(nodeComponent->GetModel()))});
}
