//===- KELCAfrPreferencesManagerLifecycle.cpp - Making, building and ending the manager -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrContextualHelp.h"
#include "KELAfrPreferencePaths.h"
#include "KELAfrPreferenceSwitch.h"
#include "KELAfrPreferencesSave.h"
#include "KELAfrRepositoryKind.h"
#include "KELAfrSearchSession.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrMePreferencesECMASUniverse.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesController.h"
#include "KELCAfrVariablesServices.h"
#include "KELCAfrWindow.h"
#include "KELCallbackManager.h"
#include "KELEnvironment.h"
#include "KELICAfrComponent.h"
#include "KELICAfrComponentController.h"
#include "KELICAfrWindow.h"
#include "KELNotification.h"
#include "KELObjectModel.h"
#include "KELPlatformQueries.h"
#include "KELRecord.h"
#include "KELSettingStore.h"
#include "KELSysSettingRepository.h"

#include <array>
#include <cstdio>
#include <new>

// Makes the one preferences manager of the process, builds its window and takes it down again.
// GetPreferencesManager creates the object on first request; Build then opens the window, gives it
// a controller, completes both trees and selects the starting node, an order that matters because
// each step works on what the one before left. The switches are read by the constructor into
// static fields that the page code consults later. Teardown undoes the work once, whether
// DestroyManager or the destructor reaches it first.
KEL_IMPLEMENT_CLASS(KELCAfrPreferencesManager, KELCommand, "AfrProperties")

KELCAfrPreferencesManager *KELCAfrPreferencesManager::_PrefManager = nullptr;
// Maps a page file name to the catalog key of the node that listed it. AddNewFormatPages fills it
// and KeymapNodeOf reads it to get from a remembered page back to its node.
std::unordered_map<KELString, KELUnicodeString> KELCAfrPreferencesManager::pathKeymap;
// When set, ShowPageList leaves out its final refresh, and HideShownPages hides and shows the
// container instead.
bool KELCAfrPreferencesManager::_PageContainerRefreshView = false;
// When set, ShowPageList does not open the first page of a node by itself.
bool KELCAfrPreferencesManager::_ExpandAllCollapseAll = false;
bool KELCAfrPreferencesManager::_PreferenceSearch = false;
bool KELCAfrPreferencesManager::_TreeFilteringOff = false;
int KELCAfrPreferencesManager::_PagesToExpand = 0;

namespace {
using KELAfrPreferencePaths::AllTree;
using KELAfrPreferencePaths::MainTree;

// Registration and dispatch both take the event name from here, so the two cannot drift apart.
constexpr const char *kPanelClosedEvent = "KELCAfrPreferencesManagerKELCAFR_PRFERENCEPANEL_CLOSEDEvt";
constexpr const char *kDefaultHelpId =
    ":HelpRsc::WHURL:PreferencesMap/preferences-c-ov.htm:PHURL:PreferencesUAPanelMap/preferences-c-ov.htm";
// Build creates the window under this name and Teardown deletes it by the same name.
constexpr const char *kWindowInstance = "pPreferenceContainer";

// True while capturing as well as while replaying, so both runs get the same window file and
// variables.
bool IsRecording() {
  const KELRecord &record = KELRecord::GetMain();
  return record.IsCapturing() || record.IsReplaying();
}
} // namespace

KELCAfrPreferencesManager::KELCAfrPreferencesManager()
    : KELCommand(nullptr, KELString()), _LongHelpID(kDefaultHelpId),
      _Search(std::make_unique<KELAfrSearchSession>(*this)) {
  _FrameGeneralRepository =
      KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("FrameGeneral", 0, 1, nullptr));
  KELAfrAddContextualHelp(_LongHelpID);
  ReadProcessWideValues();
  // The map is static and can still hold the entries of an earlier manager.
  if (KELAfrSwitchOn("MePreferenceNewTreeFormat"))
    pathKeymap.clear();
  KELIAfrPageManagerServices::SetCurrent(this);
}

