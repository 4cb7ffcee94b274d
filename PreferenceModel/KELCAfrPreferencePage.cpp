//===- KELCAfrPreferencePage.cpp - The model node of a preference page ----===//
#include "KELCAfrPreferencePage.h"

#include "KELAfrCatalogTexts.h"
#include "KELAfrContextualHelp.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrMorePreferences.h"
#include "KELAfrPageRegistry.h"
#include "KELAfrPrefItem.h"
#include "KELAfrPrefItemGroup.h"
#include "KELAfrPrefPageChild.h"
#include "KELAfrRepositoryKind.h"
#include "KELCAfrComponentServices.h"
#include "KELIAfrPageManagerServices.h"
#include "KELISYPCollection.h"
#include "KELObjectModel.h"
#include "KELSYPClassDescriber.h"
#include "KELSYPMetaClassBuilder.h"
#include "KELVidTextUtilities.h"

#include <algorithm>
#include <functional>

// Runs a preference page as a model node: it expands, builds and aligns its children, finds its
// repositories, and resets or saves them. The first expansion builds the children's controls and
// enters the page in the registry; later ones only read the settings again. A build loads the
// metadata, prepares the children, creates the views and then finishes them, in that order.
// Repositories are opened when first asked for and then kept. The static operations work through
// the registry that the pages share, on visited pages first and on other touched repositories
// after them.
KEL_IMPLEMENT_CLASS(KELCAfrPreferencePage, KELAfrModelRoot, "AfrPreferences")

namespace {
using Page = KELCAfrPreferencePage;

constexpr const char *kDefaultHelpId =
    ":HelpRsc::WHURL:PreferencesMap/preferences-c-ov.htm:PHURL:PreferencesUAPanelMap/preferences-c-ov.htm";

// The children a container walk visits: items, groups and more-options
// sections, told apart by class. Each is cast down to its own class, which
// costs far less than a cast across to the page-child side.
KELAfrPrefPageChild *AsPageChild(KELAfrModelBase *node) {
  if (node->IsAKindOf("KELAfrPrefItem"))
    return dynamic_cast<KELAfrPrefItem *>(node);
  if (node->IsAKindOf("KELAfrPrefItemGroup"))
    return dynamic_cast<KELAfrPrefItemGroup *>(node);
  if (node->IsAKindOf("KELAfrMorePreferences"))
    return dynamic_cast<KELAfrMorePreferences *>(node);
  return nullptr;
}

void ForEachChild(const KELAfrModelBase &container, const std::function<void(KELAfrPrefPageChild &)> &pass) {
  // The copy keeps the children held and the loop steady even when a pass changes the container's
  // list.
  std::vector<KELSmartPtr<KELAfrModelBase>> children = container.GetChildren();
  for (auto &child : children)
    if (KELAfrPrefPageChild *visited = AsPageChild(child.Get()))
      pass(*visited);
}

bool IsContainerKind(const KELAfrModelBase &node) {
  return node.IsAKindOf("KELAfrPrefItemGroup") || node.IsAKindOf("KELAfrMorePreferences");
}

void DescribePage(KELSYPMetaClass &meta) {
  // Names such as "IconName", "SearchStatus" and "ExpandFlag" are also the strings that the
  // setters announce, so a rename has to be made in both places.
  KELSYPClassDescriber<Page>(meta)
      .Property("Name", "KELString", &Page::GetName, &Page::SetName)
      .Property("Resource", "KELString", &Page::GetResourceFile, &Page::SetResourceFile)
      .Collection("Items")
      .Property("ExpandFlag", "bool", &Page::GetExpandFlag, &Page::SetExpandFlag)
      .Property("SearchStatus", "bool", &Page::GetSearchStatus, &Page::SetSearchStatus)
      .Property("Title", "KELUnicodeString", &Page::GetTitle, &Page::SetTitle)
      .Property("RepositoryName", "KELUnicodeString", &Page::GetRepositoryName, &Page::SetRepositoryName)
      .ReadOnly("CurrentPageName", "KELUnicodeString", &Page::GetCurrentPageName)
      .Property("IconName", "KELUnicodeString", &Page::GetIconName, &Page::SetIconName)
      .ReadOnly("PageTreePath", "KELUnicodeString", &Page::GetPageTreePath)
      .Handler("ComeOutOfSearchContextCB", &Page::ComeOutOfSearchContextCB);
}

KELString ResourceOf(const KELString &catalog, const KELString &key) {
  // A page without a catalog gets the same empty answer as a missing message, so callers need to
  // test only for emptiness.
  if (catalog.IsEmpty())
    return KELString();
  return KELAfrMessageLookup::GetResource(catalog, key);
}
} // namespace

