//===- KELCAfrPreferencesController.cpp - Receiver of the window's events -===//
#include "KELCAfrPreferencesController.h"

#include "KELAfrMessageLookup.h"
#include "KELAfrModelBase.h"
#include "KELAfrPageRegistry.h"
#include "KELAfrPreferencesSave.h"
#include "KELAfrPrefItem.h"
#include "KELCAfrComponentControllerArg.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrMePreferencesNotificationManager.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesManager.h"
#include "KELFileSystem.h"
#include "KELICAfrComponent.h"
#include "KELObjectModel.h"
#include "KELPlatformQueries.h"
#include "KELRecord.h"
#include "KELSettingRepository.h"
#include "KELVidCtlButton.h"
#include "KELVidFraDialog.h"
#include "KELVidGPLabel.h"
#include "KELVidLayGrid.h"

#include <algorithm>
#include <array>
#include <optional>

KEL_IMPLEMENT_CLASS(KELCAfrPreferencesController, KELAdapterCAfrComponentController, "AfrProperties")

namespace {
constexpr const char *kMainTree = "MainPreferences";
constexpr const char *kAllTree = "AllPreferences";
constexpr const char *kWindowCatalog = "MePreferences";

bool SwitchOn(const char *name) { return IsNewRecordVersion(name, 1) != 0; }

bool &PreferenceSearchFlag() {
  static bool on = false;
  return on;
}

// True while a tree selection re-selects a node: the selection event that
// this causes must not select again.
bool &SelectionGuard() {
  static bool selecting = false;
  return selecting;
}

bool PrefPageActivePath() {
  static const bool on = SwitchOn("PrefPageActivePath");
  return on;
}

void SendNotification(const KELString &event) {
  if (auto *notifications = KELCAfrMePreferencesNotificationManager::GetPreferencesNotificationManager())
    notifications->SendNotification(event);
}

KELCAfrPreferencesManager *ExistingManager() {
  return KELCAfrPreferencesManager::HasManager() ? KELCAfrPreferencesManager::GetPreferencesManager() : nullptr;
}

// The path of a tree node: its name after those of its parents, up to the
// tree's root ("MainPreferences\\General\\Display").
KELString NodePath(const KELAfrModelBase &node) {
  KELString path = node.GetName();
  for (const KELAfrModelBase *at = &node; at->GetParent();) {
    if (at->GetName() == kMainTree || at->GetName() == kAllTree)
      break;
    at = at->GetParent();
    path = at->GetName() + "\\" + path;
  }
  return path;
}

// Below `node` (at `path`), the first descendant along first children
// whose path has pages; its path, and its name in `name`, or an empty path.
KELString FirstDescendantWithPages(KELCAfrPreferencesManager &manager, const KELAfrModelBase &node, KELString path,
                                   KELString &name) {
  for (KELAfrModelBase *child = node.GetFirstChild(); child; child = child->GetFirstChild()) {
    path += "\\" + child->GetName();
    if (!manager.GetPageListAtPath(path).IsEmpty()) {
      name = child->GetName();
      return path;
    }
  }
  return KELString();
}

// A text of the window's catalog: the message `key` (the key's own name
// as default), or `fallback` when the look-up fails.
KELUnicodeString WindowText(const KELString &key, const KELUnicodeString &fallback) {
  return KELAfrMessageLookup::Find(kWindowCatalog, key).value_or(fallback);
}

struct RadioChoice {
  const char *name;
  const char *fallback;
  const char *mode;
};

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
  return dialog;
}

