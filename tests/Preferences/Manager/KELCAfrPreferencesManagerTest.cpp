//===- KELCAfrPreferencesManagerTest.cpp - Manager lifecycle and build ----===//
#include "KELManagerTestInstallation.h"

#include "KELAfrModelRoot.h"
#include "KELAfrPageRegistry.h"
#include "KELAfrPrefItem.h"
#include "KELAfrRepository.h"
#include "KELBoxingOfint.h"
#include "KELCAfrMePreferencesECMASUniverse.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesController.h"
#include "KELCAfrToolbar.h"
#include "KELCAfrWindow.h"
#include "KELICAfrComponentController.h"
#include "KELICAfrWindow.h"
#include "KELNotification.h"
#include "KELObjectModel.h"
#include "KELSysSettingRepository.h"

#include <optional>

namespace {
using Manager = KELCAfrPreferencesManager;
using Services = KELCAfrComponentServices;

KELString GlobalVariable(const char *name) {
  KELString value = "<none>";
  KELCAfrVariablesServices::GetGlobalVariable(name, value);
  return value;
}

// Each match adds one, so an id held twice counts twice. The help object is shared by the whole
// process, so callers compare with a count taken earlier instead of with a fixed number.
int CountHelpIds(const KELUnicodeString &id) {
  int count = 0;
  for (const KELUnicodeString &held : KELAfrContextualHelp::Get().GetHelpIds())
    count += held == id;
  return count;
}

// Compared as a whole string, both with the id a new manager reports and with the ids held by the
// contextual help, so it has to match the manager's initial id character for character.
const KELUnicodeString kDefaultHelpId(
    ":HelpRsc::WHURL:PreferencesMap/preferences-c-ov.htm:PHURL:PreferencesUAPanelMap/preferences-c-ov.htm");

// The second call shows that a destroy which found nothing leaves the state unchanged: it can be
// repeated with the same result.
TEST_F(KELManagerTest, DestroyWithoutManagerReturnsZero) {
  EXPECT_EQ(Manager::DestroyManager(0), 0);
  EXPECT_EQ(Manager::DestroyManager(0), 0);
}

// A second manager may be allocated at the address of the first, so comparing pointers would prove
// nothing. The first one's help id is changed instead, and its return to the initial text shows
// that a new object was made.
TEST_F(KELManagerTest, OneManagerUntilItIsDestroyed) {
  Manager *first = Manager::GetPreferencesManager();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Manager::GetPreferencesManager(), first);
  first->SetLongHelpID("changed");
  EXPECT_EQ(first->GetLongHelpID(), KELUnicodeString("changed"));
  EXPECT_EQ(Manager::DestroyManager(0), 0);
  Manager *second = Manager::GetPreferencesManager();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetLongHelpID(), kDefaultHelpId) << "a new manager starts from the initial help id";
}

// The count is taken relative to the one before the manager exists, so the test holds even if
// something else registered the same id. The teardown has to remove exactly the one entry that the
// construction added.
TEST_F(KELManagerTest, HelpIdIsRegisteredWhileTheManagerLives) {
  int before = CountHelpIds(kDefaultHelpId);
  Manager::GetPreferencesManager();
  EXPECT_EQ(CountHelpIds(kDefaultHelpId), before + 1);
  Manager::DestroyManager(0);
  EXPECT_EQ(CountHelpIds(kDefaultHelpId), before);
}

