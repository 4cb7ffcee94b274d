//===- KELNotificationWindow.cpp - A modal question or notice -------------===//
#include "KELNotificationWindow.h"

#include "KELEnvironment.h"
#include "KELInteractiveApplication.h"

#include <cstdio>
#include <cstdlib>

// Puts a question or a notice to the user and reduces the outcome to one of three answer codes.
// ShowModal stores the message and title first, because the hook reads them from the window it is
// given. The answer then comes from the application's hook if one is set, and from HeadlessAnswer
// otherwise. Either way the code is kept for GetAnswer.
KEL_IMPLEMENT_CLASS(KELNotificationWindow, KELCommand, "System")

namespace {
bool IsAnswerCode(long code) {
  // A range test is enough because the codes are consecutive, with AnswerCancel lowest and
  // AnswerPositive highest.
  return code >= KELNotificationWindow::AnswerCancel && code <= KELNotificationWindow::AnswerPositive;
}

const char *KindName(KELNotificationKind kind) {
  return kind == KELNotificationKind::Confirmation ? "Confirmation" : "Information";
}
} // namespace

KELNotificationWindow::KELNotificationWindow(KELInteractiveApplication *application, const KELString &name,
                                             KELNotificationKind kind)
    : KELCommand(application, name), _kind(kind) {}

KELNotificationWindow::~KELNotificationWindow() = default;

int KELNotificationWindow::ShowModal(const KELUnicodeString &message, const KELUnicodeString &title) {
  _message = message;
  _title = title;
  // The father link, not a pointer of our own: it clears when the application goes.
  auto *application = dynamic_cast<KELInteractiveApplication *>(GetFather());
  if (application && application->GetNotificationAnswerHook()) {
    int answer = application->GetNotificationAnswerHook()(*this);
    // A hook result outside 1 to 3, such as 0, counts as a window closed without an answer.
    _answer = IsAnswerCode(answer) ? answer : AnswerCancel;
    return _answer;
  }
  _answer = HeadlessAnswer();
  std::printf("Notification window \"%s\" (%s) \"%s\": %s -> %d\n", GetName().ConvertToChar(), KindName(_kind),
              _title.CStr(), _message.CStr(), _answer);
  // Makes the line appear at once even when standard output is a buffered file or pipe.
  std::fflush(stdout);
  return _answer;
}

int KELNotificationWindow::HeadlessAnswer() const {
  const int unattended = _kind == KELNotificationKind::Confirmation ? AnswerNegative : AnswerPositive;
  auto value = KELEnvironment::Get("KELNotificationAnswer", KELEnvRead::EachUse);
  // A variable that holds only blanks is treated like an unset one, without a message.
  if (!value || value->Stripped().IsEmpty())
    return unattended;
  const KELString text = value->Stripped();
  char *end = nullptr;
  long code = std::strtol(text.ConvertToChar(), &end, 10);
  // The whole text has to be a number in range: "3" is taken, "2x" stops at the x and "7" is no
  // answer code, so both of those fall through to the default.
  if (end && *end == '\0' && IsAnswerCode(code))
    return static_cast<int>(code);
  std::fprintf(stderr, "KELNotificationAnswer: \"%s\" is not an answer code (1, 2 or 3); window \"%s\" gets %d\n",
               text.ConvertToChar(), GetName().ConvertToChar(), unattended);
  return unattended;
}
