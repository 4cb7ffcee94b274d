//===- KELPrefsFrameQuestions.cpp - Notification windows asked in the browser -===//
#include "KELPrefsFrameQuestions.h"

#include "KELNotificationWindow.h"

// Makes the thread that raises a notification wait for a reply from another thread. Ask publishes
// the question for Pending to copy out and sleeps until Answer stores a reply or Close gives up,
// which counts as cancel. Replies collect in order until TakeAnswers empties the list.
int KELPrefsFrameQuestions::Ask(const KELNotificationWindow &window) {
  std::unique_lock<std::mutex> lock(_mutex);
  if (_closed)
    return KELNotificationWindow::AnswerCancel;
  bool confirmation = window.GetKind() == KELNotificationKind::Confirmation;
  _pending = {{"kind", confirmation ? "confirmation" : "information"},
              {"title", window.GetTitle().ConvertToUTF8()},
              {"message", window.GetMessage().ConvertToUTF8()}};
  _answer.reset();
  _answered.wait(lock, [this] { return _answer.has_value() || _closed; });
  int answer = _answer.value_or(KELNotificationWindow::AnswerCancel);
  _pending = nullptr;
  _given.push_back(answer);
  return answer;
}

nlohmann::json KELPrefsFrameQuestions::Pending() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _pending;
}

bool KELPrefsFrameQuestions::Answer(int answer) {
  if (answer < KELNotificationWindow::AnswerCancel || answer > KELNotificationWindow::AnswerPositive)
    return false;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Refuses a second reply that arrives before Ask has woken and withdrawn the question.
    if (_pending.is_null() || _answer)
      return false;
    _answer = answer;
  }
  _answered.notify_all();
  return true;
}

void KELPrefsFrameQuestions::Close() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Set under the mutex, so the change cannot fall between Ask's check and its sleep and be
    // missed.
    _closed = true;
  }
  _answered.notify_all();
}

std::vector<int> KELPrefsFrameQuestions::TakeAnswers() {
  std::lock_guard<std::mutex> lock(_mutex);
  return std::exchange(_given, {});
}
