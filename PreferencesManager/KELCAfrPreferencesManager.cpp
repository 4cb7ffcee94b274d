//===- KELCAfrPreferencesManager.cpp - The Preferences window's owner -----===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrContextualHelp.h"
#include "KELAfrModelRoot.h"
#include "KELAfrPropertyBundle.h"
#include "KELAfrRepositoryKind.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrEventSeam.h"
#include "KELCAfrForm.h"
#include "KELCAfrMePreferencesECMASUniverse.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesController.h"
#include "KELCAfrVariablesServices.h"
#include "KELCAfrWindow.h"
#include "KELCallbackManager.h"
#include "KELEnvironment.h"
#include "KELFileSystem.h"
#include "KELICAfrComponent.h"
#include "KELICAfrComponentController.h"
#include "KELICAfrList.h"
#include "KELICAfrWindow.h"
#include "KELNotification.h"
#include "KELObjectModel.h"
#include "KELPlatformQueries.h"
#include "KELRecord.h"
#include "KELRscCatalog.h"
#include "KELSysSettingRepository.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>

KEL_IMPLEMENT_CLASS(KELCAfrPreferencesManager, KELCommand, "AfrProperties")

KELCAfrPreferencesManager *KELCAfrPreferencesManager::_PrefManager = nullptr;
unsigned int KELCAfrPreferencesManager::_fileHandle = 0;
// Maps a page file as the catalog spells it to the dotted key of its node, such as
// "MainPreferences.General". AddNewFormatPages fills it and KeymapNodeOf reads it. A page listed
// below two nodes keeps the one listed last. It outlives a manager, which is why construction and
// teardown clear it in the new format.
std::unordered_map<KELString, KELUnicodeString> KELCAfrPreferencesManager::pathKeymap;
bool KELCAfrPreferencesManager::_PageContainerRefreshView = false;
bool KELCAfrPreferencesManager::_ExpandAllCollapseAll = false;
bool KELCAfrPreferencesManager::_PreferenceSearch = false;
bool KELCAfrPreferencesManager::_TreeFilteringOff = false;
// Comes first from the environment. Build then replaces it from the search options with -1, 1 or a
// chosen number, and sets it to 0 for A2X.
int KELCAfrPreferencesManager::_PagesToExpand = 0;

namespace {
// The same text registers the notification class and dispatches the closing callbacks, so its
// spelling must not be altered in one place alone.
constexpr const char *kPanelClosedEvent = "KELCAfrPreferencesManagerKELCAFR_PRFERENCEPANEL_CLOSEDEvt";
constexpr const char *kDefaultHelpId =
    ":HelpRsc::WHURL:PreferencesMap/preferences-c-ov.htm:PHURL:PreferencesUAPanelMap/preferences-c-ov.htm";
constexpr const char *kMainTree = "MainPreferences";
constexpr const char *kAllTree = "AllPreferences";
constexpr const char *kWindowInstance = "pPreferenceContainer";
// Instance name of a tab set made by RefreshTree. The next rebuild uses it to tell such a tab set
// from the one in the window file.
constexpr const char *kTreeTabInstance = "pPrefParentTreeTab";
// Prefixes reach 99 at most. The slots above give room to pages that are pushed up because their
// own slot is taken.
constexpr int kPositionSlots = 200;

bool SwitchOn(const char *name) { return IsNewRecordVersion(name, 1) != 0; }

bool IsRecording() {
  const KELRecord &record = KELRecord::GetMain();
  return record.IsCapturing() || record.IsReplaying();
}

// The position a page file asks for ("3_X" gives 3, "12_X" gives 12), or
// -1 without a position prefix.
int PositionOf(const KELString &name) {
  // Both tests check the length first, so a short name such as "3" is not read past its end.
  auto digit = [&](int at) { return at < name.GetLengthInChar() && name[at] >= '0' && name[at] <= '9'; };
  auto underscore = [&](int at) { return at < name.GetLengthInChar() && name[at] == '_'; };
  if (digit(0) && underscore(1))
    return name[0] - '0';
  // "03_X" gives 3 as well, though its prefix is one character longer. Three digits, as in
  // "123_X", match neither form and give -1.
  if (digit(0) && digit(1) && underscore(2))
    return 10 * (name[0] - '0') + (name[1] - '0');
  return -1;
}

// The key under which the new tree format lists a node's pages:
// "MainPreferences\\Part Design-2" gives "MainPreferences.PartDesign_2".
KELString NewFormatKey(KELString path) {
  path.ReplaceAll("\\", "/");
  path.ReplaceAll("-", "_");
  path.ReplaceAll(" ", "");
  // Comes after both separators have been made "/", so "." stands for either. A separator at the
  // end of the path becomes a trailing ".", which is cut off next.
  path.ReplaceAll("/", ".");
  if (path.EndsWith("."))
    path = path.SubString(0, path.GetLengthInChar() - 1);
  return path;
}

// Removes the last "\\"-separated name from `path` (the whole text when it has one name).
void RemoveLastName(KELString &path) {
  int last = path.SearchLast("\\");
  path = last < 0 ? KELString() : path.SubString(0, last);
}

KELString WithoutXmlExtension(const KELString &file) {
  return file.EndsWith(".xml") ? file.SubString(0, file.GetLengthInChar() - 4) : file;
}

void AppendUnlessHeld(KELListValKELString &list, const KELString &value) {
  // Locate gives the position counted from 1, or 0 when the value is missing, and so works as a
  // truth value.
  if (!list.Locate(value))
    list.Append(value);
}

// Plain text order puts "10_B.xml" before "2_A.xml"; PagePositionSort later orders such pages by
// number.
void SortBytewise(KELListValKELString &list) { std::sort(list.begin(), list.end()); }

// The node opened when nothing is remembered, below "MainPreferences".
KELString DefaultNodeName() { return SwitchOn("MePreferenceNewTreeFormat") ? "Profile" : "General"; }

// The node directory of a page file path: the text before its last "/"
// (one in first position does not count), or an empty text.
KELString DirectoryOfPageFile(const KELString &pageFile) {
  int last = pageFile.SearchLast("/");
  return last > 0 ? pageFile.SubString(0, last) : KELString();
}

// A page file path without its variant part: "A/Display__Extra.xml" gives "A/Display.xml".
KELString WithoutPageVariant(const KELString &pageFile) {
  int variant = pageFile.SearchLast("__");
  int length = pageFile.GetLengthInChar();
  // In "A/Display__Extra.xml" the mark is at 9 and the length is 20, so 9 is kept together with
  // the last four characters. A mark inside those last four characters leaves the path unchanged.
  if (variant < 0 || variant > length - 4)
    return pageFile;
  return pageFile.SubString(0, variant) + pageFile.SubString(length - 4);
}

// The name whose global callbacks a remembered page or node loads: for a
// page file the name of its node, else the last name of the node path.
KELString GlobalCallbackName(const KELString &remembered, bool namesPage) {
  int slash = remembered.SearchLast("/");
  int backslash = remembered.SearchLast("\\");
  if (namesPage) {
    // In "MainPreferences\\General/Display.xml" the separators are at 15 and 23, so seven
    // characters from 16 give "General". A page path written with "/" alone has no backslash and
    // gives an empty name.
    if (slash > 0 && backslash >= 0 && backslash < slash)
      return remembered.SubString(backslash + 1, slash - backslash - 1);
    return KELString();
  }
  return remembered.SubString(std::max(slash, backslash) + 1);
}

// Shows a page component with its model, which the hiding of the
// container's elements hid too.
void ShowPageComponent(KELICAfrComponent &component) {
  if (auto *model = dynamic_cast<KELAfrModelRoot *>(component.GetModel()))
    model->SetVisibility(true);
  component.SetVisibility(true);
}
} // namespace

