//===- KELFrameEventsTest.cpp - Settings events, help ids and the recorder ===//
#include "KELAfrContextualHelp.h"
#include "KELCAfrMePreferencesNotificationManager.h"
#include "KELEnvironment.h"
#include "KELNotification.h"
#include "KELRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
using Manager = KELCAfrMePreferencesNotificationManager;

/// A subscriber of the settings events, as an older editor page would be.
class KELTestEditorPage : public KELCommand {
public:
  // Names are kept in the order they arrive, so a test can compare the whole sequence and not just
  // how many events came.
  std::vector<std::string> heard;
  void Follow(Manager *manager) {
    // Each event gets its own callback, and the lambda copies the event name because the list it
    // comes from is gone once the loop ends. It captures a bare this pointer, so no callback may
    // run after the page is destroyed.
    for (const KELString &event : {Manager::SETTINGS_APPLIED(), Manager::SETTINGS_SAVED(), Manager::SETTINGS_CANCLED(),
                                   Manager::SETTINGS_RESET()})
      AddCallback(manager, event, [this, event](KELBaseUnknown *sender, KELNotification *notice) {
        EXPECT_EQ(sender, Manager::GetPreferencesNotificationManager());
        // The assertion returns from the lambda alone, so a null notice is not added to heard and
        // the later comparison fails as well.
        ASSERT_NE(notice, nullptr);
        // The notice answers to the event's own name as its class, which lets a subscriber tell
        // the events apart by the notice.
        EXPECT_TRUE(notice->IsA(event.View()));
        heard.push_back(event.Str());
      });
  }
};

TEST(KELPreferencesNotificationManagerTest, EachSettingsEventReachesItsSubscribers) {
  Manager *manager = Manager::GetPreferencesNotificationManager();
  // Both calls must give one object, or a page that subscribed through one pointer would miss what
  // is sent through the other.
  ASSERT_EQ(manager, Manager::GetPreferencesNotificationManager());
  auto page = KELSmartPtr<KELTestEditorPage>::Adopt(new KELTestEditorPage());
  page->Follow(manager);

  // The result is the number of subscribers reached: 1 with this page following. A settings event
  // with no subscriber gives 0, and a name outside the settings events gives -1.
  EXPECT_EQ(manager->SendNotification(Manager::SETTINGS_APPLIED()), 1);
  EXPECT_EQ(manager->SendNotification(Manager::SETTINGS_SAVED()), 1);
  EXPECT_EQ(manager->SendNotification(Manager::SETTINGS_RESET()), 1);
  EXPECT_EQ(manager->SendNotification(Manager::SETTINGS_CANCLED()), 1);
  // Reset is sent before cancel, the reverse of the order in Follow, so this list shows the order
  // of sending and not the order of subscribing.
  EXPECT_EQ(page->heard,
            (std::vector<std::string>{Manager::SETTINGS_APPLIED().Str(), Manager::SETTINGS_SAVED().Str(),
                                      Manager::SETTINGS_RESET().Str(), Manager::SETTINGS_CANCLED().Str()}));
  EXPECT_EQ(manager->SendNotification("KELNotification"), -1) << "only the four settings events are sent";

  page.Reset();
  EXPECT_EQ(manager->SendNotification(Manager::SETTINGS_APPLIED()), 0) << "a page that went hears nothing";
}

TEST(KELPreferencesNotificationManagerTest, AFreshManagerHasNoSubscribersOfTheOldOne) {
  auto page = KELSmartPtr<KELTestEditorPage>::Adopt(new KELTestEditorPage());
  page->Follow(Manager::GetPreferencesNotificationManager());
  // The page is still subscribed when its manager goes and is destroyed later, at the end of the
  // test, so its cleanup has to cope with a manager that no longer exists. Pointers to the old
  // manager are invalid from here on.
  Manager::DestroyPreferencesNotificationManager();
  Manager *fresh = Manager::GetPreferencesNotificationManager();
  EXPECT_EQ(fresh->SendNotification(Manager::SETTINGS_SAVED()), 0);
  EXPECT_TRUE(page->heard.empty());
}