// After DestroyManager the Teardown call returns at once. The static pointer is cleared only if it
// still names this object, so a manager made since then keeps its place.
KELCAfrPreferencesManager::~KELCAfrPreferencesManager() {
  Teardown();
  if (_PrefManager == this)
    _PrefManager = nullptr;
}

void KELCAfrPreferencesManager::ReadProcessWideValues() {
  _PageContainerRefreshView = KELAfrSwitchOn("MePref_PageContainer_RefreshView");
  _ExpandAllCollapseAll = KELAfrSwitchOn("MePref_ExpanAll_CollapseAll");
  _PreferenceSearch = KELAfrSwitchOn("PrefrerenceSearch");
  KELString ignored;
  // Only the presence of the variable counts; its value is not looked at.
  _TreeFilteringOff = FAILED(KELGetEnv("Preference_TreeFiltering_ON", ignored));
  _PagesToExpand = 0;
  KELString pages;
  if (SUCCEEDED(KELGetEnv("PREFERENCE_PAGES_TO_EXPAND", pages)) && !pages.IsEmpty()) {
    int value = 0;
    // Leading digits are enough: "3 pages" gives 3, while "abc" converts nothing and leaves 0.
    if (std::sscanf(pages.ConvertToChar(), "%d", &value) == 1)
      _PagesToExpand = value;
  }
}

// Returns null when the constructor throws; the pointer stays null, so the next call tries again.
KELCAfrPreferencesManager *KELCAfrPreferencesManager::GetPreferencesManager() {
  if (!_PrefManager) {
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
    try {
      // Runs while _PrefManager is still set, so a callback that asks for the manager during the
      // teardown gets this one instead of making a second.
      manager->Teardown();
    } catch (...) {
    }
    _PrefManager = nullptr;
    manager->Release();
  }
  _PrefManager = nullptr;
  // Done even without a manager, since Build installs the sink and does not remove it when it
  // fails.
  KELSettingStore::SetNoticeSink(nullptr);
  return 0;
}

// The object model knows the class by name but gets no instance from this factory; the manager
// comes from GetPreferencesManager.
KELBaseUnknown *KELCAfrPreferencesManager::CreateItself() { return nullptr; }

KELString KELCAfrPreferencesManager::KELCAFR_PRFERENCEPANEL_CLOSED() { return kPanelClosedEvent; }

void KELCAfrPreferencesManager::Register(KELObjectModel &model) {
  model.RegisterFactory("KELCAfrPreferencesManager", [] { return CreateItself(); });
  model.RegisterImplementation<KELCAfrPreferencesManager, KELIAfrPageManagerServices>("KELCAfrPreferencesManager");
  KELNotification::RegisterClass(model, kPanelClosedEvent, "KELNotification", "AfrProperties");
}

// Null until Build has opened the window, and again after Teardown has dropped it.
KELICAfrComponentController *KELCAfrPreferencesManager::GetPanelController() {
  return _Window ? _Window->GetController() : nullptr;
}

KELCallbackManager *KELCAfrPreferencesManager::GetCallbackManager() {
  if (!_CallbackManager)
    _CallbackManager = KELSmartPtr<KELCallbackManager>::Adopt(new KELCallbackManager());
  return _CallbackManager.Get();
}

int KELCAfrPreferencesManager::IsNewRepoAPI() { return KELAfrRepositoryKind::IsNewRepoAPI(); }

void KELCAfrPreferencesManager::CancelModification() {
  KELCAfrPreferencePage::CancelVisitedPages();
  KELCAfrPreferencePage::ReleasePageRegistry();
}

// Does nothing when there is no window yet or when it is of another class than KELCAfrWindow.
void KELCAfrPreferencesManager::UpdateWindowsFlagsUtilityApplication() {
  auto *window = dynamic_cast<KELCAfrWindow *>(_Window.Get());
  if (!window)
    return;
  window->SetAutoExtractable(false);
  window->SetTitleBarVisible(false);
  window->SetMaximized(true);
}

