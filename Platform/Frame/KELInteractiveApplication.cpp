//===- KELInteractiveApplication.cpp - An application with a user --------===//
#include "KELInteractiveApplication.h"

#include "KELApplicationFrame.h"
#include "KELVidFraWindowManager.h"

// Finds the interactive main application, holds the hook that answers notification windows and
// does the cleanup between events.
KEL_IMPLEMENT_CLASS(KELInteractiveApplication, KELApplication, "System")

KELInteractiveApplication::KELInteractiveApplication(const KELString &name) : KELApplication(name) {}

KELInteractiveApplication::~KELInteractiveApplication() = default;

KELInteractiveApplication *KELInteractiveApplication::GetMainInteractiveApplication() {
  // A cast of null gives null, so having no main application and having a non-interactive one look
  // the same to the caller.
  return dynamic_cast<KELInteractiveApplication *>(GetMainApplication());
}

KELInteractiveApplication::NotificationAnswerHook
KELInteractiveApplication::SetNotificationAnswerHook(NotificationAnswerHook hook) {
  // The swap leaves the previous hook in the by-value parameter, so a caller can put it back
  // later.
  std::swap(hook, _answerHook);
  return hook;
}

int KELInteractiveApplication::RunIdleStep() {
  int dropped = KELCommand::ProcessDelayedDestructions();
  dropped += KELVidFraWindowManager::GetInstance()->ProcessDelayedDestructions();
  KELApplicationFrame::GetFrame()->SetBusyCursor(0);
  return dropped;
}
