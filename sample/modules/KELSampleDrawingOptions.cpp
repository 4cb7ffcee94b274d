//===- KELSampleDrawingOptions.cpp - An older option page of the sample module -===//
#include "KELSampleDrawingOptions.h"

#include "KELApplicationFrame.h"
#include "KELEditorPage.h"
#include "KELIFrameSettings.h"
#include "KELObjectModel.h"
#include "KELProfile.h"
#include "KELVidCtlButton.h"
#include "KELVidCtlLineEditor.h"
#include "KELVidGPLabel.h"
#include "KELVidLayGrid.h"

// Lets a user edit a title block flag and an author name that live in the frame's settings under
// one repository. BuildEditor creates the two input widgets, LoadSettings and ResetSettings fill
// them through Show, and ApplySettings reads them back and passes them to Write. The widget
// pointers are the only state, so ApplySettings works only between BuildEditor and CloseEditor.
KEL_IMPLEMENT_CLASS(KELSampleDrawingOptions, KELBaseUnknown, "SampleModule")

namespace {
constexpr const char *kRepository = "SampleDrawingOptions";
constexpr int kDefaultTitleBlock = 1;
const KELUnicodeString kDefaultAuthor("Design office");

// Needs a running frame: the result of GetFrame() is dereferenced at once.
KELIFrameSettings *Settings() { return KELApplicationFrame::GetFrame()->GetSettings(); }

void AddLabel(KELVidLayGrid &grid, const char *name, const char *text, int row) {
  // The smart pointer gives up its reference at the end of this function, so from then on the grid
  // keeps the label alive. Labels take column 0; column 1 is for the input widget of the same row.
  auto label = KELSmartPtr<KELVidGPLabel>::Adopt(new KELVidGPLabel(name));
  label->SetText(text);
  grid.AddWidget(label.Get(), KELVidLayGridConstraints(row, 0));
}
} // namespace

void KELSampleDrawingOptions::Register(KELObjectModel &model) {
  model.RegisterFactory(PageName, []() -> KELBaseUnknown * { return new KELSampleDrawingOptions(); });
  model.RegisterImplementation<KELSampleDrawingOptions, KELIUserSettings>("KELSampleDrawingOptions");
}

HRESULT KELSampleDrawingOptions::BuildEditor(KELEditorPage *page) {
  if (!page)
    return E_INVALIDARG;
  auto grid = KELSmartPtr<KELVidLayGrid>::Adopt(new KELVidLayGrid("SampleDrawingGrid"));
  page->SetLayout(grid.Get());
  AddLabel(*grid, "SampleTitleBlockLabel", "Show the title block", 0);
  _titleBlock =
      KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton("SampleTitleBlock", KELVidCtlButton::Type::Check));
  _titleBlock->SetDimension({20, 20});
  grid->AddWidget(_titleBlock.Get(), KELVidLayGridConstraints(0, 1));
  AddLabel(*grid, "SampleAuthorLabel", "Default author", 1);
  _author = KELSmartPtr<KELVidCtlLineEditor>::Adopt(new KELVidCtlLineEditor("SampleAuthor"));
  _author->SetDimension({200, 20});
  grid->AddWidget(_author.Get(), KELVidLayGridConstraints(1, 1));
  return S_OK;
}

HRESULT KELSampleDrawingOptions::LoadSettings(int) {
  int titleBlock = kDefaultTitleBlock;
  KELUnicodeString author = kDefaultAuthor;
  KELProfileValue value;
  // The default stays unless the read gives exactly S_OK and a non-empty list of the expected
  // type. Lists count from 1, so [1] is the first element.
  if (Settings()->ReadValue(kRepository, "ShowTitleBlock", value) == S_OK)
    if (const auto *numbers = std::get_if<KELListValint>(&value); numbers && !numbers->IsEmpty())
      titleBlock = (*numbers)[1];
  if (Settings()->ReadValue(kRepository, "DefaultAuthor", value) == S_OK)
    if (const auto *texts = std::get_if<KELListValKELUnicodeString>(&value); texts && !texts->IsEmpty())
      author = (*texts)[1];
  Show(titleBlock, author);
  return S_OK;
}

HRESULT KELSampleDrawingOptions::ApplySettings(int) {
  // Both pointers are null before BuildEditor and after CloseEditor.
  if (!_titleBlock || !_author)
    return E_FAIL;
  return Write(_titleBlock->GetCheckState(), _author->GetText());
}

// Only mode 0 reloads; with another mode the widgets keep their edits.
HRESULT KELSampleDrawingOptions::CancelSettings(int mode) {
  // Nothing reaches the settings before Apply: showing them again undoes the edits.
  return mode == 0 ? LoadSettings(0) : S_OK;
}

HRESULT KELSampleDrawingOptions::CloseEditor() {
  _titleBlock.Reset();
  _author.Reset();
  return S_OK;
}

// Also works with no editor open: Show skips null widgets and the defaults are still written.
HRESULT KELSampleDrawingOptions::ResetSettings() {
  Show(kDefaultTitleBlock, kDefaultAuthor);
  return Write(kDefaultTitleBlock, kDefaultAuthor);
}

void KELSampleDrawingOptions::Show(int showTitleBlock, const KELUnicodeString &author) {
  if (_titleBlock)
    _titleBlock->SetCheckState(showTitleBlock);
  if (_author)
    _author->SetText(author);
}

HRESULT KELSampleDrawingOptions::Write(int showTitleBlock, const KELUnicodeString &author) {
  KELIFrameSettings *settings = Settings();
  // Save runs only after both writes succeed; otherwise the first failing status is returned.
  HRESULT status = settings->WriteValue(kRepository, "ShowTitleBlock", KELProfileValue(KELListValint{showTitleBlock}));
  if (SUCCEEDED(status))
    status = settings->WriteValue(kRepository, "DefaultAuthor", KELProfileValue(KELListValKELUnicodeString{author}));
  return SUCCEEDED(status) ? settings->Save(kRepository) : status;
}
