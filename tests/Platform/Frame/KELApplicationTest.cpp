//===- KELApplicationTest.cpp - Applications, notification windows, frame -===//
#include "KELApplicationFrame.h"
#include "KELCommand.h"
#include "KELEditorPage.h"
#include "KELInteractiveApplication.h"
#include "KELNotificationWindow.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {
/// A caller in the manner of the index generation: it removes a file only
/// when the user confirms, then tells the user it is done.
bool RemoveWhenConfirmed(const std::filesystem::path &file, std::vector<int> *informed = nullptr) {
  // A plain or missing main application gives null here, so the function returns false before it
  // builds a window and the file stays.
  KELInteractiveApplication *application = KELInteractiveApplication::GetMainInteractiveApplication();
  if (!application)
    return false;
  auto question = KELSmartPtr<KELNotificationWindow>::Adopt(
      new KELNotificationWindow(application, "ConfirmationPanel", KELNotificationKind::Confirmation));
  // The test is for equality with the positive answer, which is 3, so an unforeseen value such as
  // 42 keeps the file just as 2 or 1 does.
  if (question->ShowModal("Remove the old index?", "Confirmation") != KELNotificationWindow::AnswerPositive)
    return false;
  std::filesystem::remove(file);
  auto notice = KELSmartPtr<KELNotificationWindow>::Adopt(
      new KELNotificationWindow(application, "InformationPanel", KELNotificationKind::Information));
  // By now the file is gone, so this answer is only recorded for the caller and cannot change the
  // result.
  int answer = notice->ShowModal("Done", "Information");
  if (informed)
    informed->push_back(answer);
  return true;
}

class KELApplicationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The environment belongs to the whole process. A value left by the shell or by another test
    // would answer questions that a test expects to go unanswered.
    unsetenv("KELNotificationAnswer");
    _application = KELSmartPtr<KELInteractiveApplication>::Adopt(new KELInteractiveApplication("TestApplication"));
    KELApplication::SetMainApplication(_application.Get());
    _file = _dir.Write("index.txt", "old index");
  }
  void TearDown() override {
    unsetenv("KELNotificationAnswer");
    // This runs before the fixture's members are destroyed, so the main application is unset while
    // _application can still hold it.
    KELApplication::SetMainApplication(nullptr);
  }
  KELTempDir _dir;
  std::filesystem::path _file;
  KELSmartPtr<KELInteractiveApplication> _application;
};

TEST_F(KELApplicationTest, TheHostsAnswerDrivesTheCaller) {
  struct Case {
    int answer;
    bool removed;
  };
  for (Case c : {Case{3, true}, Case{2, false}, Case{1, false}, Case{42, false}}) {
    // The first case removes the file, so each case writes it again and starts from the same
    // state.
    _file = _dir.Write("index.txt", "old index");
    std::vector<std::string> asked;
    _application->SetNotificationAnswerHook([&](const KELNotificationWindow &window) {
      asked.push_back(window.GetName().Str() + "|" + window.GetTitle().ConvertToUTF8() + "|" +
                      window.GetMessage().ConvertToUTF8());
      // The hook is asked about both windows, but only the confirmation gets the case's answer.
      // The notice that follows gets 3, which is what ends up in informed.
      return window.GetKind() == KELNotificationKind::Confirmation ? c.answer : KELNotificationWindow::AnswerPositive;
    });
    std::vector<int> informed;
    EXPECT_EQ(RemoveWhenConfirmed(_file, &informed), c.removed) << c.answer;
    EXPECT_EQ(std::filesystem::exists(_file), !c.removed) << c.answer;
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0], "ConfirmationPanel|Confirmation|Remove the old index?");
    // A confirmed removal asks twice, once for the question and once for the notice. A declined
    // one stops after the question.
    EXPECT_EQ(asked.size(), c.removed ? 2u : 1u);
    if (c.removed) {
      EXPECT_EQ(informed, std::vector<int>{3});
    }
  }
}

TEST_F(KELApplicationTest, HeadlessTheSwitchAnswersAndUnattendedQuestionsAreDeclined) {
  struct Case {
    std::optional<const char *> value;
    bool removed;
  };
  // Spaces around the number are tolerated, so " 3 " confirms. Trailing text as in "3x", words,
  // other numbers, an empty value and an unset variable all leave the file in place.
  for (Case c : {Case{"3", true}, Case{" 3 ", true}, Case{"2", false}, Case{std::nullopt, false}, Case{"", false},
                 Case{"yes", false}, Case{"3x", false}, Case{"7", false}}) {
    _file = _dir.Write("index.txt", "old index");
    // An unset variable is a separate case from an empty one, and setenv needs a real string, so
    // the empty optional goes to unsetenv.
    if (c.value)
      setenv("KELNotificationAnswer", *c.value, 1);
    else
      unsetenv("KELNotificationAnswer");
    EXPECT_EQ(RemoveWhenConfirmed(_file), c.removed) << c.value.value_or("(unset)");
    EXPECT_EQ(std::filesystem::exists(_file), !c.removed) << c.value.value_or("(unset)");
  }
}

