//===- KELVidFraDialog.h - A top-level dialog -------------------*- C++ -*-===//
#pragma once

#include "KELVidWidget.h"

class KELVidLayGrid;

/// A top-level dialog with a title, a grid for its content and a row of
/// standard buttons. A modal dialog, while visible, takes all user input: the
/// widgets of other windows refuse it. With auto-close the dialog hides
/// itself after an accepting or rejecting button has been handled.
///
/// The window manager holds every dialog from its making until it is
/// destroyed (Destroy, or RequestDelayedDestruction from inside a callback);
/// releasing the creator's reference alone does not close it.
///
/// User input: "StandardButton" with a button value ("2"), "Enter" (the
/// default button), "Escape" and "Close" (the escape button; a dialog
/// without one just rejects). Reported events, in this order:
/// "ButtonClicked" (the button value), then "Accept" (Ok, Yes) or "Reject"
/// (Cancel, Close, No, and the close box).
class KELVidFraDialog : public KELVidWidget {
  KEL_DECLARE_CLASS(KELVidFraDialog)
public:
  /// Standard buttons; a dialog shows a set of them (a sum of these values).
  enum StandardButton : int {
    NoButton = 0,
    YesButton = 1,
    OkButton = 2,
    ApplyButton = 4,
    HelpButton = 8,
    CancelButton = 16,
    CloseButton = 32,
    NoAnswerButton = 64,
    ResetButton = 128,
  };

  static constexpr const char *StandardButtonEvent = "StandardButton";
  static constexpr const char *EnterEvent = "Enter";
  static constexpr const char *EscapeEvent = "Escape";
  static constexpr const char *CloseEvent = "Close";
  static constexpr const char *ButtonClickedEvent = "ButtonClicked";
  static constexpr const char *AcceptEvent = "Accept";
  static constexpr const char *RejectEvent = "Reject";

  explicit KELVidFraDialog(KELString name = KELString(), bool modal = false);

  void SetTitle(const KELUnicodeString &title) { SetProperty("Title", title); }
  KELUnicodeString GetTitle() const { return GetProperty("Title"); }

  void SetModal(bool modal) { _modal = modal; }
  bool IsModal() const { return _modal; }

  /// The buttons shown; a value with bits beyond the known buttons gives E_INVALIDARG.
  HRESULT SetStandardButtons(int buttons);
  int GetStandardButtons() const { return _buttons; }
  /// The button pressed by Enter / by Escape and the close box; it must be
  /// one button of the set (or NoButton), else E_INVALIDARG.
  HRESULT SetDefaultButton(int button);
  int GetDefaultButton() const { return _defaultButton; }
  HRESULT SetEscapeButton(int button);
  int GetEscapeButton() const { return _escapeButton; }

  void SetAutoClose(bool autoClose) { _autoClose = autoClose; }
  bool IsAutoClose() const { return _autoClose; }
  /// A compact dialog uses small margins around its content.
  void SetCompact(bool compact) { _compact = compact; }
  bool IsCompact() const { return _compact; }
  void SetResizable(bool resizable) { _resizable = resizable; }
  bool IsResizable() const { return _resizable; }

  /// The grid of the content, made (and set as the dialog's layout) at the first call.
  KELVidLayGrid *GetGrid();

  /// The last standard button the user pressed, NoButton before any.
  int GetResult() const { return _result; }

  static bool IsAcceptButton(int button);
  static bool IsRejectButton(int button);

protected:
  ~KELVidFraDialog() override = default;
  HRESULT OnUserInput(const KELString &eventId, const KELUnicodeString &value) override;
  KELVidDimension GetContentSize() const override;
  KELVidDimension GetLayoutArea() const override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;
  void OnDestroy() override;

private:
  HRESULT Press(int button);
  bool IsSingleShownButton(int button) const;

  bool _modal;
  int _buttons = NoButton;
  int _defaultButton = NoButton;
  int _escapeButton = NoButton;
  bool _autoClose = false;
  bool _compact = false;
  bool _resizable = false;
  int _result = NoButton;
  KELVidLayGrid *_grid = nullptr;
};
