//===- KELVidCtlLineEditor.h - A one-line text editor -----------*- C++ -*-===//
#pragma once

#include "KELSmartPtr.h"
#include "KELVidCtl.h"
#include "KELVidMdlAdapter.h"

/// A one-line text editor (its "Text" property) with auto-completion.
///
/// Auto-completion mode: 0 off, 1 a popup lists the completions, 2 the first
/// completion is also offered inline after the typed text. Completion
/// source: 0 the editor's own list (the entries given plus each text the
/// user finished editing), 1 the display texts of the rows of the completion
/// model, depth first. A completion is an entry that starts with the typed
/// text, ignoring case; nothing is completed for an empty text.
///
/// User input: "TextChanged" with the new text; "EditingFinished"; "GetFocus";
/// "SelectCompletion" with one of the current completions. Reported events:
/// "TextChanged" (new text, only when it changed), "EditingFinished" (the
/// text) and "GetFocus".
class KELVidCtlLineEditor : public KELVidCtl {
  KEL_DECLARE_CLASS(KELVidCtlLineEditor)
public:
  static constexpr const char *TextChangedEvent = "TextChanged";
  static constexpr const char *EditingFinishedEvent = "EditingFinished";
  static constexpr const char *GetFocusEvent = "GetFocus";
  static constexpr const char *SelectCompletionEvent = "SelectCompletion";

  static constexpr int AutoCompleteOff = 0;
  static constexpr int AutoCompletePopup = 1;
  static constexpr int AutoCompleteInline = 2;
  static constexpr int SourceOwnList = 0;
  static constexpr int SourceModel = 1;

  explicit KELVidCtlLineEditor(KELString name = KELString()) : KELVidCtl(std::move(name)) {}
  KELVidCtlLineEditor(KELVidWidget *parent, KELString name) : KELVidCtl(parent, std::move(name)) {}

  /// E_INVALIDARG for a mode other than 0, 1 or 2 (the mode is kept).
  HRESULT SetAutoCompleteMode(int mode);
  int GetAutoCompleteMode() const { return _autoCompleteMode; }
  /// E_INVALIDARG for a source other than 0 or 1 (the source is kept).
  HRESULT SetAutocompleteSourceType(int source);
  int GetAutocompleteSourceType() const { return _sourceType; }

  void SetCompletionList(const KELListValKELUnicodeString &entries) { _entries = entries; }
  const KELListValKELUnicodeString &GetCompletionList() const { return _entries; }
  void SetCompletionModel(KELVidMdlAdapter *model) { _model = model; }
  KELVidMdlAdapter *GetCompletionModel() const { return _model.Get(); }

  /// The text shown greyed while the editor is empty.
  void SetPlaceHolderText(const KELUnicodeString &text) { _placeHolder = text; }
  const KELUnicodeString &GetPlaceHolderText() const { return _placeHolder; }

  /// The completions of the current text (empty while completion is off).
  KELListValKELUnicodeString GetCompletions() const;
  /// In inline mode the first completion, else an empty text.
  KELUnicodeString GetInlineCompletion() const;

protected:
  ~KELVidCtlLineEditor() override = default;
  HRESULT OnUserInput(const KELString &eventId, const KELUnicodeString &value) override;
  KELVidDimension GetContentSize() const override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  KELListValKELUnicodeString SourceEntries() const;
  void ChangeText(const KELUnicodeString &text);

  int _autoCompleteMode = AutoCompleteOff;
  int _sourceType = SourceOwnList;
  KELListValKELUnicodeString _entries;
  KELSmartPtr<KELVidMdlAdapter> _model;
  KELUnicodeString _placeHolder;
};
