//===- KELCAfrPreferencesManager.h - The Preferences window's owner -*- C++ -*-===//
#pragma once

#include "KELAfrPageInstanceList.h"
#include "KELCommand.h"
#include "KELIAfrPageManagerServices.h"
#include "KELIAfrSearchHost.h"
#include "KELListVal.h"
#include "KELMsgCatalog.h"
#include "KELSettingRepository.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class KELAfrModelBase;
class KELAfrPropertyBundle;
class KELAfrSearchSession;
class KELCAfrPreferencePage;
class KELCallbackManager;
class KELICAfrComponent;
class KELObjectModel;

/// The one object per process that owns the Preferences window: it builds
/// the window and its two trees ("MainPreferences" and "AllPreferences"),
/// forms the page list of a tree node, places the pages of add-ons, shows
/// the pages of the node selected, and tears everything down when the
/// window goes. Its definitions are spread over one file per concern:
/// lifecycle and build, page lists, the trees, add-on pages, and the active
/// path and selection.
///
/// The application frame gets it with GetPreferencesManager() and calls
/// Build(path); the window's controller ends it with DestroyManager(). No
/// operation throws: failures are statuses, missing files and keys leave
/// defaults in place.
class KELCAfrPreferencesManager : public KELCommand, public KELIAfrPageManagerServices, public KELIAfrSearchHost {
  KEL_DECLARE_CLASS(KELCAfrPreferencesManager)
public:
  /// Visits one directory of the page-file walk (its path relative to the
  /// component directories, ending in "/").
  using DirectoryVisit = std::function<void(const KELString &relativePath)>;

  // --- Lifecycle -----------------------------------------------------------

  /// The manager, made first when there is none. Null only when it cannot be made.
  static KELCAfrPreferencesManager *GetPreferencesManager();
  /// True while a manager exists (without making one).
  static bool HasManager() { return _PrefManager != nullptr; }
  /// Tears the manager down and forgets it; returns 0. The argument is unused.
  static int DestroyManager(int unused = 0);
  /// The object-model factory entry: always null, the manager is made only
  /// through GetPreferencesManager().
  static KELBaseUnknown *CreateItself();
  /// The name of the panel-closed event, the last event a manager sends.
  static KELString KELCAFR_PRFERENCEPANEL_CLOSED();
  /// Registers the class, its factory, its interface and its event.
  static void Register(KELObjectModel &model);

  /// Builds the window and opens it on the tree path `path` (may be empty).
  /// A negative status when the window cannot be instantiated (nothing else
  /// is built); otherwise the status of giving the window its controller.
  long Build(KELString path);

  KELCallbackManager *GetCallbackManager() override;

  KELString GetActivePath() const override { return _ActivePath; }
  KELUnicodeString GetLongHelpID() const override { return _LongHelpID; }
  /// Replaces the stored help id without registering it.
  void SetLongHelpID(const KELUnicodeString &helpId) override { _LongHelpID = helpId; }
  /// Which settings repository kind the whole library uses.
  static int IsNewRepoAPI();
  /// Rolls back every change of the visited pages and discards the page registry.
  void CancelModification();
  /// For applications that show the window as their only window: not
  /// extractable, no title bar, maximized.
  void UpdateWindowsFlagsUtilityApplication();

  /// The window component (no reference added), or null before Build.
  KELICAfrComponent *GetWindow() const { return _Window.Get(); }

  // --- Process-wide values read at construction and build ---------------

  static bool IsPageContainerRefreshView() { return _PageContainerRefreshView; }
  static bool IsExpandAllCollapseAll() { return _ExpandAllCollapseAll; }
  static bool IsPreferenceSearch() { return _PreferenceSearch; }
  static bool IsTreeFilteringOff() { return _TreeFilteringOff; }
  /// Pages a search expands; -1 for no limit.
  static int GetPagesToExpand() { return _PagesToExpand; }
  /// Page file name listed by the new tree format -> key of the node that listed it.
  static std::unordered_map<KELString, KELUnicodeString> &GetPathKeymap() { return pathKeymap; }

