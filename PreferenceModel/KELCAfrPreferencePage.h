//===- KELCAfrPreferencePage.h - The model node of a preference page -*- C++ -*-===//
#pragma once

#include "KELAfrModelRoot.h"
#include "KELAfrRepository.h"
#include "KELAfrSettingsMetadata.h"
#include "KELIAfrControlPage.h"
#include "KELSYPEventArgs.h"
#include "KELSettingRepository.h"
#include "KELSmartPtr.h"
#include "KELSysSettingRepository.h"

#include <memory>
#include <optional>
#include <vector>

class KELAfrPrefItem;
class KELObjectModel;

/// One preference page, made by the component framework from a page
/// description file. Its children are item groups, items and more-options
/// sections. The page binds the repository and settings metadata that its
/// items use, builds its view only when it is expanded (after its children
/// looked up their icons and aligned their labels), resets its settings and
/// keeps, through KELAfrPageRegistry, the pages visited while the window is
/// open, which Apply, OK and Cancel save or roll back.
class KELCAfrPreferencePage : public KELAfrModelRoot, public KELIAfrControlPage {
  KEL_DECLARE_CLASS(KELCAfrPreferencePage)
public:
  /// Its title is the message "<name>.Title" of its resource file.
  bool TakesTitleFromCatalog() const override { return true; }
  KELCAfrPreferencePage();

  const KELUnicodeString &GetCurrentPageName() const { return _currentPageName; }
  const KELUnicodeString &GetRepositoryName() const { return _repositoryName; }
  /// Stores the name and drops the metadata attribute list, so that the
  /// metadata of the new name is read at the next load.
  void SetRepositoryName(const KELUnicodeString &name);
  const KELUnicodeString &GetIconName() const { return _iconName; }
  void SetIconName(const KELUnicodeString &iconName);
  bool GetExpandFlag() const { return _expanded; }
  /// Expanding builds the view once (and registers the page as visited);
  /// later expansions refresh the values. Every expansion makes this page
  /// the last expanded one and registers its contextual help id.
  void SetExpandFlag(bool expanded);
  bool GetSearchStatus() const { return _searchStatus; }
  void SetSearchStatus(bool status);
  /// The description file the page was read from.
  const KELUnicodeString &GetPageFilePath() const { return _pageFilePath; }
  /// The window deleted this page's component (a search's result shown
  /// anew): a later instance of the same file takes its place among the
  /// visited pages.
  void MarkLeftWindow() { _leftWindow = true; }
  bool HasLeftWindow() const { return _leftWindow; }
  /// The display form of the page's tree node, computed by the manager;
  /// empty without one.
  const KELUnicodeString &GetPageTreePath();

  /// Builds the view of a visible page; while expanded, its children's
  /// controls too. Returns the view, or null for a hidden page.
  KELBaseUnknown *GenericRepCreation(KELBaseUnknown *container) override;

  /// The page's repository of the older kind, or null (cached).
  KELSettingRepository *GetSettingRepository() override;
  /// The page's repository of the newer kind, or null (cached).
  KELSysSettingRepository *GetSysSettingRepository() override;
  KELString GetPageResourceFile() const override { return GetResourceFile(); }
  /// The texts of `catalog` while the page builds its children's views
  /// (GenericRepCreation), fetched once for the whole build; else null.
  std::shared_ptr<const KELAfrCatalogTexts> GetBuildTexts(const KELString &catalog) override;
  /// The page's repository of the kind in use (empty when it has none).
  KELAfrRepository GetRepository();

  void LoadSettingsMetadata();
  KELString GetRepositoryFileName(const KELUnicodeString &name);
  KELXMLDOMNode FindSettingNode(const KELUnicodeString &setting, KELString &dataType);
  const KELAfrSettingsMetadata &GetSettingsMetadata() const { return _metadata; }

  /// Filters the page for `text`: its children highlight what holds the
  /// text; when none does and the title does not either, the page hides
  /// itself. True when something on the page (or its title) holds it.
  bool SearchInPage(const KELUnicodeString &text);
  /// Takes back the last SearchInPage: highlights, hidden children, the
  /// page's own hiding. Does nothing when no search marked the page.
  void ClearSearch(const KELUnicodeString &text);
  bool IsHighlightApplied() const { return _highlightApplied; }
  /// The user leaves the search result for this page in its tree.
  void ComeOutOfSearchContextCB(KELSYPEventArgs &args);

  void RefreshFromRepository();
  void FinishChildViews();
  void MarkLastExpanded();
  void ResetPage();
  void ResetPageRepository();
  /// The contextual help id of the page, from its resource file.
  KELUnicodeString ComputeHelpId() const;

  static void CreatePageRegistry();
  static void ReleasePageRegistry();
  static void RegisterTouchedRepository(const KELAfrRepository &repository);
  static void ResetVisitedPages();
  /// Rolls back each visited page's repository and each touched one, once.
  static void CancelVisitedPages();
  /// Saves each visited page's repository and each touched one, once.
  static void SaveVisitedPages();
  static KELUnicodeString GetLastExpandedPagePath();
  /// Depth first below `container` (through groups and sections), the first
  /// item of setting `name`, or null.
  static KELAfrPrefItem *FindItemByName(KELAfrModelBase *container, const KELUnicodeString &name);

  /// Writes the page's entry into the search index file being written, then
  /// its items', groups' and sections' (the caller writes the record's path).
  void WriteSearchIndexEntries();

  /// Registers the factory and class description of the page.
  static void Register(KELObjectModel &model);

protected:
  /// Deletes the control forms of the page's items, which hold their items.
  ~KELCAfrPreferencePage() override;

private:
  void PrepareChildren();
  void AlignChildLabels();
  void RegisterHelpId();
  void ResolveRepositories();
  /// Filters the page again when a search is active and has not marked it yet.
  void SearchWhileActive();

  KELUnicodeString _currentPageName;
  KELUnicodeString _repositoryName;
  KELUnicodeString _iconName;
  KELUnicodeString _pageFilePath;
  bool _expanded = false;
  bool _leftWindow = false;
  KELAfrSettingsMetadata _metadata;
  KELSmartPtr<KELSettingRepository> _settingRepository;
  KELSmartPtr<KELSysSettingRepository> _sysSettingRepository;
  int _labelsAligned = 0;
  int _iconsPrepared = 0;
  bool _highlightApplied = false;
  bool _searchStatus = false;
  KELUnicodeString _completeTreePath;
  // The catalogs' texts of the build under way; none between builds, so that
  // a build reads the catalogs as they then are.
  std::optional<std::vector<std::shared_ptr<KELAfrCatalogTexts>>> _buildTexts;
};