// --- Lifecycle -------------------------------------------------------------

KELCAfrPreferencesManager::KELCAfrPreferencesManager() : KELCommand(nullptr, KELString()), _LongHelpID(kDefaultHelpId) {
  // Kept open as long as the manager lives, because ReadLastActivePage reads from it each time it
  // is asked. Teardown lets it go.
  _FrameGeneralRepository = KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("FrameGeneral", 0, 1, nullptr));
  KELAfrAddContextualHelp(_LongHelpID);
  ReadProcessWideValues();
  // The map is static and can still hold entries of an earlier manager.
  if (SwitchOn("MePreferenceNewTreeFormat"))
    pathKeymap.clear();
  KELIAfrPageManagerServices::SetCurrent(this);
}

KELCAfrPreferencesManager::~KELCAfrPreferencesManager() {
  // Does nothing when DestroyManager has already torn the manager down. It matters when the last
  // reference is released in another way, and then the static pointer is cleared too.
  Teardown();
  if (_PrefManager == this)
    _PrefManager = nullptr;
}

void KELCAfrPreferencesManager::ReadProcessWideValues() {
  _PageContainerRefreshView = SwitchOn("MePref_PageContainer_RefreshView");
  _ExpandAllCollapseAll = SwitchOn("MePref_ExpanAll_CollapseAll");
  _PreferenceSearch = SwitchOn("PrefrerenceSearch");
  KELString ignored;
  // Only the presence of the variable counts: filtering is off when it is not set, whatever value
  // it might hold.
  _TreeFilteringOff = FAILED(KELGetEnv("Preference_TreeFiltering_ON", ignored));
  _PagesToExpand = 0;
  KELString pages;
  if (SUCCEEDED(KELGetEnv("PREFERENCE_PAGES_TO_EXPAND", pages)) && !pages.IsEmpty()) {
    int value = 0;
    // A leading number is enough, so "12abc" gives 12. Text without one leaves the count at 0.
    if (std::sscanf(pages.ConvertToChar(), "%d", &value) == 1)
      _PagesToExpand = value;
  }
}

KELCAfrPreferencesManager *KELCAfrPreferencesManager::GetPreferencesManager() {
  if (!_PrefManager) {
    // Creation happens at the first request, and an exception becomes a null result. Callers
    // therefore have to check for null, and a later call tries again.
    try {
      _PrefManager = new KELCAfrPreferencesManager();
    } catch (...) {
      _PrefManager = nullptr;
    }
  }
  return _PrefManager;
}

int KELCAfrPreferencesManager::DestroyManager(int) {
  if (KELCAfrPreferencesManager *manager = _PrefManager) {
    // An exception during teardown is swallowed so that the release below still happens. The
    // static pointer stays set meanwhile: a closing callback that asks for the manager gets this
    // one rather than a new one.
    try {
      manager->Teardown();
    } catch (...) {
    }
    _PrefManager = nullptr;
    manager->Release();
  }
  _PrefManager = nullptr;
  return 0;
}

// The factory registered under the class name thus yields null. The one way to a manager is
// GetPreferencesManager.
KELBaseUnknown *KELCAfrPreferencesManager::CreateItself() { return nullptr; }

KELString KELCAfrPreferencesManager::KELCAFR_PRFERENCEPANEL_CLOSED() { return kPanelClosedEvent; }

void KELCAfrPreferencesManager::Register(KELObjectModel &model) {
  model.RegisterFactory("KELCAfrPreferencesManager", [] { return CreateItself(); });
  model.RegisterImplementation<KELCAfrPreferencesManager, KELIAfrPageManagerServices>("KELCAfrPreferencesManager");
  KELNotification::RegisterClass(model, kPanelClosedEvent, "KELNotification", "AfrProperties");
}

KELICAfrComponentController *KELCAfrPreferencesManager::GetPanelController() {
  return _Window ? _Window->GetController() : nullptr;
}

KELCallbackManager *KELCAfrPreferencesManager::GetCallbackManager() {
  // Made at first use. Teardown goes through here as well, so the closing event can be dispatched
  // even if nobody has registered.
  if (!_CallbackManager)
    _CallbackManager = KELSmartPtr<KELCallbackManager>::Adopt(new KELCallbackManager());
  return _CallbackManager.Get();
}

int KELCAfrPreferencesManager::IsNewRepoAPI() { return KELAfrRepositoryKind::IsNewRepoAPI(); }

int KELCAfrPreferencesManager::GetSearchState(KELUnicodeString &text) const {
  text = _SearchText;
  // The value 1 means that a search is active; the text is handed out in either state.
  return _IsSearchActive;
}

void KELCAfrPreferencesManager::CancelModification() {
  KELCAfrPreferencePage::CancelVisitedPages();
  KELCAfrPreferencePage::ReleasePageRegistry();
}

void KELCAfrPreferencesManager::UpdateWindowsFlagsUtilityApplication() {
  auto *window = dynamic_cast<KELCAfrWindow *>(_Window.Get());
  if (!window)
    return;
  window->SetAutoExtractable(false);
  window->SetTitleBarVisible(false);
  window->SetMaximized(true);
}

// --- Build -----------------------------------------------------------------