// The path is taken from the XML file that is current during construction. The help keys, the tree
// path and the last expanded path are later derived from it, so a page must be created while its
// own file is being read.
KELCAfrPreferencePage::KELCAfrPreferencePage() : _pageFilePath(KELCAfrComponentServices::GetCurrentXMLFile()) {
  SetRepresentationType("Undef");
  Announce("Visibility");
}

// The views go in the destructor's body, while the page's members still exist; by the time the
// base destructor runs they are gone.
KELCAfrPreferencePage::~KELCAfrPreferencePage() { KELAfrModelRoot::GenericRepDeletion(); }

void KELCAfrPreferencePage::Register(KELObjectModel &model) {
  model.RegisterFactory("KELCAfrPreferencePage",
                        []() -> KELBaseUnknown * { return static_cast<KELSYPObject *>(new KELCAfrPreferencePage()); });
  model.RegisterImplementation<KELCAfrPreferencePage, KELISYPCollection>("KELCAfrPreferencePage");
  KELSYPMetaClassBuilder::Register(model, "KELCAfrPreferencePage", "KELAfrModelRoot", DescribePage);
}

void KELCAfrPreferencePage::SetRepositoryName(const KELUnicodeString &name) {
  _repositoryName = name;
  _metadata.DropAttributeList();
}

void KELCAfrPreferencePage::SetIconName(const KELUnicodeString &iconName) {
  SetAndAnnounce(_iconName, iconName, "IconName");
}

void KELCAfrPreferencePage::SetSearchStatus(bool status) { SetAndAnnounce(_searchStatus, status, "SearchStatus"); }

void KELCAfrPreferencePage::SetExpandFlag(bool expanded) {
  // Setting the same value announces nothing, but expanding a page that is already expanded still
  // makes it the last expanded one.
  if (expanded == _expanded) {
    if (expanded)
      MarkLastExpanded();
    return;
  }
  bool registryExists = KELAfrPageRegistry::Exists();
  // Read once, before AddVisited below can change the answer. Otherwise the two branches would not
  // exclude each other: a visited page refreshes, an unvisited one builds, and without a registry
  // neither happens.
  bool visited = KELAfrPageRegistry::IsVisited(this);
  if (expanded && registryExists && visited)
    RefreshFromRepository();
  // Has to be set before GenericRepCreation, which loads metadata and prepares children only when
  // it finds the page expanded.
  _expanded = expanded;
  if (expanded && registryExists && !visited) {
    KELIAfrPageManagerServices *manager = KELIAfrPageManagerServices::GetCurrent();
    // While the search index is being built, pages are expanded without counting as visited, so
    // the later reset, save and cancel passes do not take them for pages the user opened.
    if (manager && !manager->IsBuildingSearchIndex())
      KELAfrPageRegistry::AddVisited(this);
    // A page shown collapsed already has a view, and the build is given that view's container;
    // without a view it gets null.
    KELVidWidget *view = GetModelView();
    GenericRepCreation(view ? view->GetParent() : nullptr);
  }
  // Announced after the build, so that listeners which react to the flag find the children's
  // controls already made.
  Announce("ExpandFlag");
  if (expanded) {
    SearchWhileActive();
    RegisterHelpId();
    MarkLastExpanded();
  }
  Announce("ChangeValue");
}

