//===- KELResetExportTest.cpp - Reset to administrator values and export to macro files -===//
#include "KELManagerTestInstallation.h"

#include "KELAfrPageRegistry.h"
#include "KELAfrPrefItem.h"
#include "KELAfrRepository.h"
#include "KELCAfrEventSeam.h"
#include "KELCAfrMePreferencesNotificationManager.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesController.h"
#include "KELCommand.h"
#include "KELIUserSettings.h"
#include "KELPAfrProfileServices.h"
#include "KELSysSettingRepository.h"
#include "KELUserSettingsManager.h"
#include "KELVidCtlButton.h"
#include "KELVidFraDialog.h"
#include "KELVidFraWindowManager.h"

#include <nlohmann/json.hpp>

#include <map>

namespace {
using Manager = KELCAfrPreferencesManager;
using Services = KELCAfrComponentServices;
using Notifications = KELCAfrMePreferencesNotificationManager;

/// The panel installation (see KELPanelTest) with an administrator level:
/// Spacing of PanelGrid is 10 there, Level of PanelView 3, Width of
/// PanelShared 100, and Height of PanelExtra is locked at 50.
class KELResetExportTest : public KELManagerTest {
protected:
  // The order matters here: the base class prepares the installation first, the administrator
  // files are written next, and only then is the store configured to read their folder. Each test
  // therefore starts with no user values above a known administrator level.
  void SetUp() override {
    KELManagerTest::SetUp();
    UseCatalogFolders(Fixture("panel/msgcatalog"));
    _reference.Write("PanelGrid.json", Level({{"Spacing", R"("values": [10])"}}));
    _reference.Write("PanelView.json", Level({{"Level", R"("values": [3])"}}));
    _reference.Write("PanelShared.json", Level({{"Width", R"("values": [100])"}}));
    _reference.Write("PanelExtra.json", Level({{"Height", R"("values": [50], "locked": true)"}}));
    // The first argument is the folder of the user's own files, and the list holds the levels
    // above it. Here there is one such level, so a setting without a user value falls back to
    // `_reference`.
    ASSERT_EQ(KELSettingStore::Configure(_settings.Path().string(), {_reference.Path().string()}), S_OK);
    // The last expanded page is kept in static state, which an earlier test may have filled.
    // "Reset the current page" depends on it, and one test below needs it to be empty.
    KELAfrPageRegistry::SetLastExpandedPagePath(KELUnicodeString());
    Editors()->SetMacroFolder(_macros.Path().string());
    // The callback captures `this`, so it must not outlive the fixture; TearDown removes it before
    // anything else.
    _listener->AddCallback(Notifications::GetPreferencesNotificationManager(), Notifications::SETTINGS_RESET(),
                           [this](KELBaseUnknown *, KELNotification *) { ++_resetsHeard; });
  }

  // The callbacks go first, because they point into this fixture. Delayed destructions run last,
  // so that windows given up during the base class's teardown do not linger into the next test.
  void TearDown() override {
    _listener->RemoveCallbacks();
    Editors()->SetMacroFolder(KELString());
    KELManagerTest::TearDown();
    KELVidFraWindowManager::GetInstance()->ProcessDelayedDestructions();
  }

  /// A settings file of int settings, each given by its entry's JSON ("values" and "locked").
  static std::string Level(const std::map<std::string, std::string> &entries) {
    // An entry {"Spacing", "values": [10]} becomes "Spacing": {"type": "int", "values": [10]}. The
    // comma is put before each entry except the first, which is recognised by the text still being
    // empty.
    std::string text;
    for (const auto &[name, entry] : entries)
      text += (text.empty() ? "" : ", ") + ("\"" + name + "\": {\"type\": \"int\", " + entry + "}");
    return R"({"format": "KELSettings", "version": 1, "settings": {)" + text + "}}";
  }

  // The dump tests read their macro files from the folder set on this manager. It is reached
  // through a static call, so TearDown must clear the folder again.
  static KELUserSettingsManager *Editors() {
    return KELUserSettingsManager::GetEditorManager(KELIUserSettings::InterfaceName);
  }

