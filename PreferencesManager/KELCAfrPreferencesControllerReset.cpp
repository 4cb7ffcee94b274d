//===- KELCAfrPreferencesControllerReset.cpp - Reset to administrator values -===//
#include "KELCAfrPreferencesController.h"

#include "KELAfrPathComponent.h"
#include "KELAfrPreferencePaths.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrMePreferencesNotificationManager.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesManager.h"
#include "KELCAfrVariablesServices.h"
#include "KELICAfrComponent.h"
#include "KELPAfrProfileServices.h"
#include "KELSYPValue.h"
#include "KELSysSettingRepository.h"
#include "KELVidFraDialog.h"

namespace {
namespace Paths = KELAfrPreferencePaths;
using Services = KELCAfrComponentServices;

// The manager creates this global variable with "0" when the window is built, under the same
// spelling. The two texts have to stay equal.
constexpr const char *kDumpResetCondition = "$DUMP_Reset_Condition";
constexpr const char *kOffScreenSuffix = "_forDumpAndReset";

KELCAfrPreferencesManager *ExistingManager() {
  return KELCAfrPreferencesManager::HasManager() ? KELCAfrPreferencesManager::GetPreferencesManager() : nullptr;
}

// Ends an option dialog the controller holds: it goes at the next idle
// step, and the next press of its button makes a new one.
void DropDialog(KELSmartPtr<KELVidFraDialog> &held) {
  // The member is empty before destruction is requested, and a pointer that is already empty is
  // accepted.
  KELSmartPtr<KELVidFraDialog> dialog = std::move(held);
  if (dialog)
    dialog->RequestDelayedDestruction();
}
} // namespace

KELString KELCAfrPreferencesController::PageIdentifierOf(const KELString &pagePath) {
  KELString file = pagePath;
  file.ReplaceAll("\\", "/");
  // For "MainPreferences\\General\\3_Display.xml" this gives "3_Display", from which the next step
  // takes the prefix. Without any "/" the search gives -1, so the cut starts at 0 and keeps the
  // whole name.
  KELString baseName = Paths::WithoutXmlExtension(file.SubString(file.SearchLast("/") + 1));
  Paths::TrimPositionPrefix(baseName);
  return Paths::PageComponentIdentifier(IsPreferenceSearch(), pagePath, baseName);
}

void KELCAfrPreferencesController::SetDumpResetCondition(bool on) {
  KELCAfrVariablesServices::SetGlobalVariable(kDumpResetCondition, on ? "1" : "0");
}

KELString KELCAfrPreferencesController::CreateOffScreenInstance(const KELString &identifier) {
  KELSmartPtr<KELICAfrComponent> shown = Services::KELCAfrGetComponent(identifier);
  KELSYPValue origin;
  // The shown component tells which file and template it was made from. Without both, no second
  // instance can be made and the empty result says so.
  if (!shown || FAILED(shown->GetProperty("PathComponent", origin)))
    return KELString();
  auto *path = dynamic_cast<KELAfrPathComponent *>(origin.GetObject());
  if (!path || path->GetXMLFile().IsEmpty() || path->GetTemplateName().IsEmpty())
    return KELString();
  const KELString instance = identifier + kOffScreenSuffix;
  // The condition is on just while the instance is made, and it goes back to "0" whether that
  // succeeds or fails.
  SetDumpResetCondition(true);
  KELICAfrComponent *twin = nullptr;
  HRESULT status = Services::KELCAfrInstantiateComponent(path->GetXMLFile(), path->GetTemplateName(), instance, &twin);
  // Gives back the reference from the call; from here on the instance is reached by its name, and
  // ResetShownAndOffScreen deletes it by that name.
  if (twin)
    twin->Release();
  SetDumpResetCondition(false);
  return SUCCEEDED(status) ? instance : KELString();
}

void KELCAfrPreferencesController::ResetPageComponent(const KELString &identifier) {
  KELSmartPtr<KELICAfrComponent> component = Services::KELCAfrGetComponent(identifier);
  // An identifier without a component gives no page models, so nothing is reset and no error is
  // reported.
  for (KELCAfrPreferencePage *page : KELCAfrPreferencesManager::PageModelsOf(component.Get())) {
    page->ResetPage();
    page->FinishChildViews();
  }
}

void KELCAfrPreferencesController::ResetShownAndOffScreen(const KELString &identifier) {
  ResetPageComponent(identifier);
  const KELString twin = CreateOffScreenInstance(identifier);
  if (twin.IsEmpty())
    return;
  // The second instance is reset like the shown one and then deleted, which frees its name for the
  // next reset of the same page.
  ResetPageComponent(twin);
  Services::KELCAfrDeleteComponent(twin);
}

void KELCAfrPreferencesController::ResetCurrentPage() {
  const KELString current = KELCAfrPreferencePage::GetLastExpandedPagePath().ConvertToChar();
  if (current.IsEmpty())
    return;
  ResetShownAndOffScreen(PageIdentifierOf(current));
}

void KELCAfrPreferencesController::ResetCurrentNode() {
  KELCAfrPreferencesManager *manager = ExistingManager();
  if (!manager)
    return;
  // The path is copied once and serves both for the page list and as folder of each file. Pages
  // that are listed but not instantiated pass through without effect.
  KELString node = manager->GetActivePath();
  for (const KELString &file : manager->GetPageListAtPath(node))
    if (file.Contains(".xml"))
      ResetShownAndOffScreen(PageIdentifierOf(node + "/" + file));
}

void KELCAfrPreferencesController::ApplyUserProfile() {
  auto profiles =
      KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository("UserProfileRepository", 0));
  KELUnicodeString name;
  if (profiles && profiles->ReadAttr("ProfileName", &name) && !name.IsEmpty())
    KELPAfrProfileServices::ApplyProfile(name, 0, nullptr);
  // Runs with or without a profile, so the open pages show the reset values in either case.
  PlaceHolderRefresh();
}

void KELCAfrPreferencesController::ResetAll(KELCAfrPreferencesManager &manager) {
  // Stays on during the whole walk, in which each visited directory below one of the two trees is
  // handed to the manager.
  SetDumpResetCondition(true);
  manager.ReadAllFiles([&manager](const KELString &directory) { manager.SetActivePathForIndexingAndReset(directory); });
  SetDumpResetCondition(false);
  KELCAfrPreferencePage::ResetVisitedPages();
  // The walk overwrites the manager's page list. Setting the unchanged path once more rebuilds the
  // list and shows its pages; the user profile is applied after that, on top of the reset values.
  manager.SetActivePath(manager.GetActivePath());
  ApplyUserProfile();
}

HRESULT KELCAfrPreferencesController::ResetAccepted() {
  if (KELCAfrPreferencesManager *manager = ExistingManager()) {
    // A mode other than these three resets nothing, but the notification is still sent.
    if (_ResetMode == KELUnicodeString("RP"))
      ResetCurrentPage();
    else if (_ResetMode == KELUnicodeString("RN"))
      ResetCurrentNode();
    else if (_ResetMode == KELUnicodeString("RA"))
      ResetAll(*manager);
    if (auto *notifications = KELCAfrMePreferencesNotificationManager::GetPreferencesNotificationManager())
      notifications->SendNotification(KELCAfrMePreferencesNotificationManager::SETTINGS_RESET());
  }
  // Dropped even when there is no manager, so the Reset button can open a new dialog.
  DropDialog(_ResetDialog);
  return S_OK;
}
