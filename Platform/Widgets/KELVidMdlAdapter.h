//===- KELVidMdlAdapter.h - Base of the view models -------------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELUnicodeString.h"
#include "KELVidMdlIndex.h"

#include <functional>
#include <vector>

/// A view model: the rows a tree or list widget shows, as a tree of indexes
/// below a root row. Widgets read it through the row operations; a model
/// announces a change of all its rows through Reset(), which calls the reset
/// observers (the widgets showing it).
class KELVidMdlAdapter : public KELBaseUnknown {
  KEL_DECLARE_CLASS(KELVidMdlAdapter)
public:
  using ResetObserver = std::function<void()>;

  /// The root row (shown by trees as their top node).
  virtual KELVidMdlIndex GetRootIndex() const = 0;
  /// The number of rows below `parent`.
  virtual int GetRowCount(const KELVidMdlIndex &parent) const = 0;
  /// The row number `row` (from 0) below `parent`; an invalid index when there is none.
  virtual KELVidMdlIndex GetIndex(int row, const KELVidMdlIndex &parent) const = 0;
  /// The object a row stands for, or null.
  virtual KELBaseUnknown *GetElement(const KELVidMdlIndex &index) const;
  /// The text shown on a row.
  virtual KELUnicodeString GetDisplayText(const KELVidMdlIndex &index) const;

  /// Announces that every row may have changed.
  virtual void Reset();

  int AddResetObserver(ResetObserver observer);
  void RemoveResetObserver(int observerId);

protected:
  ~KELVidMdlAdapter() override = default;

private:
  std::vector<std::pair<int, ResetObserver>> _observers;
  int _nextObserverId = 1;
};
