//===- KELAfrLockTest.cpp - Lock indicators against a layered settings store ===//
#include "KELAfrLock.h"
#include "KELAfrPreferencesRegistration.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrEventSeam.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"
#include "KELICAfrComponent.h"
#include "KELISYPIntrospectable.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClass.h"
#include "KELSYPMetaClassRegistry.h"
#include "KELSettingStore.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {
// The store keeps a repository in a file of its name: this must match the "LockRepo.json" that
// SetUp writes into the two level folders, or the tests would open a repository without settings.
constexpr const char *kRepository = "LockRepo";
// The English fixture catalog's words before the origin, compared to the last character, so the
// trailing space counts. With an empty origin the tooltip is this text alone.
constexpr const char *kPrefix = "Origin of the value: ";

// Without KEL_TEST_DATA the working directory stands in, and the fixture and sample paths are then
// resolved from there.
std::string TestData() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return std::filesystem::path(data ? data : ".").lexically_normal().string();
}

bool Contains(const std::vector<std::string> &notices, const char *name) {
  return std::find(notices.begin(), notices.end(), name) != notices.end();
}

/// Sets or unsets "KELReferenceSettingPath" for one scope; the kept answers
/// of the environment are forgotten on the way in and out.
class ScopedReferencePath {
public:
  explicit ScopedReferencePath(std::optional<std::string> value) {
    // The old value is copied into a string before Put runs, because setenv and unsetenv may
    // invalidate the pointer that getenv returned. A variable that was unset leaves _old empty, so
    // the destructor unsets it again instead of setting it to "".
    if (const char *old = std::getenv("KELReferenceSettingPath"))
      _old = old;
    Put(value);
  }
  ~ScopedReferencePath() { Put(_old); }

private:
  static void Put(const std::optional<std::string> &value) {
    if (value)
      setenv("KELReferenceSettingPath", value->c_str(), 1);
    else
      unsetenv("KELReferenceSettingPath");
    KELEnvironment::ForgetKeptValues();
  }
  std::optional<std::string> _old;
};

/// The lock control template of the sample window, instantiated once: its
/// element "L" holds the lock, "ControlFrom" is the control form.
struct LockTemplate {
  LockTemplate() {
    // Components are created and deleted by name, and a test may hold two templates at once, so
    // each instance takes a new number.
    static int counter = 0;
    name = KELString::Format("LockTestInstance%d", ++counter);
    KELICAfrComponent *made = nullptr;
    // On failure the constructor just returns: lock and form stay null, which is why tests assert
    // made.lock before they use it.
    if (FAILED(KELCAfrComponentServices::KELCAfrInstantiateComponent("PreferenceWindow.xml", "ControlWithLock", name,
                                                                     &made)))
      return;
    instance = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    // The lock is a plain pointer that holds no reference of its own, so it must not be used once
    // this LockTemplate is gone. It stays null when the element's model is of another class.
    if (KELSmartPtr<KELICAfrComponent> element = instance->FindChild("L"))
      lock = dynamic_cast<KELAfrLock *>(element->GetModel());
    form = instance->FindChild("ControlFrom");
  }
  // Gives up its own references, the form before the instance that contains it, and only then has
  // the service delete the component by name, so none of them is still held here during the
  // deletion.
  ~LockTemplate() {
    form.Reset();
    instance.Reset();
    KELCAfrComponentServices::KELCAfrDeleteComponent(name);
  }
  // Answers -1 when there is no form or the property cannot be read. The tests expect 0, 1 or 7,
  // so a failed read cannot pass for a real flag.
  int FormEnableFlag() const {
    KELSYPValue value;
    int flag = -1;
    if (form && SUCCEEDED(form->GetProperty("EnableFlag", value)))
      value.GetInt(flag);
    return flag;
  }

  KELString name;
  KELSmartPtr<KELICAfrComponent> instance;
  KELAfrLock *lock = nullptr;
  KELSmartPtr<KELICAfrComponent> form;
};