long KELCAfrPreferencesManager::Build(KELString path) {
  try {
    // Comes first because adding the nodes of the add-on pages below relies on the lists formed
    // here.
    CreateADKPreferencesList();
    KELCAfrPreferencePage::CreatePageRegistry();
    // The variables have to exist before the window's file is instantiated.
    PublishGlobalVariables();

    KELICAfrComponent *window = nullptr;
    HRESULT status = KELCAfrComponentServices::KELCAfrInstantiateComponent(ChooseWindowFile(), "KELCAfrWindowDialog",
                                                                           kWindowInstance, &window);
    if (FAILED(status) || !window)
      return FAILED(status) ? status : E_FAIL;
    // Takes over the reference that the instantiation returned. Teardown drops it and then deletes
    // the instance by its name.
    _Window = KELSmartPtr<KELICAfrComponent>::Adopt(window);
    if (KELSmartPtr<KELICAfrWindow> frame = KELQueryInterface<KELICAfrWindow>(_Window.Get()))
      frame->Activate();

    // A failure here does not stop the build: the window opens without a controller, and the
    // status is returned at the end.
    HRESULT controllerStatus = GiveWindowItsController();
    _Window->SetVisibility(true);
    _Window->GetView();

    // The add-on nodes must be in both trees before empty nodes are hidden, the trees are printed
    // or a path is selected, since the path can name such a node.
    AddNewADKPreferences(kMainTree);
    AddNewADKPreferences(kAllTree);
    if (SwitchOn("MePref_Hide_Empty_Node")) {
      HideEmptyNode(kMainTree);
      HideEmptyNode(kAllTree);
    }
    if (KELRecord::GetMain().IsReplaying()) {
      PrintTreeStructure(kMainTree);
      PrintTreeStructure(kAllTree);
    }
    if (_ExpandAllCollapseAll)
      AddExpandCollapseOptions();
    // An empty path opens the page remembered from the last session, or the default node when none
    // is remembered.
    SetSelected(path);
    ReadPagesToExpandOption();
    if (isA2X())
      _PagesToExpand = 0;
    return controllerStatus;
  } catch (const std::bad_alloc &) {
    // No exception leaves the build. A window made before the failure stays with the manager until
    // it is torn down.
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

void KELCAfrPreferencesManager::PublishGlobalVariables() {
  struct Variable {
    const char *name;
    bool setToOne;
  };
  // The flag tells whether the variable is set to "1" now. The first entry is just created with
  // "0" if missing; for the others a switch that is off leaves an existing value as it stands.
  const std::array<Variable, 3> variables{{{"$DUMP_Reset_Condition", false},
                                            {"$MePreferenceNewTreeFormat", SwitchOn("MePreferenceNewTreeFormat")},
                                            {"$IsCAfrPrefODTMode", IsRecording()}}};
  for (const Variable &variable : variables) {
    if (KELCAfrVariablesServices::IsExistingGlobalVariable(variable.name) != 1)
      KELCAfrVariablesServices::CreateGlobalVariable(variable.name, "0");
    if (variable.setToOne)
      KELCAfrVariablesServices::SetGlobalVariable(variable.name, "1");
  }
}

KELString KELCAfrPreferencesManager::ChooseWindowFile() const {
  KELString ignored;
  bool testWindow = SUCCEEDED(KELGetEnv("AFR_TEST_PREFERENCES", ignored));
  // The test window needs both a recording or replay and the environment variable, and it goes
  // before the choice for A2X.
  if (IsRecording() && testWindow)
    return "PreferenceWindow_Test.xml";
  return isA2X() ? "PreferenceWindow_A2X.xml" : "PreferenceWindow.xml";
}

HRESULT KELCAfrPreferencesManager::GiveWindowItsController() {
  KELSmartPtr<KELCAfrPreferencesController> controller = KELSmartPtr<KELCAfrPreferencesController>::Adopt(new KELCAfrPreferencesController());
  KELBaseUnknown *raw = nullptr;
  HRESULT status = controller->QueryInterface(KELICAfrComponentController::InterfaceName, &raw);
  auto asController = KELSmartPtr<KELBaseUnknown>::Adopt(raw);
  // Both references taken above end with this method, so the controller lives on through the
  // window. If the interface query failed, the window gets no controller and the status goes back
  // to Build.
  _Window->SetController(SUCCEEDED(status) ? dynamic_cast<KELICAfrComponentController *>(raw) : nullptr);
  return status;
}

void KELCAfrPreferencesManager::ReadPagesToExpandOption() {
  auto options = KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository("PreferencesSearchOptions", 0));
  if (!options)
    return;
  int expandOption = 0;
  // A missing attribute counts as option 0 and gives -1. Option 1 with five pages gives 5 when the
  // switch is on and 1 when it is off. Other options keep the value already there.
  if (!options->ReadAttr("PageExpandOptions", &expandOption))
    expandOption = 0;
  if (expandOption == 0) {
    _PagesToExpand = -1;
  } else if (expandOption == 1) {
    int pages = 1;
    if (!options->ReadAttr("NumberOfPagesToExpand", &pages))
      pages = 1;
    _PagesToExpand = SwitchOn("MePreferenceExpandAllAppPreferencePages") ? pages : 1;
  }
}

// --- Teardown --------------------------------------------------------------

void KELCAfrPreferencesManager::Teardown() {
  if (_TornDown)
    return;
  // Set before any work, so a callback that leads back into the teardown returns at once.
  _TornDown = true;
  // Dispatched before anything is released: those who listen still find the window, the pages and
  // the lists in place.
  GetCallbackManager()->DispatchCallbacks(kPanelClosedEvent, nullptr, static_cast<KELCommand *>(this));
  if (KELCAfrMePreferencesECMASUniverse *universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(0))
    universe->Release();
  _PageList.RemoveAll();
  _ADKLocations.RemoveAll();
  _ADKPageFiles.RemoveAll();
  _PendingADKLocations.RemoveAll();
  _PendingADKPageFiles.RemoveAll();
  // Page components go before the container that shows them and before the window.
  for (const KELString &instance : _PageInstances)
    KELCAfrComponentServices::KELCAfrDeleteComponent(instance);
  _PageInstances.RemoveAll();
  _FrameGeneralRepository.Reset();
  _fileHandle = 0;
  _MainTreeFilterProxy.Reset();
  _AllTreeFilterProxy.Reset();
  if (_PageContainer) {
    _PageContainer->ClearContent();
    _PageContainer->ClearContent();
    _PageContainer.Reset();
  }
  // The manager's own reference is dropped first; the named instance is deleted a few lines below.
  _Window.Reset();
  KELCAfrComponentServices::KELCAfrDeleteComponent("MyToggleButton");
  KELCAfrComponentServices::KELCAfrDeleteComponent(kWindowInstance);
  KELAfrRemoveContextualHelp(_LongHelpID);
  RemoveCallbacks();
  _CallbackManager.Reset();
  RemoveGlobalCallbacks();
  _MainTreeKeys.RemoveAll();
  _AllTreeKeys.RemoveAll();
  if (SwitchOn("MePreferenceNewTreeFormat"))
    pathKeymap.clear();
  // Someone else may have become the current page manager in the meantime, and that registration
  // is left alone.
  if (KELIAfrPageManagerServices::GetCurrent() == this)
    KELIAfrPageManagerServices::SetCurrent(nullptr);
}

// --- Steps of later behaviour ------------------------------------------------

// Node visibility, the search bar, the search result presentation and the
// global callbacks are not part of this library yet: the build, the
// selection and the teardown call them at their place so that they take
// effect as soon as they exist.
void KELCAfrPreferencesManager::HideEmptyNode(const KELString &) {}
void KELCAfrPreferencesManager::AddExpandCollapseOptions() {}
void KELCAfrPreferencesManager::ExpandCollapseAllPages(int) {}
void KELCAfrPreferencesManager::AddGlobalCallbacks(const KELString &) {}
void KELCAfrPreferencesManager::RemoveGlobalCallbacks() {}
void KELCAfrPreferencesManager::RestoreExpandStateOfPagesBeforeSearch(const KELString &) {}
void KELCAfrPreferencesManager::PresentSearchResultOf(KELICAfrComponent &, const KELString &) {}
void KELCAfrPreferencesManager::RestorePageContent() {}

// --- Active path and selection -------------------------------------------------

KELICAfrComponent *KELCAfrPreferencesManager::GetPageContainer() {
  // Looked up at first need and then kept. While there is no window, or the chain leads nowhere,
  // the result is null and the next call looks again. The search switch adds one more form level
  // at the front of the chain.
  if (!_PageContainer && _Window) {
    KELString chain = SwitchOn("MEPREFERENCES_SEARCH") ? "FormVertical/" : "";
    _PageContainer = GetComponentFromPath(_Window.Get(), chain + "FormHorizontal/MainForm/PreferenceContainer", '/');
  }
  return _PageContainer.Get();
}

KELString KELCAfrPreferencesManager::PageComponentIdentifier(const KELString &locatedPath, const KELString &baseName) {
  // Without the search naming, "Display" gives "DisplayComID", so two nodes that list the same
  // base name share one component. With it, "MainPreferences/General/3_Display.xml" gives
  // "MainPreferences_General_3_DisplayComID", which differs from node to node.
  if (!_PreferenceSearch)
    return baseName + "ComID";
  KELString identifier = locatedPath;
  identifier.ReplaceAll("/", "_");
  identifier.ReplaceAll("\\", "_");
  identifier.ReplaceAll(".xml", "");
  return identifier + "ComID";
}

KELString KELCAfrPreferencesManager::PageComponentClass(const KELString &baseName) {
  // A variant of a page ("Display__Extra") is made of the class of the page it varies.
  KELString name = baseName;
  int variant = name.SearchLast("__");
  // "Display__Extra" becomes "Displaysettings". A mark at position 0 or 1 is taken as part of the
  // name and kept.
  if (variant > 1)
    name = name.SubString(0, variant);
  return name + "settings";
}

std::vector<KELCAfrPreferencePage *> KELCAfrPreferencesManager::PageModelsOf(KELICAfrComponent *component) {
  std::vector<KELCAfrPreferencePage *> pages;
  if (!component)
    return pages;
  // A page component either carries a page model itself or is a form with pages as its first
  // children. The result is empty for null and for other components.
  if (auto *page = dynamic_cast<KELCAfrPreferencePage *>(component->GetModel())) {
    pages.push_back(page);
    return pages;
  }
  if (!dynamic_cast<KELCAfrForm *>(component))
    return pages;
  for (const auto &child : component->GetChildren()) {
    auto *page = dynamic_cast<KELCAfrPreferencePage *>(child->GetModel());
    // Collecting stops at the first child without a page model; pages after it are not returned.
    if (!page)
      break;
    pages.push_back(page);
  }
  return pages;
}

void KELCAfrPreferencesManager::ReadLastActivePage() {
  if (!_FrameGeneralRepository)
    return;
  // Emptied before the read, so a setting that cannot be read does not leave the page of an
  // earlier call behind.
  _LastActivePage = KELUnicodeString();
  _FrameGeneralRepository->ReadSetting("LastActivePage", &_LastActivePage);
}

void KELCAfrPreferencesManager::SetActivePath(KELString path) {
  // Set before the page list is formed, because forming it in the new format changes the value
  // again: after "A;B" the active path is "B".
  _ActivePath = path;
  if (KELRecord::GetMain().IsReplaying())
    std::printf("\n #### KELCAfrPreferencesManager::ActivePath - %s", path.ConvertToChar());
  // The list is formed even if there is no container yet, so the page list still matches the path.
  std::vector<KELString> nodes = FormActivePageList(path);
  if (KELSmartPtr<KELICAfrComponent> container = KELSmartPtr<KELICAfrComponent>(GetPageContainer())) {
    HideShownPages(*container);
    ShowPageList(*container, nodes);
  }
  ExpandAllWhenAsked(path);
}

// Fills _PageList and returns the node of each page in the same order, so page i belongs to
// nodes[i - 1]. An empty path stands for the remembered page or the default node.
std::vector<KELString> KELCAfrPreferencesManager::FormActivePageList(const KELString &path) {
  if (path.IsEmpty()) {
    ReadLastActivePage();
    KELString remembered = _LastActivePage.ConvertToChar();
    KELString node;
    if (remembered.IsEmpty()) {
      node = KELString(kMainTree) + "\\" + DefaultNodeName();
    } else {
      // Tells ShowPageList that one certain page is wanted, so that page is expanded instead of
      // the first one.
      if (remembered.Search(".xml") > 0)
        _OpenLastPage = true;
      node = DirectoryOfPageFile(remembered);
    }
    FormPageListAtPath(node);
    return std::vector<KELString>(static_cast<std::size_t>(_PageList.Size()), node);
  }
  if (!SwitchOn("MePreferenceNewTreeFormat")) {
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
    collected.Append(_PageList);
    nodes.insert(nodes.end(), static_cast<std::size_t>(_PageList.Size()), part);
  }
  _PageList = collected;
  return nodes;
}

void KELCAfrPreferencesManager::HideShownPages(KELICAfrComponent &container) {
  // The container stays hidden while its children change and is shown again at the end. Outside a
  // search the pages are only hidden, so they can be shown again later with their expand state;
  // during a search they are deleted and made anew.
  container.SetVisibility(false);
  if (_IsSearchActive == 1)
    DeleteExistingPages();
  for (const auto &element : container.GetChildren()) {
    element->SetVisibility(false);
    if (auto *model = dynamic_cast<KELAfrModelRoot *>(element->GetModel()))
      model->SetVisibility(false);
  }
  container.SetVisibility(true);
}

void KELCAfrPreferencesManager::ShowPageList(KELICAfrComponent &container, const std::vector<KELString> &nodes) {
  KELString remembered = _LastActivePage.ConvertToChar();
  // Located paths are built with "/", so the remembered page needs the same separator to compare
  // equal.
  remembered.ReplaceAll("\\", "/");
  _LastActivePage = KELUnicodeString(remembered);
  // A page that cannot be shown must not leave the identifier of a page of
  // an earlier node behind: that page would be expanded below.
  _FirstPageInstance = KELString();
  bool pageExpanded = false;
  // A copy, so that calls back into the manager while pages are being made cannot change the list
  // under the loop.
  const KELListValKELString pages = _PageList;
  for (int i = 1; i <= pages.Size(); ++i) {
    KELString file = pages[i];
    KELString workingPath = static_cast<std::size_t>(i) <= nodes.size() ? nodes[static_cast<std::size_t>(i - 1)] : _ActivePath;
    workingPath.ReplaceAll("\\", "/");
    // This call can replace `file` by the name of the file it found. The extension test and the
    // base name therefore have to come after it.
    KELString located = LocatePageFile(workingPath, file);
    if (!file.Contains(".xml"))
      continue;
    KELString baseName = file.SubString(0, file.GetLengthInChar() - 4);
    TrimtoOrigionalName(baseName);
    KELString identifier = PageComponentIdentifier(located, baseName);
    KELSmartPtr<KELICAfrComponent> page = ShowOrInstantiatePage(container, located, baseName, identifier);
    if (!page)
      continue;
    // Set by the first page that could be shown, which need not be the first in the list.
    if (_FirstPageInstance.IsEmpty())
      _FirstPageInstance = identifier;
    if (ReopenRememberedPage(*page, located))
      pageExpanded = true;
    ShowPageComponent(*page);
    if (_IsSearchActive == 1)
      PresentSearchResultOf(*page, located);
  }
  // When no shown page is expanded, the first one is opened. With the option to expand or collapse
  // all pages, the choice is left to the user.
  if (!_ExpandAllCollapseAll && !pageExpanded && !_FirstPageInstance.IsEmpty()) {
    std::vector<KELCAfrPreferencePage *> first = PageModelsOf(KELCAfrComponentServices::KELCAfrGetComponent(_FirstPageInstance).Get());
    if (!first.empty())
      first.front()->SetExpandFlag(true);
  }
  // Cleared even if the wanted page was not among these, so a later change of node does not open
  // it unasked.
  _OpenLastPage = false;
  if (!_PageContainerRefreshView)
    container.RefreshView();
}

KELString KELCAfrPreferencesManager::LocatePageFile(const KELString &workingPath, KELString &file) {
  const KELString folders = GetCAfrComponentPath();
  // The order decides: the node's own folder wins over the add-on folder, and the bare listed name
  // comes last. The result is the relative form that matched, not the full path found.
  const KELString forms[] = {workingPath + "/" + file, "ADKPreferences\\" + file, file};
  KELString found;
  for (const KELString &form : forms) {
    if (FAILED(KELFindPath(form, folders, found)))
      continue;
    // The address tells that the bare name matched. Such an entry can contain folders, so `file`
    // is cut down to the name of the file found.
    if (&form == &forms[2]) {
      KELString name = found;
      name.ReplaceAll("\\", "/");
      file = name.SubString(name.SearchLast("/") + 1);
    }
    return form;
  }
  // Nothing was found: the name goes back unchanged, and the later instantiation decides what
  // becomes of the page.
  return forms[2];
}

KELSmartPtr<KELICAfrComponent> KELCAfrPreferencesManager::ShowOrInstantiatePage(KELICAfrComponent &container,
                                                                               const KELString &locatedPath,
                                                                               const KELString &baseName,
                                                                               const KELString &identifier) {
  if (int held = _PageInstances.Locate(identifier)) {
    if (KELSmartPtr<KELICAfrComponent> shown = KELCAfrComponentServices::KELCAfrGetComponent(identifier)) {
      ShowPageComponent(*shown);
      // A page shown before can hold values that have changed since, so expanded pages are read
      // again. Collapsed ones are left as they are.
      for (KELCAfrPreferencePage *page : PageModelsOf(shown.Get()))
        if (page->GetExpandFlag())
          page->RefreshFromRepository();
      return shown;
    }
    // Deleted behind the manager's back: made again below.
    _PageInstances.RemovePosition(held);
  }
  KELICAfrComponent *made = nullptr;
  HRESULT status = KELCAfrComponentServices::KELCAfrInstantiateComponent(locatedPath, PageComponentClass(baseName),
                                                                        identifier, &made);
  if (FAILED(status) || !made)
    return {};
  auto page = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  // Recorded so that the next visit reuses the component, and so that teardown or a search can
  // delete it.
  _PageInstances.Append(identifier);
  container.AddChild(page.Get());
  ShowPageComponent(*page);
  return page;
}

bool KELCAfrPreferencesManager::ReopenRememberedPage(KELICAfrComponent &page, const KELString &locatedPath) {
  std::vector<KELCAfrPreferencePage *> models = PageModelsOf(&page);
  KELString remembered = _LastActivePage.ConvertToChar();
  // A remembered "A/Display.xml" also matches the located variant "A/Display__Extra.xml". Flag and
  // text are then used up, so one page at most is reopened this way.
  if (_OpenLastPage && (remembered == locatedPath || remembered == WithoutPageVariant(locatedPath))) {
    _OpenLastPage = false;
    _LastActivePage = KELUnicodeString();
    if (!models.empty())
      models.front()->SetExpandFlag(true);
    // True even if the component has no page model; the caller then does not expand the first page
    // instead.
    return true;
  }
  return !models.empty() && models.front()->GetExpandFlag();
}

void KELCAfrPreferencesManager::ExpandAllWhenAsked(const KELString &path) {
  bool newFormat = SwitchOn("MePreferenceNewTreeFormat");
  // The main tree depends on the new format alone. The other tree needs a switch of its own and
  // can be held back by an environment variable.
  bool main = path.Contains(kMainTree) && newFormat;
  bool all = path.Contains(kAllTree) && SwitchOn("MePreferenceExpandAllAppPreferencePages") &&
             !KELEnvironment::IsSet("MePref_ShowCollapsedAppPreferences");
  if (main || all)
    ExpandCollapseAllPages(1);
}

void KELCAfrPreferencesManager::DeleteExistingPages() {
  if (!GetPageContainer())
    return;
  for (const KELString &identifier : _PageInstances) {
    // This reference keeps the component alive beyond its deletion, since its model is still to be
    // removed afterwards.
    KELSmartPtr<KELICAfrComponent> component = KELCAfrComponentServices::KELCAfrGetComponent(identifier);
    if (component)
      component->SetVisibility(false);
    KELCAfrComponentServices::KELCAfrDeleteComponent(identifier);
    if (component && component->GetModel())
      component->GetModel()->Remove();
  }
  _PageInstances.RemoveAll();
}

void KELCAfrPreferencesManager::SetSelected(const KELString &path) {
  static bool selecting = false;
  // Selecting in the tree raises an event that can lead back here; such a nested call is ignored.
  // The guard below clears the flag on each way out, exceptions included.
  if (selecting)
    return;
  selecting = true;
  struct Guard {
    bool &flag;
    ~Guard() { flag = false; }
  } guard{selecting};

  _LastActivePage = KELUnicodeString(path.Stripped());
  // The order of choice is the given path, then the page stored in the settings, then the default
  // node.
  if (_LastActivePage.IsEmpty())
    ReadLastActivePage();
  KELString remembered = _LastActivePage.ConvertToChar();
  KELString defaultNode = KELString(kMainTree) + "/" + DefaultNodeName();
  if (remembered.IsEmpty()) {
    SetActivePath(defaultNode);
    SelectInTree(defaultNode, true, false);
    return;
  }
  bool namesPage = remembered.Search(".xml") > 0;
  AddGlobalCallbacks(GlobalCallbackName(remembered, namesPage));
  if (namesPage)
    _OpenLastPage = true;
  // "MainPreferences/General/Display.xml" opens "MainPreferences/General"; a path without a page
  // file is taken as the node itself.
  KELString node = namesPage ? DirectoryOfPageFile(remembered) : remembered;
  if (SwitchOn("MePreferenceNewTreeFormat")) {
    // In the new format a page can be listed below a node other than its folder. The map knows
    // that node, and its key "MainPreferences.General" turns into a node path.
    KELString key = KeymapNodeOf(remembered);
    if (!key.IsEmpty()) {
      key.ReplaceAll(".", "\\");
      node = key;
    }
  }
  // A node that names neither tree counts as part of the main tree and is replaced by the default
  // node.
  const bool mainTree = node.Contains(kMainTree) || !node.Contains(kAllTree);
  if (!node.Contains(kMainTree) && !node.Contains(kAllTree))
    node = defaultNode;
  // The pages come first, so the active path is already in place when the tree reports its
  // selection.
  SetActivePath(node);
  SelectInTree(node, mainTree, namesPage);
}

KELString KELCAfrPreferencesManager::KeymapNodeOf(const KELString &pageFile) {
  KELString backslashed = pageFile;
  backslashed.ReplaceAll("/", "\\");
  KELString slashed = pageFile;
  slashed.ReplaceAll("\\", "/");
  // The keys are stored as the catalog spells them, so the path is tried with each separator. An
  // unknown page gives an empty text.
  for (const KELString &form : {backslashed, slashed})
    if (auto found = pathKeymap.find(form); found != pathKeymap.end())
      return found->second.ConvertToChar();
  return KELString();
}

void KELCAfrPreferencesManager::SelectInTree(const KELString &node, bool mainTree, bool namedPage) {
  if (!_Window)
    return;
  const bool newFormat = SwitchOn("MePreferenceNewTreeFormat");
  const KELString trees = KELString(SwitchOn("MEPREFERENCES_SEARCH") ? "FormVertical/" : "") +
                          "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees";
  const KELString treeChain = trees + (mainTree ? "/MyPreferencesTree1/" : "/MyPreferencesTree2/");
  KELSmartPtr<KELICAfrComponent> root =
      KELCAfrEventSeam::FindByChain(_Window.Get(), treeChain + (mainTree ? kMainTree : kAllTree));
  if (newFormat)
    if (KELSmartPtr<KELICAfrComponent> selectable = KELCAfrEventSeam::FindByChain(_Window.Get(), trees))
      selectable->SetProperty("SelectableFlag", KELSYPValue::Int(0));
  // Node paths come with either separator; both lead from the tab page to the node.
  KELSmartPtr<KELICAfrComponent> nodeComponent = KELCAfrEventSeam::FindByChain(_Window.Get(), treeChain + node);
  // Second attempt for a page's node: the first name is dropped and the rest, such as
  // "General\\Display" of "MainPreferences\\General\\Display", is searched from the tree's root.
  if (!nodeComponent && namedPage && root) {
    KELString below = node;
    below.ReplaceAll("/", "\\");
    int first = below.Search("\\");
    if (first >= 0)
      nodeComponent = KELCAfrEventSeam::FindByChain(root.Get(), below.SubString(first + 1));
  }
  // If the node is not in the tree, the selection stays as it was, although the pages are already
  // shown.
  if (!root || !nodeComponent || !nodeComponent->GetModel())
    return;
  // The model is selected, not the component; the controller's selection handler expects model
  // elements.
  if (KELSmartPtr<KELICAfrList> list = KELQueryInterface<KELICAfrList>(root.Get()))
    list->SetSelection({KELSmartPtr<KELBaseUnknown>(static_cast<KELSYPObject *>(nodeComponent->GetModel()))});
}

// --- Components by path ----------------------------------------------------

KELString KELCAfrPreferencesManager::GetDefaultTreePath(const KELString &path) {
  // Gives the chain to the tab page that holds the tree, without the tree's root. A path that
  // names neither tree gives an empty text, which callers take as no tree.
  KELString leaf;
  if (path.Contains(kMainTree))
    leaf = "MyPreferencesTree1";
  else if (path.Contains(kAllTree))
    leaf = "MyPreferencesTree2";
  else
    return KELString();
  KELString chain = SwitchOn("MEPREFERENCES_SEARCH") ? "FormVertical\\" : "";
  return chain + "FormHorizontal\\TreeFrom\\PreferencesCategories\\MyPreferencesTrees\\" + leaf;
}

KELSmartPtr<KELICAfrComponent> KELCAfrPreferencesManager::GetComponentFromPath(KELICAfrComponent *root,
                                                                              const KELString &chain, char separator) {
  KELSmartPtr<KELICAfrComponent> current(root);
  for (const KELString &name : chain.Split(separator)) {
    // A name that is not found ends the descent with null, and a null root does the same from the
    // start.
    if (!current)
      return {};
    current = current->FindChild(name);
  }
  return current;
}

// `position` counts from 1; one beyond the end of the list gives the start component back. The
// caller owns the reference returned in `out` and has to release it.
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
  // The root node carries the name of its tree, so the tree's name is the last link of the chain.
  return GetComponentFromPath(_Window.Get(), chain + "\\" + tree, '\\');
}