  // Sends the toolbar event as a JSON message through the event seam, so a test passes through the
  // dispatching code too instead of calling the controller directly. The result is that of the
  // dispatch.
  static HRESULT Press(const char *button) {
    nlohmann::json message = {{"window", "pPreferenceContainer"},
                              {"component", "Toolbar"},
                              {"event", button},
                              {"items", nlohmann::json::array()}};
    return KELCAfrEventSeam::DispatchEvent(nullptr, message.dump());
  }
  // Null when the window does not exist or has another kind of controller. The helpers below use
  // the result unchecked, so a test must call BuiltManager() before them.
  static KELCAfrPreferencesController *Controller() {
    KELSmartPtr<KELICAfrComponent> window = Services::KELCAfrGetComponent("pPreferenceContainer");
    return window ? dynamic_cast<KELCAfrPreferencesController *>(window->GetController()) : nullptr;
  }
  /// Chooses `choice` in the open dialog and presses its OK, then lets the
  /// idle step destroy what asked for it, as the host does after each action.
  static void Accept(KELVidFraDialog *dialog, const char *choice) {
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its own
    // expectations. The same holds for ResetBy, DumpBy and Change.
    ASSERT_NE(dialog, nullptr);
    // Keeps a reference across the OK press, because the controller no longer holds the dialog
    // once it is accepted.
    KELSmartPtr<KELVidFraDialog> held(dialog);
    ASSERT_EQ(held->FindDescendant(choice)->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
    ASSERT_GE(held->HandleUserInput(KELVidFraDialog::StandardButtonEvent, "2"), 0);
    KELVidFraWindowManager::GetInstance()->ProcessDelayedDestructions();
  }
  // `choice` is the name of a descendant of the dialog: "ResetPage", "ResetNode" or "ResetAll".
  // The dialog is fetched only after the press, since each accepted one is dropped and the next
  // press makes another.
  static void ResetBy(const char *choice) {
    ASSERT_EQ(Press("Reset"), S_OK);
    Accept(Controller()->GetResetDialog(), choice);
  }
  static void DumpBy(const char *choice) {
    ASSERT_EQ(Press("Dump"), S_OK);
    Accept(Controller()->GetDumpDialog(), choice);
  }

  // Gives the first page model found for the component, or null if there is none. The result is
  // not owned and must not be kept past a reset or a deletion of the component.
  static KELCAfrPreferencePage *PageOf(const char *identifier) {
    std::vector<KELCAfrPreferencePage *> pages = Manager::PageModelsOf(Services::KELCAfrGetComponent(identifier).Get());
    return pages.empty() ? nullptr : pages.front();
  }
  /// What the control of `setting` on page `identifier` shows.
  static std::string Shown(const char *identifier, const char *setting) {
    // A missing item gives a text that no setting has, so the expectation fails with a readable
    // message instead of a null access.
    KELAfrPrefItem *item = KELCAfrPreferencePage::FindItemByName(PageOf(identifier), setting);
    return item ? item->GetControlValue().ConvertToUTF8() : "<no item>";
  }
  /// Writes and saves a user value, then lets the shown pages read it.
  static void Change(const char *repository, const char *setting, int value) {
    // Saving matters as much as writing: OnDisk reads the file itself, so an unsaved value would
    // not be seen there.
    KELAfrRepository opened = KELAfrRepository::Open(repository);
    ASSERT_EQ(opened.Write(setting, &value), S_OK);
    ASSERT_GE(opened.SaveRepository(), 0);
    Controller()->PlaceHolderRefresh();
    // Only the grid page is read again, and only while it is expanded. A test that looks at
    // another page's control after Change cannot count on this refresh.
    if (KELCAfrPreferencePage *grid = PageOf("GridComID"); grid && grid->GetExpandFlag())
      grid->RefreshFromRepository();
  }
  // Opens the repository afresh and gives the value in effect, whichever level it comes from. The
  // -1 stays when Read finds nothing, as for Depth of PanelDeep after a full reset.
  static int Stored(const char *repository, const char *setting) {
    int value = -1;
    KELAfrRepository::Open(repository).Read(setting, &value);
    return value;
  }
  /// The user's value of `setting` in the file of `repository` on disk, or "none".
  std::string OnDisk(const char *repository, const char *setting) const {
    // Looks only at the user's file, unlike Stored, which also sees administrator values. After a
    // reset of Spacing, Stored gives 10 while this gives "none". An empty text is parsed as an
    // empty object, so a file not yet written also gives "none".
    std::string text = _settings.Read(std::string(repository) + ".json");
    nlohmann::json file = nlohmann::json::parse(text.empty() ? "{}" : text);
    return file.contains("settings") && file["settings"].contains(setting)
               ? file["settings"][setting]["values"][0].dump()
               : "none";
  }

  // The administrator level, holding the files that SetUp writes.
  KELTempDir _reference;
  KELTempDir _macros;
  // Adopt takes over the reference that `new` gives, so the command is released with the fixture.
  KELSmartPtr<KELCommand> _listener = KELSmartPtr<KELCommand>::Adopt(new KELCommand());
  // Counts announcements, not pages: a reset of all pages is expected to raise it by one, just
  // like a reset of a single page.
  int _resetsHeard = 0;
};

// --- The Reset dialog ---------------------------------------------------------------

TEST_F(KELResetExportTest, TheResetButtonOpensANewDialogAfterAFirstOk) {
  BuiltManager();
  ResetBy("ResetPage");
  EXPECT_EQ(Controller()->GetResetDialog(), nullptr) << "the accepted dialog is no longer held";
  // The second press is the point of the test. It must build a new dialog instead of finding the
  // accepted one, whose destruction has already run.
  ASSERT_EQ(Press("Reset"), S_OK);
  KELVidFraDialog *again = Controller()->GetResetDialog();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsVisible());
  EXPECT_FALSE(again->IsDestroyed());
  EXPECT_EQ(Controller()->GetResetMode(), KELUnicodeString("RP")) << "a new dialog starts on its first choice";
  EXPECT_EQ(KELVidFraWindowManager::GetInstance()->GetActiveModalDialog(), again);
}

TEST_F(KELResetExportTest, ResettingTheCurrentPageWithoutAnExpandedPageResetsNothingAndStillAnnounces) {
  // On this node no page is expanded, so there is no current page for the reset to act on. The
  // next line checks that precondition.
  BuiltManager("MainPreferences\\Forms");
  ASSERT_TRUE(KELCAfrPreferencePage::GetLastExpandedPagePath().IsEmpty());
  Change("PanelGrid", "Spacing", 33);
  ResetBy("ResetPage");
  EXPECT_EQ(Stored("PanelGrid", "Spacing"), 33);
  EXPECT_EQ(OnDisk("PanelGrid", "Spacing"), "33");
  EXPECT_EQ(_resetsHeard, 1);
}

TEST_F(KELResetExportTest, ResettingTheCurrentPageGivesItsAdministratorValuesOnScreenAndOnDisk) {
  Manager *manager = BuiltManager();
  Change("PanelGrid", "Spacing", 33);
  // A second page of the same node is changed as well, to show the scope: after the reset Spacing
  // goes from 33 to 10 while Level stays at 7.
  Change("PanelView", "Level", 7);
  ASSERT_EQ(Shown("GridComID", "Spacing"), "33");
  ResetBy("ResetPage");
  EXPECT_EQ(Shown("GridComID", "Spacing"), "10") << "the shown control shows the administrator value at once";
  EXPECT_EQ(Stored("PanelGrid", "Spacing"), 10);
  // A reset removes the user's entry and does not write 10 into it, so a later change of the
  // administrator value would still reach the user.
  EXPECT_EQ(OnDisk("PanelGrid", "Spacing"), "none") << "the user's value is gone from the file";
  EXPECT_EQ(Stored("PanelView", "Level"), 7) << "the other page of the node keeps its value";
  EXPECT_FALSE(Services::KELCAfrGetComponent("GridComID_forDumpAndReset")) << "the off-screen twin is deleted";
  EXPECT_EQ(manager->GetPageInstances(), (KELListValKELString{"GridComID", "ViewComID"})) << "shown pages are kept";
  EXPECT_EQ(_resetsHeard, 1);
}

TEST_F(KELResetExportTest, AnOffScreenInstanceIsATwinOfAShownPageOnly) {
  BuiltManager();
  KELCAfrPreferencesController *controller = Controller();
  // The identifier is the page's own with "_forDumpAndReset" added. The caller owns the clean-up:
  // the twin stays until it is deleted below.
  const KELString twin = controller->CreateOffScreenInstance("GridComID");
  EXPECT_EQ(twin, "GridComID_forDumpAndReset");
  KELCAfrPreferencePage *copy = PageOf("GridComID_forDumpAndReset");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, PageOf("GridComID"));
  EXPECT_EQ(copy->GetRepositoryName(), KELUnicodeString("PanelGrid"));
  EXPECT_FALSE(copy->GetExpandFlag());
  KELString condition;
  ASSERT_EQ(KELCAfrVariablesServices::GetGlobalVariable("$DUMP_Reset_Condition", condition), S_OK);
  EXPECT_EQ(condition, "0") << "set only while the twin is made";