TEST_F(KELManagerTest, PanelClosedIsTheLastEventEvenWithoutBuild) {
  EXPECT_EQ(Manager::KELCAFR_PRFERENCEPANEL_CLOSED(), "KELCAfrPreferencesManagerKELCAFR_PRFERENCEPANEL_CLOSEDEvt");
  Manager *manager = Manager::GetPreferencesManager();
  // The conversion to the base is done while the manager is alive, because the base part may lie
  // at another address and the pointer is compared with the sender after the manager is destroyed.
  KELBaseUnknown *managerObject = manager;
  // The subscriber is a command of its own, and the callback writes to locals of this test through
  // references, so both have to outlive the DestroyManager call that sends the event.
  auto subscriber = KELSmartPtr<KELCommand>::Adopt(new KELCommand());
  int calls = 0;
  KELBaseUnknown *sender = nullptr;
  bool managerStillKnown = false;
  subscriber->AddCallback(manager, Manager::KELCAFR_PRFERENCEPANEL_CLOSED(),
                          [&](KELBaseUnknown *from, KELNotification *notice) {
                            ++calls;
                            sender = from;
                            // GetPreferencesManager makes a manager when there is none. If the
                            // teardown cleared the singleton before sending the event, this call
                            // would not return the closing manager and the flag would stay false.
                            managerStillKnown = Manager::GetPreferencesManager() == manager;
                            EXPECT_EQ(notice, nullptr);
                          });
  Manager::DestroyManager(0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sender, managerObject);
  EXPECT_TRUE(managerStillKnown) << "subscribers still reach the closing manager";
}

TEST_F(KELManagerTest, RegistersItsClassesControllerAndEvent) {
  KELObjectModel &model = KELObjectModel::Get();
  ASSERT_TRUE(model.HasFactory("KELCAfrPreferencesManager"));
  EXPECT_FALSE(model.CreateInstance("KELCAfrPreferencesManager")) << "the manager is made only as the singleton";

  Manager *manager = Manager::GetPreferencesManager();
  EXPECT_TRUE(manager->IsA("KELCAfrPreferencesManager"));
  EXPECT_TRUE(manager->IsAKindOf("KELCommand"));
  EXPECT_STREQ(manager->GetMetaObject()->GetFramework(), "AfrProperties");
  // The cast selects the interface part of the manager, which is the pointer the page services
  // hold. Pages reach the manager through it without knowing the concrete class.
  EXPECT_EQ(KELIAfrPageManagerServices::GetCurrent(), static_cast<KELIAfrPageManagerServices *>(manager));

  // The event class is looked up by the same text that subscribers pass to AddCallback, so the
  // registered class name and the event name must stay equal.
  const KELMetaObject *event = KELNotification::FindClass(Manager::KELCAFR_PRFERENCEPANEL_CLOSED().View());
  ASSERT_NE(event, nullptr);
  EXPECT_TRUE(event->IsAKindOf("KELNotification"));
  EXPECT_STREQ(event->GetFramework(), "AfrProperties");

  KELSmartPtr<KELBaseUnknown> controller = model.CreateInstance("KELCAfrPreferencesController");
  ASSERT_TRUE(controller);
  KELSmartPtr<KELICAfrComponentController> asController =
      KELQueryInterface<KELICAfrComponentController>(controller.Get());
  ASSERT_TRUE(asController);
  EXPECT_TRUE(controller->IsAKindOf("KELAdapterCAfrComponentController"));
  // A null event is refused with E_FAIL, so the controller has to check its argument before using
  // it.
  EXPECT_EQ(asController->OnComponentEvent(nullptr), E_FAIL);

  Manager::DestroyManager(0);
  EXPECT_EQ(KELIAfrPageManagerServices::GetCurrent(), nullptr) << "pages see no manager after the teardown";
}

TEST_F(KELManagerTest, BuildShowsTheWindowWithItsControllerAndPublishesTheVariables) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager->GetWindow(), nullptr);
  // The window is found by its component id as well as through the manager, and both ways must
  // lead to the same object. The id is used again after the teardown, when the manager is gone.
  KELSmartPtr<KELICAfrComponent> window = Services::KELCAfrGetComponent("pPreferenceContainer");
  EXPECT_EQ(window.Get(), manager->GetWindow());
  EXPECT_TRUE(window->GetVisibility());
  ASSERT_NE(window->GetController(), nullptr);
  EXPECT_TRUE(window->GetController()->IsA("KELCAfrPreferencesController"));
  KELSmartPtr<KELICAfrWindow> frame = KELQueryInterface<KELICAfrWindow>(window.Get());
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->IsActive());
  for (const char *name : {"$DUMP_Reset_Condition", "$MePreferenceNewTreeFormat", "$IsCAfrPrefODTMode"})
    EXPECT_EQ(GlobalVariable(name), "0") << name;

  // The test gives up this reference first; what follows asks the component services by id and so
  // needs no pointer kept from before the teardown.
  window.Reset();
  Manager::DestroyManager(0);
  EXPECT_FALSE(Services::KELCAfrGetComponent("pPreferenceContainer")) << "the teardown deletes the window";
}

