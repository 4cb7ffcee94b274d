//===- KELCAfrPreferencesControllerOptionDialogs.cpp - The Reset and Dump option dialogs -===//
#include "KELCAfrPreferencesController.h"

#include "KELAfrMessageLookup.h"
#include "KELIUserSettings.h"
#include "KELUserSettingsManager.h"
#include "KELVidCtlButton.h"
#include "KELVidFraDialog.h"
#include "KELVidGPLabel.h"
#include "KELVidLayGrid.h"

#include <array>
#include <optional>

namespace {
constexpr const char *kWindowCatalog = "MePreferences";

// A text of the window's catalog: the message `key` (the key's own name
// as default), or `fallback` when the look-up fails.
KELUnicodeString WindowText(const KELString &key, const KELUnicodeString &fallback) {
  return KELAfrMessageLookup::Find(kWindowCatalog, key).value_or(fallback);
}

// `name` serves both as the widget's name and, with ".Title" added, as its message key. `mode` is
// the code stored when the button is clicked.
struct RadioChoice {
  const char *name;
  const char *fallback;
  const char *mode;
};

// The order matters: the first entry starts checked and gives the initial mode. The codes have to
// match those that ResetAccepted compares.
constexpr std::array<RadioChoice, 3> kResetChoices{{{"ResetPage", "Reset Current Pages", "RP"},
                                                    {"ResetNode", "Reset Pages At Present Node", "RN"},
                                                    {"ResetAll", "Reset All", "RA"}}};
constexpr std::array<RadioChoice, 3> kDumpChoices{{{"DumpPage", "Dump Current Page", "DP"},
                                                   {"DumpNode", "Dump Pages At Current Node", "DN"},
                                                   {"DumpAll", "Dump All", "DA"}}};

// Makes an option dialog with the standard buttons Ok (default) and Cancel (escape).
KELSmartPtr<KELVidFraDialog> MakeOptionDialog(const char *name, const KELUnicodeString &title) {
  auto dialog = KELSmartPtr<KELVidFraDialog>::Adopt(new KELVidFraDialog(name, true));
  dialog->SetTitle(title);
  dialog->SetStandardButtons(KELVidFraDialog::OkButton | KELVidFraDialog::CancelButton);
  dialog->SetDefaultButton(KELVidFraDialog::OkButton);
  dialog->SetEscapeButton(KELVidFraDialog::CancelButton);
  dialog->SetAutoClose(true);
  // The texts of the standard buttons, for the views that draw them.
  dialog->SetProperty("OkText", WindowText("OptionDialogOk.Title", "OK"));
  dialog->SetProperty("CancelText", WindowText("OptionDialogCancel.Title", "Cancel"));
  return dialog;
}

// Adds the radio buttons of `choices` to the dialog's grid from `firstRow`;
// a click sets `mode` to the button's mode. The first one starts checked.
template <std::size_t N>
void AddModeButtons(KELVidFraDialog &dialog, const std::array<RadioChoice, N> &choices, int firstRow,
                    KELUnicodeString &mode) {
  // Rows count on from `firstRow`: the reset dialog uses rows 0 to 2, the dump dialog rows 1 to 3
  // below its label.
  int row = firstRow;
  for (const RadioChoice &choice : choices) {
    auto button = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton(choice.name, KELVidCtlButton::Type::Radio));
    // The group carries the dialog's name, so the buttons of one dialog exclude each other without
    // touching those of the other dialog.
    button->SetRadioGroup(KELString(dialog.GetName()));
    button->SetText(WindowText(KELString(choice.name) + ".Title", KELUnicodeString(choice.fallback)));
    button->SetCheckState(row == firstRow);
    KELUnicodeString chosen(choice.mode);
    // `mode` is captured by reference and must outlive the buttons; the callers pass members of
    // the controller. `chosen` is copied because it ends with this turn of the loop.
    button->AddCallback(KELVidCtlButton::ClickEvent, [&mode, chosen](KELVidWidget &, const KELString &,
                                                                     const KELUnicodeString &) { mode = chosen; });
    dialog.GetGrid()->AddWidget(button.Get(), KELVidLayGridConstraints(row++, 0));
  }
  // Set here because the first button is checked without a click. Pressing Ok at once then gives
  // "RP" or "DP", and a choice left from an earlier opening is overwritten.
  mode = KELUnicodeString(choices.front().mode);
}
} // namespace