  Change("PanelGrid", "Spacing", 33);
  // The twin has a page model of its own but names the same repository, PanelGrid, so resetting it
  // changes what the shown page reads: 33 becomes 10.
  controller->ResetPageComponent(twin);
  EXPECT_EQ(Stored("PanelGrid", "Spacing"), 10) << "the twin resets the same settings";
  EXPECT_EQ(Services::KELCAfrDeleteComponent(twin), S_OK);

  EXPECT_EQ(controller->CreateOffScreenInstance("SharedComID"), "") << "a page never shown has no twin";
  EXPECT_EQ(controller->CreateOffScreenInstance("NoSuchComID"), "");
  // No expectation follows: with an unknown identifier the call only has to return.
  controller->ResetPageComponent("NoSuchComID");
}

TEST_F(KELResetExportTest, ResettingTheNodeResetsItsPagesOnly) {
  Manager *manager = BuiltManager();
  // Visiting the Shared node first gives its page a component. Its value must survive the node
  // reset even so, because General is the active node when the button is pressed.
  manager->SetActivePath("MainPreferences\\Shared");
  Change("PanelShared", "Width", 120);
  manager->SetActivePath("MainPreferences\\General");
  Change("PanelGrid", "Spacing", 33);
  Change("PanelView", "Level", 7);
  ResetBy("ResetNode");
  EXPECT_EQ(Stored("PanelGrid", "Spacing"), 10);
  EXPECT_EQ(Stored("PanelView", "Level"), 3) << "a page of the node that was never expanded";
  EXPECT_EQ(Shown("GridComID", "Spacing"), "10");
  EXPECT_EQ(Stored("PanelShared", "Width"), 120) << "another node keeps its value";
}

