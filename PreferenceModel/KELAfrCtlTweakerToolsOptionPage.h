//===- KELAfrCtlTweakerToolsOptionPage.h - An older option page inside a preference page -*- C++ -*-===//
#pragma once

#include "KELCallbackManager.h"
#include "KELIUserSettings.h"
#include "KELSmartPtr.h"
#include "KELVidCtlTweakerKELUnicodeString.h"

#include <vector>

class KELEditorPage;
class KELObjectModel;
class KELUserSettingsManager;
class KELVidCtlDlgContainer;

/// The tweaker of a "DialogToolsOptionPage" item: it embeds the older
/// option page editor named by its name ("ToolsOptionPage_" + page name)
/// in a dialog container of its own, and follows the window's buttons:
/// Apply applies the editor's settings, OK applies and closes it, Cancel
/// (and Close) cancels and closes it, Reset resets it.
class KELAfrCtlTweakerToolsOptionPage : public KELVidCtlTweakerKELUnicodeString {
  KEL_DECLARE_CLASS(KELAfrCtlTweakerToolsOptionPage)
public:
  static constexpr const char *StyleSheet = "KELAfrCtlTweakerToolsOptionPage.KELSYPStyle";
  /// The minimum size of an editor that reports no size of its own.
  static constexpr float DefaultWidth = 435.0f;
  static constexpr float DefaultHeight = 485.0f;

  explicit KELAfrCtlTweakerToolsOptionPage(KELString name = KELString());

  /// Builds the older editor of the page named by the tweaker's name into an
  /// editor page embedded in a dialog container; without the "Container"
  /// child, the application dialog, the editor manager or the editor, the
  /// tweaker stays empty.
  void BuildEmbeddedEditor();

  /// The page name: the tweaker's name after its first "ToolsOptionPage_".
  KELString GetPageName() const;
  KELIUserSettings *GetEditor() const { return _editor.Get(); }
  KELEditorPage *GetEditorPage() const { return _editorPage.Get(); }
  KELVidCtlDlgContainer *GetDialogContainer() const { return _dialogContainer.Get(); }

  /// Registers the factory and the class description.
  static void Register(KELObjectModel &model);

protected:
  ~KELAfrCtlTweakerToolsOptionPage() override;
  void BuildContent() override { BuildEmbeddedEditor(); }

private:
  void Subscribe(const KELString &eventName, void (KELAfrCtlTweakerToolsOptionPage::*relay)());
  void OnSettingsApplied();
  void OnSettingsSaved();
  void OnSettingsCancelled();
  void OnSettingsReset();

  KELSmartPtr<KELVidCtlDlgContainer> _dialogContainer;
  KELUserSettingsManager *_editorManager = nullptr;
  KELSmartPtr<KELIUserSettings> _editor;
  KELSmartPtr<KELEditorPage> _editorPage;
  // The publisher of the window's events, held so that the subscriptions can
  // be removed even after the publisher was replaced.
  KELSmartPtr<KELCallbackManager> _notices;
  std::vector<KELCallbackManager::CallbackId> _subscriptions;
};