/// A user folder and two reference levels, "top" (the highest) and "site":
///   Free        site: 3                    user 'v', administering site 'V'
///   TopLocked   top: 1, locked             user 'r', administering site 'R'
///   SiteLocked  top: 7; site: lock only    user 'r', administering site 'O'
class KELAfrLockTest : public testing::Test {
protected:
  // Prepares classes, component folder, catalog and level files but leaves the store unconfigured:
  // a test that reads settings must first call UseUserMode or UseAdministratorMode.
  void SetUp() override {
    KELAfrPreferencesRegisterClasses();
    std::string sample =
        (std::filesystem::path(TestData()) / "../../../sample/resources/CAfrComponents").lexically_normal().string();
    KELCAfrComponentServices::SetComponentDirectories({KELString(sample)});
    KELCatalogPath::Configure(TestData() + "/fixtures/msgcatalog", "English");
    top.Write("LockRepo.json", R"({"format": "KELSettings", "version": 1, "settings": {
      "SiteLocked": {"type": "int", "values": [7]},
      "TopLocked": {"type": "int", "values": [1], "locked": true}}})");
    // SiteLocked has no type or value at this level on purpose. It shows that a lock can sit on
    // one level while the value 7 comes from the one above.
    site.Write("LockRepo.json", R"({"format": "KELSettings", "version": 1, "settings": {
      "Free": {"type": "int", "values": [3]},
      "SiteLocked": {"locked": true}}})");
  }
  // The listeners write into this fixture's notices, so they are removed while it still exists.
  // The catalog, component and store settings are process-wide and would reach the next test,
  // hence the resets; the store ends up without any reference level.
  void TearDown() override {
    for (auto &[object, id] : listened)
      object->RemovePropertyListener(id);
    KELCAfrComponentServices::SetComponentDirectories({});
    KELCatalogPath::ForgetConfiguration();
    KELSettingStore::Configure(user.Path().string(), {});
  }

  void UseUserMode() { ASSERT_EQ(KELSettingStore::Configure(user.Path().string(), Levels()), S_OK); }
  void UseAdministratorMode() {
    // The third argument names the level being administered. It is the lower of the two, so "top"
    // still binds the administrator: TopLocked answers 'R' here and not 'O'.
    ASSERT_EQ(KELSettingStore::Configure(user.Path().string(), Levels(), SiteFolder()), S_OK);
  }
  // The highest level comes first, and the origin texts count in this order: top is level 1 and
  // site is level 2.
  std::vector<std::string> Levels() const { return {top.Path().string(), SiteFolder()}; }
  std::string SiteFolder() const { return site.Path().string(); }

  // Repeated calls work on the same state: a lock set through one repository pointer shows through
  // the next Open() before anything is saved. StoreLock and the SaveRepository calls in the tests
  // depend on that.
  static KELSmartPtr<KELSysSettingRepository> Open() {
    return KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository(kRepository, 0));
  }
  static KELSmartPtr<KELAfrLock> MakeLock() {
    KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance("KELAfrLock");
    return KELSmartPtr<KELAfrLock>(dynamic_cast<KELAfrLock *>(made.Get()));
  }
  // Asks the store itself and not the KELAfrLock under test, so that an indicator which shows the
  // wrong state cannot confirm itself. The character stays '\0' if the store writes none.
  static char StoreLock(const char *setting) {
    KELSettingInfo info;
    char lock = 0;
    Open()->GetInfo(setting, &info);
    info.GetLock(lock);
    return lock;
  }
  // GetOrigineValue hands over a string that the caller must delete, so the text is copied first.
  // A null origin gives an empty text.
  static std::string StoreOrigin(const char *setting) {
    KELSettingInfo info;
    KELString *origin = nullptr;
    Open()->GetInfo(setting, &info);
    info.GetOrigineValue(origin);
    std::string text = origin ? origin->Str() : std::string();
    delete origin;
    return text;
  }
  // Adds to the shared notices without clearing them, so a test that has already collected some
  // must clear them itself. The counted pointer in listened keeps the object alive until TearDown
  // removes the listener, even after the test's own pointer is gone.
  std::vector<std::string> &Listen(KELSYPObject &object) {
    int id = object.AddPropertyListener([this](const KELString &property) { notices.push_back(property.Str()); });
    listened.emplace_back(KELSmartPtr<KELSYPObject>(&object), id);
    return notices;
  }

  KELTempDir user;
  KELTempDir top;
  KELTempDir site;
  // A reference path inherited from the caller's environment would make the 'o' and 'v' states
  // visible and break the tests that expect a hidden indicator, so it is unset for every test and
  // put back afterwards.
  ScopedReferencePath noReferencePath{std::nullopt};
  std::vector<std::string> notices;
  std::vector<std::pair<KELSmartPtr<KELSYPObject>, int>> listened;
};