TEST_F(KELApplicationTest, AnInformationWindowIsAcknowledgedHeadless) {
  auto notice = KELSmartPtr<KELNotificationWindow>::Adopt(
      new KELNotificationWindow(_application.Get(), "InformationPanel", KELNotificationKind::Information));
  // With neither a hook nor a switch, the kind of window decides: information is acknowledged,
  // whereas a confirmation in the same situation is declined.
  EXPECT_EQ(notice->ShowModal("Index written", "Information"), KELNotificationWindow::AnswerPositive);
  EXPECT_EQ(notice->GetAnswer(), KELNotificationWindow::AnswerPositive);
}

TEST_F(KELApplicationTest, AWindowThatOutlivesItsApplicationAnswersHeadless) {
  // This hook would answer 3, so the negative answer below shows that it is no longer consulted
  // once its application is gone.
  _application->SetNotificationAnswerHook([](const KELNotificationWindow &) { return 3; });
  auto question = KELSmartPtr<KELNotificationWindow>::Adopt(
      new KELNotificationWindow(_application.Get(), "ConfirmationPanel", KELNotificationKind::Confirmation));
  KELApplication::SetMainApplication(nullptr);
  _application.Reset();
  EXPECT_EQ(question->GetFather(), nullptr);
  EXPECT_EQ(question->ShowModal("Proceed?", "Confirmation"), KELNotificationWindow::AnswerNegative);
}

TEST_F(KELApplicationTest, OnlyAnInteractiveMainApplicationAsksTheUser) {
  auto batch = KELSmartPtr<KELApplication>::Adopt(new KELApplication("Batch"));
  KELApplication::SetMainApplication(batch.Get());
  EXPECT_EQ(KELApplication::GetMainApplication(), batch.Get());
  EXPECT_EQ(KELInteractiveApplication::GetMainInteractiveApplication(), nullptr);
  // The switch would confirm any question asked, so the refusal below can only come from the lack
  // of an interactive application.
  setenv("KELNotificationAnswer", "3", 1);
  EXPECT_FALSE(RemoveWhenConfirmed(_file));
  EXPECT_TRUE(std::filesystem::exists(_file));
}

TEST_F(KELApplicationTest, TheIdleStepDropsDelayedCommandsAndTheBusyCursor) {
  KELApplicationFrame *frame = KELApplicationFrame::GetFrame();
  std::vector<bool> cursor;
  frame->SetBusyCursorListener([&](bool busy) { cursor.push_back(busy); });
  // No smart pointer adopts the command: after the request, its first reference is left to the
  // queue, which gives it up in the idle step.
  auto *command = new KELCommand(_application.Get(), "Dialog");
  command->RequestDelayedDestruction();
  auto container = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget("Container"));
  // The smart pointer keeps the page object readable after the idle step, so the test can still
  // ask whether it was destroyed.
  auto page = KELSmartPtr<KELEditorPage>::Adopt(new KELEditorPage(container.Get(), "DialogPage_Editor"));
  page->RequestDelayedDestruction();

  // Two requests produce one notice to the listener, and a single idle step ends both, hence the
  // recorded sequence of one true and one false.
  frame->SetBusyCursor(1);
  frame->SetBusyCursor(1);
  EXPECT_TRUE(frame->IsBusyCursorShown());
  EXPECT_FALSE(page->IsDestroyed());
  // Two destructions are pending at this point, the command's and the page's.
  EXPECT_EQ(_application->RunIdleStep(), 2);
  EXPECT_FALSE(frame->IsBusyCursorShown());
  EXPECT_TRUE(_application->GetChildren().empty()) << "the dropped command left its father";
  EXPECT_TRUE(page->IsDestroyed()) << "widgets asked to go are dropped by the same step";
  EXPECT_TRUE(container->GetChildren().empty());
  // The listener refers to the local vector, while the frame is reached through a static call and
  // may outlast this test, so the listener is taken off first.
  frame->SetBusyCursorListener({});
  EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
}
} // namespace