// Adds the radio buttons of `choices` to the dialog's grid from `firstRow`;
// a click sets `mode` to the button's mode. The first one starts checked.
template <std::size_t N>
void AddModeButtons(KELVidFraDialog &dialog, const std::array<RadioChoice, N> &choices, int firstRow,
                    KELUnicodeString &mode) {
  int row = firstRow;
  for (const RadioChoice &choice : choices) {
    auto button = KELSmartPtr<KELVidCtlButton>::Adopt(new KELVidCtlButton(choice.name, KELVidCtlButton::Type::Radio));
    button->SetRadioGroup(KELString(dialog.GetName()));
    button->SetText(WindowText(KELString(choice.name) + ".Title", KELUnicodeString(choice.fallback)));
    button->SetCheckState(row == firstRow);
    KELUnicodeString chosen(choice.mode);
    button->AddCallback(KELVidCtlButton::ClickEvent,
                        [&mode, chosen](KELVidWidget &, const KELString &, const KELUnicodeString &) { mode = chosen; });
    dialog.GetGrid()->AddWidget(button.Get(), KELVidLayGridConstraints(row++, 0));
  }
  mode = KELUnicodeString(choices.front().mode);
}

// The identifier of the component of page file `file` of node `node` ("/"-separated).
KELString NodePageIdentifier(const KELString &node, const KELString &file) {
  KELString withoutExtension = file;
  withoutExtension.ReplaceAll(".xml", "");
  if (KELCAfrPreferencesController::IsPreferenceSearch()) {
    KELString identifier = node + "_" + withoutExtension;
    identifier.ReplaceAll("/", "_");
    identifier.ReplaceAll("\\", "_");
    return identifier + "ComID";
  }
  KELCAfrPreferencesManager::TrimtoOrigionalName(withoutExtension);
  return withoutExtension + "ComID";
}
} // namespace

KELCAfrPreferencesController::KELCAfrPreferencesController() { PreferenceSearchFlag() = SwitchOn("PrefrerenceSearch"); }

KELCAfrPreferencesController::~KELCAfrPreferencesController() {
  // The dialogs' callbacks reach this controller: they go with it.
  for (KELSmartPtr<KELVidFraDialog> *dialog : {&_ResetDialog, &_DumpDialog})
    if (*dialog)
      (*dialog)->Destroy();
}

bool KELCAfrPreferencesController::IsPreferenceSearch() { return PreferenceSearchFlag(); }

// --- Dispatch ------------------------------------------------------------------

const std::vector<KELCAfrPreferencesController::EventRow> &KELCAfrPreferencesController::EventTable() {
  using C = KELCAfrPreferencesController;
  static const std::vector<EventRow> table{
      {Source::Tree, "SelectionChanged", &C::OnTreeSelection},
      {Source::ToolbarOrWindow, "Apply", &C::OnApply},
      {Source::ToolbarOrWindow, "Ok", &C::OnOk},
      {Source::ToolbarOrWindow, "Close", &C::OnClose},
      {Source::ToolbarOrWindow, "PanelClosed", &C::OnClose},
      {Source::ToolbarOrWindow, "CloseCB", &C::OnClose},
      {Source::ToolbarOrWindow, "Reset", &C::OnReset},
      {Source::ToolbarOrWindow, "Dump", &C::OnDump},
      {Source::NotToolbarOrWindow, "ValueChanged", &C::OnValueChanged},
      {Source::Form, "TabPageSelected", &C::OnTabSwitch},
  };
  return table;
}

bool KELCAfrPreferencesController::Matches(Source source, const KELString &className) {
  bool frame = className == "KELCAfrToolbar" || className == "KELCAfrWindow";
  switch (source) {
  case Source::Tree:
    return className == "KELCAfrTree";
  case Source::ToolbarOrWindow:
    return frame;
  case Source::Form:
    return className == "KELCAfrForm";
  case Source::NotToolbarOrWindow:
    return !frame;
  }
  return false;
}

HRESULT KELCAfrPreferencesController::OnComponentEvent(KELCAfrComponentControllerArg *arg) {
  if (!arg || !arg->GetComponent())
    return E_FAIL;
  const KELString className = arg->GetComponent()->GetClassName();
  for (const EventRow &row : EventTable())
    if (arg->GetEventID() == row.eventId && Matches(row.source, className))
      return (this->*row.handler)(*arg);
  return S_OK;
}

// --- Tree selection --------------------------------------------------------------