KELUnicodeString KELCAfrPreferencePage::ComputeHelpId() const {
  const KELString &catalog = GetResourceFile();
  KELString webHelpKey = GetName() + ".WebHelp";
  KELString webHelp = ResourceOf(catalog, webHelpKey);
  // The file path becomes part of a message key: "prefs\View.xml" turns into "prefs.View.xml",
  // which is looked up after the page name and ".WebHelp.".
  KELString pageKey = _pageFilePath.ConvertToChar();
  pageKey.ReplaceAll("\\", ".");
  pageKey.ReplaceSubString("/", ".");
  KELString pageWebHelp = ResourceOf(catalog, webHelpKey + "." + pageKey);
  // A message for this very page file wins over the general one, which lets pages of the same name
  // in different files have their own help.
  if (!pageWebHelp.IsEmpty())
    webHelp = pageWebHelp;
  webHelp.ReplaceSubString("\\", "/");
  webHelp.ReplaceSubString("??", "/p");
  // Without any web help the page's ".LongHelpId" message is used as it stands, and the default
  // only when that is missing too.
  if (webHelp.IsEmpty()) {
    KELString longHelp = ResourceOf(catalog, GetName() + ".LongHelpId");
    return KELUnicodeString(longHelp.IsEmpty() ? KELString(kDefaultHelpId) : longHelp);
  }
  // The panel address differs only in its map: "PreferencesMap/a.htm" gives
  // ":HelpRsc::WHURL:PreferencesMap/a.htm:PHURL:PreferencesUAPanelMap/a.htm". A text without that
  // map name serves unchanged for both.
  KELString panelHelp = webHelp;
  panelHelp.ReplaceSubString("PreferencesMap", "PreferencesUAPanelMap");
  return KELUnicodeString(":HelpRsc:" + KELString(":WHURL:") + webHelp + ":PHURL:" + panelHelp);
}

void KELCAfrPreferencePage::RegisterHelpId() {
  KELIAfrPageManagerServices *manager = KELIAfrPageManagerServices::GetCurrent();
  if (!manager || !manager->HasCallbackManager())
    return;
  KELUnicodeString helpId = ComputeHelpId();
  // The old help goes first, because the manager's stored id is what names it and the next line
  // overwrites that id.
  KELAfrRemoveContextualHelp(manager->GetLongHelpID());
  manager->SetLongHelpID(helpId);
  KELAfrAddContextualHelp(helpId);
}

void KELCAfrPreferencePage::MarkLastExpanded() { KELAfrPageRegistry::SetLastExpandedPagePath(_pageFilePath); }

KELUnicodeString KELCAfrPreferencePage::GetLastExpandedPagePath() {
  return KELAfrPageRegistry::GetLastExpandedPagePath();
}

std::shared_ptr<const KELAfrCatalogTexts> KELCAfrPreferencePage::GetBuildTexts(const KELString &catalog) {
  // Outside a build there is nothing to share, and the caller must cope with null. Within one,
  // each catalog gets a single text object, made at the first request.
  if (!_buildTexts)
    return nullptr;
  for (const std::shared_ptr<KELAfrCatalogTexts> &texts : *_buildTexts)
    if (texts->GetCatalog() == catalog)
      return texts;
  return _buildTexts->emplace_back(std::make_shared<KELAfrCatalogTexts>(catalog));
}

namespace {
// Keeps the page's build texts for the outermost build under way.
class BuildTextsScope {
public:
  using Texts = std::optional<std::vector<std::shared_ptr<KELAfrCatalogTexts>>>;
  // A nested build finds the texts already there, so it neither replaces them nor clears them when
  // it ends; only the scope that created them does.
  explicit BuildTextsScope(Texts &texts) : _texts(texts), _outermost(!texts) {
    if (_outermost)
      _texts.emplace();
  }
  // Runs on every way out of the build, so texts of one build are never carried into the next.
  ~BuildTextsScope() {
    if (_outermost)
      _texts.reset();
  }
  BuildTextsScope(const BuildTextsScope &) = delete;
  BuildTextsScope &operator=(const BuildTextsScope &) = delete;

private:
  Texts &_texts;
  bool _outermost;
};
} // namespace

