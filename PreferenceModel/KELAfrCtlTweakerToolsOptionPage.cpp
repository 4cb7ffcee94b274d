//===- KELAfrCtlTweakerToolsOptionPage.cpp - An older option page inside a preference page -===//
#include "KELAfrCtlTweakerToolsOptionPage.h"

#include "KELCAfrMePreferencesNotificationManager.h"
#include "KELEditorPage.h"
#include "KELMathPoint2Df.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClassBuilder.h"
#include "KELUserSettingsManager.h"
#include "KELVidCtlDlgContainer.h"
#include "KELVidFraDialog.h"
#include "KELVidFraWindowManager.h"
#include "KELVidLayGrid.h"

// Embeds an older option page editor in a preference page and relays the window's events to it.
// The constructor fetches the editor manager and subscribes to four notices; BuildEmbeddedEditor
// later creates the dialog container, the editor page and the editor chosen by the tweaker's name.
// Because notices can arrive before that, or when no editor was found, each relay tests the editor
// first. The destructor closes the editor and removes the subscriptions.
KEL_IMPLEMENT_CLASS(KELAfrCtlTweakerToolsOptionPage, KELVidCtlTweakerKELUnicodeString, "AfrPreferences")

namespace {
constexpr const char *kPagePrefix = "ToolsOptionPage_";
} // namespace

KELAfrCtlTweakerToolsOptionPage::KELAfrCtlTweakerToolsOptionPage(KELString name)
    : KELVidCtlTweakerKELUnicodeString(std::move(name)),
      _editorManager(KELUserSettingsManager::GetEditorManager(KELIUserSettings::InterfaceName)) {
  SetStyleSheetName(StyleSheet);
  using Self = KELAfrCtlTweakerToolsOptionPage;
  using Notices = KELCAfrMePreferencesNotificationManager;
  Subscribe(Notices::SETTINGS_RESET(), &Self::OnSettingsReset);
  Subscribe(Notices::SETTINGS_SAVED(), &Self::OnSettingsSaved);
  Subscribe(Notices::SETTINGS_APPLIED(), &Self::OnSettingsApplied);
  Subscribe(Notices::SETTINGS_CANCLED(), &Self::OnSettingsCancelled);
}

// The editor is closed while its page and container are still held, and its own reference is
// dropped last. The page is asked for delayed destruction before the reference to it goes.
KELAfrCtlTweakerToolsOptionPage::~KELAfrCtlTweakerToolsOptionPage() {
  _editorManager = nullptr;
  if (_editor)
    _editor->CloseEditor();
  if (_editorPage)
    _editorPage->RequestDelayedDestruction();
  _editorPage.Reset();
  _dialogContainer.Reset();
  // The callbacks hold a plain pointer to this tweaker, so each one has to be removed by its id
  // before the object is gone.
  if (_notices)
    for (KELCallbackManager::CallbackId id : _subscriptions)
      _notices->RemoveCallback(id);
  _editor.Reset();
}

void KELAfrCtlTweakerToolsOptionPage::Register(KELObjectModel &model) {
  model.RegisterFactory("KELAfrCtlTweakerToolsOptionPage", []() -> KELBaseUnknown * {
    return static_cast<KELVidWidget *>(new KELAfrCtlTweakerToolsOptionPage());
  });
  KELSYPMetaClassBuilder::Register(model, "KELAfrCtlTweakerToolsOptionPage", "KELVidCtlTweakerKELUnicodeString",
                                   [](KELSYPMetaClass &) {});
}

// The first successful call stores the publisher and later calls reuse it, so the stored ids all
// belong to the same one. Without a publisher nothing is subscribed and the tweaker does not
// follow the window's buttons.
void KELAfrCtlTweakerToolsOptionPage::Subscribe(const KELString &eventName,
                                                void (KELAfrCtlTweakerToolsOptionPage::*relay)()) {
  if (!_notices)
    if (KELCAfrMePreferencesNotificationManager *manager =
            KELCAfrMePreferencesNotificationManager::GetPreferencesNotificationManager())
      _notices = KELSmartPtr<KELCallbackManager>(manager->GetCallbackManager());
  if (!_notices)
    return;
  // The subscriptions end with the tweaker, so the relays never reach a
  // tweaker that is gone.
  _subscriptions.push_back(
      _notices->AddCallback(static_cast<KELVidWidget *>(this), eventName,
                            [this, relay](KELBaseUnknown *, KELNotification *) { (this->*relay)(); }));
}