TEST_F(KELAfrLockTest, LockCharactersMapToIconEditabilityAndVisibility) {
  struct Case {
    char character;
    const char *icon;
    int mode, editable, enableWidget;
    bool shownWithoutReferencePath;
    int activation;
  };
  // For the capital letters enableWidget equals editable; for the small ones it is the opposite.
  // 'r' is thus not editable but has its widget enabled, and 'v' is editable with the widget off.
  // Only 'o', 'v' and the unknown character need a reference path to be shown.
  const Case cases[] = {
      {'O', "CheckLock", 1, 1, 1, true, 1},     {'R', "CheckUnlock", 1, 0, 0, true, 1},
      {'V', "CheckUnlock", 1, 1, 1, true, 0},   {'o', "CheckUnlock", 1, 1, 0, false, 1},
      {'r', "CheckHighLock", 0, 0, 1, true, 1}, {'v', "CheckUnlock", 1, 1, 0, false, 0},
      {'?', "CheckUnlock", 1, 1, 0, false, 0}, // any other character counts as 'v'
  };
  // An empty path must count like an unset one, so only "/admin/level" makes 'o' and 'v' visible.
  // The cast gives the list one element type, since a bare nullptr would not match the string
  // literals.
  for (const char *referencePath : {static_cast<const char *>(nullptr), "", "/admin/level"}) {
    std::optional<std::string> value = referencePath ? std::optional<std::string>(referencePath) : std::nullopt;
    ScopedReferencePath scoped(value);
    bool referencePathSet = referencePath && *referencePath;
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "character '" << c.character << "', reference path "
                                      << (referencePath ? referencePath : "(unset)"));
      KELSmartPtr<KELAfrLock> lock = MakeLock();
      ASSERT_TRUE(lock);
      notices.clear();
      Listen(*lock);
      EXPECT_EQ(lock->ApplyLockMode(c.character), c.editable);
      EXPECT_EQ(lock->GetEditable(), c.editable);
      EXPECT_EQ(lock->GetNormalIcon(), KELUnicodeString(c.icon));
      EXPECT_EQ(lock->GetMode(), c.mode);
      EXPECT_EQ(lock->GetEnableWidget(), c.enableWidget);
      EXPECT_EQ(lock->GetActivationWidget(), c.activation);
      EXPECT_EQ(lock->GetVisibility(), c.shownWithoutReferencePath || referencePathSet);
      EXPECT_FALSE(Contains(notices, "NormalIcon")) << "the mapping assigns the icon without a notice";
      EXPECT_FALSE(Contains(notices, "Mode"));
      // Only a value of 1 is announced here. A 0 is stored silently, so a view cannot rely on a
      // notice to learn that the widget was switched off.
      EXPECT_EQ(Contains(notices, "EnableWidget"), c.enableWidget != 0);
      EXPECT_EQ(Contains(notices, "ActivationWidget"), c.activation != 0);
    }
  }
}

TEST_F(KELAfrLockTest, InitLockShowsTheStoresLockAndSetsTheControlFormsEditability) {
  struct Case {
    bool administrator;
    const char *setting;
    char storeLock;
    const char *icon;
    int editable, enableWidget, activation;
    bool visible;
  };
  // One setting reads differently by mode. SiteLocked is 'r' for a user, who may not edit it, but
  // 'O' for the administrator of the site level, who owns the lock and may. TopLocked binds both:
  // 'r' and 'R' each give editable 0.
  const Case cases[] = {
      {false, "TopLocked", 'r', "CheckHighLock", 0, 1, 1, true},
      {false, "SiteLocked", 'r', "CheckHighLock", 0, 1, 1, true},
      {false, "Free", 'v', "CheckUnlock", 1, 0, 0, false},
      {true, "TopLocked", 'R', "CheckUnlock", 0, 0, 1, true},
      {true, "SiteLocked", 'O', "CheckLock", 1, 1, 1, true},
      {true, "Free", 'V', "CheckUnlock", 1, 1, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.setting << (c.administrator ? " administered" : " as a user"));
    if (c.administrator)
      UseAdministratorMode();
    else
      UseUserMode();
    // Checks the premise first: if the store answered another character, the failures below would
    // wrongly point at the indicator.
    ASSERT_EQ(StoreLock(c.setting), c.storeLock);
    LockTemplate made;
    ASSERT_TRUE(made.lock) << "the element \"L\" of the control template holds a lock";
    ASSERT_TRUE(made.form);
    // Cleared and listened to only after the template is built, so that notices from its creation
    // do not count as InitLock's.
    notices.clear();
    Listen(*made.lock);
    made.lock->InitLock(c.setting, nullptr, Open().Get(), made.form.Get());
    EXPECT_EQ(made.lock->GetNormalIcon(), KELUnicodeString(c.icon));
    EXPECT_EQ(made.lock->GetEditable(), c.editable);
    EXPECT_EQ(made.FormEnableFlag(), c.editable) << "the control can be edited only when the lock allows it";
    EXPECT_EQ(made.lock->GetEnableWidget(), c.enableWidget);
    EXPECT_EQ(made.lock->GetActivationWidget(), c.activation);
    EXPECT_EQ(made.lock->GetVisibility(), c.visible);
    EXPECT_EQ(made.lock->GetLockSettingName(), KELUnicodeString(c.setting));
    EXPECT_FALSE(Contains(notices, "NormalIcon")) << "InitLock leaves the icon that the mapping chose";
    EXPECT_TRUE(Contains(notices, "ToolTip"));
    EXPECT_EQ(StoreLock(c.setting), c.storeLock) << "applying the store's own state changes no lock";
  }
}

