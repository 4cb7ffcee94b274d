//===- KELNotificationWindow.h - A modal question or notice -----*- C++ -*-===//
#pragma once

#include "KELCommand.h"
#include "KELUnicodeString.h"

class KELInteractiveApplication;

/// The kind of a notification window: which buttons it offers.
enum class KELNotificationKind {
  Confirmation, ///< Yes and No: a question the caller acts on
  Information,  ///< OK only: a notice whose answer is not used
};

/// A modal notification window of an interactive application: a message,
/// a title and buttons by kind. ShowModal() returns the user's answer.
///
/// The answer comes from the window host's hook on the application when it
/// has one. Headless (no hook), it comes from the environment variable
/// "KELNotificationAnswer", read at each window so that a script can answer
/// window after window: a number 1 to 3 (the answer codes below). Unset,
/// a confirmation is declined (AnswerNegative) and an information window
/// acknowledged (AnswerPositive), so that an unattended run never agrees to
/// a question nobody saw. A headless window prints its name, title, message
/// and answer on standard output.
class KELNotificationWindow : public KELCommand {
  KEL_DECLARE_CLASS(KELNotificationWindow)
public:
  static constexpr int AnswerCancel = 1;   ///< closed without an answer
  static constexpr int AnswerNegative = 2; ///< "No"
  static constexpr int AnswerPositive = 3; ///< "Yes" or "OK"

  /// A window called `name` of `kind`, belonging to `application` (its father).
  KELNotificationWindow(KELInteractiveApplication *application, const KELString &name, KELNotificationKind kind);

  /// Shows the window with `message` and `title` and waits for the answer.
  int ShowModal(const KELUnicodeString &message, const KELUnicodeString &title);

  KELNotificationKind GetKind() const { return _kind; }
  const KELUnicodeString &GetMessage() const { return _message; }
  const KELUnicodeString &GetTitle() const { return _title; }
  /// The answer of the last ShowModal, or 0 before it.
  int GetAnswer() const { return _answer; }

protected:
  ~KELNotificationWindow() override;

private:
  int HeadlessAnswer() const;

  KELNotificationKind _kind;
  KELUnicodeString _message;
  KELUnicodeString _title;
  int _answer = 0;
};
