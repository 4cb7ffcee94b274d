//===- KELInteractiveApplication.h - An application with a user -*- C++ -*-===//
#pragma once

#include "KELApplication.h"

#include <functional>

class KELNotificationWindow;

/// An application with windows and a user. It owns the two seams through
/// which the user reaches the frame without a display of its own: the
/// window host answers notification windows (SetNotificationAnswerHook),
/// and the host's event loop calls RunIdleStep() whenever it has handled
/// the pending events.
class KELInteractiveApplication : public KELApplication {
  KEL_DECLARE_CLASS(KELInteractiveApplication)
public:
  /// Shows `window` to the user and returns the answer code
  /// (KELNotificationWindow::AnswerCancel, AnswerNegative or AnswerPositive).
  using NotificationAnswerHook = std::function<int(const KELNotificationWindow &window)>;

  explicit KELInteractiveApplication(const KELString &name);

  /// The main application when it is interactive, else null.
  static KELInteractiveApplication *GetMainInteractiveApplication();

  /// Sets the window host's hook (empty: none, the headless answer is used);
  /// returns the previous one.
  NotificationAnswerHook SetNotificationAnswerHook(NotificationAnswerHook hook);
  const NotificationAnswerHook &GetNotificationAnswerHook() const { return _answerHook; }

  /// The idle step: the commands and widgets whose delayed destruction was
  /// requested are dropped and the busy cursor goes. Returns how many were
  /// dropped.
  int RunIdleStep();

protected:
  ~KELInteractiveApplication() override;

private:
  NotificationAnswerHook _answerHook;
};
