//===- KELVidFraDialog.cpp - A top-level dialog ---------------------------===//
#include "KELVidFraDialog.h"

#include "KELVidFraWindowManager.h"
#include "KELVidLayGrid.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

// Runs a dialog's standard buttons and reserves room for them around the content. User events are
// turned into one button value and passed to Press, which records the result, reports it and may
// hide the dialog. The default and escape buttons must belong to the shown set, so the set has to
// be chosen before them. The constructor registers the dialog with the window manager and
// OnDestroy removes it.
KEL_IMPLEMENT_CLASS(KELVidFraDialog, KELVidWidget, "VisualizationBase")

namespace {
struct ButtonInfo {
  int value;
  const char *name;
};

/// The standard buttons in the order a dialog shows them.
constexpr ButtonInfo StandardButtons[] = {
    {KELVidFraDialog::YesButton, "Yes"},       {KELVidFraDialog::OkButton, "OK"},
    {KELVidFraDialog::ApplyButton, "Apply"},   {KELVidFraDialog::HelpButton, "Help"},
    {KELVidFraDialog::CancelButton, "Cancel"}, {KELVidFraDialog::CloseButton, "Close"},
    {KELVidFraDialog::NoAnswerButton, "No"},   {KELVidFraDialog::ResetButton, "Reset"},
};
// The sum of the button values 1 to 128; a new button must be added here and to the table above.
constexpr int AllButtons = 255;

/// Margins around the content and the height of the button row.
constexpr int Margin = 11;
constexpr int CompactMargin = 4;
constexpr int ButtonRowHeight = 32;
} // namespace

KELVidFraDialog::KELVidFraDialog(KELString name, bool modal) : KELVidWidget(std::move(name)), _modal(modal) {
  KELVidFraWindowManager::GetInstance()->AddDialog(this);
}

bool KELVidFraDialog::IsAcceptButton(int button) { return button == OkButton || button == YesButton; }

// Apply, Help and Reset neither accept nor reject, so they report only the click and never
// auto-close the dialog.
bool KELVidFraDialog::IsRejectButton(int button) {
  return button == CancelButton || button == CloseButton || button == NoAnswerButton;
}

bool KELVidFraDialog::IsSingleShownButton(int button) const {
  // A single button has one bit set, so clearing its lowest bit leaves 0: 4 & 3 is 0, but 6 & 5 is
  // 4 and 6 is refused.
  bool single = button > 0 && (button & (button - 1)) == 0;
  return single && (_buttons & button) != 0;
}

HRESULT KELVidFraDialog::SetStandardButtons(int buttons) {
  if (buttons < 0 || (buttons & ~AllButtons) != 0)
    return E_INVALIDARG;
  _buttons = buttons;
  // The new set must be stored before these checks. Going from OK and Cancel (18) to Cancel alone
  // (16) drops a default of OK (2) back to NoButton.
  if (!IsSingleShownButton(_defaultButton))
    _defaultButton = NoButton;
  if (!IsSingleShownButton(_escapeButton))
    _escapeButton = NoButton;
  return S_OK;
}

HRESULT KELVidFraDialog::SetDefaultButton(int button) {
  // NoButton is let through separately because IsSingleShownButton refuses 0.
  if (button != NoButton && !IsSingleShownButton(button))
    return E_INVALIDARG;
  _defaultButton = button;
  return S_OK;
}

HRESULT KELVidFraDialog::SetEscapeButton(int button) {
  if (button != NoButton && !IsSingleShownButton(button))
    return E_INVALIDARG;
  _escapeButton = button;
  return S_OK;
}

KELVidLayGrid *KELVidFraDialog::GetGrid() {
  if (!_grid || _grid->GetParent() != this) {
    auto grid = KELSmartPtr<KELVidLayGrid>::Adopt(new KELVidLayGrid("Grid"));
    SetLayout(grid.Get());
    _grid = grid.Get();
  }
  return _grid;
}

HRESULT KELVidFraDialog::Press(int button) {
  // Stored before any callback runs, so a handler calling GetResult sees this press.
  _result = button;
  KELUnicodeString value = KELUnicodeString::Format("%d", button);
  DispatchCallbacks(ButtonClickedEvent, value);
  bool accept = IsAcceptButton(button), reject = IsRejectButton(button);
  if (accept)
    DispatchCallbacks(AcceptEvent, value);
  else if (reject)
    DispatchCallbacks(RejectEvent, value);
  // Hiding comes last, so the handlers run before auto-close takes effect.
  if (_autoClose && (accept || reject))
    SetVisible(false);
  return S_OK;
}

HRESULT KELVidFraDialog::OnUserInput(const KELString &eventId, const KELUnicodeString &value) {
  if (eventId == StandardButtonEvent) {
    const std::string &text = value.ConvertToUTF8();
    int button = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), button);
    // The whole text must be one shown button: "2x", " 2" and a sum such as "18" are all refused.
    if (error != std::errc() || end != text.data() + text.size() || !IsSingleShownButton(button))
      return E_INVALIDARG;
    return Press(button);
  }
  if (eventId == EnterEvent)
    return _defaultButton == NoButton ? S_FALSE : Press(_defaultButton);
  if (eventId == EscapeEvent || eventId == CloseEvent) {
    if (_escapeButton != NoButton)
      return Press(_escapeButton);
    // Without an escape button the Escape key is ignored, but the close box still acts as
    // CloseButton, even when that button is not shown, and the result becomes 32.
    if (eventId == EscapeEvent)
      return S_FALSE;
    return Press(CloseButton);
  }
  return S_FALSE;
}

KELVidDimension KELVidFraDialog::GetContentSize() const {
  KELVidDimension content = KELVidWidget::GetContentSize();
  int margin = _compact ? CompactMargin : Margin;
  int buttonRow = _buttons != NoButton ? ButtonRowHeight : 0;
  // Content of 200 by 100 with normal margins and a button row needs 222 by 154.
  return {content.width + 2 * margin, content.height + 2 * margin + buttonRow};
}

KELVidDimension KELVidFraDialog::GetLayoutArea() const {
  KELVidDimension area = GetArrangedSize();
  int margin = _compact ? CompactMargin : Margin;
  int buttonRow = _buttons != NoButton ? ButtonRowHeight : 0;
  // Takes off just what GetContentSize adds, so the two must change together: 222 by 154 gives
  // back 200 by 100. The lower limit of 0 covers a dialog smaller than its margins.
  return {std::max(0, area.width - 2 * margin), std::max(0, area.height - 2 * margin - buttonRow)};
}

void KELVidFraDialog::WriteOwnSnapshot(nlohmann::json &out) const {
  out["title"] = GetTitle().ConvertToUTF8();
  out["modal"] = _modal;
  // Starting from an explicit array makes a dialog without buttons give an empty list instead of
  // null.
  nlohmann::json buttons = nlohmann::json::array();
  for (const auto &info : StandardButtons)
    if (_buttons & info.value)
      buttons.push_back({{"value", info.value}, {"label", info.name}});
  out["standardButtons"] = std::move(buttons);
  out["defaultButton"] = _defaultButton;
  out["escapeButton"] = _escapeButton;
  out["autoClose"] = _autoClose;
  out["compact"] = _compact;
  out["resizable"] = _resizable;
  out["result"] = _result;
}

// Pairs with AddDialog in the constructor; without it the window manager would keep a destroyed
// dialog registered.
void KELVidFraDialog::OnDestroy() { KELVidFraWindowManager::GetInstance()->RemoveDialog(this); }
