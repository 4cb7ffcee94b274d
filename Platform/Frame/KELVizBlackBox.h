//===- KELVizBlackBox.h - The trace of what a viewer drew -------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELListVal.h"
#include "KELString.h"

/// The black box of a visualisation viewer: the ordered trace of what the
/// viewer was asked to draw, kept for diagnosis and for replay checks.
class KELVizBlackBox : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELVizBlackBox)
public:
  KELVizBlackBox() = default;

  void Record(const KELString &entry) { _entries.Append(entry); }
  const KELListValKELString &GetEntries() const { return _entries; }
  void Clear() { _entries.RemoveAll(); }

protected:
  ~KELVizBlackBox() override = default;

private:
  KELListValKELString _entries;
};