// "ToolsOptionPage_Grid" gives "Grid". Anything before the prefix is dropped too, and a name
// without the prefix is returned whole.
KELString KELAfrCtlTweakerToolsOptionPage::GetPageName() const {
  const KELString &name = GetName();
  int at = name.Search(kPagePrefix);
  if (at < 0)
    return name;
  return KELString(name.Str().substr(static_cast<std::size_t>(at) + std::char_traits<char>::length(kPagePrefix)));
}

void KELAfrCtlTweakerToolsOptionPage::BuildEmbeddedEditor() {
  KELString pageName = GetPageName();
  KELVidWidget *container = TryRetrieveSypNamedObject(ContainerName);
  if (!container)
    return;
  auto grid = KELSmartPtr<KELVidLayGrid>::Adopt(new KELVidLayGrid("Grid"));
  KELString dialogName = "DialogPage_" + pageName;
  KELVidFraDialog *application = KELVidFraWindowManager::GetInstance()->GetApplicationDialog();
  if (!application)
    return;
  // For the page "Grid" the container is named "DialogPage_Grid" and the editor page
  // "DialogPage_GridEditor".
  _dialogContainer = KELSmartPtr<KELVidCtlDlgContainer>::Adopt(new KELVidCtlDlgContainer(this, dialogName, 0));
  _dialogContainer->SetVisible(true);
  _editorPage = KELSmartPtr<KELEditorPage>::Adopt(new KELEditorPage(application, dialogName + "Editor"));
  // Stays all zero when there is no manager or no editor, which selects the default size below.
  float rect[4] = {0, 0, 0, 0};
  if (_editorManager) {
    _editor = _editorManager->BuildInterfacePointer(pageName);
    if (_editor) {
      // The editor fills the page first and then loads its settings; the size is read only after
      // the refresh, so that it describes the filled page.
      _editor->BuildEditor(_editorPage.Get());
      _editor->LoadSettings(0);
      _editorPage->SetRectDimensions(1, 1, -1, -1, 0);
      _editorPage->Refresh(0);
      _editorPage->GetRectDimensions(rect);
    }
  }
  KELMathPoint2Df minimum{DefaultWidth, DefaultHeight};
  // Both values must be positive, otherwise the pair is replaced as a whole: 600 and 0 give 435 by
  // 485.
  if (rect[0] > 0 && rect[1] > 0)
    minimum = KELMathPoint2Df{rect[0], rect[1]};
  _dialogContainer->SetMinimumSize(minimum);
  _dialogContainer->SetEmbededDialog(_editorPage.Get());
  grid->AddWidget(_dialogContainer.Get(), KELVidLayGridConstraints(0, 0, 1, 1, 1, 0, 1, 1));
  // The surrounding widget gets the same minimum as the dialog container inside it.
  container->SetMinimumSize(minimum);
  container->SetLayout(grid.Get());
}

void KELAfrCtlTweakerToolsOptionPage::OnSettingsApplied() {
  if (_editor)
    _editor->ApplySettings(0);
}

void KELAfrCtlTweakerToolsOptionPage::OnSettingsSaved() {
  if (!_editor)
    return;
  // The settings have to be applied while the editor is still open.
  _editor->ApplySettings(0);
  _editor->CloseEditor();
}

void KELAfrCtlTweakerToolsOptionPage::OnSettingsCancelled() {
  if (!_editor)
    return;
  _editor->CancelSettings(0);
  _editor->CloseEditor();
}

void KELAfrCtlTweakerToolsOptionPage::OnSettingsReset() {
  if (_editor)
    _editor->ResetSettings();
}
