//===- KELVidCtlLineEditorTest.cpp - Line editor and its completion -------===//
#include "KELVidCtlLineEditor.h"
#include "KELVidMdlTree.h"

#include <gtest/gtest.h>

namespace {
// The list mixes upper and lower case and holds both matching and non-matching entries for "di",
// which the completion tests below rely on.
KELSmartPtr<KELVidCtlLineEditor> MakeEditor() {
  auto editor = KELSmartPtr<KELVidCtlLineEditor>::Adopt(new KELVidCtlLineEditor("Preference_SearchEditor"));
  editor->SetCompletionList({"Display", "Dimensions", "Grid", "display units"});
  return editor;
}

TEST(KELVidCtlLineEditor, CompletionSettingsTakeOnlyKnownValues) {
  auto editor = MakeEditor();
  EXPECT_EQ(editor->GetAutoCompleteMode(), 0);
  EXPECT_EQ(editor->SetAutoCompleteMode(1), S_OK);
  // A refused value leaves the earlier setting in place, for the mode as for the source type.
  EXPECT_EQ(editor->SetAutoCompleteMode(3), E_INVALIDARG);
  EXPECT_EQ(editor->GetAutoCompleteMode(), 1);
  EXPECT_EQ(editor->SetAutocompleteSourceType(0), S_OK);
  EXPECT_EQ(editor->SetAutocompleteSourceType(-1), E_INVALIDARG);
  EXPECT_EQ(editor->GetAutocompleteSourceType(), 0);
}

TEST(KELVidCtlLineEditor, CompletesByPrefixIgnoringCaseOnlyWhileOn) {
  auto editor = MakeEditor();
  // The text is entered before completion is switched on. The later checks then show that
  // completions follow a change of mode without the text being typed again.
  ASSERT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::TextChangedEvent, "di"), S_OK);
  EXPECT_TRUE(editor->GetCompletions().IsEmpty()); // completion is off by default
  ASSERT_EQ(editor->SetAutoCompleteMode(KELVidCtlLineEditor::AutoCompletePopup), S_OK);
  // Matches keep the order of the list and their own spelling; "Grid" does not start with "di" and
  // drops out.
  EXPECT_EQ(editor->GetCompletions(), (KELListValKELUnicodeString{"Display", "Dimensions", "display units"}));
  // In popup mode the matches are offered as a list only, and nothing is proposed inside the text.
  EXPECT_TRUE(editor->GetInlineCompletion().IsEmpty());
  ASSERT_EQ(editor->SetAutoCompleteMode(KELVidCtlLineEditor::AutoCompleteInline), S_OK);
  // The inline proposal is the first match in list order.
  EXPECT_EQ(editor->GetInlineCompletion(), KELUnicodeString("Display"));
  // An empty text gives no completions, although an empty prefix would match every entry.
  ASSERT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::TextChangedEvent, ""), S_OK);
  EXPECT_TRUE(editor->GetCompletions().IsEmpty());
}

TEST(KELVidCtlLineEditor, FinishedTextsJoinTheOwnList) {
  auto editor = MakeEditor();
  ASSERT_EQ(editor->SetAutoCompleteMode(1), S_OK);
  ASSERT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::TextChangedEvent, "Sketcher"), S_OK);
  // Only finishing the edit adds "Sketcher" to the own list; typing alone does not.
  ASSERT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::EditingFinishedEvent), S_OK);
  ASSERT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::TextChangedEvent, "sk"), S_OK);
  EXPECT_EQ(editor->GetCompletions(), (KELListValKELUnicodeString{"Sketcher"}));
}

// The model is a tree with Display settings below General. Completion visits nested rows too and
// uses their shown texts, so the row named Display is offered as "Display settings".
TEST(KELVidCtlLineEditor, TheModelSourceCompletesFromRowTexts) {
  auto model = KELSmartPtr<KELVidMdlTree>::Adopt(new KELVidMdlTree("MainPreferences"));
  KELVidMdlTreeNode *general = model->GetRoot()->AddChild("General", "General");
  general->AddChild("Display", "Display settings");
  model->GetRoot()->AddChild("Drafting", "Drafting");
  auto editor = MakeEditor();
  // Attaching the model is separate from choosing it as the source; both are needed before its
  // rows are used.
  editor->SetCompletionModel(model.Get());
  ASSERT_EQ(editor->SetAutoCompleteMode(1), S_OK);
  ASSERT_EQ(editor->SetAutocompleteSourceType(KELVidCtlLineEditor::SourceModel), S_OK);
  ASSERT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::TextChangedEvent, "d"), S_OK);
  // The matches come in tree order, a parent's children before its next sibling. "Dimensions" is
  // missing because the editor's own list is not consulted with this source.
  EXPECT_EQ(editor->GetCompletions(), (KELListValKELUnicodeString{"Display settings", "Drafting"}));
}

TEST(KELVidCtlLineEditor, ReportsTextChangesOnceAndRefusesUnknownCompletions) {
  auto editor = MakeEditor();
  ASSERT_EQ(editor->SetAutoCompleteMode(1), S_OK);
  std::vector<std::string> reported;
  // The lambda captures the local vector by reference, so the vector has to live as long as events
  // are raised.
  for (const char *event : {KELVidCtlLineEditor::TextChangedEvent, KELVidCtlLineEditor::EditingFinishedEvent,
                            KELVidCtlLineEditor::GetFocusEvent})
    editor->AddCallback(event, [&](KELVidWidget &, const KELString &id, const KELUnicodeString &value) {
      reported.push_back(id.Str() + "=" + value.ConvertToUTF8());
    });
  EXPECT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::GetFocusEvent), S_OK);
  EXPECT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::TextChangedEvent, "gr"), S_OK);
  // The same text again is accepted but not reported a second time.
  EXPECT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::TextChangedEvent, "gr"), S_OK);
  // Only a text among the current completions may be selected. With "gr" typed, "Display" is in
  // the list but not offered, so it is refused.
  EXPECT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::SelectCompletionEvent, "Display"), E_INVALIDARG);
  EXPECT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::SelectCompletionEvent, "Grid"), S_OK);
  EXPECT_EQ(editor->HandleUserInput(KELVidCtlLineEditor::EditingFinishedEvent), S_OK);
  EXPECT_EQ(editor->GetText(), KELUnicodeString("Grid"));
  // Selecting "Grid" is reported as a text change and not under an event of its own. Focus carries
  // an empty value, while finishing carries the final text.
  EXPECT_EQ(reported,
            (std::vector<std::string>{"GetFocus=", "TextChanged=gr", "TextChanged=Grid", "EditingFinished=Grid"}));
}
} // namespace