TEST_F(KELAfrLockTest, FirstInitLockOfALockedSettingAppliesTheLock) {
  // The administered level locks SiteLocked without a value of its own: the
  // value shows from the top level until Lock gives the level that value.
  UseAdministratorMode();
  ASSERT_EQ(StoreOrigin("SiteLocked"), "Administration level 1: " + top.Path().string());
  KELSmartPtr<KELAfrLock> lock = MakeLock();
  lock->InitLock("SiteLocked", nullptr, Open().Get(), nullptr);
  EXPECT_EQ(lock->GetNormalIcon(), KELUnicodeString("CheckLock"));
  // InitLock found 'O' and switched the activation from 0 to 1, which locks the setting in the
  // store. Lock copies the value 7 into the site level, and so the origin moves from level 1 to
  // level 2.
  EXPECT_EQ(StoreOrigin("SiteLocked"), "Administered level 2: " + SiteFolder() + " (locked)");

  ASSERT_EQ(Open()->SaveRepository(nullptr), S_OK);
  nlohmann::json saved = nlohmann::json::parse(site.Read("LockRepo.json"));
  // The fixture held only "locked" for this setting. Type and value in the saved file prove that
  // the copy was really stored at the site level and not just shown.
  EXPECT_EQ(saved["settings"]["SiteLocked"],
            nlohmann::json::parse(R"({"type": "int", "values": [7], "locked": true})"));

  // A second InitLock finds the lock active already and applies nothing.
  lock->InitLock("SiteLocked", nullptr, Open().Get(), nullptr);
  EXPECT_EQ(lock->GetActivationWidget(), 1);
}

TEST_F(KELAfrLockTest, ToolTipNamesWhereTheValueComesFrom) {
  UseUserMode();
  KELSmartPtr<KELAfrLock> locked = MakeLock();
  locked->InitLock("TopLocked", nullptr, Open().Get(), nullptr);
  EXPECT_EQ(locked->GetToolTip().ConvertToUTF8(),
            kPrefix + ("Locked by administration level 1: " + top.Path().string()));

  UseAdministratorMode();
  KELSmartPtr<KELAfrLock> free = MakeLock();
  free->InitLock("Free", nullptr, Open().Get(), nullptr);
  EXPECT_EQ(free->GetToolTip().ConvertToUTF8(), kPrefix + ("Administered level 2: " + SiteFolder()));

  KELSmartPtr<KELAfrLock> unset = MakeLock();
  // No level and no user file has this setting, so the store answers with its form for a missing
  // value.
  unset->InitLock("NeverSet", nullptr, Open().Get(), nullptr);
  EXPECT_EQ(unset->GetToolTip().ConvertToUTF8(), std::string(kPrefix) + "No value: default");

  // Without the window's catalog the origin stands alone.
  KELCatalogPath::Configure(user.Path().string(), "English");
  KELSmartPtr<KELAfrLock> bare = MakeLock();
  bare->InitLock("Free", nullptr, Open().Get(), nullptr);
  EXPECT_EQ(bare->GetToolTip().ConvertToUTF8(), "Administered level 2: " + SiteFolder());
}

// In another language every origin form of the store is told in its words;
// a form the language's catalog lacks comes from the English one.
TEST_F(KELAfrLockTest, ToolTipTellsTheOriginInTheUserInterfaceLanguage) {
  // Replaces the English choice made in SetUp, with the same fixture folder; TearDown forgets it
  // again.
  KELCatalogPath::Configure(TestData() + "/fixtures/msgcatalog", "French");
  const std::string prefix = "Origine de la valeur : ";
  UseUserMode();
  KELSmartPtr<KELAfrLock> locked = MakeLock();
  locked->InitLock("TopLocked", nullptr, Open().Get(), nullptr);
  // Only the words are translated. The level number 1 and the folder are taken over from the
  // store's own text "Locked by administration level 1: " and the path.
  EXPECT_EQ(locked->GetToolTip().ConvertToUTF8(),
            prefix + "verrouillée par le niveau d'administration 1 : " + top.Path().string());

  UseAdministratorMode();
  KELSmartPtr<KELAfrLock> free = MakeLock();
  free->InitLock("Free", nullptr, Open().Get(), nullptr);
  EXPECT_EQ(free->GetToolTip().ConvertToUTF8(), prefix + "niveau administré 2 : " + SiteFolder());
  KELSmartPtr<KELAfrLock> unset = MakeLock();
  unset->InitLock("NeverSet", nullptr, Open().Get(), nullptr);
  EXPECT_EQ(unset->GetToolTip().ConvertToUTF8(), prefix + "No value: default")
      << "the French catalog has no text for it, nor the English one: the store's words stay";
}