TEST_F(KELManagerTest, TheTeardownReleasesWhatTheWindowUsed) {
  BuiltManager();
  ASSERT_NE(KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1), nullptr);
  KELICAfrComponent *made = nullptr;
  ASSERT_EQ(
      Services::KELCAfrInstantiateComponent("PreferenceWindow.xml", "ControlWithoutLock", "MyToggleButton", &made),
      S_OK);
  // The temporary takes over the reference that the instantiation returned and gives it up at the
  // end of this statement. From here on the test holds nothing of the button, and its removal is
  // left to the teardown.
  KELSmartPtr<KELICAfrComponent>::Adopt(made);
  Manager::DestroyManager(0);
  EXPECT_EQ(KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(0), nullptr) << "the script engine goes";
  EXPECT_FALSE(Services::KELCAfrGetComponent("MyToggleButton"));
  EXPECT_FALSE(Services::KELCAfrGetComponent("pPreferenceContainer"));
  EXPECT_EQ(Manager::GetFileHandle(), 0u);
}

// Two of the three variables exist before the build and the third does not, so one build shows
// both paths: a "1" that is already there is kept, and a missing variable is created with "0".
TEST_F(KELManagerTest, AnExistingVariableKeepsItsValueThroughBuild) {
  KELCAfrVariablesServices::CreateGlobalVariable("$DUMP_Reset_Condition", "1");
  KELCAfrVariablesServices::CreateGlobalVariable("$MePreferenceNewTreeFormat", "1");
  BuiltManager();
  EXPECT_EQ(GlobalVariable("$DUMP_Reset_Condition"), "1");
  EXPECT_EQ(GlobalVariable("$MePreferenceNewTreeFormat"), "1");
  EXPECT_EQ(GlobalVariable("$IsCAfrPrefODTMode"), "0");
}

TEST_F(KELManagerTest, TheTestWindowNeedsARecordedRunAndTheTestVariable) {
  struct Case {
    KELRecordMode mode;
    bool testVariable;
    bool checkpointButton;
    const char *odtMode;
  };
  // The mode alone decides the ODT variable, while the button needs the test variable too: Capture
  // without the variable gives "1" but no button, and None with the variable gives "0" and no
  // button.
  for (Case c : {Case{KELRecordMode::None, true, false, "0"}, Case{KELRecordMode::Capture, false, false, "1"},
                 Case{KELRecordMode::Capture, true, true, "1"}, Case{KELRecordMode::Replay, true, true, "1"}}) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", test variable " << c.testVariable);
    if (c.testVariable)
      setenv("AFR_TEST_PREFERENCES", "1", 1);
    else
      unsetenv("AFR_TEST_PREFERENCES");
    // Needed after every change of the environment; otherwise a value kept from the previous case
    // could be read instead of the one just set.
    KELEnvironment::ForgetKeptValues();
    KELRecord::GetMain().SetMode(c.mode);
    // The capture encloses just the build, since the trees are printed while it runs. The mode has
    // to be set before that.
    testing::internal::CaptureStdout();
    Manager *manager = BuiltManager();
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_NE(manager->GetWindow(), nullptr);
    bool replaying = c.mode == KELRecordMode::Replay;
    EXPECT_EQ(printed.find("\n ************ MainPreferences Tree ") != std::string::npos, replaying);
    EXPECT_EQ(printed.find("\n ************ AllPreferences Tree ") != std::string::npos, replaying)
        << "a replay prints both trees";
    auto *toolbar =
        dynamic_cast<KELCAfrToolbar *>(manager->GetComponentFromPath(manager->GetWindow(), "Toolbar", '/').Get());
    ASSERT_NE(toolbar, nullptr);
    // Locate answers a position, with 0 for a name that is not in the list.
    EXPECT_EQ(toolbar->GetButtons().Locate("ODTChecker") != 0, c.checkpointButton);
    EXPECT_EQ(GlobalVariable("$IsCAfrPrefODTMode"), c.odtMode);
    Manager::DestroyManager(0);
    // A build keeps the value of a variable that already exists, so the "0" of the first case
    // would survive into the second, which expects "1". The variable is therefore deleted between
    // the cases.
    KELCAfrVariablesServices::DeleteGlobalVariable("$IsCAfrPrefODTMode");
  }
}