// --- Page lists --------------------------------------------------------------

KELString KELCAfrPreferencesManager::GetCAfrComponentPath() {
  KELString folders = KELEnvironment::GetOrEmpty("KELMsgCatalogPath");
  // Each folder of the message catalogs has a sibling for components:
  // "/opt/msgcatalog;/site/msgcatalog" becomes "/opt/CAfrComponents;/site/CAfrComponents". The
  // list stays separated by ";".
  folders.ReplaceAll("msgcatalog", "CAfrComponents");
  return folders;
}

void KELCAfrPreferencesManager::TrimtoOrigionalName(KELString &name) {
  int position = PositionOf(name);
  if (position < 0)
    return;
  // "3_Display" loses two characters and "12_Draft" three. The look at name[1] handles "03_X",
  // whose position is below 10 though its prefix takes three characters.
  name = name.SubString(position < 10 && name[1] == '_' ? 2 : 3);
}

void KELCAfrPreferencesManager::FormPageListAtPath(KELString path) {
  // The steps below build on each other: catalog pages, folder pages, text order, add-on pages,
  // the search filter and last the position order.
  _PageList.RemoveAll();
  // This name stands for the whole search result rather than for a node. The pages come with their
  // paths and stay in text order.
  if (path == "ShowFullSearchResult") {
    for (const KELUnicodeString &result : _SearchResultPaths)
      if (!result.IsEmpty())
        _PageList.Append(result.ConvertToChar());
    SortBytewise(_PageList);
    return;
  }
  KELString componentPath = GetCAfrComponentPath();
  if (SwitchOn("MePreferenceNewTreeFormat"))
    AddNewFormatPages(path, componentPath);
  AddDirectoryPages(path, componentPath);
  SortBytewise(_PageList);
  // Added after the text sort, so add-on pages follow the others unless they carry a position. The
  // location has to equal the path exactly, separators included.
  for (int i = 1; i <= _ADKLocations.Size() && i <= _ADKPageFiles.Size(); ++i)
    if (_ADKLocations[i] == path)
      AppendUnlessHeld(_PageList, _ADKPageFiles[i]);
  if (SwitchOn("MEPREFERENCES_SEARCH") && _IsSearchActive == 1)
    KeepSearchResultPages(path);
  PagePositionSort();
}