TEST_F(KELAfrLockTest, AdministratorsLockReachesUsersAfterSave) {
  UseAdministratorMode();
  {
    LockTemplate made;
    ASSERT_TRUE(made.lock);
    made.lock->InitLock("Free", nullptr, Open().Get(), made.form.Get());
    ASSERT_EQ(made.lock->GetActivationWidget(), 0);
    Listen(*made.lock);
    // Unlike the mapping inside InitLock, a toggle does announce the new icon: the setting goes
    // from 'V' to 'O' and a view already on screen has to change from CheckUnlock to CheckLock.
    made.lock->SetActivationWidget(1);
    EXPECT_EQ(made.lock->GetActivationWidget(), 1);
    EXPECT_EQ(made.lock->GetNormalIcon(), KELUnicodeString("CheckLock"));
    EXPECT_TRUE(Contains(notices, "NormalIcon"));
    EXPECT_TRUE(Contains(notices, "ActivationWidget"));
    EXPECT_EQ(StoreLock("Free"), 'O');
    // Up to here the lock exists only in the open repository. The user part below configures the
    // store anew and must find the lock in the site's file.
    ASSERT_EQ(Open()->SaveRepository(nullptr), S_OK);
  }

  UseUserMode();
  {
    LockTemplate made;
    ASSERT_TRUE(made.lock);
    made.lock->InitLock("Free", nullptr, Open().Get(), made.form.Get());
    EXPECT_EQ(StoreLock("Free"), 'r');
    EXPECT_EQ(made.lock->GetNormalIcon(), KELUnicodeString("CheckHighLock"));
    EXPECT_EQ(made.lock->GetEditable(), 0);
    EXPECT_EQ(made.FormEnableFlag(), 0);
    int value = 9;
    // The refusal comes from the store, so a locked setting is protected even where no indicator
    // or form is involved.
    EXPECT_EQ(Open()->WriteAttr("Free", &value, 1), E_ACCESSDENIED) << "users cannot change a locked setting";
  }

  // Unlocking gives the setting back to the users.
  UseAdministratorMode();
  KELSmartPtr<KELAfrLock> lock = MakeLock();
  lock->InitLock("Free", nullptr, Open().Get(), nullptr);
  // The lock was read back from the saved file: had it been lost, the activation would be 0 and
  // the toggle below would do nothing.
  ASSERT_EQ(lock->GetActivationWidget(), 1);
  lock->SetActivationWidget(0);
  EXPECT_EQ(lock->GetNormalIcon(), KELUnicodeString("CheckUnlock"));
  EXPECT_EQ(StoreLock("Free"), 'V');
  ASSERT_EQ(Open()->SaveRepository(nullptr), S_OK);
  UseUserMode();
  KELSmartPtr<KELAfrLock> users = MakeLock();
  users->InitLock("Free", nullptr, Open().Get(), nullptr);
  EXPECT_EQ(StoreLock("Free"), 'v');
  EXPECT_EQ(users->GetEditable(), 1);
}

TEST_F(KELAfrLockTest, ARefusedToggleChangesNothing) {
  struct Case {
    bool administrator;
    const char *setting;
    int toggleTo;
  };
  const Case cases[] = {
      {false, "Free", 1},      // users cannot lock
      {false, "TopLocked", 0}, // nor unlock
      {true, "TopLocked", 0},  // a higher level's lock stays
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.setting << (c.administrator ? " administered" : " as a user"));
    if (c.administrator)
      UseAdministratorMode();
    else
      UseUserMode();
    char before = StoreLock(c.setting);
    KELSmartPtr<KELAfrLock> lock = MakeLock();
    lock->InitLock(c.setting, nullptr, Open().Get(), nullptr);
    int activation = lock->GetActivationWidget();
    KELUnicodeString icon = lock->GetNormalIcon();
    // Makes sure that the toggle asks for a real change, such as 1 to 0 for TopLocked. A toggle to
    // the current state returns early and would pass without testing the refusal.
    ASSERT_NE(activation, c.toggleTo);
    notices.clear();
    Listen(*lock);
    lock->SetActivationWidget(c.toggleTo);
    EXPECT_EQ(lock->GetActivationWidget(), activation);
    EXPECT_EQ(lock->GetNormalIcon(), icon);
    // A button has already flipped when its toggle arrives. This single notice makes the view read
    // the unchanged activation again and flip back; without it the button would show a lock state
    // that the store does not have.
    EXPECT_EQ(notices, std::vector<std::string>{"ActivationWidget"}) << "the view is told to show the kept state";
    EXPECT_EQ(StoreLock(c.setting), before);
    // The bytes are taken before saving, so equal bytes afterwards show that the refused toggle
    // left no pending change in the repository.
    std::string topBytes = top.Read("LockRepo.json"), siteBytes = site.Read("LockRepo.json");
    ASSERT_EQ(Open()->SaveRepository(nullptr), S_OK);
    EXPECT_EQ(top.Read("LockRepo.json"), topBytes);
    EXPECT_EQ(site.Read("LockRepo.json"), siteBytes);
    EXPECT_FALSE(std::filesystem::exists(user.Path() / "LockRepo.json")) << "nothing was written for the user";
  }
}

