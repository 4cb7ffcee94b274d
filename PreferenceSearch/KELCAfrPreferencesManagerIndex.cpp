//===- KELCAfrPreferencesManagerIndex.cpp - The manager writes the search index -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrIndexGenerationWatch.h"
#include "KELAfrPrefItemGroup.h"
#include "KELAfrPreferencePaths.h"
#include "KELAfrSearchIndexFiles.h"
#include "KELAfrSearchIndexFingerprint.h"
#include "KELAfrSearchIndexRecords.h"
#include "KELAfrSearchIndexWriter.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencePage.h"
#include "KELFile.h"
#include "KELFileSystem.h"
#include "KELICAfrComponent.h"

#include <utility>
#include <vector>

namespace {
using KELAfrPreferencePaths::AllTree;
using KELAfrPreferencePaths::MainTree;

/// Indexing runs on the user-interface thread only, so that one flag is
/// enough for the announced handle to be the generation's and nobody else's.
class IndexFileScope {
public:
  // Writes the search index by walking both preference trees, loading the page components of each
  // node and letting their pages write their entries. BuildIndex surrounds that walk with saving
  // and restoring what the window shows, since the walk deletes components. The walk shares
  // _PageList, _PageInstances and _IndexedComponents, the last of which keeps a page from being
  // indexed twice. Scope objects announce the file handle and the watch for the time of writing
  // and withdraw them on every way out.
  explicit IndexFileScope(unsigned int handle) { KELAfrSearchIndexWriter::SetFileHandle(handle); }
  ~IndexFileScope() { KELAfrSearchIndexWriter::SetFileHandle(0); }
  // A copy's destructor would reset the handle to 0 while the generation still writes.
  IndexFileScope(const IndexFileScope &) = delete;
  IndexFileScope &operator=(const IndexFileScope &) = delete;
};

// Counts the node itself and everything below it, as the walk visits them: a node with two leaf
// children gives 3.
int NodesFrom(const KELAfrModelBase &node) {
  int count = 1;
  for (const KELAfrModelBase *child = node.GetFirstChild(); child; child = child->GetNextSibling())
    count += NodesFrom(*child);
  return count;
}

/// Tells the watcher the generation's end however the writing ends.
class WatchScope {
public:
  explicit WatchScope(int total) { KELAfrIndexGenerationWatch::Begin(total); }
  ~WatchScope() { KELAfrIndexGenerationWatch::End(); }
  WatchScope(const WatchScope &) = delete;
  WatchScope &operator=(const WatchScope &) = delete;
};

/// The expand flag of each page of the page components shown, by identifier.
using ExpandStates = std::vector<std::pair<KELString, std::vector<bool>>>;

// Stores identifiers and flags rather than page pointers, because the pages are deleted before the
// flags are given back.
ExpandStates ExpandStatesOf(const KELListValKELString &instances) {
  ExpandStates states;
  for (const KELString &identifier : instances) {
    KELSmartPtr<KELICAfrComponent> component = KELCAfrComponentServices::KELCAfrGetComponent(identifier);
    std::vector<bool> flags;
    for (KELCAfrPreferencePage *page : KELCAfrPreferencesManager::PageModelsOf(component.Get()))
      flags.push_back(page->GetExpandFlag());
    if (!flags.empty())
      states.emplace_back(identifier, std::move(flags));
  }
  return states;
}

void GiveBack(const ExpandStates &states) {
  for (const auto &[identifier, flags] : states) {
    KELSmartPtr<KELICAfrComponent> component = KELCAfrComponentServices::KELCAfrGetComponent(identifier);
    const std::vector<KELCAfrPreferencePage *> pages = KELCAfrPreferencesManager::PageModelsOf(component.Get());
    // Bounded by both lists, as the component is looked up anew and may have another number of
    // pages: 3 flags and 2 pages set only the first two.
    for (std::size_t i = 0; i < pages.size() && i < flags.size(); ++i)
      pages[i]->SetExpandFlag(flags[i]);
  }
}

void DeleteComponent(const KELString &identifier) {
  // Holds the component across its deletion, so that its model can still be reached and removed
  // afterwards.
  KELSmartPtr<KELICAfrComponent> component = KELCAfrComponentServices::KELCAfrGetComponent(identifier);
  KELCAfrComponentServices::KELCAfrDeleteComponent(identifier);
  if (component && component->GetModel())
    component->GetModel()->Remove();
}
} // namespace