void KELCAfrPreferencesManager::AddNewFormatPages(const KELString &path, const KELString &componentPath) {
  KELString key = NewFormatKey(path);
  KELString listed;
  if (!KELRscCatalog::BuildResource("KELCommonPreferenceLocation", key, listed, nullptr, 0, ""))
    return;
  for (KELString name : listed.Split(';')) {
    name.Strip();
    if (name.IsEmpty() || _PageList.Locate(name))
      continue;
    KELString found;
    // A listed page whose file is not installed is left out, so it does not reach the page list.
    if (FAILED(KELFindPath(name, componentPath, found)))
      continue;
    _PageList.Append(name);
    // Lets SetSelected find the node again when only the page file is known.
    pathKeymap[name] = KELUnicodeString(key);
  }
}

void KELCAfrPreferencesManager::AddDirectoryPages(const KELString &path, const KELString &componentPath) {
  KELString relative = KELFileSystem::NormalisePath(path);
  // An empty path would name the component folders themselves, whose files
  // are the window files, not the pages of a node.
  if (relative.IsEmpty())
    return;
  for (const KELString &directory : componentPath.Split(';')) {
    if (directory.IsEmpty())
      continue;
    KELString found;
    // Each folder is searched by itself, so all of them contribute pages and not just the first
    // that has the node. A file name present in two folders is listed once.
    if (FAILED(KELFindPath(relative, directory, found)) || !KELFileSystem::IsDirectory(found))
      continue;
    KELListValKELString entries;
    if (FAILED(KELFileSystem::ListDirectory(found, entries)))
      continue;
    for (const KELString &entry : entries)
      if (entry != "." && entry != ".." && entry.Contains(".xml"))
        AppendUnlessHeld(_PageList, entry);
  }
}

