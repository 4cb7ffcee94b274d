//===- KELVidMdlAdapter.cpp - Base of the view models ---------------------===//
#include "KELVidMdlAdapter.h"

#include "KELSmartPtr.h"
#include "KELVidMdlTreeNode.h"

// Answers row queries from the tree node inside the index and runs the registered observers, in
// the order they were added, on Reset.
KEL_IMPLEMENT_CLASS(KELVidMdlAdapter, KELBaseUnknown, "VisualizationBase")

KELBaseUnknown *KELVidMdlAdapter::GetElement(const KELVidMdlIndex &index) const {
  return index.IsValid() ? index.node->GetElement() : nullptr;
}

KELUnicodeString KELVidMdlAdapter::GetDisplayText(const KELVidMdlIndex &index) const {
  return index.IsValid() ? index.node->GetDisplayText() : KELUnicodeString();
}

void KELVidMdlAdapter::Reset() {
  // An observer may release the last other reference to this model; this one keeps it alive until
  // the loop ends.
  KELSmartPtr<KELVidMdlAdapter> keepAlive(this);
  // Iterating over a copy lets observers add or remove observers; such changes count from the next
  // Reset.
  auto observers = _observers;
  for (auto &[id, observer] : observers)
    observer();
}

int KELVidMdlAdapter::AddResetObserver(ResetObserver observer) {
  int id = _nextObserverId++;
  _observers.emplace_back(id, std::move(observer));
  return id;
}

void KELVidMdlAdapter::RemoveResetObserver(int observerId) {
  std::erase_if(_observers, [observerId](const auto &held) { return held.first == observerId; });
}
