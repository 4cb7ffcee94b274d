//===- KELPrefsFrameQuestionsTest.cpp - Notification windows asked in the browser -===//
#include "KELPrefsFrameQuestions.h"

#include "KELInteractiveApplication.h"
#include "KELNotificationWindow.h"
#include "KELSmartPtr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {
/// Waits (bounded) until a question is pending.
nlohmann::json WaitForQuestion(const KELPrefsFrameQuestions &questions) {
  // The question is raised on another thread, so it has to be polled for. At least 2000 waits of
  // one millisecond give it two seconds or more; null then means that none came.
  for (int tries = 0; tries < 2000; ++tries) {
    // The value tested is the value returned; asking a second time could give a different state.
    if (nlohmann::json pending = questions.Pending(); !pending.is_null())
      return pending;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return nullptr;
}
} // namespace

TEST(KELPrefsFrameQuestionsTest, TheWindowWaitsForTheAnswerGivenFromAnotherThread) {
  auto application = KELSmartPtr<KELInteractiveApplication>::Adopt(new KELInteractiveApplication("questions"));
  KELPrefsFrameQuestions questions;
  // The hook runs on the thread that shows the window, and that thread waits inside Ask until
  // another one calls Answer or Close.
  application->SetNotificationAnswerHook([&](const KELNotificationWindow &window) { return questions.Ask(window); });
  auto window = KELSmartPtr<KELNotificationWindow>::Adopt(
      new KELNotificationWindow(application.Get(), "ResetQuestion", KELNotificationKind::Confirmation));

  EXPECT_FALSE(questions.Answer(KELNotificationWindow::AnswerPositive)) << "no question waits yet";
  // The async policy forces a thread of its own. A deferred call would run only inside get(), on
  // this thread, and then nobody would be left to answer it.
  auto shown = std::async(std::launch::async, [&] { return window->ShowModal("Reset all pages?", "Reset"); });
  nlohmann::json pending = WaitForQuestion(questions);
  ASSERT_FALSE(pending.is_null());
  EXPECT_EQ(pending, (nlohmann::json{{"kind", "confirmation"}, {"title", "Reset"}, {"message", "Reset all pages?"}}));
  // A refused code must leave the question waiting, or the valid answer that follows would find
  // nothing to answer.
  EXPECT_FALSE(questions.Answer(7)) << "not an answer code";
  EXPECT_TRUE(questions.Answer(KELNotificationWindow::AnswerPositive));
  EXPECT_FALSE(questions.Answer(KELNotificationWindow::AnswerNegative)) << "a question is answered once";
  ASSERT_EQ(shown.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(shown.get(), KELNotificationWindow::AnswerPositive);
  EXPECT_TRUE(questions.Pending().is_null());

  auto cancelled = std::async(std::launch::async, [&] { return window->ShowModal("Again?", "Reset"); });
  ASSERT_FALSE(WaitForQuestion(questions).is_null());
  // Closes while a question is known to be pending, so the waiting thread has to be woken and not
  // just later calls turned away.
  questions.Close();
  ASSERT_EQ(cancelled.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(cancelled.get(), KELNotificationWindow::AnswerCancel) << "closing cancels the waiting question";
  EXPECT_EQ(window->ShowModal("Later", "Reset"), KELNotificationWindow::AnswerCancel) << "and every later one";
  // Three windows were shown but two answers are kept, oldest first. Taking them empties the list,
  // so a second call gives nothing.
  EXPECT_EQ(questions.TakeAnswers(), (std::vector<int>{3, 1}));
  EXPECT_TRUE(questions.TakeAnswers().empty());
}