  // --- Trees, paths and page lists ---------------------------------------

  /// Forms _PageList: the page files of the node at tree path `path`.
  void FormPageListAtPath(KELString path);
  /// Forms the page list of `path` and returns a copy.
  KELListValKELString GetPageListAtPath(KELString path);
  const KELListValKELString &GetPageList() const { return _PageList; }
  /// Orders _PageList by the files' position prefixes ("3_", "12_").
  void PagePositionSort();

  /// Fills the four add-on page lists from the pseudo node "ADKPreferences".
  void CreateADKPreferencesList();
  /// Places the add-on pages of `tree`, creating the nodes that are missing.
  void AddNewADKPreferences(const KELString &tree);
  void CreateAndAddNewADKNode(const KELString &tree);
  /// Creates the tree node `nodeName` below the component at `parentChain`
  /// ("\\"-separated from the window), its texts from `catalog`.
  void AddNewADKNode(const KELString &parentChain, const KELString &nodeName, const KELString &catalog);
  /// Drops every pending add-on entry located at `location`.
  void UpdateNewADKPageList(const KELString &location);
  const KELListValKELString &GetADKLocations() const { return _ADKLocations; }
  const KELListValKELString &GetADKPageFiles() const { return _ADKPageFiles; }
  const KELListValKELString &GetPendingADKLocations() const { return _PendingADKLocations; }
  const KELListValKELString &GetPendingADKPageFiles() const { return _PendingADKPageFiles; }

  /// "Name", "Tooltip", "Display" and "Icon" of a new node from `catalog`;
  /// the look-ups are made even without a bundle.
  void FillPropertyBundle(KELAfrPropertyBundle *bundle, const KELString &name, const KELString &catalog);
  /// The next node of a depth-first walk that skips the subtree of `node`;
  /// `path` loses the names left behind (the caller appends the new node's).
  KELAfrModelBase *GetNextExistingNode(KELAfrModelBase *node, KELString &path);

  /// The display texts of the names of `path` ("/"-separated), each followed by "/".
  KELUnicodeString GetCompletePagePath(const KELUnicodeString &path) override;
  /// `path` in the letter case of the tree catalog, joined by "/".
  KELString GetPathWithCorrectCase(KELString &path) override;
  void LoadTreeCatalogs();
  /// The component directories: "KELMsgCatalogPath" with "msgcatalog" turned into "CAfrComponents".
  KELString GetCAfrComponentPath();
  /// Removes a position prefix ("3_", "12_") from `name`.
  static void TrimtoOrigionalName(KELString &name);
  /// The component chain of the tree holding `path`, or an empty text.
  KELString GetDefaultTreePath(const KELString &path);
  /// The component below `root` at `chain` (split at `separator`), or null.
  KELSmartPtr<KELICAfrComponent> GetComponentFromPath(KELICAfrComponent *root, const KELString &chain, char separator);
  /// Descends from `component` along `names` from `position` (1-based);
  /// `*out` receives an added reference to the last component, or null.
  void GetComponentFromName(KELICAfrComponent *component, const KELListValKELString &names, int position,
                            KELICAfrComponent **out);

  /// Walks every page file of the component directories into _AllPageFiles;
  /// `visit`, when given, runs for each tree directory that holds pages.
  void ReadAllFiles(const DirectoryVisit &visit = DirectoryVisit());
  void ReadAllFilesRec(const KELString &directory, const KELString &relative,
                       const DirectoryVisit &visit = DirectoryVisit());
  const KELListValKELString &GetAllPageFiles() const { return _AllPageFiles; }

  /// The reset visit of one directory of the page-file walk (`path` its
  /// relative path ending in "/", _PageList its pages): hides the shown
  /// pages and resets the whole repository of each page, through its shown
  /// component or a component instantiated for the visit and deleted.
  /// Nothing without a page container.
  void SetActivePathForIndexingAndReset(KELString path);