KELBaseUnknown *KELCAfrPreferencePage::GenericRepCreation(KELBaseUnknown *container) {
  // An invisible page stops before any metadata is read or any child prepared.
  if (!GetVisibility())
    return nullptr;
  BuildTextsScope buildTexts(_buildTexts);
  // Only an expanded page builds its items' controls, which read the
  // metadata: a node shown with many collapsed pages reads none of theirs.
  if (_expanded) {
    LoadSettingsMetadata();
    PrepareChildren();
  }
  // Has to be asked before the base call, which may create the view. The answer decides who builds
  // the children: the base along with a new view, or the loop below for an existing one.
  bool viewExisted = GetModelView() != nullptr;
  // The empty text counts as held by each label, so this clearing does not depend on what was
  // searched last. SearchWhileActive at the end deals with the search again once the new controls
  // exist.
  ClearSearch(KELUnicodeString());
  KELBaseUnknown *view = KELAfrModelRoot::GenericRepCreation(container);
  // The base builds the children's views only with the page's own; a page
  // shown collapsed first gets its children's controls when it is expanded.
  if (viewExisted && _expanded)
    for (const auto &child : std::vector<KELSmartPtr<KELAfrModelBase>>(GetChildren()))
      child->GenericRepCreation(GetModelView());
  FinishChildViews();
  SearchWhileActive();
  return view;
}

void KELCAfrPreferencePage::PrepareChildren() {
  if (!_iconsPrepared) {
    // Set before the pass, so that a build started from within it does not begin the pass again.
    // The work is done once per page, not once per build.
    _iconsPrepared = 1;
    ForEachChild(*this, [](KELAfrPrefPageChild &child) { child.LookUpIcon(); });
  }
  if (!_labelsAligned) {
    _labelsAligned = 1;
    AlignChildLabels();
  }
}

namespace {
// An item whose title stands in the page file, without a catalog of its own,
// reports no label width; its title still takes room in the label column.
int LabelColumnWidthOf(const KELAfrPrefItem &item) {
  int width = item.GetLabelWidth();
  // A title measured at 80.7 gives 80 + 5 = 85, as the fraction is cut off before the addition.
  if (width == 0 && !item.GetTitle().IsEmpty())
    width = static_cast<int>(KELVidTextUtilities::GetDefaultStringSize(item.GetTitle()).x) + 5;
  return width;
}
} // namespace

void KELCAfrPreferencePage::AlignChildLabels() {
  // Starts at 1, so items without any label width still get a width above zero. With items of 40,
  // 85 and 60 all three are set to 85; containers align their own items and do not count towards
  // this maximum.
  int width = 1;
  std::vector<KELSmartPtr<KELAfrModelBase>> children = GetChildren();
  for (auto &child : children) {
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get()))
      width = std::max(width, LabelColumnWidthOf(*item));
    else if (IsContainerKind(*child))
      if (KELAfrPrefPageChild *container = AsPageChild(child.Get()))
        container->AlignLabels();
  }
  // A second loop is needed because the widest label is known only after all children have been
  // measured.
  for (auto &child : children)
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get()))
      item->SetLabelWidth(width);
}

void KELCAfrPreferencePage::FinishChildViews() {
  // A collapsed page may not have its children's controls yet, so the pass waits for the
  // expansion.
  if (_expanded)
    ForEachChild(*this, [](KELAfrPrefPageChild &child) { child.FinishView(); });
}

void KELCAfrPreferencePage::RefreshFromRepository() {
  // Comes first so that the repositories are open by the time the children read from them.
  ResolveRepositories();
  ForEachChild(*this, [](KELAfrPrefPageChild &child) { child.RefreshFromRepository(); });
}