TEST_F(KELResetExportTest, ResettingAllResetsEveryPageAndShowsTheNodeAgain) {
  Manager *manager = BuiltManager();
  Change("PanelGrid", "Spacing", 33);
  Change("PanelShared", "Width", 120);
  // No administrator file names PanelDeep, so once the user's 9 is removed there is no value to
  // fall back to and Stored keeps its -1.
  Change("PanelDeep", "Depth", 9);
  ResetBy("ResetAll");
  EXPECT_EQ(Stored("PanelGrid", "Spacing"), 10);
  EXPECT_EQ(Stored("PanelShared", "Width"), 100) << "a page never shown is reset too";
  EXPECT_EQ(OnDisk("PanelShared", "Width"), "none");
  EXPECT_EQ(Stored("PanelDeep", "Depth"), -1);
  EXPECT_EQ(Shown("GridComID", "Spacing"), "10");
  EXPECT_EQ(manager->GetActivePath(), "MainPreferences/General");
  EXPECT_TRUE(Services::KELCAfrGetComponent("GridComID")->GetVisibility()) << "the node is shown again";
  EXPECT_FALSE(Services::KELCAfrGetComponent("SharedComID")) << "pages made for the reset are deleted";
  KELString condition;
  ASSERT_EQ(KELCAfrVariablesServices::GetGlobalVariable("$DUMP_Reset_Condition", condition), S_OK);
  EXPECT_EQ(condition, "0");
  // Many pages are reset, yet listeners hear of it once.
  EXPECT_EQ(_resetsHeard, 1);
}

