//===- KELSampleDrawingOptions.h - An older option page of the sample module -*- C++ -*-===//
#pragma once

#include "KELIUserSettings.h"
#include "KELSmartPtr.h"
#include "KELUnicodeString.h"

class KELObjectModel;
class KELVidCtlButton;
class KELVidCtlLineEditor;

/// The sample module's older option page: whether new drawings show a title
/// block and their default author, kept in the repository
/// "SampleDrawingOptions" through the frame's settings access. Its widgets
/// hold the values being edited; Apply writes and saves them, Cancel shows the
/// values last applied again, Reset goes back to the defaults and saves them.
class KELSampleDrawingOptions : public KELIUserSettings {
  KEL_DECLARE_CLASS(KELSampleDrawingOptions)
public:
  static constexpr const char *PageName = "SampleDrawingOptions";

  HRESULT BuildEditor(KELEditorPage *page) override;
  HRESULT LoadSettings(int origin) override;
  HRESULT ApplySettings(int mode) override;
  HRESULT CancelSettings(int mode) override;
  HRESULT CloseEditor() override;
  HRESULT ResetSettings() override;

  /// Registers the page under its name with the object model.
  static void Register(KELObjectModel &model);

private:
  void Show(int showTitleBlock, const KELUnicodeString &author);
  HRESULT Write(int showTitleBlock, const KELUnicodeString &author);

  KELSmartPtr<KELVidCtlButton> _titleBlock;
  KELSmartPtr<KELVidCtlLineEditor> _author;
};