HRESULT KELCAfrPreferencesController::OnTreeSelection(KELCAfrComponentControllerArg &arg) {
  KELCAfrPreferencesManager *manager = KELCAfrPreferencesManager::GetPreferencesManager();
  if (!manager)
    return S_OK;
  const KELString itemId = arg.GetItemsId().IsEmpty() ? KELString() : arg.GetItemsId()[1];
  if (!itemId.IsEmpty())
    manager->AddGlobalCallbacks(itemId);
  const bool newFormat = SwitchOn("MePreferenceNewTreeFormat");
  if (arg.GetSelectedElements().size() >= 2 && newFormat) {
    ShowSeveralNodes(arg.GetSelectedElements());
    return S_OK;
  }
  // The tree finds the node anywhere below it; without its answer, a child of the root.
  KELAfrModelBase *node = arg.GetSelectedElements().size() == 1
                              ? dynamic_cast<KELAfrModelBase *>(arg.GetSelectedElements().front().Get())
                              : nullptr;
  if (KELAfrModelBase *root = arg.GetComponent()->GetModel(); !node && root)
    node = root->GetName() == itemId ? root : root->GetChildElement(itemId);
  if (!node)
    return S_OK;

  const KELString path = NodePath(*node);
  if (path == _LastSelectedPath)
    return E_FAIL;
  if (SelectionGuard())
    return S_OK;
  KELString descendantName;
  KELString descendant = manager->GetPageListAtPath(path).IsEmpty()
                             ? FirstDescendantWithPages(*manager, *node, path, descendantName)
                             : KELString();
  if (descendant.IsEmpty()) {
    _LastSelectedPath = path;
    manager->SetActivePath(path);
    manager->RestoreExpandStateOfPagesBeforeSearch(path);
    return S_OK;
  }
  manager->AddGlobalCallbacks(descendantName);
  _LastSelectedPath = descendant;
  SelectionGuard() = true;
  const KELRecord &record = KELRecord::GetMain();
  if ((record.IsCapturing() || record.IsReplaying()) && newFormat)
    manager->SetActivePath(descendant);
  else
    manager->SetSelected(descendant);
  SelectionGuard() = false;
  return S_OK;
}

void KELCAfrPreferencesController::ShowSeveralNodes(const std::vector<KELSmartPtr<KELBaseUnknown>> &selected) {
  KELCAfrPreferencesManager *manager = KELCAfrPreferencesManager::GetPreferencesManager();
  KELString combined;
  for (const auto &element : selected) {
    auto *node = dynamic_cast<KELAfrModelBase *>(element.Get());
    if (!node)
      continue;
    KELString taken = NodePath(*node);
    bool pagesBelow = true;
    if (manager->GetPageListAtPath(taken).IsEmpty()) {
      KELString name;
      KELString descendant = FirstDescendantWithPages(*manager, *node, taken, name);
      pagesBelow = !descendant.IsEmpty();
      if (pagesBelow) {
        manager->AddGlobalCallbacks(name);
        taken = descendant;
      }
    }
    if (!pagesBelow && taken == _LastSelectedPath)
      continue;
    _LastSelectedPath = taken;
    combined += taken + ";";
  }
  if (combined.EndsWith(";"))
    combined = combined.SubString(0, combined.GetLengthInChar() - 1);
  manager->SetActivePath(combined);
  manager->RestoreExpandStateOfPagesBeforeSearch(combined);
}

// --- Tab switch --------------------------------------------------------------------

void KELCAfrPreferencesController::RememberPathLeft(bool mainTabSelected, bool newFormat) {
  const KELString &left = _LastSelectedPath;
  if (mainTabSelected) {
    if (left.Contains(kAllTree))
      _AllTreePath = left;
    else if (newFormat && left.Contains(kMainTree))
      _MainTreePath = left;
  } else {
    if (left.Contains(kMainTree))
      _MainTreePath = left;
    else if (newFormat && left.Contains(kAllTree))
      _AllTreePath = left;
  }
}