KELString KELCAfrPreferencesManager::GetIndexFileName() { return KELAfrSearchIndexFiles::GetIndexFileName(); }

KELString KELCAfrPreferencesManager::GetIndexFileDirectoryPath() {
  return KELAfrSearchIndexFiles::GetIndexFileDirectoryPath();
}

KELString KELCAfrPreferencesManager::GetStaticIndexFileDirectoryPath() {
  return KELAfrSearchIndexFiles::GetStaticIndexFileDirectoryPath();
}

unsigned int KELCAfrPreferencesManager::GetFileHandle() { return KELAfrSearchIndexWriter::GetFileHandle(); }

void KELCAfrPreferencesManager::BuildIndex() {
  // Writing the index deletes the page components shown; the active path is
  // shown anew afterwards, its pages expanded and collapsed as the user left them.
  const ExpandStates shown = ExpandStatesOf(_PageInstances.Values());
  _IsBuildingIndex = 1;
  ReadAllFiles_CreateIndex();
  // Identifiers leave _PageInstances together with their components; a leftover one would stand
  // for a page that is gone.
  for (const KELString &identifier : _IndexedComponents) {
    DeleteComponent(identifier);
    _PageInstances.RemoveValue(identifier);
  }
  _IndexedComponents.RemoveAll();
  _IsBuildingIndex = 0;
  // Passes a copy, so the argument is independent of the member. It must come before GiveBack,
  // which needs the pages to exist again.
  SetActivePath(KELString(_ActivePath));
  GiveBack(shown);
}

void KELCAfrPreferencesManager::ReadAllFiles_CreateIndex() {
  const KELString directory = GetIndexFileDirectoryPath();
  // Without an index folder the paths would name the file system's root.
  if (directory.IsEmpty())
    return;
  const KELString fileName = GetIndexFileName();
  // The index is written under a temporary name and renamed when complete, so a reader of the
  // final name does not meet a half-written file.
  const KELString temporaryPath =
      KELAfrSearchIndexFiles::FullPath(directory, KELAfrSearchIndexFiles::TemporaryNameOf(fileName));
  const KELString finalPath = KELAfrSearchIndexFiles::FullPath(directory, fileName);
  unsigned int handle = 0;
  // Leaving here keeps the index file that exists.
  if (FAILED(KELFile::Open(temporaryPath, "w", handle)))
    return;
  {
    IndexFileScope scope(handle);
    int nodes = 0;
    // Both trees are counted beforehand because the watch needs its total when it begins.
    for (const char *tree : {MainTree, AllTree})
      if (KELSmartPtr<KELICAfrComponent> root = GetTreeRootComponent(tree); root && root->GetModel())
        nodes += NodesFrom(*root->GetModel());
    WatchScope watch(nodes);
    DeleteExistingPages();
    // Emptied once for both trees, so a page reached from the main tree is not written again from
    // the other.
    _IndexedComponents.RemoveAll();
    CreateSearchIndexForTree(MainTree);
    CreateSearchIndexForTree(AllTree);
    DeleteExistingPages();
    KELFile::Flush(handle);
    // Closed inside the block, before the scope withdraws the handle and before the rename below.
    KELFile::Close(handle);
  }
  KELFileSystem::Rename(temporaryPath, finalPath);
  // The fingerprint says what the index was built from, so that a later
  // search can tell an index older than its pages and catalogs.
  KELAfrSearchIndexFingerprint::WriteBeside(finalPath);
  _IsIndexGenerationStarted = false;
  // Drops the records in memory, so that the next search loads the file just written.
  KELAfrSearchIndexRecords::OfProcess().Forget();
}

bool KELCAfrPreferencesManager::IsIndexLoaded() const { return KELAfrSearchIndexRecords::OfProcess().IsLoaded(); }

void KELCAfrPreferencesManager::CreateSearchIndexForTree(const KELString &treeName) {
  KELSmartPtr<KELICAfrComponent> root = GetTreeRootComponent(treeName);
  // The root's own name starts the node path; each level adds a backslash and a name, as in
  // "Main\View".
  if (root && root->GetModel())
    CreateIndexForNodeAndBelow(*root->GetModel(), root->GetModel()->GetName());
}