TEST_F(KELAfrLockTest, TogglingToTheCurrentStateLeavesTheStoreAlone) {
  UseAdministratorMode();
  KELSmartPtr<KELAfrLock> lock = MakeLock();
  lock->InitLock("Free", nullptr, Open().Get(), nullptr);
  ASSERT_EQ(lock->GetActivationWidget(), 0);
  // Someone else locks the setting meanwhile; the lock still shows it open.
  KELSettingInfo other;
  // A second handle on the same setting, used to change the store without the indicator noticing.
  Open()->GetInfo("Free", &other);
  ASSERT_EQ(other.Lock(), S_OK);
  Listen(*lock);
  // The request is compared with the activation the lock keeps, 0, and not with the store's 'O'.
  // Had it been passed on, Unlock would have turned the store back to 'V'.
  lock->SetActivationWidget(0);
  EXPECT_EQ(StoreLock("Free"), 'O') << "no Unlock was sent";
  EXPECT_TRUE(notices.empty());

  // The same check the other way round: the indicator locks and shows 1, the second handle unlocks
  // behind it, and a repeated request for 1 must leave the store at 'V'.
  ASSERT_EQ(other.Unlock(), S_OK);
  lock->SetActivationWidget(1);
  ASSERT_EQ(StoreLock("Free"), 'O');
  ASSERT_EQ(other.Unlock(), S_OK);
  notices.clear();
  lock->SetActivationWidget(1);
  EXPECT_EQ(StoreLock("Free"), 'V') << "no Lock was sent";
  EXPECT_TRUE(notices.empty());
}

TEST_F(KELAfrLockTest, AnUnreadableLockLeavesTheIndicatorUnusableAndTheControlEditable) {
  UseAdministratorMode();
  LockTemplate made;
  ASSERT_TRUE(made.lock);
  made.lock->InitLock("Free", nullptr, Open().Get(), made.form.Get());
  ASSERT_EQ(made.lock->GetEnableWidget(), 1);
  // The flag 7 is a marker that InitLock would not write, as it sets 0 or 1. Finding it afterwards
  // proves that the form was not touched.
  made.form->SetProperty("EnableFlag", KELSYPValue::Int(7));
  Listen(*made.lock);

  made.lock->InitLock("", nullptr, Open().Get(), made.form.Get()); // no such setting name
  // The widget falls from 1 to 0 without a notice, in line with the mapping, which announces only
  // 1.
  EXPECT_EQ(made.lock->GetEnableWidget(), 0);
  EXPECT_FALSE(Contains(notices, "EnableWidget"));
  EXPECT_EQ(made.lock->GetEditable(), 1);
  EXPECT_EQ(made.FormEnableFlag(), 7) << "the control form is left as it was";
  EXPECT_EQ(made.lock->GetToolTip(), KELUnicodeString(kPrefix));

  // Without a repository the lock stays as it is.
  notices.clear();
  // With both repositories null InitLock returns before it stores even the name, so the name is
  // still the empty one from the call above and not "TopLocked".
  made.lock->InitLock("TopLocked", nullptr, nullptr, made.form.Get());
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(made.lock->GetLockSettingName(), KELUnicodeString(""));
}

TEST_F(KELAfrLockTest, EitherRepositoryKindServes) {
  UseUserMode();
  // The older repository kind goes in as InitLock's second argument and the newer one as its
  // third. The getters below must return exactly the pointers given, and null for the kind left
  // out.
  auto older =
      KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository(kRepository, 0, 1, nullptr));
  ASSERT_TRUE(older);
  KELSmartPtr<KELAfrLock> lock = MakeLock();
  lock->InitLock("TopLocked", older.Get(), nullptr, nullptr);
  EXPECT_EQ(lock->GetNormalIcon(), KELUnicodeString("CheckHighLock"));
  EXPECT_EQ(lock->GetSettingRepository(), older.Get());
  EXPECT_EQ(lock->GetSysSettingRepository(), nullptr);

  // Given both, the lock reads the older kind and keeps both.
  KELSmartPtr<KELSysSettingRepository> newer = Open();
  KELSmartPtr<KELAfrLock> both = MakeLock();
  both->InitLock("Free", older.Get(), newer.Get(), nullptr);
  EXPECT_EQ(both->GetEditable(), 1);
  EXPECT_EQ(both->GetSettingRepository(), older.Get());
  EXPECT_EQ(both->GetSysSettingRepository(), newer.Get());
}