// Returns the failure of the window, E_OUTOFMEMORY or E_FAIL for an exception, and otherwise the
// status of the controller. No exception raised after the notices are told leaves it.
long KELCAfrPreferencesManager::Build(KELString path) {
  // While the window is open, a settings file found damaged is told in it,
  // and so is one found before it opened (the frame's own settings).
  KELSettingStore::SetNoticeSink(&KELAfrPreferencesSave::TellFileNotice);
  for (const KELSettingFailure &notice : KELSettingStore::TakeFileNotices())
    KELAfrPreferencesSave::TellFileNotice(notice);
  try {
    CreateADKPreferencesList();
    KELCAfrPreferencePage::CreatePageRegistry();
    // The variables are set before the window file is instantiated, so they already exist while it
    // loads.
    PublishGlobalVariables();

    KELICAfrComponent *window = nullptr;
    HRESULT status = KELCAfrComponentServices::KELCAfrInstantiateComponent(ChooseWindowFile(), "KELCAfrWindowDialog",
                                                                           kWindowInstance, &window);
    if (FAILED(status) || !window) {
      std::fprintf(stderr, "The window cannot be opened: %s\n",
                   KELCAfrComponentServices::GetLastError().ConvertToChar());
      // A success status that came without a component is turned into E_FAIL, so the caller never
      // takes it for an open window.
      return FAILED(status) ? status : E_FAIL;
    }
    _Window = KELSmartPtr<KELICAfrComponent>::Adopt(window);
    if (KELSmartPtr<KELICAfrWindow> frame = KELQueryInterface<KELICAfrWindow>(_Window.Get()))
      frame->Activate();

    // A failure here does not stop the build: the window is still shown and filled, and the status
    // is returned at the end.
    HRESULT controllerStatus = GiveWindowItsController();
    _Window->SetVisibility(true);
    _Window->GetView();

    AddNewADKPreferences(MainTree);
    AddNewADKPreferences(AllTree);
    // Hiding comes after both AddNewADKPreferences calls, so it judges the trees as those calls
    // leave them.
    if (KELAfrSwitchOn("MePref_Hide_Empty_Node")) {
      HideEmptyNode(MainTree);
      HideEmptyNode(AllTree);
    }
    // A window without trees offers no page at all: say so rather than open blank.
    if (!GetTreeRootComponent(MainTree) && !GetTreeRootComponent(AllTree))
      std::fprintf(stderr, "The window file %s gives no preference tree: no page can be chosen\n",
                   ChooseWindowFile().ConvertToChar());
    if (KELRecord::GetMain().IsReplaying()) {
      PrintTreeStructure(MainTree);
      PrintTreeStructure(AllTree);
    }
    if (_ExpandAllCollapseAll)
      AddExpandCollapseOptions();
    // Has to follow the work on the trees, because the node to select is looked up in them.
    SetSelected(path);
    ReadPagesToExpandOption();
    // Comes last so that 0 wins over both the environment variable and the stored option.
    if (isA2X())
      _PagesToExpand = 0;
    return controllerStatus;
  } catch (const std::bad_alloc &) {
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
  const std::array<Variable, 3> variables{{{"$DUMP_Reset_Condition", false},
                                           {"$MePreferenceNewTreeFormat", KELAfrSwitchOn("MePreferenceNewTreeFormat")},
                                           {"$IsCAfrPrefODTMode", IsRecording()}}};
  for (const Variable &variable : variables) {
    // A variable that exists already is not created again and keeps its value unless its flag asks
    // for "1".
    if (KELCAfrVariablesServices::IsExistingGlobalVariable(variable.name) != 1)
      KELCAfrVariablesServices::CreateGlobalVariable(variable.name, "0");
    if (variable.setToOne)
      KELCAfrVariablesServices::SetGlobalVariable(variable.name, "1");
  }
}

// The test window needs both a recording or replay and the environment variable; with just one of
// them the choice falls to isA2X.
KELString KELCAfrPreferencesManager::ChooseWindowFile() const {
  KELString ignored;
  bool testWindow = SUCCEEDED(KELGetEnv("AFR_TEST_PREFERENCES", ignored));
  if (IsRecording() && testWindow)
    return "PreferenceWindow_Test.xml";
  return isA2X() ? "PreferenceWindow_A2X.xml" : "PreferenceWindow.xml";
}

HRESULT KELCAfrPreferencesManager::GiveWindowItsController() {
  KELSmartPtr<KELCAfrPreferencesController> controller =
      KELSmartPtr<KELCAfrPreferencesController>::Adopt(new KELCAfrPreferencesController());
  KELBaseUnknown *raw = nullptr;
  HRESULT status = controller->QueryInterface(KELICAfrComponentController::InterfaceName, &raw);
  auto asController = KELSmartPtr<KELBaseUnknown>::Adopt(raw);
  // When the query fails the window gets a null controller, and the failed status travels back
  // through Build.
  _Window->SetController(SUCCEEDED(status) ? dynamic_cast<KELICAfrComponentController *>(raw) : nullptr);
  return status;
}

// Overrides the count read from the environment. Option 0, or one that cannot be read, gives -1;
// option 1 with a stored number of 4 gives 4 if the switch is on and 1 if it is off. Another
// option value, or no repository, leaves the count as it was.
void KELCAfrPreferencesManager::ReadPagesToExpandOption() {
  auto options = KELSmartPtr<KELSysSettingRepository>::Adopt(
      KELSysSettingRepository::GetRepository("PreferencesSearchOptions", 0));
  if (!options)
    return;
  int expandOption = 0;
  if (!options->ReadAttr("PageExpandOptions", &expandOption))
    expandOption = 0;
  if (expandOption == 0) {
    _PagesToExpand = -1;
  } else if (expandOption == 1) {
    int pages = 1;
    if (!options->ReadAttr("NumberOfPagesToExpand", &pages))
      pages = 1;
    _PagesToExpand = KELAfrSwitchOn("MePreferenceExpandAllAppPreferencePages") ? pages : 1;
  }
}

void KELCAfrPreferencesManager::Teardown() {
  if (_TornDown)
    return;
  // Set before the event goes out, so a listener that leads back here returns at once.
  _TornDown = true;
  // Sent first, while the window, the pages and the page lists still exist for the listeners.
  GetCallbackManager()->DispatchCallbacks(kPanelClosedEvent, nullptr, static_cast<KELCommand *>(this));
  if (KELCAfrMePreferencesECMASUniverse *universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(0))
    universe->Release();
  _PageList.RemoveAll();
  _ADKLocations.RemoveAll();
  _ADKPageFiles.RemoveAll();
  _PendingADKLocations.RemoveAll();
  _PendingADKPageFiles.RemoveAll();
  // Covers the pages recorded by ShowOrInstantiatePage; the components were created by name and
  // are deleted by name.
  for (const KELString &instance : _PageInstances)
    KELCAfrComponentServices::KELCAfrDeleteComponent(instance);
  _PageInstances.RemoveAll();
  _FrameGeneralRepository.Reset();
  _MainTreeFilterProxy.Reset();
  _AllTreeFilterProxy.Reset();
  if (_PageContainer) {
    _PageContainer->ClearContent();
    _PageContainer->ClearContent();
    _PageContainer.Reset();
  }
  _Window.Reset();
  KELCAfrComponentServices::KELCAfrDeleteComponent("MyToggleButton");
  KELCAfrComponentServices::KELCAfrDeleteComponent("EmptySearchResultLabel");
  // The manager's own reference to the window was dropped just above, before the component is
  // deleted by name.
  KELCAfrComponentServices::KELCAfrDeleteComponent(kWindowInstance);
  KELAfrRemoveContextualHelp(_LongHelpID);
  RemoveCallbacks();
  _CallbackManager.Reset();
  // Calls the remove functions that AddGlobalCallbacks collected; by now the pages and the window
  // have been let go.
  RemoveGlobalCallbacks();
  _MainTreeKeys.RemoveAll();
  _AllTreeKeys.RemoveAll();
  if (KELAfrSwitchOn("MePreferenceNewTreeFormat"))
    pathKeymap.clear();
  // A successor may have registered itself already, and its entry must stay.
  if (KELIAfrPageManagerServices::GetCurrent() == this)
    KELIAfrPageManagerServices::SetCurrent(nullptr);
}