void KELCAfrPreferencesManager::KeepSearchResultPages(const KELString &path) {
  // A search without hits leaves no pages at the node.
  if (_SearchResultPaths.IsEmpty()) {
    _PageList.RemoveAll();
    return;
  }
  // Results name nodes without blanks and with "_" for "-": page "Draft.xml" at
  // "MainPreferences\\Part Design-2" is looked up as "MainPreferences/PartDesign_2/Draft.xml". The
  // new format also accepts the page's own listed name.
  KELString nodeKey = path;
  nodeKey.ReplaceAll("\\", "/");
  nodeKey.ReplaceAll("-", "_");
  nodeKey.ReplaceAll(" ", "");
  bool newFormat = SwitchOn("MePreferenceNewTreeFormat");
  KELListValKELString kept;
  for (const KELString &page : _PageList) {
    KELString newFormatName = page;
    newFormatName.ReplaceAll("\\", "/");
    bool hit = _SearchResultPaths.Locate(KELUnicodeString(nodeKey + "/" + page)) ||
               (newFormat && _SearchResultPaths.Locate(KELUnicodeString(newFormatName)));
    if (hit)
      kept.Append(page);
  }
  _PageList = kept;
}

KELListValKELString KELCAfrPreferencesManager::GetPageListAtPath(KELString path) {
  // Asking for a list replaces the current one of the manager. The caller gets a copy, which later
  // calls do not change.
  FormPageListAtPath(std::move(path));
  return _PageList;
}