  /// Rebuilds the tree components from the window file.
  void RefreshTree();
  bool IsRefreshingTree() const { return _RefreshingTree; }
  /// Prints the nodes of `tree` and their pages on standard output.
  void PrintTreeStructure(const KELString &tree);

  // --- Active path and selection -----------------------------------------

  /// Shows the pages of the tree node `path` in the page container: each
  /// page file is instantiated once (later selections show the component
  /// again and refresh its expanded pages), what was shown before is hidden,
  /// and the remembered page (or else the first page) is expanded. An empty
  /// `path` reopens the page remembered in "LastActivePage"; with the new
  /// tree format `path` may list several nodes separated by ";".
  void SetActivePath(KELString path);
  /// Opens the node of `path` (a node or a page file path; else the
  /// remembered page, else the default node) and selects it in its tree.
  /// A call made while another one runs does nothing.
  void SetSelected(const KELString &path) override;
  /// The component that hosts the pages, found below the window and kept;
  /// null (and looked for again next time) when the chain is incomplete.
  /// No reference is added.
  KELICAfrComponent *GetPageContainer();
  /// Deletes every page and search-group component made so far.
  void DeleteExistingPages();
  const KELListValKELString &GetPageInstances() const { return _PageInstances.Values(); }
  const KELString &GetFirstPageInstance() const { return _FirstPageInstance; }
  const KELUnicodeString &GetLastActivePage() const { return _LastActivePage; }

  /// The identifier under which the page file at `locatedPath` (base name
  /// `baseName`) is instantiated.
  static KELString PageComponentIdentifier(const KELString &locatedPath, const KELString &baseName);
  /// The component class of a page of base name `baseName`.
  static KELString PageComponentClass(const KELString &baseName);
  /// The page models of a page component: its model when that is a page,
  /// else, for a form, its leading children that are pages.
  static std::vector<KELCAfrPreferencePage *> PageModelsOf(KELICAfrComponent *component);

  /// Runs the callback function that the catalog "MePreferences" names for
  /// the node or page `name` ("CallBack_" + name + ".LibName",
  /// ".CallbackFunction") and registers its remove function
  /// (".RemoveCallbackFunction") for the teardown, once per call.
  void AddGlobalCallbacks(const KELString &name);
  /// Runs the registered remove functions in the order of registration and
  /// forgets them.
  void RemoveGlobalCallbacks();
  /// Expands again the pages recorded before a search whose component
  /// identifier holds `path` (separators as "_"), a form's pages in their
  /// recorded pattern, and forgets those entries.
  void RestoreExpandStateOfPagesBeforeSearch(const KELString &path) override;

  // --- Dumps (PreferenceDump/KELCAfrPreferencesManagerDump.cpp) ----------

  /// Writes the command dump of the page expanded last to `fileName` (or,
  /// in a captured or replayed run, to the replay directory's dump file):
  /// its page, or the pages of its form up to the expanded one. A file that
  /// cannot be opened gets nothing; without a page the file holds an empty
  /// dump.
  void DumpPrefXMLDataToFile(const KELUnicodeString *fileName);
  /// Writes the dump lines of `first`, its following siblings and what lies
  /// below them to `file`.
  void GetAllPrefItems(KELAfrModelBase *first, std::FILE *file);

  // --- Search (PreferenceSearch/KELCAfrPreferencesManagerSearch.cpp) -------