TEST_F(KELResetExportTest, ResettingAllAppliesTheUsersProfileLast) {
  // Three values compete for Spacing: the user's 33, the administrator's 10 and the profile's 44.
  // Only 44 at the end shows that the profile was applied after the reset.
  KELTempDir profiles;
  profiles.Write("Team.json", R"({"Name": "Team", "Repositories": {"PanelGrid": {"Spacing": 44}}})");
  KELPAfrProfileServices::SetProfileFolder(profiles.Path().string());
  BuiltManager();
  Change("PanelGrid", "Spacing", 33);
  Change("PanelView", "Level", 7);
  {
    // The inner block releases the repository before the reset runs, so the reset does not work
    // beside a reference still held by the test.
    auto chosen =
        KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository("UserProfileRepository"));
    ASSERT_TRUE(chosen);
    KELUnicodeString name("Team");
    ASSERT_EQ(chosen->WriteAttr("ProfileName", &name), S_OK);
  }
  ResetBy("ResetAll");
  // TearDown does not clear the profile folder, so it is emptied here, before the temporary folder
  // is removed at the end of the test.
  KELPAfrProfileServices::SetProfileFolder(KELString());
  EXPECT_EQ(Stored("PanelGrid", "Spacing"), 44) << "the profile's value, over the administrator's";
  EXPECT_EQ(OnDisk("PanelGrid", "Spacing"), "44") << "applied and saved";
  EXPECT_EQ(Shown("GridComID", "Spacing"), "44") << "the shown page reads it";
  EXPECT_EQ(Stored("PanelView", "Level"), 3) << "what the profile does not name keeps the administrator value";
}

TEST_F(KELResetExportTest, ALockedSettingKeepsItsAdministratorValue) {
  Manager *manager = BuiltManager();
  manager->SetActivePath("MainPreferences\\Shared");
  int height = 70;
  EXPECT_LT(KELAfrRepository::Open("PanelExtra").Write("Height", &height), 0) << "the lock refuses the user's value";
  // Width is changed beside the locked Height to show that the lock does not hold up the rest:
  // Width returns from 120 to 100 and Height stays at 50.
  Change("PanelShared", "Width", 120);
  ResetBy("ResetAll");
  EXPECT_EQ(Stored("PanelExtra", "Height"), 50);
  EXPECT_EQ(Stored("PanelShared", "Width"), 100);
}

TEST_F(KELResetExportTest, AResetInAdministratorModeResetsTheAdministeredLevel) {
  KELTempDir upper;
  upper.Write("PanelGrid.json", Level({{"Spacing", R"("values": [5])"}}));
  // Levels are listed from the top down, and the third argument names the one being administered.
  // Spacing is 10 from `_reference` at first; the reset removes that entry, and the 5 from `upper`
  // shows through.
  ASSERT_EQ(KELSettingStore::Configure(_settings.Path().string(), {upper.Path().string(), _reference.Path().string()},
                                       _reference.Path().string()),
            S_OK);
  BuiltManager();
  ASSERT_EQ(Stored("PanelGrid", "Spacing"), 10) << "the administered level's own value";
  ResetBy("ResetPage");
  EXPECT_EQ(Stored("PanelGrid", "Spacing"), 5) << "the value of the level above";
  EXPECT_EQ(_reference.Read("PanelGrid.json").find("Spacing"), std::string::npos) << _reference.Read("PanelGrid.json");
  EXPECT_EQ(_settings.Read("PanelGrid.json"), "") << "the user layer plays no part";
}

