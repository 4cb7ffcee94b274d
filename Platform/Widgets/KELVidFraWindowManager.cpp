//===- KELVidFraWindowManager.cpp - The top-level windows -----------------===//
#include "KELVidFraWindowManager.h"

#include "KELVidFraDialog.h"

#include <algorithm>

// Tracks the open dialogs, decides which of them takes input, and queues widgets whose destruction
// has to wait. AcceptsInput relies on GetActiveModalDialog, which works from the list that
// AddDialog and RemoveDialog maintain. RequestDelayedDestruction only fills the queue, and
// ProcessDelayedDestructions empties it. The single manager is made at the first call and never
// deleted.
KELVidFraWindowManager *KELVidFraWindowManager::GetInstance() {
  static KELVidFraWindowManager *manager = new KELVidFraWindowManager();
  return manager;
}

KELVidFraDialog *KELVidFraWindowManager::GetApplicationDialog() {
  // A destroyed application dialog is replaced at the next call, so the returned pointer can
  // change over time.
  if (!_applicationDialog || _applicationDialog->IsDestroyed())
    _applicationDialog = KELSmartPtr<KELVidFraDialog>::Adopt(new KELVidFraDialog("ApplicationDialog"));
  return _applicationDialog.Get();
}

KELVidFraDialog *KELVidFraWindowManager::GetActiveModalDialog() const {
  // Searching from the newest end lets a later modal dialog win over an earlier one; once it is
  // hidden, the earlier one holds the input again.
  for (auto at = _dialogs.rbegin(); at != _dialogs.rend(); ++at)
    if ((*at)->IsModal() && (*at)->IsVisible() && !(*at)->IsDestroyed())
      return at->Get();
  return nullptr;
}

bool KELVidFraWindowManager::AcceptsInput(KELVidWidget &widget) const {
  KELVidFraDialog *modal = GetActiveModalDialog();
  return !modal || widget.GetTopLevel() == modal;
}

void KELVidFraWindowManager::RequestDelayedDestruction(KELVidWidget *widget) {
  if (widget && !widget->IsDestroyed() && !IsDestructionPending(widget))
    _pendingDestruction.emplace_back(widget);
}

bool KELVidFraWindowManager::IsDestructionPending(const KELVidWidget *widget) const {
  return std::any_of(_pendingDestruction.begin(), _pendingDestruction.end(),
                     [widget](const auto &held) { return held.Get() == widget; });
}

int KELVidFraWindowManager::ProcessDelayedDestructions() {
  int destroyed = 0;
  while (!_pendingDestruction.empty()) {
    std::vector<KELSmartPtr<KELVidWidget>> batch;
    // Destroy() may request more destructions. Swapping the queue out first keeps those additions
    // from invalidating the loop below, and the outer loop picks them up as a further batch.
    batch.swap(_pendingDestruction);
    for (auto &widget : batch) {
      widget->Destroy();
      ++destroyed;
    }
  }
  return destroyed;
}

void KELVidFraWindowManager::AddDialog(KELVidFraDialog *dialog) {
  if (dialog &&
      std::none_of(_dialogs.begin(), _dialogs.end(), [dialog](const auto &held) { return held.Get() == dialog; }))
    _dialogs.emplace_back(dialog);
}

void KELVidFraWindowManager::RemoveDialog(KELVidFraDialog *dialog) {
  std::erase_if(_dialogs, [dialog](const auto &held) { return held.Get() == dialog; });
}