  /// Runs `text` over the search index, or ends the search when `text` is
  /// empty; appends the system path of every match to `results`.
  void SearchIndex(KELUnicodeString &text, KELListValKELUnicodeString &results);
  /// Copies the last search text into `text`; returns 1 while a search result is shown.
  int GetSearchState(KELUnicodeString &text) const override;
  /// Folds `text` in place with the accent folding of the process's language.
  void GetAccentCharacterFreeString(KELUnicodeString &text) override;
  /// The search of the window: its text, result and the path it ends on.
  const KELAfrSearchSession &GetSearch() const { return *_Search; }
  /// The hits of the last search that ran, by kind: the page path of each
  /// matching page title, group title and item title, in index order.
  void GetSearchHits(KELListValKELUnicodeString &pages, KELListValKELUnicodeString &groups,
                     KELListValKELUnicodeString &items) const;
  void LeaveSearchForPage(const KELString &path) override;
  void LeaveSearchForGroup(const KELString &path) override;
  /// The pages shown lose the search filtering of their content.
  void RestorePageContent() override;
  void RecordExpandStateOfPagesBeforeSearch() override;
  KELAfrSearchOptions ReadSearchOptions() override;
  KELAfrSearchSettings GetSearchSettings() const override;
  void SetSearchSettings(const KELAfrSearchSettings &settings) override;
  void InstallTreeFilterProxy(const KELString &tree) override;
  void SetBusyCursor() override;
  /// Lists the result pages, the empty-result label when there are none,
  /// reduces the trees when filtering, and expands the first result pages.
  void PresentSearchResult() override;

  // --- A result shown (PreferenceSearch/KELCAfrPreferencesManagerResult.cpp)

  /// Expands (1) or collapses (0) the pages of every visible component of
  /// the page container; while a result is presented, stops after the
  /// component at which the count of pages equals GetPagesToExpand().
  void ExpandCollapseAllPages(int expand);
  /// Shows each leaf of `treeName` exactly when its page list is not empty.
  void HideEmptyNodeForTreeFiltering(const KELString &treeName);
  /// Shows the label "EmptySearchResultLabel" in the page container, made once.
  void ShowSearchResultInfo();
  /// Expands the result pages that lie below `path` ("/"-separated), or
  /// below the locations "KELCommonPreferenceLocation" lists for it.
  void ExpandResultPagesBelongstoPath(const KELString &path);
  // --- The strip above the pages (PreferenceSearch/KELCAfrPreferencesManagerSearchBar.cpp)

  /// Places the strip "MyToggleButton" in the search host of the window
  /// ("FormVertical/FormHorizontal1/Search"), or in the page container
  /// without the search layout.
  void AddExpandCollapseOptions();
  /// Opens "MainPreferences\\General2\\SearchPreferences".
  void ShowSearchPreferencesPage();

  /// The expand states noted when the search began, one entry per page
  /// component, a form's followed by its "_*#" pattern.
  const KELListValKELString &GetExpandStatesBeforeSearch() const { return _ExpandStatesBeforeSearch; }

  // --- Visibility of tree nodes (KELCAfrPreferencesManagerVisibility.cpp) --

  /// Hides every leaf below the tree node `nodePath` whose page list is
  /// empty, and each ancestor left showing nothing; nothing when
  /// "MePref_KELShowEmptyNodes" is set.
  void HideEmptyNode(const KELString &nodePath);
  /// Hides `nodeName` in the component at `parentChain` and climbs while the
  /// component shows nothing; `parentChain` loses a name per step.
  void HideNode(KELString &parentChain, KELString &nodeName);
  /// Turns the visibility flag of every node of both trees on.
  void ShowAllTreeNodes() override;
  /// Turns the flag of `node`, its following siblings and all their descendants on.
  void MakeAllTreeNodesVisible(KELAfrModelBase *node);
  /// Bottom up from `node` and its following siblings: a node with children
  /// is visible exactly when one of its children is.
  void CheckIntermediateNodeVisibility(KELAfrModelBase *node);
  /// The flag of `node` from its direct children only; a leaf is hidden.
  void SetIntermediateNodeVisibility(KELAfrModelBase *node);

  // --- Search index generation (PreferenceSearch/) -----------------------