void KELCAfrPreferencesManager::PagePositionSort() {
  // The slots point into _PageList, so that list must stay untouched until the ordered copy is
  // complete.
  std::array<const KELString *, kPositionSlots> slots{};
  KELListValKELString unpositioned;
  for (const KELString &page : _PageList) {
    int slot = PositionOf(page);
    // Slot 0 is never asked for by a real page; such a page and one that
    // finds every slot above its own taken keep their order at the end.
    if (slot > 0)
      while (slot < kPositionSlots && slots[static_cast<std::size_t>(slot)])
        ++slot;
    if (slot <= 0 || slot >= kPositionSlots)
      unpositioned.Append(page);
    else
      slots[static_cast<std::size_t>(slot)] = &page;
  }
  KELListValKELString ordered;
  for (const KELString *page : slots)
    if (page)
      ordered.Append(*page);
  ordered.Append(unpositioned);
  _PageList = ordered;
}

// --- Add-on pages ------------------------------------------------------------

void KELCAfrPreferencesManager::CreateADKPreferencesList() {
  // Emptied before the list is formed, because FormPageListAtPath itself adds pages from these
  // lists.
  _ADKLocations.RemoveAll();
  _ADKPageFiles.RemoveAll();
  _PendingADKLocations.RemoveAll();
  _PendingADKPageFiles.RemoveAll();
  FormPageListAtPath("ADKPreferences");
  for (const KELString &file : _PageList) {
    KELString catalog = WithoutXmlExtension(file);
    KELString location;
    // The page's own catalog names its node, under a key such as "MyPage.Location". Without an
    // entry the location stays empty, and it is still appended so that the lists keep equal
    // positions.
    KELRscCatalog::BuildResource(catalog, catalog + ".Location", location, nullptr, 0, "");
    _ADKPageFiles.Append(file);
    _PendingADKPageFiles.Append(file);
    _ADKLocations.Append(location);
    // The full lists serve the page lists for the whole session. The pending ones shrink when a
    // location turns out to exist in the tree.
    _PendingADKLocations.Append(location);
  }
}

void KELCAfrPreferencesManager::UpdateNewADKPageList(const KELString &location) {
  // Runs backwards, so removing an entry does not shift those still to be looked at. Several pages
  // can share one location.
  for (int i = _PendingADKLocations.Size(); i >= 1; --i)
    if (_PendingADKLocations[i] == location) {
      _PendingADKLocations.RemovePosition(i);
      _PendingADKPageFiles.RemovePosition(i);
    }
}

KELAfrModelBase *KELCAfrPreferencesManager::GetNextExistingNode(KELAfrModelBase *node, KELString &path) {
  while (node) {
    // `path` loses the name of the node being left, and the caller appends the name of the node
    // returned. The path runs empty at the tree's root, so the walk does not go on to the root's
    // siblings.
    RemoveLastName(path);
    if (path.IsEmpty())
      return nullptr;
    if (KELAfrModelBase *next = node->GetNextSibling())
      return next;
    node = node->GetParent();
  }
  return nullptr;
}

void KELCAfrPreferencesManager::AddNewADKPreferences(const KELString &tree) {
  if (KELSmartPtr<KELICAfrComponent> root = GetTreeRootComponent(tree)) {
    KELAfrModelBase *node = root->GetModel();
    KELString path = node ? node->GetName() : KELString();
    while (node) {
      // The walk goes down first, and only nodes without children reach the update below. A
      // location at an inner node stays pending, but no node is made for it later because its path
      // is found complete.
      if (KELAfrModelBase *child = node->GetFirstChild()) {
        node = child;
        path += "\\" + child->GetName();
        continue;
      }
      UpdateNewADKPageList(path);
      node = GetNextExistingNode(node, path);
      if (node)
        path += "\\" + node->GetName();
    }
  }
  CreateAndAddNewADKNode(tree);
}

