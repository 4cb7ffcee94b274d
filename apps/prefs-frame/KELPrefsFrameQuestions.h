//===- KELPrefsFrameQuestions.h - Notification windows asked in the browser -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

class KELNotificationWindow;

/// The notification windows of the application, shown in the browser. The
/// user-interface thread asks (from the application's answer hook) and waits;
/// the page finds the pending question and answers it from a request thread,
/// so that the action that raised the question then goes on. The answers are
/// kept in order for the record file.
class KELPrefsFrameQuestions {
public:
  /// Publishes the window's question and waits for the answer; after Close(),
  /// or for a window of neither kind, answers AnswerCancel at once.
  int Ask(const KELNotificationWindow &window);
  /// {"kind": "confirmation"|"information", "title", "message"} of the
  /// question waiting for its answer, or null.
  nlohmann::json Pending() const;
  /// Answers the waiting question; false when none waits or `answer` is not
  /// one of the answer codes.
  bool Answer(int answer);
  /// No more questions will be answered: the waiting one is cancelled.
  void Close();
  /// The answers given since the last call, in order.
  std::vector<int> TakeAnswers();

private:
  mutable std::mutex _mutex;
  std::condition_variable _answered;
  nlohmann::json _pending;
  std::optional<int> _answer;
  std::vector<int> _given;
  bool _closed = false;
};