void KELCAfrPreferencePage::ResolveRepositories() {
  // Both getters are called for their side effect of opening and keeping a repository. Each opens
  // one only under its own repository kind, so a call opens at most one of the two.
  GetSettingRepository();
  GetSysSettingRepository();
}

KELSysSettingRepository *KELCAfrPreferencePage::GetSysSettingRepository() {
  if (_sysSettingRepository)
    return _sysSettingRepository.Get();
  // A null answer is not remembered: a page that receives its repository name later gets its
  // repository at the next call.
  if (!KELAfrRepositoryKind::IsNewRepoAPI() || _repositoryName.IsEmpty())
    return nullptr;
  _sysSettingRepository = KELSmartPtr<KELSysSettingRepository>::Adopt(
      KELSysSettingRepository::GetRepository(_repositoryName.ConvertToChar(), 0));
  return _sysSettingRepository.Get();
}

KELSettingRepository *KELCAfrPreferencePage::GetSettingRepository() {
  if (_settingRepository)
    return _settingRepository.Get();
  if (KELAfrRepositoryKind::IsNewRepoAPI())
    return nullptr;
  // May load the metadata on the way, since the file name can stand there. Both the empty name and
  // "Error" mean that there is no file to open.
  KELString file = GetRepositoryFileName(_repositoryName);
  if (file.IsEmpty() || file == "Error")
    return nullptr;
  _settingRepository =
      KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository(file, 0, 1, nullptr));
  return _settingRepository.Get();
}

KELAfrRepository KELCAfrPreferencePage::GetRepository() {
  // With no repository the result wraps null, which callers can test with the ! operator.
  if (KELAfrRepositoryKind::IsNewRepoAPI())
    return KELAfrRepository(GetSysSettingRepository());
  return KELAfrRepository(GetSettingRepository());
}

void KELCAfrPreferencePage::LoadSettingsMetadata() { _metadata.Load(_repositoryName); }

KELString KELCAfrPreferencePage::GetRepositoryFileName(const KELUnicodeString &name) {
  return _metadata.GetRepositoryFileName(name, _repositoryName);
}

KELXMLDOMNode KELCAfrPreferencePage::FindSettingNode(const KELUnicodeString &setting, KELString &dataType) {
  return _metadata.FindSettingNode(setting, dataType);
}

const KELUnicodeString &KELCAfrPreferencePage::GetPageTreePath() {
  KELIAfrPageManagerServices *manager = KELIAfrPageManagerServices::GetCurrent();
  if (!manager) {
    // The member is emptied, not left as it was, so a path from an earlier manager is not shown.
    // Callers get a reference to this member, and the next call changes what they see.
    _completeTreePath = KELUnicodeString();
    return _completeTreePath;
  }
  KELString path = _pageFilePath.ConvertToChar();
  path.ReplaceAll("\\", "/");
  // "prefs/view/Page.xml" gives the directory "prefs/view"; a bare file name has no slash and
  // gives an empty directory.
  int slash = path.SearchLast("/");
  KELString directory = slash < 0 ? KELString() : path.SubString(0, slash);
  KELString corrected = manager->GetPathWithCorrectCase(directory);
  _completeTreePath = manager->GetCompletePagePath(KELUnicodeString(corrected));
  return _completeTreePath;
}