TEST(KELContextualHelpTest, TheLatestWindowsIdIsShownAndEachAddNeedsItsRemove) {
  KELAfrContextualHelp &help = KELAfrContextualHelp::Get();
  std::vector<std::string> shown;
  // The help object outlives this test while the listener refers to the local list, so the
  // listener has to be taken off again before the test returns.
  help.SetListener([&](const KELUnicodeString &id) { shown.push_back(id.ConvertToUTF8()); });
  const KELUnicodeString window(":HelpRsc::WHURL:Preferences.htm");
  const KELUnicodeString dialog(":HelpRsc::WHURL:Reset.htm");

  EXPECT_EQ(KELAfrAddContextualHelp(window), S_OK);
  // The same id may be held twice. After the third add the held ids are window, window, dialog,
  // and the newest one is current.
  EXPECT_EQ(KELAfrAddContextualHelp(window), S_OK); // a second window of the same kind
  EXPECT_EQ(KELAfrAddContextualHelp(dialog), S_OK);
  EXPECT_EQ(help.GetCurrentHelpId(), dialog);
  EXPECT_EQ(KELAfrRemoveContextualHelp(dialog), S_OK);
  // An id that is not held gives S_FALSE and leaves the current id as it was.
  EXPECT_EQ(KELAfrRemoveContextualHelp(dialog), S_FALSE);
  EXPECT_EQ(KELAfrRemoveContextualHelp(window), S_OK);
  EXPECT_EQ(help.GetCurrentHelpId(), window) << "the other window still shows its help";
  EXPECT_EQ(KELAfrRemoveContextualHelp(window), S_OK);
  EXPECT_TRUE(help.GetCurrentHelpId().IsEmpty());
  EXPECT_EQ(KELAfrAddContextualHelp(KELUnicodeString()), E_INVALIDARG);

  help.SetListener({});
  // Six calls for three adds and three removes that took effect. The second window add and the
  // first window remove are reported although the shown id stays the same; the S_FALSE remove and
  // the refused empty id are not.
  EXPECT_EQ(shown, (std::vector<std::string>{window.ConvertToUTF8(), window.ConvertToUTF8(), dialog.ConvertToUTF8(),
                                             window.ConvertToUTF8(), window.ConvertToUTF8(), ""}));
}

class KELRecordTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The hook captures this fixture, and a new fixture is made for each test, so the former hook
    // is kept here and put back in TearDown.
    _previousHook = KELRecord::SetExitHook([this](int code) { _exitCodes.push_back(code); });
  }
  void TearDown() override {
    KELRecord::SetExitHook(_previousHook);
    // The recorder is shared by the tests of the process, so a mode left set would carry over into
    // the next one.
    KELRecord::GetMain().SetMode(KELRecordMode::None);
  }
  std::vector<int> _exitCodes;
  KELRecord::ExitHook _previousHook;
};

TEST_F(KELRecordTest, AReplayEndsThroughTheHookWithItsExitCode) {
  KELRecord &record = KELRecord::GetMain();
  record.SetMode(KELRecordMode::Replay);
  EXPECT_TRUE(record.IsReplaying());
  EXPECT_FALSE(record.IsCapturing());

  // The hook returns instead of ending the process, which is why the call comes back with S_OK and
  // the state can be checked below.
  EXPECT_EQ(KELSysRecordExit(120), S_OK);
  EXPECT_EQ(_exitCodes, std::vector<int>{120});
  EXPECT_EQ(record.GetExitCode(), 120);
  EXPECT_EQ(record.GetMode(), KELRecordMode::None) << "the replay is over";
}

TEST_F(KELRecordTest, NothingEndsOutsideAReplay) {
  KELRecord &record = KELRecord::GetMain();
  // Capturing counts as outside a replay too: the call fails, the mode stays and the hook is not
  // run.
  for (KELRecordMode mode : {KELRecordMode::None, KELRecordMode::Capture}) {
    record.SetMode(mode);
    EXPECT_EQ(KELSysRecordExit(3), E_FAIL);
    EXPECT_EQ(record.GetMode(), mode);
  }
  EXPECT_TRUE(_exitCodes.empty());
}

TEST(KELRecordDeathTest, TheDefaultExitEndsTheProcessWithTheCode) {
  // In this style the child runs the test binary anew instead of going on from a fork of the
  // current state, so it starts with fresh statics.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // This test has no fixture and installs no hook, so the default exit runs, inside the child
  // process. If the call returned, the death test would fail.
  EXPECT_EXIT(
      {
        KELRecord::GetMain().SetMode(KELRecordMode::Replay);
        KELSysRecordExit(120);
      },
      ::testing::ExitedWithCode(120), "");
}

TEST(KELRecordDeathTest, TheModeComesFromTheEnvironmentAtFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A fresh process for each value: the variable is read once per process.
  struct Case {
    const char *value;
    int expected;
  };
  // The expected numbers are the mode's enum values: 2 for replay, 1 for capture, 0 for none.
  // Lower and upper case first letters are both accepted, and an unknown word falls back to 0.
  for (Case c : {Case{"replay", 2}, Case{"Capture", 1}, Case{"none", 0}, Case{"sideways", 0}}) {
    // The child hands its mode back as the exit status. The variable must be set before the
    // recorder is first asked for, and setting it in the child leaves the parent's environment
    // alone.
    EXPECT_EXIT(
        {
          setenv("KELRecordMode", c.value, 1);
          KELEnvironment::ForgetKeptValues();
          std::exit(static_cast<int>(KELRecord::GetMain().GetMode()));
        },
        ::testing::ExitedWithCode(c.expected), "")
        << c.value;
  }
}
} // namespace
