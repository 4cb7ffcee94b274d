//===- KELVidCtlLineEditor.cpp - A one-line text editor -------------------===//
#include "KELVidCtlLineEditor.h"

#include "KELVidTextUtilities.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

// Handles typing, completion and focus events of a one-line editor. Completions are not cached:
// GetCompletions filters SourceEntries against the current text at each call, and the inline
// completion, the check of a selected completion and the snapshot all go through it. Typed and
// selected texts both end in ChangeText, which stores and reports them. Finished texts are added
// to the own list and can be offered later.
KEL_IMPLEMENT_CLASS(KELVidCtlLineEditor, KELVidCtl, "VisualizationBase")

namespace {
/// An editor shows about twenty average characters when no size is given.
constexpr int DefaultWidth = 150;
constexpr int FrameHeight = 6;

// Appends each row before its children, so a row A with child B followed by a row C gives A, B, C.
void CollectTexts(const KELVidMdlAdapter &model, const KELVidMdlIndex &parent, KELListValKELUnicodeString &texts) {
  for (int row = 0; row < model.GetRowCount(parent); ++row) {
    KELVidMdlIndex child = model.GetIndex(row, parent);
    texts.Append(model.GetDisplayText(child));
    CollectTexts(model, child, texts);
  }
}
} // namespace

HRESULT KELVidCtlLineEditor::SetAutoCompleteMode(int mode) {
  if (mode < AutoCompleteOff || mode > AutoCompleteInline)
    return E_INVALIDARG;
  _autoCompleteMode = mode;
  return S_OK;
}

HRESULT KELVidCtlLineEditor::SetAutocompleteSourceType(int source) {
  if (source != SourceOwnList && source != SourceModel)
    return E_INVALIDARG;
  _sourceType = source;
  return S_OK;
}

KELListValKELUnicodeString KELVidCtlLineEditor::SourceEntries() const {
  if (_sourceType == SourceOwnList)
    return _entries;
  KELListValKELUnicodeString texts;
  if (_model)
    CollectTexts(*_model, _model->GetRootIndex(), texts);
  return texts;
}

KELListValKELUnicodeString KELVidCtlLineEditor::GetCompletions() const {
  KELListValKELUnicodeString completions;
  // Both sides are lowered and compared as UTF-8 bytes, so "bo" finds "Bolt" but not "Carbon"; the
  // entry keeps its own spelling in the result.
  KELUnicodeString typed = GetText().Lowered();
  if (_autoCompleteMode == AutoCompleteOff || typed.IsEmpty())
    return completions;
  for (const auto &entry : SourceEntries())
    if (entry.Lowered().ConvertToUTF8().starts_with(typed.ConvertToUTF8()) && !completions.Locate(entry))
      completions.Append(entry);
  return completions;
}

KELUnicodeString KELVidCtlLineEditor::GetInlineCompletion() const {
  if (_autoCompleteMode != AutoCompleteInline)
    return {};
  KELListValKELUnicodeString completions = GetCompletions();
  // These lists count from 1, so index 1 is the first completion; the empty case is tested before
  // the access.
  return completions.IsEmpty() ? KELUnicodeString() : completions[1];
}

void KELVidCtlLineEditor::ChangeText(const KELUnicodeString &text) {
  if (text == GetText())
    return;
  // The text is stored before the report, so a callback that reads the editor finds the new text.
  SetText(text);
  DispatchCallbacks(TextChangedEvent, text);
}

HRESULT KELVidCtlLineEditor::OnUserInput(const KELString &eventId, const KELUnicodeString &value) {
  if (eventId == TextChangedEvent) {
    ChangeText(value);
    return S_OK;
  }
  if (eventId == SelectCompletionEvent) {
    // Checked against the completions of the text as it is now; with completion off that list is
    // empty and the selection is refused.
    if (!GetCompletions().Locate(value))
      return E_INVALIDARG;
    ChangeText(value);
    return S_OK;
  }
  if (eventId == EditingFinishedEvent) {
    KELUnicodeString text = GetText();
    // The text joins the own list even while the model is the source, so it is there after a
    // switch back; empty and already listed texts are skipped.
    if (!text.IsEmpty() && !_entries.Locate(text))
      _entries.Append(text);
    DispatchCallbacks(EditingFinishedEvent, text);
    return S_OK;
  }
  if (eventId == GetFocusEvent) {
    DispatchCallbacks(GetFocusEvent, GetText());
    return S_OK;
  }
  return S_FALSE;
}

KELVidDimension KELVidCtlLineEditor::GetContentSize() const {
  KELMathPoint2Df text = KELVidTextUtilities::GetDefaultStringSize(GetText());
  // A text 40 wide keeps the default 150, since 40 + 6 is less; one 160.5 wide gives 161 + 6 =
  // 167.
  return {std::max(DefaultWidth, static_cast<int>(std::ceil(text.x)) + FrameHeight),
          static_cast<int>(std::ceil(text.y)) + FrameHeight};
}

void KELVidCtlLineEditor::WriteOwnSnapshot(nlohmann::json &out) const {
  KELVidCtl::WriteOwnSnapshot(out);
  out["autoCompleteMode"] = _autoCompleteMode;
  out["autocompleteSourceType"] = _sourceType;
  out["placeHolderText"] = _placeHolder.ConvertToUTF8();
  nlohmann::json completions = nlohmann::json::array();
  for (const auto &entry : GetCompletions())
    completions.push_back(entry.ConvertToUTF8());
  out["completions"] = std::move(completions);
  out["inlineCompletion"] = GetInlineCompletion().ConvertToUTF8();
}