TEST_F(KELAfrLockTest, TheViewShowsTheLockAndKeepsAHiddenIndicatorHidden) {
  UseUserMode();
  LockTemplate locked;
  ASSERT_TRUE(locked.lock);
  locked.lock->InitLock("TopLocked", nullptr, Open().Get(), locked.form.Get());
  locked.lock->SetControlIcon("I_Spacing");
  // The view is built here from the state set before, so the lock and its icon must reach the
  // widgets without any notice.
  locked.instance->RefreshView();
  KELVidWidget *view = locked.lock->GetModelView();
  ASSERT_TRUE(view) << "the view template LockWithControlIcon shows the lock";
  EXPECT_TRUE(view->IsVisible());
  KELVidWidget *button = view->FindDescendant("LockButton");
  KELVidWidget *icon = view->FindDescendant("ControlIcon");
  ASSERT_TRUE(button && icon);
  EXPECT_EQ(button->GetProperty("Icon"), KELUnicodeString("CheckHighLock"));
  EXPECT_EQ(button->GetProperty("Checked"), KELUnicodeString("1"));
  EXPECT_EQ(button->GetProperty("ToolTip"), locked.lock->GetToolTip());
  // 'r' leaves the button enabled although a user cannot unlock: a click is taken, and the refused
  // toggle then restores the shown state.
  EXPECT_TRUE(button->IsEnabled());
  EXPECT_EQ(icon->GetProperty("Icon"), KELUnicodeString("I_Spacing"));

  // An unlocked setting of a user shows no indicator, also once its view is built.
  LockTemplate free;
  ASSERT_TRUE(free.lock);
  free.lock->InitLock("Free", nullptr, Open().Get(), free.form.Get());
  free.instance->RefreshView();
  EXPECT_FALSE(free.lock->GetVisibility());
  ASSERT_TRUE(free.lock->GetModelView());
  EXPECT_FALSE(free.lock->GetModelView()->IsVisible());
}

// The window's lock button reaches the lock through the event seam as a
// user's check, and the window snapshot shows the lock's state.
struct LockButtonClick {
  std::string check;
  // The path "L" is relative to the template instance, and check is the wanted state, "1" for
  // locked or "0" for open. The widget is looked up in the view, so RefreshView must have run
  // first.
  HRESULT operator()(LockTemplate &made) const {
    return KELCAfrEventSeam::DispatchEvent(
        made.instance.Get(),
        nlohmann::json{{"component", "L"}, {"widget", "LockButton"}, {"event", "SetCheckState"}, {"value", check}}
            .dump());
  }
};

// Yields a JSON null when there is no child "L". Reading a key of it gives null again, so the
// comparisons in the tests fail plainly instead of crashing.
nlohmann::json LockSnapshot(const LockTemplate &made) {
  nlohmann::json snapshot = nlohmann::json::parse(KELCAfrEventSeam::Snapshot(*made.instance));
  for (const auto &child : snapshot["component"]["children"])
    if (child["name"] == "L")
      return child["model"];
  return nullptr;
}

TEST_F(KELAfrLockTest, TheLockButtonLocksThroughTheSeamAndTheSnapshotShowsIt) {
  UseAdministratorMode();
  LockTemplate made;
  ASSERT_TRUE(made.lock);
  made.lock->InitLock("Free", nullptr, Open().Get(), made.form.Get());
  made.instance->RefreshView();
  nlohmann::json before = LockSnapshot(made);
  EXPECT_EQ(before["normalIcon"], "CheckUnlock");
  EXPECT_EQ(before["activationWidget"], 0);
  EXPECT_EQ(before["enableWidget"], 1);

  // The click takes the whole path: the seam finds the button, its check sets the activation to 1,
  // the lock calls the store, and the view and the snapshot show the result.
  ASSERT_EQ(LockButtonClick{"1"}(made), S_OK);
  EXPECT_EQ(StoreLock("Free"), 'O');
  nlohmann::json after = LockSnapshot(made);
  EXPECT_EQ(after["normalIcon"], "CheckLock");
  EXPECT_EQ(after["activationWidget"], 1);
  EXPECT_EQ(after["setting"], "Free");
  EXPECT_EQ(made.lock->GetModelView()->FindDescendant("LockButton")->GetProperty("Checked"), KELUnicodeString("1"));
}

TEST_F(KELAfrLockTest, AUsersLockButtonCannotUnlockAnAdministratorsLock) {
  UseUserMode();
  LockTemplate made;
  ASSERT_TRUE(made.lock);
  made.lock->InitLock("TopLocked", nullptr, Open().Get(), made.form.Get());
  made.instance->RefreshView();
  // The returned result is left unchecked, because what matters is that store, activation and
  // button all still show the lock.
  LockButtonClick{"0"}(made);
  EXPECT_EQ(StoreLock("TopLocked"), 'r');
  EXPECT_EQ(made.lock->GetActivationWidget(), 1);
  EXPECT_EQ(made.lock->GetModelView()->FindDescendant("LockButton")->GetProperty("Checked"), KELUnicodeString("1"))
      << "the button shows the lock that stayed";
  EXPECT_EQ(LockSnapshot(made)["editable"], 0);

  // The locked control takes no user event, also in a form item inside it.
  KELICAfrComponent *madeItem = nullptr;
  // InitLock set the form's EnableFlag to 0. The new item "Field" has no flag set by this test, so
  // a refusal of its event must come from the form around it.
  ASSERT_EQ(made.form->CreateChild("KELCAfrFormItem", "Field", nullptr, &madeItem), S_OK);
  KELSmartPtr<KELICAfrComponent> item = KELSmartPtr<KELICAfrComponent>::Adopt(madeItem);
  KELString error;
  EXPECT_EQ(KELCAfrEventSeam::DispatchEvent(made.instance.Get(),
                                            R"({"component": "ControlFrom/Field", "event": "Click"})", &error),
            E_ACCESSDENIED);
  EXPECT_NE(error.Str().find("disabled"), std::string::npos) << error.Str();

  // An unlocked setting of a user shows no indicator: its button takes no input.
  LockTemplate free;
  free.lock->InitLock("Free", nullptr, Open().Get(), free.form.Get());
  free.instance->RefreshView();
  // 'v' sets EnableWidget to 0, so the seam refuses the click before the lock sees it, unlike
  // TopLocked above, where the click arrives and the toggle is refused.
  EXPECT_EQ(LockButtonClick{"1"}(free), E_ACCESSDENIED);
  EXPECT_EQ(StoreLock("Free"), 'v');
  EXPECT_FALSE(
      FAILED(KELCAfrEventSeam::DispatchEvent(free.instance.Get(), R"({"component": "ControlFrom", "event": "Click"})")))
      << "a control its user may change takes events";
}