HRESULT KELCAfrPreferencesController::OnTabSwitch(KELCAfrComponentControllerArg &arg) {
  KELCAfrPreferencesManager *manager = ExistingManager();
  if (!manager || manager->IsRefreshingTree())
    return S_OK;
  // The tab page's model is named like the tab; a tab set names it in the event.
  KELAfrModelBase *model = arg.GetComponent()->GetModel();
  KELString tab = model ? model->GetName() : KELString();
  if (tab.IsEmpty() && !arg.GetItemsId().IsEmpty())
    tab = arg.GetItemsId()[1];
  const bool allTab = tab.Contains("MyPreferencesTree2");
  const bool newFormat = SwitchOn("MePreferenceNewTreeFormat");
  if (newFormat || _LastSelectedPath.IsEmpty())
    _LastSelectedPath = manager->GetActivePath();
  if (newFormat && _LastSelectedPath == "ShowFullSearchResult")
    return S_OK;
  RememberPathLeft(!allTab, newFormat);
  const KELString shown = allTab ? _AllTreePath : _MainTreePath;
  if (!(PrefPageActivePath() && shown.IsEmpty())) {
    if (newFormat)
      manager->SetSelected(shown);
    else
      manager->SetActivePath(shown);
  }
  PlaceHolderRefresh();
  return S_OK;
}

// --- Value change ---------------------------------------------------------------------

HRESULT KELCAfrPreferencesController::OnValueChanged(KELCAfrComponentControllerArg &arg) {
  KELAfrPrefItem *item = nullptr;
  for (KELAfrModelBase *node = arg.GetComponent()->GetNearestModel(); node && !item; node = node->GetParent())
    item = dynamic_cast<KELAfrPrefItem *>(node);
  if (!item)
    return S_OK;
  item->SetChangeAfterLoad(1);
  item->OnValueChanged(arg.GetValue().GetObject(), arg.GetPropertyID());
  for (KELAfrModelBase *node = item->GetParent(); node; node = node->GetParent())
    if (auto *page = dynamic_cast<KELCAfrPreferencePage *>(node)) {
      page->MarkLastExpanded();
      PlaceHolderRefresh();
      break;
    }
  return S_OK;
}

void KELCAfrPreferencesController::PlaceHolderRefresh() {
  KELCAfrPreferencesManager *manager = ExistingManager();
  if (!manager)
    return;
  KELString node = SwitchOn("PlaceHolderRefresh") ? manager->GetActivePath()
                                                  : KELCAfrPreferencePage::GetLastExpandedPagePath().ConvertToChar();
  node.ReplaceAll("\\", "/");
  if (node.Search(".xml") > 0)
    node = node.SubString(0, std::max(node.SearchLast("/"), 0));
  for (const KELString &file : manager->GetPageListAtPath(node)) {
    if (!file.Contains(".xml"))
      continue;
    KELSmartPtr<KELICAfrComponent> component = KELCAfrComponentServices::KELCAfrGetComponent(NodePageIdentifier(node, file));
    if (!component) {
      KELString plain = file;
      plain.ReplaceAll(".xml", "");
      plain.ReplaceAll("\\", "_");
      plain.ReplaceAll("/", "_");
      component = KELCAfrComponentServices::KELCAfrGetComponent(plain + "ComID");
    }
    for (KELCAfrPreferencePage *page : KELCAfrPreferencesManager::PageModelsOf(component.Get()))
      if (page->GetExpandFlag())
        page->RefreshFromRepository();
  }
}

// --- Apply, OK, Close ---------------------------------------------------------------

HRESULT KELCAfrPreferencesController::SaveSettings() {
  KELAfrPreferencesSave::Begin();
  HRESULT first = S_OK;
  auto frameGeneral = KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("FrameGeneral", 0, 1, nullptr));
  KELAfrRepository frame(frameGeneral.Get());
  const KELUnicodeString lastPage = KELCAfrPreferencePage::GetLastExpandedPagePath();
  if (frame && !lastPage.IsEmpty()) {
    frame.WriteText("LastActivePage", lastPage);
    first = KELAfrPreferencesSave::Save(frame);
  }
  HRESULT pages = KELAfrPreferencesSave::SaveVisitedPages();
  return FAILED(first) ? first : pages;
}