HRESULT KELCAfrPreferencesController::OnReset(KELCAfrComponentControllerArg &) {
  // A further press while the dialog is open keeps that dialog and the choice made in it. The
  // member is emptied again when the dialog is accepted or rejected.
  if (_ResetDialog)
    return S_OK;
  _ResetDialog = MakeOptionDialog("ResetPanel", WindowText("ResetOptions.Title", "Reset Options: "));
  _ResetDialog->SetCompact(true);
  AddModeButtons(*_ResetDialog, kResetChoices, 0, _ResetMode);
  // The callbacks hold a plain `this`, so the controller has to live as long as the dialog can
  // raise its events.
  _ResetDialog->AddCallback(KELVidFraDialog::AcceptEvent,
                            [this](KELVidWidget &, const KELString &, const KELUnicodeString &) { ResetAccepted(); });
  _ResetDialog->AddCallback(KELVidFraDialog::RejectEvent,
                            [this](KELVidWidget &, const KELString &, const KELUnicodeString &) {
                              // Moving the pointer out empties the member, so the next press can
                              // make a new dialog. Destruction is delayed because the dialog is
                              // still in the middle of calling this function, which it owns.
                              KELSmartPtr<KELVidFraDialog> dialog = std::move(_ResetDialog);
                              dialog->RequestDelayedDestruction();
                            });
  _ResetDialog->SetVisible(true);
  return S_OK;
}

HRESULT KELCAfrPreferencesController::OnDump(KELCAfrComponentControllerArg &) {
  // Unlike the reset dialog, an open dump dialog is replaced. The choice starts again at the first
  // mode and the folder in the label is read anew.
  if (_DumpDialog)
    _DumpDialog->Destroy();
  _DumpDialog = MakeOptionDialog("Export_Pref_Pages", WindowText("DumpOptions.Title", "Dump Options: "));
  _DumpDialog->SetCompact(false);
  _DumpDialog->SetResizable(true);
  _DumpDialog->SetMinimumSize(KELMathPoint2Df{500.0f, 80.0f});
  auto label = KELSmartPtr<KELVidGPLabel>::Adopt(new KELVidGPLabel("Label"));
  std::optional<KELUnicodeString> text = KELAfrMessageLookup::Find(kWindowCatalog, "DumpLabel.Title");
  // The label names the folder the macro files go to.
  KELUserSettingsManager *editors = KELUserSettingsManager::GetEditorManager(KELIUserSettings::InterfaceName);
  // The folder is appended only when both the message and the editor manager were found. If either
  // is missing, the fixed sentence is shown without a folder.
  label->SetText(text && editors ? *text + KELUnicodeString(editors->GetMacroFolder())
                                 : KELUnicodeString("Export preference values to a macro file"));
  _DumpDialog->GetGrid()->AddWidget(label.Get(), KELVidLayGridConstraints(0, 0));
  // Row 0 holds the label, so the buttons start at row 1.
  AddModeButtons(*_DumpDialog, kDumpChoices, 1, _DumpMode);
  _DumpDialog->AddCallback(KELVidFraDialog::AcceptEvent,
                           [this](KELVidWidget &, const KELString &, const KELUnicodeString &) { DumpAccepted(); });
  _DumpDialog->AddCallback(KELVidFraDialog::RejectEvent,
                           [this](KELVidWidget &, const KELString &, const KELUnicodeString &) {
                             // Same handover as in the reset dialog: the member is free at once,
                             // the widget goes after its callback has returned.
                             KELSmartPtr<KELVidFraDialog> dialog = std::move(_DumpDialog);
                             dialog->RequestDelayedDestruction();
                           });
  _DumpDialog->SetVisible(true);
  return S_OK;
}