TEST_F(KELAfrLockTest, AWidgetEventNamingNoWidgetIsRefusedWithItsName) {
  UseUserMode();
  LockTemplate made;
  ASSERT_TRUE(made.lock);
  // Builds the view first, so that the event fails for the unknown widget name and not for lack of
  // a view.
  made.instance->RefreshView();
  KELString error;
  EXPECT_EQ(KELCAfrEventSeam::DispatchEvent(
                made.instance.Get(), R"({"component": "L", "widget": "NoSuchButton", "event": "Click"})", &error),
            E_FAIL);
  EXPECT_NE(error.Str().find("NoSuchButton"), std::string::npos) << error.Str();
}

TEST_F(KELAfrLockTest, DescribedPropertiesAndTheirNotices) {
  KELSmartPtr<KELAfrLock> lock = MakeLock();
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->GetRepresentationType(), "LockWithControlIcon");
  EXPECT_TRUE(lock->GetVisibility());
  const KELSYPMetaClass *meta = KELSYPMetaClassRegistry::Get().FindForObject(lock.Get());
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->GetName(), "KELAfrLock");
  EXPECT_EQ(meta->GetParentName(), "KELAfrModelRoot");
  struct Property {
    std::string name, type;
    bool readOnly;
    bool operator==(const Property &) const = default;
  };
  std::vector<Property> described;
  // Own properties leave out those inherited from KELAfrModelRoot. The vectors are compared
  // element by element, so a changed order, type or read-only mark fails as well.
  for (const KELSYPPropertyDescription &property : meta->GetOwnProperties())
    described.push_back({property.name.Str(), property.typeName.Str(), property.readOnly});
  std::vector<Property> expected = {
      {"EnableWidget", "int", true},
      {"Mode", "int", true},
      {"ActivationWidget", "int", false},
      {"Name", "KELUnicodeString", false},
      {"NormalIcon", "KELUnicodeString", false},
      {"ControlIcon", "KELUnicodeString", false},
      {"ToolTip", "KELUnicodeString", true},
  };
  EXPECT_EQ(described, expected);

  KELSmartPtr<KELISYPIntrospectable> introspectable = KELQueryInterface<KELISYPIntrospectable>(lock.Get());
  ASSERT_TRUE(introspectable);
  Listen(*lock);
  // The refused write sends no notice either: the list expected below starts with
  // ActivationWidget.
  EXPECT_EQ(introspectable->SetPropertyFromText("ToolTip", "x"), E_ACCESSDENIED);
  EXPECT_EQ(introspectable->SetPropertyFromText("ActivationWidget", "1"), S_OK);
  EXPECT_EQ(lock->GetActivationWidget(), 1) << "without a repository the activation is only shown";
  EXPECT_EQ(lock->GetNormalIcon(), KELUnicodeString("CheckUnlock"));
  // The first round announces all three names and the second only ControlIcon. With the
  // ActivationWidget notice from before, that makes five.
  for (int twice = 0; twice < 2; ++twice) {
    introspectable->SetPropertyValue("Name", KELSYPValue::Unicode("GridSpacing"));
    introspectable->SetPropertyValue("NormalIcon", KELSYPValue::Unicode("CheckLock"));
    introspectable->SetPropertyValue("ControlIcon", KELSYPValue::Unicode("I_Grid"));
  }
  EXPECT_EQ(notices, (std::vector<std::string>{"ActivationWidget", "Name", "NormalIcon", "ControlIcon", "ControlIcon"}))
      << "Name and NormalIcon announce a change only, ControlIcon every call";
  EXPECT_EQ(lock->GetSettingName(), KELUnicodeString("GridSpacing"));

  KELSmartPtr<KELISYPPresenter> presenter = KELQueryInterface<KELISYPPresenter>(lock.Get());
  ASSERT_TRUE(presenter);
  auto view = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Presented"));
  presenter->SetPresentedView(view.Get());
  EXPECT_EQ(presenter->GetPresentedView(), view.Get());
}
} // namespace
