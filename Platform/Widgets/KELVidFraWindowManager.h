//===- KELVidFraWindowManager.h - The top-level windows ---------*- C++ -*-===//
#pragma once

#include "KELSmartPtr.h"
#include "KELVidWidget.h"

#include <vector>

class KELVidFraDialog;

/// The process's top-level windows: the application dialog, every dialog
/// made since (held until destroyed), which modal dialog holds the input,
/// and the widgets waiting for their delayed destruction. There is no event
/// loop: the event seam calls ProcessDelayedDestructions() after each user
/// action it delivers.
class KELVidFraWindowManager {
public:
  static KELVidFraWindowManager *GetInstance();

  /// The application's main dialog, made at the first call.
  KELVidFraDialog *GetApplicationDialog();

  /// Top-level dialogs in the order they were made (the application dialog
  /// among them once asked for).
  const std::vector<KELSmartPtr<KELVidFraDialog>> &GetDialogs() const { return _dialogs; }
  /// The last made dialog that is modal, visible and not destroyed, or null.
  KELVidFraDialog *GetActiveModalDialog() const;
  /// False while a modal dialog holds the input and `widget` is not inside it.
  bool AcceptsInput(KELVidWidget &widget) const;

  /// Keeps `widget` alive and destroys it at the next ProcessDelayedDestructions().
  void RequestDelayedDestruction(KELVidWidget *widget);
  bool IsDestructionPending(const KELVidWidget *widget) const;
  /// Destroys the widgets asked for so far (also those asked for meanwhile)
  /// and drops the manager's references; returns how many were destroyed.
  int ProcessDelayedDestructions();

  /// Called by dialogs when made and when destroyed.
  void AddDialog(KELVidFraDialog *dialog);
  void RemoveDialog(KELVidFraDialog *dialog);

private:
  KELVidFraWindowManager() = default;

  std::vector<KELSmartPtr<KELVidFraDialog>> _dialogs;
  std::vector<KELSmartPtr<KELVidWidget>> _pendingDestruction;
  KELSmartPtr<KELVidFraDialog> _applicationDialog;
};