// --- The Dump dialog ---------------------------------------------------------------

TEST_F(KELResetExportTest, DumpingTheCurrentPageWritesItsSettingsToAMacroFile) {
  BuiltManager();
  Change("PanelGrid", "Spacing", 33);
  DumpBy("DumpPage");
  EXPECT_EQ(Controller()->GetDumpDialog(), nullptr);
  // The file name is the page's path joined with hyphens. The macro must hold 33, the user's value
  // in effect, and not the administrator's 10.
  const std::string macro = _macros.Read("MainPreferences-General-1_Grid.KELMacro");
  EXPECT_NE(macro.find("repository \"PanelGrid\"\nset \"Spacing\" int 33"), std::string::npos) << macro;
  EXPECT_EQ(_macros.Read("MainPreferences-General-2_View.KELMacro"), "") << "only the current page";
  EXPECT_FALSE(Services::KELCAfrGetComponent("GridComID_forDumpAndReset"));
  ASSERT_EQ(Press("Dump"), S_OK);
  EXPECT_NE(Controller()->GetDumpDialog(), nullptr) << "Dump opens a new dialog after a first OK";
}

TEST_F(KELResetExportTest, DumpingAllWritesEveryPageAndChangesNoValue) {
  Manager *manager = BuiltManager();
  Change("PanelGrid", "Spacing", 33);
  Change("PanelShared", "Width", 120);
  // Keeps the text of each settings file so that the export can be shown to leave them untouched.
  // A file that does not exist reads as empty, so one created by the export would be noticed too.
  std::map<std::string, std::string> before;
  for (const char *file : {"PanelGrid.json", "PanelShared.json", "PanelView.json", "FrameGeneral.json"})
    before[file] = _settings.Read(file);
  DumpBy("DumpAll");
  for (const auto &[file, text] : before)
    EXPECT_EQ(_settings.Read(file), text) << file;
  EXPECT_EQ(Stored("PanelGrid", "Spacing"), 33);
  EXPECT_EQ(Shown("GridComID", "Spacing"), "33");
  const std::string shared = _macros.Read("MainPreferences-Shared-Shared.KELMacro");
  EXPECT_NE(shared.find("repository \"PanelShared\"\nset \"Width\" int 120"), std::string::npos) << shared;
  EXPECT_NE(shared.find("repository \"PanelExtra\"\nset \"Height\" int 50"), std::string::npos)
      << "an item's own repository\n"
      << shared;
  // The export also reaches pages in nested nodes and those outside MainPreferences, none of which
  // this test has opened.
  EXPECT_NE(_macros.Read("MainPreferences-Empty-Inner-Deep-Deep.KELMacro").find("Depth"), std::string::npos);
  EXPECT_NE(_macros.Read("AllPreferences-Infrastructure-Infra.KELMacro"), "");
  EXPECT_FALSE(Services::KELCAfrGetComponent("SharedComID")) << "pages made for the export are deleted";
  EXPECT_EQ(manager->GetActivePath(), "MainPreferences/General");
  EXPECT_TRUE(Services::KELCAfrGetComponent("GridComID")->GetVisibility());
}

TEST_F(KELResetExportTest, DumpingTheNodeWritesItsPagesOnly) {
  BuiltManager();
  DumpBy("DumpNode");
  EXPECT_NE(_macros.Read("MainPreferences-General-1_Grid.KELMacro"), "");
  // Level was never changed by the user, yet it is written: an export covers a page's settings,
  // not just the user's changes.
  EXPECT_NE(_macros.Read("MainPreferences-General-2_View.KELMacro").find("\"Level\""), std::string::npos);
  EXPECT_EQ(_macros.Read("MainPreferences-Shared-Shared.KELMacro"), "");
}

} // namespace