  /// What index generation reports while it runs: each tree node it visits
  /// and each page it has written the record of (built and expanded).
  struct IndexObserver {
    std::function<void(const KELString &nodePath)> node;
    std::function<void(const KELString &systemPath, KELCAfrPreferencePage &page)> page;
  };

  /// "MePrefSearchIndex", the user-interface language name, ".txt".
  static KELString GetIndexFileName();
  static KELString GetIndexFileDirectoryPath();
  static KELString GetStaticIndexFileDirectoryPath();
  /// The handle of the index file while index generation or a search holds it, else 0.
  static unsigned int GetFileHandle();
  /// Writes the search index of every page of both trees for the current
  /// language, without asking, then shows the active page again.
  void BuildIndex();
  unsigned char GetIsIndexGenerationStarted() const { return _IsIndexGenerationStarted; }
  void SetIsIndexGenerationStarted(unsigned char started) { _IsIndexGenerationStarted = started != 0; }
  /// False once an index file was written, until the search loads it again.
  bool IsIndexLoaded() const;
  void SetIndexObserver(IndexObserver observer) { _IndexObserver = std::move(observer); }

  // --- What pages ask of the manager ---------------------------------------

  bool IsBuildingSearchIndex() const override { return _IsBuildingIndex == 1; }
  bool HasCallbackManager() override { return GetCallbackManager() != nullptr; }
  /// The window's controller, which the items' control forms report to.
  KELICAfrComponentController *GetPanelController() override;

protected:
  ~KELCAfrPreferencesManager() override;

private:
  KELCAfrPreferencesManager();

  void ReadProcessWideValues();
  void PublishGlobalVariables();
  KELString ChooseWindowFile() const;
  HRESULT GiveWindowItsController();
  void ReadPagesToExpandOption();
  void Teardown();

  /// The root node component of `tree` ("MainPreferences" or "AllPreferences").
  KELSmartPtr<KELICAfrComponent> GetTreeRootComponent(const KELString &tree);
  /// The tree catalog's keys for `path`: All when it holds "AllPreferences", else Main.
  const KELListValKELString &TreeKeysOf(const KELString &path) const;
  const KELMsgCatalog &TreeCatalogOf(const KELString &path) const;
  void AddNewFormatPages(const KELString &path, const KELString &componentPath);
  void AddDirectoryPages(const KELString &path, const KELString &componentPath);
  void KeepSearchResultPages(const KELString &path);
  void ShowLeavesWithPages(KELICAfrComponent &node, const KELString &path);
  void ExpandResultPagesContaining(const KELString &part);
  /// The page list of the active path, with the node each page came from.
  std::vector<KELString> FormActivePageList(const KELString &path);
  void ReadLastActivePage();
  /// Hides the pages shown; deletes them while a search result is shown or left.
  void HideShownPages(KELICAfrComponent &container, bool leavingResult);
  void ShowPageList(KELICAfrComponent &container, const std::vector<KELString> &nodes);
  /// Finds `file` in the component folders below `workingPath`, then among
  /// the add-on pages, then alone (`file` then becomes the name found).
  KELString LocatePageFile(const KELString &workingPath, KELString &file);
  KELSmartPtr<KELICAfrComponent> ShowOrInstantiatePage(KELICAfrComponent &container, const KELString &locatedPath,
                                                       const KELString &baseName, const KELString &identifier);
  /// Shows, in place of a page whose file cannot be instantiated, a component
  /// with the page's name ("Title") and the failure ("PageLoadError", naming
  /// the file, line and column); the failure also goes to standard error,
  /// the window's messages, when first shown and whenever it changes.
  void ShowBrokenPage(KELICAfrComponent &container, const KELString &identifier, const KELString &baseName,
                      const KELString &error);
  /// Takes the components of broken pages out of the page container.
  void RemoveBrokenPages();
  /// Expands the page when it is the remembered one; true when the page is
  /// (now) expanded.
  bool ReopenRememberedPage(KELICAfrComponent &page, const KELString &locatedPath);
  /// The node key that listed the page file `pageFile` (new tree format), or an empty text.
  static KELString KeymapNodeOf(const KELString &pageFile);
  /// The tree node an add-on page "ADKPreferences/<file>" is placed at by its
  /// catalog's "Location"; an empty text for another page.
  KELString AddOnPageLocation(const KELString &pageFile) const;
  void SelectInTree(const KELString &node, bool mainTree, bool namedPage);
  void PrintNodeAndSubNodes(KELAfrModelBase *node, const KELString &indentation, const KELString &number,
                            const KELString &path, bool onlyVisible);

