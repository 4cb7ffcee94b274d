//===- KELCAfrPreferencesControllerCheckpoint.cpp - Checkpoints of a recorded run -===//
#include "KELCAfrPreferencesController.h"

#include "KELAfrPrefDumpModel.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesManager.h"

// Ties the controller to its checkpoint object: writing passes a callback that describes the last
// expanded page, comparing is forwarded, and the checker event triggers a write and returns S_OK
// whatever that write gives.
long KELCAfrPreferencesController::WriteODTCheckpoint() {
  return _Checkpoints.WriteODTCheckpoint([] {
    std::vector<KELAfrPrefDumpPage> pages;
    const KELString lastPath = KELCAfrPreferencePage::GetLastExpandedPagePath().ConvertToChar();
    // Without a last expanded page the list stays empty.
    if (lastPath.IsEmpty())
      return pages;
    // The manager is asked for its container only if one exists; a null container merely takes
    // away CheckpointPage's last place to look.
    KELICAfrComponent *container = KELCAfrPreferencesManager::HasManager()
                                       ? KELCAfrPreferencesManager::GetPreferencesManager()->GetPageContainer()
                                       : nullptr;
    if (KELCAfrPreferencePage *page = KELAfrPrefDumpModel::CheckpointPage(
            KELAfrPrefDumpModel::PageIdentifier(lastPath, IsPreferenceSearch()), container))
      pages.push_back(KELAfrPrefDumpModel::Page(*page, lastPath));
    return pages;
  });
}

int KELCAfrPreferencesController::CompareODTCheckpoint() { return _Checkpoints.CompareODTCheckpoint(); }

HRESULT KELCAfrPreferencesController::OnODTChecker(KELCAfrComponentControllerArg &) {
  WriteODTCheckpoint();
  return S_OK;
}