// Build is called directly here because its status is part of the test. The manager itself
// survives the failure, without a window, and the variables published before the failing step
// stay.
TEST_F(KELManagerTest, AMissingWindowFileStopsTheBuild) {
  UseCatalogFolders(CatalogFolders(false));
  Manager *manager = Manager::GetPreferencesManager();
  long status = manager->Build("MainPreferences\\General");
  EXPECT_LT(status, 0);
  EXPECT_EQ(manager->GetWindow(), nullptr);
  EXPECT_FALSE(Services::KELCAfrGetComponent("pPreferenceContainer"));
  EXPECT_EQ(GlobalVariable("$DUMP_Reset_Condition"), "0") << "the variables come before the window";
}

/// Writes the expand options of the search into "PreferencesSearchOptions".
void WriteExpandOptions(std::optional<int> expandOption, std::optional<int> pages) {
  // An absent option is left unwritten rather than written as some default, so the manager meets a
  // setting that is not there. A failed ASSERT_ in this helper leaves the helper only, and the
  // calling test goes on.
  auto options = KELSmartPtr<KELSysSettingRepository>::Adopt(
      KELSysSettingRepository::GetRepository("PreferencesSearchOptions", 0));
  ASSERT_TRUE(options);
  if (expandOption) {
    ASSERT_EQ(options->WriteAttr("PageExpandOptions", &*expandOption), S_OK);
  }
  if (pages) {
    ASSERT_EQ(options->WriteAttr("NumberOfPagesToExpand", &*pages), S_OK);
  }
}

TEST_F(KELManagerTest, PagesToExpandComesFromTheEnvironmentThenTheSearchOptions) {
  struct Case {
    const char *environment;
    std::optional<int> expandOption;
    std::optional<int> pages;
    bool a2x;
    int expected;
  };
  // Option 0 gives -1 and option 1 gives 1, whatever the environment says; option 2 takes the
  // environment's number, where "5" gives 5 and a text without a number gives 0. The a2x mode
  // overrides them all with 0. The case without an option stands first, while no earlier case has
  // written one.
  const Case cases[] = {
      {"5", std::nullopt, std::nullopt, false, -1}, // an unreadable option reads as 0
      {"5", 0, std::nullopt, false, -1},
      {"5", 2, std::nullopt, false, 5},
      {"abc", 2, std::nullopt, false, 0},
      {"", 2, std::nullopt, false, 0},
      {"5", 1, 7, false, 1}, // the number counts only with the expand-all switch
      {"5", 1, std::nullopt, false, 1},
      {"5", 2, std::nullopt, true, 0},
      {"5", 0, std::nullopt, true, 0},
  };
  for (const Case &c : cases) {
    // The -9 appears only in the trace and marks a case without an option; it is never written to
    // the settings.
    SCOPED_TRACE(testing::Message() << "environment \"" << c.environment << "\", option " << c.expandOption.value_or(-9)
                                    << ", a2x " << c.a2x);
    ASSERT_EQ(KELSettingStore::Configure(_settings.Path().string(), {}), S_OK);
    WriteExpandOptions(c.expandOption, c.pages);
    setenv("PREFERENCE_PAGES_TO_EXPAND", c.environment, 1);
    if (c.a2x)
      setenv("KELA2XMode", "1", 1);
    else
      unsetenv("KELA2XMode");
    // All inputs, the settings as well as the environment, must be in place before the manager is
    // made, because the construction already reads the environment.
    KELEnvironment::ForgetKeptValues();
    BuiltManager();
    EXPECT_EQ(Manager::GetPagesToExpand(), c.expected);
    Manager::DestroyManager(0);
  }
}