void KELCAfrPreferencesManager::CreateIndexForNodeAndBelow(KELAfrModelBase &node, const KELString &nodePath) {
  KELAfrIndexGenerationWatch::Visit(nodePath);
  if (_IndexObserver.node)
    _IndexObserver.node(nodePath);
  // Fills the shared _PageList for this node. The recursion below overwrites it, so the node's
  // pages are handled before its children.
  FormPageListAtPath(nodePath);
  if (_PageList.Size() > 0)
    CreateIndexForAllPagesOfNode(nodePath);
  for (KELAfrModelBase *child = node.GetFirstChild(); child; child = child->GetNextSibling())
    CreateIndexForNodeAndBelow(*child, nodePath + "\\" + child->GetName());
}

void KELCAfrPreferencesManager::CreateIndexForAllPagesOfNode(const KELString &nodePath) {
  if (!GetPageContainer())
    return;
  FormPageListAtPath(nodePath);
  KELString workingPath = nodePath;
  workingPath.ReplaceAll("\\", "/");
  // The loop runs over a copy, so changes to _PageList while components are made cannot disturb
  // it.
  const KELListValKELString pages = _PageList;
  for (KELString file : pages) {
    KELString located = LocatePageFile(workingPath, file);
    if (!file.Contains(".xml"))
      continue;
    // Drops the 4 characters of ".xml": "Fonts.xml" has 9 and leaves "Fonts".
    KELString baseName = file.SubString(0, file.GetLengthInChar() - 4);
    TrimtoOrigionalName(baseName);
    KELString systemPath = located;
    systemPath.ReplaceAll("\\", "/");
    const KELString identifier = PageComponentIdentifier(systemPath, baseName);
    if (_IndexedComponents.Locate(identifier))
      continue;
    KELSmartPtr<KELICAfrComponent> component;
    // A component already registered is used as it is; otherwise one is made, and Adopt takes over
    // the reference it comes with.
    if (_PageInstances.Locate(identifier)) {
      component = KELCAfrComponentServices::KELCAfrGetComponent(identifier);
    } else {
      KELICAfrComponent *made = nullptr;
      if (SUCCEEDED(KELCAfrComponentServices::KELCAfrInstantiateComponent(systemPath, PageComponentClass(baseName),
                                                                          identifier, &made)))
        component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    }
    if (component) {
      if (!_PageInstances.Locate(identifier))
        _PageInstances.Append(identifier);
      // Recorded before the deletion below, so that later nodes skip the page and BuildIndex can
      // clear its identifier.
      _IndexedComponents.Append(identifier);
      WriteIndexRecordsOf(*component, systemPath);
      // Releases this reference before DeleteComponent takes the component down.
      component.Reset();
    }
    DeleteComponent(identifier);
  }
}

void KELCAfrPreferencesManager::WriteIndexRecordsOf(KELICAfrComponent &component, const KELString &systemPath) {
  KELAfrSearchIndexWriter writer = KELAfrSearchIndexWriter::Current();
  // The record is begun before the model is examined, so this call is made even for a component
  // that turns out to have no pages.
  writer.BeginRecord(systemPath);
  KELAfrModelBase *model = component.GetModel();
  // For a group the condition also moves `model` to the first child; an empty group ends here.
  if (dynamic_cast<KELAfrPrefItemGroup *>(model) && !(model = model->GetFirstChild()))
    return;
  // A form has no model of its own: its leading children are its pages.
  std::vector<KELCAfrPreferencePage *> pages;
  if (auto *page = dynamic_cast<KELCAfrPreferencePage *>(model))
    pages.push_back(page);
  else
    pages = PageModelsOf(&component);
  if (pages.empty())
    return;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The first page uses the record begun above: 3 pages mean one BeginRecord and two
    // BeginFurtherRecord calls.
    if (i > 0)
      writer.BeginFurtherRecord(systemPath);
    // Forced on for writing; for pages that were shown, GiveBack later restores the saved flag.
    pages[i]->SetExpandFlag(true);
    pages[i]->WriteSearchIndexEntries();
    if (_IndexObserver.page)
      _IndexObserver.page(systemPath, *pages[i]);
  }
  writer.EndDescriptionFile();
}