  void ReadAllFiles_CreateIndex();
  void CreateSearchIndexForTree(const KELString &treeName);
  void CreateIndexForNodeAndBelow(KELAfrModelBase &node, const KELString &nodePath);
  void CreateIndexForAllPagesOfNode(const KELString &nodePath);
  void WriteIndexRecordsOf(KELICAfrComponent &component, const KELString &systemPath);

  static KELCAfrPreferencesManager *_PrefManager;
  static std::unordered_map<KELString, KELUnicodeString> pathKeymap;

  static bool _PageContainerRefreshView;
  static bool _ExpandAllCollapseAll;
  static bool _PreferenceSearch;
  static bool _TreeFilteringOff;
  static int _PagesToExpand;

  KELSmartPtr<KELCallbackManager> _CallbackManager;
  KELSmartPtr<KELICAfrComponent> _Window;
  KELSmartPtr<KELICAfrComponent> _PageContainer;
  KELListValKELString _PageList;
  KELListValKELString _AllPageFiles;
  KELAfrPageInstanceList _PageInstances;
  // What stands for the pages whose file could not be instantiated, by page identifier.
  std::unordered_map<std::string, KELSmartPtr<KELICAfrComponent>> _BrokenPages;
  KELListValKELString _IndexedComponents;
  KELSmartPtr<KELSettingRepository> _FrameGeneralRepository;
  KELUnicodeString _LastActivePage;
  bool _OpenLastPage = false;
  KELString _FirstPageInstance;
  int _IsBuildingIndex = 0;
  KELListValKELString _ADKLocations, _ADKPageFiles;
  KELListValKELString _PendingADKLocations, _PendingADKPageFiles;
  KELListValKELString _RemoveCallbackLibs, _RemoveCallbackFunctions;
  KELUnicodeString _LongHelpID;
  KELString _ActivePath;
  KELMsgCatalog _MainTreeCatalog, _AllTreeCatalog;
  KELListValKELString _MainTreeKeys, _AllTreeKeys;
  bool _TreeCatalogsLoaded = false;
  int _ExpandingForSearch = 0;
  KELListValKELString _ExpandStatesBeforeSearch;
  bool _IsIndexGenerationStarted = false;
  bool _StaleIndexChecked = false;
  IndexObserver _IndexObserver;
  bool _RefreshingTree = false;
  KELSmartPtr<KELBaseUnknown> _MainTreeFilterProxy;
  KELSmartPtr<KELBaseUnknown> _AllTreeFilterProxy;
  bool _TornDown = false;

  // The search's members.
  /// At the first search of the window, writes the index again when its
  /// fingerprint says its pages or catalogs changed since it was built.
  void RegenerateStaleIndexOnce(const KELUnicodeString &text);
  int IsSearchActive() const;
  const KELListValKELUnicodeString &SearchResultPaths() const;
  /// Ends the search for a result page or group at `path`: the search goes
  /// back to `path`, the trees are rebuilt when filtering, the pages go.
  void EndSearchFromResult(const KELString &path);
  /// The component at `chain` ("\\"-separated) from the window's children, or null.
  KELSmartPtr<KELICAfrComponent> FindComponentByChain(const KELString &chain);
  std::unique_ptr<KELAfrSearchSession> _Search;
};