HRESULT KELCAfrPreferencesController::OnApply(KELCAfrComponentControllerArg &) {
  HRESULT status = SaveSettings();
  if (FAILED(status))
    return status;
  SendNotification(KELCAfrMePreferencesNotificationManager::SETTINGS_APPLIED());
  PlaceHolderRefresh();
  return S_OK;
}

HRESULT KELCAfrPreferencesController::OnOk(KELCAfrComponentControllerArg &) {
  HRESULT status = SaveSettings();
  if (FAILED(status))
    return status;
  SendNotification(KELCAfrMePreferencesNotificationManager::SETTINGS_SAVED());
  KELCAfrPreferencePage::ReleasePageRegistry();
  if (ExistingManager())
    KELCAfrPreferencesManager::DestroyManager(0);
  return S_OK;
}

HRESULT KELCAfrPreferencesController::OnClose(KELCAfrComponentControllerArg &) {
  KELCAfrPreferencePage::CancelVisitedPages();
  SendNotification(KELCAfrMePreferencesNotificationManager::SETTINGS_CANCLED());
  KELCAfrPreferencePage::ReleasePageRegistry();
  if (ExistingManager())
    KELCAfrPreferencesManager::DestroyManager(0);
  return S_OK;
}

// --- Option dialogs -------------------------------------------------------------------

HRESULT KELCAfrPreferencesController::OnReset(KELCAfrComponentControllerArg &) {
  if (_ResetDialog)
    return S_OK;
  _ResetDialog = MakeOptionDialog("ResetPanel", WindowText("ResetOptions.Title", "Reset Options: "));
  _ResetDialog->SetCompact(true);
  AddModeButtons(*_ResetDialog, kResetChoices, 0, _ResetMode);
  _ResetDialog->AddCallback(KELVidFraDialog::RejectEvent, [this](KELVidWidget &, const KELString &, const KELUnicodeString &) {
    KELSmartPtr<KELVidFraDialog> dialog = std::move(_ResetDialog);
    dialog->RequestDelayedDestruction();
  });
  _ResetDialog->SetVisible(true);
  return S_OK;
}

HRESULT KELCAfrPreferencesController::OnDump(KELCAfrComponentControllerArg &) {
  if (_DumpDialog)
    _DumpDialog->Destroy();
  _DumpDialog = MakeOptionDialog("Export_Pref_Pages", WindowText("DumpOptions.Title", "Dump Options: "));
  _DumpDialog->SetCompact(false);
  _DumpDialog->SetResizable(true);
  _DumpDialog->SetMinimumSize(KELMathPoint2Df{500.0f, 80.0f});
  auto label = KELSmartPtr<KELVidGPLabel>::Adopt(new KELVidGPLabel("Label"));
  std::optional<KELUnicodeString> text = KELAfrMessageLookup::Find(kWindowCatalog, "DumpLabel.Title");
  label->SetText(text ? *text + KELUnicodeString(KELFileSystem::GetTemporaryDirectory())
                      : KELUnicodeString("Export preference values to a macro file"));
  _DumpDialog->GetGrid()->AddWidget(label.Get(), KELVidLayGridConstraints(0, 0));
  AddModeButtons(*_DumpDialog, kDumpChoices, 1, _DumpMode);
  _DumpDialog->AddCallback(KELVidFraDialog::RejectEvent, [this](KELVidWidget &, const KELString &, const KELUnicodeString &) {
    KELSmartPtr<KELVidFraDialog> dialog = std::move(_DumpDialog);
    dialog->RequestDelayedDestruction();
  });
  _DumpDialog->SetVisible(true);
  return S_OK;
}

void KELCAfrPreferencesController::Register(KELObjectModel &model) {
  model.RegisterFactory("KELCAfrPreferencesController", [] { return new KELCAfrPreferencesController(); });
  model.RegisterImplementation<KELCAfrPreferencesController, KELICAfrComponentController>("KELCAfrPreferencesController");
}
