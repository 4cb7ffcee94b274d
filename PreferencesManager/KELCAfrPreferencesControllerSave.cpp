//===- KELCAfrPreferencesControllerSave.cpp - Apply, OK and Close -===//
#include "KELCAfrPreferencesController.h"

#include "KELAfrPreferencesSave.h"
#include "KELCAfrMePreferencesNotificationManager.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesManager.h"
#include "KELSettingRepository.h"

namespace {
void SendNotification(const KELString &event) {
  if (auto *notifications = KELCAfrMePreferencesNotificationManager::GetPreferencesNotificationManager())
    notifications->SendNotification(event);
}
} // namespace

HRESULT KELCAfrPreferencesController::SaveSettings() {
  KELAfrPreferencesSave::Begin();
  HRESULT first = S_OK;
  auto frameGeneral =
      KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("FrameGeneral", 0, 1, nullptr));
  KELAfrRepository frame(frameGeneral.Get());
  const KELUnicodeString lastPage = KELCAfrPreferencePage::GetLastExpandedPagePath();
  // Without an expanded page nothing is written, so the page remembered earlier stays in the
  // repository.
  if (frame && !lastPage.IsEmpty()) {
    frame.WriteText("LastActivePage", lastPage);
    first = KELAfrPreferencesSave::Save(frame);
  }
  // The visited pages are saved even if the first step failed; of two errors the first one is
  // reported.
  HRESULT pages = KELAfrPreferencesSave::SaveVisitedPages();
  return FAILED(first) ? first : pages;
}

HRESULT KELCAfrPreferencesController::OnApply(KELCAfrComponentControllerArg &) {
  HRESULT status = SaveSettings();
  // A failed save ends here, before listeners hear of an apply and before the pages are refreshed.
  if (FAILED(status))
    return status;
  SendNotification(KELCAfrMePreferencesNotificationManager::SETTINGS_APPLIED());
  PlaceHolderRefresh();
  return S_OK;
}

HRESULT KELCAfrPreferencesController::OnOk(KELCAfrComponentControllerArg &) {
  HRESULT status = SaveSettings();
  // After a failed save the manager and the page registry stay alive, so the window keeps its
  // unsaved values.
  if (FAILED(status))
    return status;
  SendNotification(KELCAfrMePreferencesNotificationManager::SETTINGS_SAVED());
  // Listeners have been told by now. The registry goes before the manager, whose destruction
  // closes the window.
  KELCAfrPreferencePage::ReleasePageRegistry();
  if (KELCAfrPreferencesManager::HasManager())
    KELCAfrPreferencesManager::DestroyManager(0);
  return S_OK;
}

HRESULT KELCAfrPreferencesController::OnClose(KELCAfrComponentControllerArg &) {
  // Done before the notification, so its listeners find the changes already cancelled.
  KELCAfrPreferencePage::CancelVisitedPages();
  SendNotification(KELCAfrMePreferencesNotificationManager::SETTINGS_CANCLED());
  KELCAfrPreferencePage::ReleasePageRegistry();
  if (KELCAfrPreferencesManager::HasManager())
    KELCAfrPreferencesManager::DestroyManager(0);
  return S_OK;
}