// No build takes place here, so the search options have no say yet: the environment's 12 stands,
// where a build without a stored option would end with -1.
TEST_F(KELManagerTest, ConstructionReadsTheProcessWideValues) {
  setenv("PREFERENCE_PAGES_TO_EXPAND", "12", 1);
  KELEnvironment::ForgetKeptValues();
  Manager::GetPreferencesManager();
  EXPECT_EQ(Manager::GetPagesToExpand(), 12);
  EXPECT_TRUE(Manager::IsTreeFilteringOff());
  EXPECT_FALSE(Manager::IsExpandAllCollapseAll());
  // The values are read when a manager is constructed. While one lives, GetPreferencesManager
  // returns it unchanged, so it has to go before the new variable can count.
  Manager::DestroyManager(0);

  setenv("Preference_TreeFiltering_ON", "", 1);
  KELEnvironment::ForgetKeptValues();
  Manager::GetPreferencesManager();
  EXPECT_FALSE(Manager::IsTreeFilteringOff()) << "set, even empty, turns the filtering on";
}

/// The page of the fixture's General2 node, instantiated and expanded.
class ExpandedPage {
public:
  // ASSERT_ returns from its function and can't be used in a constructor, so a failed
  // instantiation is recorded and leaves Page() null. Tests have to check Page() before using it.
  ExpandedPage() {
    KELICAfrComponent *made = nullptr;
    EXPECT_EQ(Services::KELCAfrInstantiateComponent("MainPreferences/General2/Search.xml", "Searchsettings",
                                                    "SearchComID", &made),
              S_OK)
        << Services::GetLastError();
    _component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    _page = _component ? dynamic_cast<KELCAfrPreferencePage *>(_component->GetModel()) : nullptr;
    if (_page)
      _page->SetExpandFlag(true);
  }
  // Deletes the component by id while _component still holds its reference, since members are
  // released after this body has run.
  ~ExpandedPage() { Services::KELCAfrDeleteComponent("SearchComID"); }
  KELCAfrPreferencePage *Page() const { return _page; }

private:
  KELSmartPtr<KELICAfrComponent> _component;
  // Borrowed from the component's model, not owned; it relies on _component being held for as long
  // as it is used.
  KELCAfrPreferencePage *_page = nullptr;
};

TEST_F(KELManagerTest, EveryBuildStartsAnEmptyPageRegistry) {
  BuiltManager();
  {
    // The inner scope deletes the page's component before the manager is destroyed. Expanding the
    // page is what enters it among the visited ones, hence the size of 1.
    ExpandedPage expanded;
    ASSERT_NE(expanded.Page(), nullptr);
    ASSERT_EQ(KELAfrPageRegistry::GetVisitedPages().size(), 1u);
  }
  Manager::DestroyManager(0);
  BuiltManager();
  EXPECT_TRUE(KELAfrPageRegistry::Exists());
  EXPECT_TRUE(KELAfrPageRegistry::GetVisitedPages().empty());
}

TEST_F(KELManagerTest, CancelModificationRollsBackTheVisitedPagesAndDropsTheRegistry) {
  Manager *manager = BuiltManager();
  ExpandedPage expanded;
  ASSERT_NE(expanded.Page(), nullptr);
  // The value is written through the page's own repository and not saved, so it is still a pending
  // change when the cancel comes.
  KELAfrRepository repository = expanded.Page()->GetRepository();
  ASSERT_TRUE(repository);
  int value = 42;
  ASSERT_EQ(repository.Write("Answer", &value), S_OK);
  manager->CancelModification();
  int read = -1;
  // Read returns 0 for a value that is not stored and leaves its output alone, so the -1 set
  // before the call must still be there.
  EXPECT_EQ(repository.Read("Answer", &read), 0) << "the change is rolled back";
  EXPECT_EQ(read, -1);
  EXPECT_FALSE(KELAfrPageRegistry::Exists());
}