// Works in a fixed order: open the repositories, reset the children's settings, save, and only
// then let the controls read again, so that they show what was stored. Without a repository it
// ends after the children's reset.
void KELCAfrPreferencePage::ResetPage() {
  ResolveRepositories();
  ForEachChild(*this, [](KELAfrPrefPageChild &child) { child.ResetToAdminValue(); });
  if (!_settingRepository && !_sysSettingRepository)
    return;
  KELString lowered = _repositoryName.Lowered().ConvertToChar();
  // For these two names the whole repository goes back to its administrator values, beyond the
  // settings that the page's children hold. The comparison ignores case because the name was
  // lower-cased above.
  bool resetWhole = lowered == "afrdeclunavailablecommands" || lowered == "kelpublishingsettings";
  for (KELAfrRepository repository :
       {KELAfrRepository(_settingRepository.Get()), KELAfrRepository(_sysSettingRepository.Get())}) {
    if (!repository)
      continue;
    if (resetWhole)
      repository.ResetToAdminValues();
    repository.SaveRepository();
  }
  ForEachChild(*this, [](KELAfrPrefPageChild &child) { child.RefreshFromRepository(); });
}

void KELCAfrPreferencePage::ResetPageRepository() {
  // Unlike ResetPage, this takes in settings that no child of the page shows, and it does not make
  // the controls read again.
  KELAfrRepository repository = GetRepository();
  repository.ResetToAdminValues();
  repository.SaveRepository();
}

void KELCAfrPreferencePage::CreatePageRegistry() { KELAfrPageRegistry::Create(); }

void KELCAfrPreferencePage::ReleasePageRegistry() { KELAfrPageRegistry::Release(); }

void KELCAfrPreferencePage::RegisterTouchedRepository(const KELAfrRepository &repository) {
  KELAfrPageRegistry::RegisterTouched(repository);
}

void KELCAfrPreferencePage::ResetVisitedPages() {
  for (auto &page : KELAfrPageRegistry::GetVisitedPages()) {
    page->ResetPage();
    // ResetPage makes the controls read their settings; this then tells the views that the values
    // are ready, on expanded pages only.
    page->FinishChildViews();
  }
}

namespace {
// Runs `finish` once on each visited page's repository and then on each
// touched repository that no visited page holds.
void ForEachRegisteredRepository(const std::function<void(KELAfrRepository &)> &finish) {
  for (auto &page : KELAfrPageRegistry::GetVisitedPages()) {
    KELAfrRepository repository = page->GetRepository();
    if (!repository)
      continue;
    // Taken off the touched list so that the second loop does not finish the same repository
    // again.
    KELAfrPageRegistry::RemoveTouched(repository);
    finish(repository);
  }
  // Only touched repositories of the kind now in force are finished; those of the other kind are
  // passed over.
  KELString kind = KELAfrRepositoryKind::IsNewRepoAPI() ? "KELSysSettingRepository" : "KELSettingRepository";
  for (KELAfrRepository &repository : KELAfrPageRegistry::GetTouched())
    if (repository.GetKindName() == kind)
      finish(repository);
}
} // namespace

void KELCAfrPreferencePage::CancelVisitedPages() {
  ForEachRegisteredRepository([](KELAfrRepository &repository) {
    // The order matters: a commit ahead of the rollback would keep the very changes that
    // cancelling is meant to drop.
    repository.Rollback();
    repository.Commit();
  });
  // With the list empty, the next expansion of each page counts as a first visit and goes through
  // GenericRepCreation again. Saving leaves the list alone, so those pages go on being refreshed.
  KELAfrPageRegistry::ClearVisited();
}

void KELCAfrPreferencePage::SaveVisitedPages() {
  ForEachRegisteredRepository([](KELAfrRepository &repository) { repository.SaveRepository(); });
}

KELAfrPrefItem *KELCAfrPreferencePage::FindItemByName(KELAfrModelBase *container, const KELUnicodeString &name) {
  if (!container)
    return nullptr;
  // Searches depth first in child order and stops at the first match. If a group holding "x"
  // stands before a direct item "x", the one in the group is returned.
  for (const auto &child : container->GetChildren()) {
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get())) {
      // Compared exactly, case included, unlike the metadata look-up, which ignores case.
      if (item->GetSettingName() == name)
        return item;
    } else if (IsContainerKind(*child)) {
      if (KELAfrPrefItem *found = FindItemByName(child.Get(), name))
        return found;
    }
  }
  return nullptr;
}