void KELCAfrPreferencesManager::CreateAndAddNewADKNode(const KELString &tree) {
  KELString treeChain = GetDefaultTreePath(tree);
  for (int i = 1; i <= _PendingADKLocations.Size() && i <= _PendingADKPageFiles.Size(); ++i) {
    const KELString location = _PendingADKLocations[i];
    if (!location.Contains(tree))
      continue;
    // The tree is walked again for each entry, so nodes made for an earlier page are found and a
    // shared parent is not made twice.
    KELSmartPtr<KELICAfrComponent> root = GetTreeRootComponent(tree);
    if (!root)
      return;
    KELString known;
    KELAfrModelBase *node = root->GetModel();
    KELString walk = node ? node->GetName() : KELString();
    while (node) {
      KELAfrModelBase *next = nullptr;
      // Goes down where the location contains the node's name and sideways where it does not. For
      // "MainPreferences\\Apps\\Tool" in a tree that has Apps but no Tool, `known` ends as
      // "\\MainPreferences\\Apps".
      if (location.Contains(node->GetName())) {
        known += "\\" + node->GetName();
        next = node->GetFirstChild();
        if (next)
          walk += "\\" + next->GetName();
      }
      if (!next) {
        next = GetNextExistingNode(node, walk);
        if (next)
          walk += "\\" + next->GetName();
      }
      node = next;
    }
    if (known.StartsWith("\\"))
      known = known.SubString(1);
    const KELString catalog = WithoutXmlExtension(_PendingADKPageFiles[i]);
    // A node name found inside another name can give a prefix that does not
    // lead to the location; the entry is then left where it is.
    while (known != location && location.StartsWith(known + "\\")) {
      // With "MainPreferences\\Apps" known, the rest is "Tool", which is made below Apps. A longer
      // rest adds one node per turn, each below the one before.
      KELString rest = location.SubString(known.GetLengthInChar() + 1);
      int end = rest.Search("\\");
      KELString name = end < 0 ? rest : rest.SubString(0, end);
      // A doubled or trailing separator gives an empty name, and no node is made for it.
      if (name.IsEmpty())
        break;
      AddNewADKNode(treeChain + "\\" + known, name, catalog);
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
  // The temporary takes over the returned reference and releases it at once.
  KELSmartPtr<KELICAfrComponent>::Adopt(child);
  parent->SetVisibility(true);
}

void KELCAfrPreferencesManager::FillPropertyBundle(KELAfrPropertyBundle *bundle, const KELString &name,
                                                   const KELString &catalog) {
  // The texts come from the catalog of the add-on page, under the node's name. A text that is
  // missing there stays empty and the node is still made.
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

// --- Tree catalogs and paths -----------------------------------------------

void KELCAfrPreferencesManager::LoadTreeCatalogs() {
  if (_TreeCatalogsLoaded)
    return;
  _MainTreeKeys.RemoveAll();
  _AllTreeKeys.RemoveAll();
  if (_MainTreeCatalog.LoadMsgCatalog("KELCMainPreferencesTree"))
    _MainTreeCatalog.GetCatalogKeys(_MainTreeKeys);
  if (_AllTreeCatalog.LoadMsgCatalog("KELCAllPreferencesTree"))
    _AllTreeCatalog.GetCatalogKeys(_AllTreeKeys);
  // Set whether or not the catalogs could be loaded, so there is one attempt per manager. A
  // catalog that failed has no keys.
  _TreeCatalogsLoaded = true;
}

const KELListValKELString &KELCAfrPreferencesManager::TreeKeysOf(const KELString &path) const {
  // A path that names neither tree is looked up in the main tree, and the catalog chosen below
  // follows the same rule.
  return path.Contains(kAllTree) ? _AllTreeKeys : _MainTreeKeys;
}

const KELMsgCatalog &KELCAfrPreferencesManager::TreeCatalogOf(const KELString &path) const {
  return path.Contains(kAllTree) ? _AllTreeCatalog : _MainTreeCatalog;
}

KELUnicodeString KELCAfrPreferencesManager::GetCompletePagePath(const KELUnicodeString &path) {
  LoadTreeCatalogs();
  KELString text = path.ConvertToChar();
  const KELMsgCatalog &catalog = TreeCatalogOf(text);
  KELUnicodeString complete;
  // Just "/" separates names here. A display text and a "/" are added for each, so
  // "MainPreferences/General" gives two texts and ends with "/".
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
    // An exact key keeps the name as it is. Otherwise the first key that differs only in case
    // supplies the spelling.
    if (!keys.Locate(wanted))
      for (const KELString &key : keys)
        if (key.Stripped().IsEqualIgnoringCase(wanted)) {
          KELString stripped = key.Stripped();
          // 8 is the length of ".Display": "general" finds the key "General.Display" and becomes
          // "General". A name without any key stays as it was given.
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

// --- Walk of all page files --------------------------------------------------

void KELCAfrPreferencesManager::ReadAllFiles(const DirectoryVisit &visit) {
  // Collects the page files of all component folders, each once by its relative path, and calls
  // `visit` for directories below the two trees.
  _AllPageFiles.RemoveAll();
  for (const KELString &directory : GetCAfrComponentPath().Split(';'))
    ReadAllFilesRec(directory, "", visit);
}

void KELCAfrPreferencesManager::ReadAllFilesRec(const KELString &directory, const KELString &relative,
                                                const DirectoryVisit &visit) {
  KELListValKELString entries;
  if (directory.IsEmpty() || FAILED(KELFileSystem::ListDirectory(directory, entries)))
    return;
  _PageList.RemoveAll();
  for (const KELString &entry : entries) {
    if (entry == "." || entry == "..")
      continue;
    // An entry without a dot is taken for a directory. `relative` grows with a "/" after each
    // name, so a page is collected as "MainPreferences/General/Display.xml".
    if (!entry.Contains(".")) {
      KELString below;
      if (SUCCEEDED(KELFindPath(entry, directory, below)))
        ReadAllFilesRec(below, relative + entry + "/", visit);
    } else if (entry.Contains(".xml")) {
      _PageList.Append(entry);
      AppendUnlessHeld(_AllPageFiles, relative + entry);
    }
  }
  for (int i = 1; i <= _ADKLocations.Size() && i <= _ADKPageFiles.Size(); ++i)
    if (_ADKLocations[i] == relative)
      AppendUnlessHeld(_PageList, _ADKPageFiles[i]);
  // The component folders themselves have an empty relative path and are not visited, so the
  // window files stored there are left out.
  if (!_PageList.IsEmpty() && visit && (relative.Contains(kMainTree) || relative.Contains(kAllTree)))
    visit(relative);
}

// --- Rebuild and trace -------------------------------------------------------

void KELCAfrPreferencesManager::RefreshTree() {
  // While this is set, OnTabSwitch returns at once, so exchanging the tab set does not disturb the
  // remembered paths.
  _RefreshingTree = true;
  KELString treeFormChain = SwitchOn("MEPREFERENCES_SEARCH") ? "FormVertical/" : "";
  treeFormChain += "FormHorizontal/TreeFrom";
  if (KELSmartPtr<KELICAfrComponent> treeForm = _Window ? GetComponentFromPath(_Window.Get(), treeFormChain, '/') : nullptr) {
    if (KELSmartPtr<KELICAfrComponent> old = treeForm->FindChild("PreferencesCategories")) {
      // Held before its component goes, because the model is removed afterwards.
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
    bool newFormat = SwitchOn("MePreferenceNewTreeFormat");
    KELString file = newFormat && isA2X() ? "PreferenceWindow_A2X.xml" : "PreferenceWindow.xml";
    KELString tabClass = newFormat ? "KELAfrParentTreeTab_NewTree" : "KELAfrParentTreeTab";
    KELICAfrComponent *made = nullptr;
    if (SUCCEEDED(KELCAfrComponentServices::KELCAfrInstantiateComponent(file, tabClass, kTreeTabInstance, &made)) && made) {
      auto tab = KELSmartPtr<KELICAfrComponent>::Adopt(made);
      // The trees are found by the name of the tab, not by its instance name.
      tab->SetComponentName("PreferencesCategories");
      tab->SetVisibility(true);
      treeForm->AddChild(tab.Get());
    }
    treeForm->SetVisibility(true);
  }
  _RefreshingTree = false;
  // The new trees come from the window file and lack the add-on nodes. Entries that the build had
  // to add are still pending, since making a node does not take them off the list, and so they are
  // added again.
  AddNewADKPreferences(kMainTree);
  AddNewADKPreferences(kAllTree);
  HideEmptyNode(kMainTree);
  HideEmptyNode(kAllTree);
}

void KELCAfrPreferencesManager::PrintTreeStructure(const KELString &tree) {
  KELUnicodeString searchText;
  // After a search the trace is limited to visible nodes; otherwise hidden ones are printed too.
  bool filtered = GetSearchState(searchText) == 1;
  std::printf("\n ************ %s Tree ", tree.ConvertToChar());
  if (filtered)
    std::printf(" , After tree filter ");
  KELSmartPtr<KELICAfrComponent> root = GetTreeRootComponent(tree);
  if (root && root->GetModel())
    PrintNodeAndSubNodes(root->GetModel(), "", "item", root->GetModel()->GetName(), filtered);
  std::fflush(stdout);
}

void KELCAfrPreferencesManager::PrintNodeAndSubNodes(KELAfrModelBase *node, const KELString &indentation,
                                                     const KELString &number, const KELString &path,
                                                     bool onlyVisible) {
  if (!onlyVisible || node->GetVisibility()) {
    auto *treeNode = dynamic_cast<KELAfrModelRoot *>(node);
    KELUnicodeString display = treeNode ? treeNode->GetDisplay() : KELUnicodeString();
    KELString slashed = path;
    slashed.ReplaceAll("\\", "/");
    std::printf("\n %s[%s] %s[%s] (%s) ", indentation.ConvertToChar(), number.ConvertToChar(), display.CStr(),
                node->GetName().ConvertToChar(), slashed.ConvertToChar());
    // Asking for the pages replaces the manager's current list, so a path has to be set after the
    // trace, as Build does.
    for (KELString page : GetPageListAtPath(path)) {
      page.ReplaceAll("\\", "/");
      std::printf("\n      %s -%s", indentation.ConvertToChar(), page.ConvertToChar());
    }
  }
  int k = 0;
  // Children of a hidden node are still visited and hidden children are counted too. Numbers such
  // as "item.0.1" therefore stay the same with and without a filter.
  for (KELAfrModelBase *child = node->GetFirstChild(); child; child = child->GetNextSibling(), ++k)
    PrintNodeAndSubNodes(child, indentation + "    ", number + KELString::Format(".%d", k),
                         path + "\\" + child->GetName(), onlyVisible);
}