TEST_F(KELManagerTest, APageInTheBuiltWindowShowsItsSettingsAndWritesAChangeBack) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager->GetWindow(), nullptr);
  // The settings are saved before the page is instantiated, so that the page finds them when it
  // loads its items.
  KELAfrRepository repository = KELAfrRepository::Open("ManagerNumbers");
  int spacing = 7;
  double offset = -1.0;
  ASSERT_EQ(repository.Write("Spacing", &spacing), S_OK);
  ASSERT_EQ(repository.Write("Offset", &offset), S_OK);
  ASSERT_EQ(repository.SaveRepository(), S_OK);

  KELSmartPtr<KELICAfrComponent> container =
      manager->GetComponentFromPath(manager->GetWindow(), "FormHorizontal/MainForm/PreferenceContainer", '/');
  ASSERT_TRUE(container);
  KELICAfrComponent *made = nullptr;
  ASSERT_EQ(Services::KELCAfrInstantiateComponent("MainPreferences/General/Performance/Numbers.xml", "Numberssettings",
                                                  "NumbersComID", &made),
            S_OK)
      << Services::GetLastError();
  auto component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  // The page is put into the window and made visible before it is expanded; the controls of its
  // items are looked up only after these steps.
  ASSERT_EQ(container->AddChild(component.Get()), S_OK);
  component->SetVisibility(true);
  auto *page = dynamic_cast<KELCAfrPreferencePage *>(component->GetModel());
  ASSERT_NE(page, nullptr);
  page->SetExpandFlag(true);

  KELAfrPrefItem *spacingItem = KELCAfrPreferencePage::FindItemByName(page, "Spacing");
  KELAfrPrefItem *offsetItem = KELCAfrPreferencePage::FindItemByName(page, "Offset");
  ASSERT_TRUE(spacingItem && spacingItem->GetControl());
  ASSERT_TRUE(offsetItem && offsetItem->GetControl());
  EXPECT_EQ(spacingItem->GetControlValue(), KELUnicodeString("7"));
  EXPECT_EQ(offsetItem->GetControlValue(), KELUnicodeString("0.5")) << "a stored -1.0 counts as not stored";

  // The boxed number plays the part of the value a control sends with its event, so the item takes
  // 12 from it without any user input.
  auto boxed = KELSmartPtr<KELBoxingOfint>::Adopt(new KELBoxingOfint(12));
  spacingItem->OnValueChanged(boxed.Get(), "ValueChanged");
  // Saving comes first because it works on the visited pages, and the next line deletes this one.
  KELCAfrPreferencePage::SaveVisitedPages();
  Services::KELCAfrDeleteComponent("NumbersComID");
  Manager::DestroyManager(0);
  EXPECT_NE(_settings.Read("ManagerNumbers.json").find("12"), std::string::npos) << "the change is saved";
  int stored = 0;
  // The search in the file's text would also accept a longer number such as 112. Reading the
  // setting back gives the exact value, and the result 1 says that it was found.
  EXPECT_EQ(KELAfrRepository::Open("ManagerNumbers").Read("Spacing", &stored), 1);
  EXPECT_EQ(stored, 12);
}

// The window is first required to be auto-extractable, so that the false afterwards is known to
// come from the call and not from the way the window was built.
TEST_F(KELManagerTest, UtilityApplicationsGetABareMaximizedWindow) {
  Manager *manager = BuiltManager();
  auto *window = dynamic_cast<KELCAfrWindow *>(manager->GetWindow());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsAutoExtractable());
  manager->UpdateWindowsFlagsUtilityApplication();
  EXPECT_FALSE(window->IsAutoExtractable());
  EXPECT_FALSE(window->IsTitleBarVisible());
  EXPECT_TRUE(window->IsMaximized());
}
} // namespace
