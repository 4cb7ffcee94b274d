//===- KELVidCtlDlgContainer.cpp - A control that embeds a dialog ---------===//
#include "KELVidCtlDlgContainer.h"

#include <nlohmann/json.hpp>

// Keeps one embedded widget as a child of the container and takes the container's content size
// from it. _embedded is a plain pointer beside the child list, so OnChildRemoved has to clear it
// when that child goes.
KEL_IMPLEMENT_CLASS(KELVidCtlDlgContainer, KELVidCtl, "VisualizationBase")

KELVidCtlDlgContainer::KELVidCtlDlgContainer(KELVidWidget *parent, KELString name, int flags)
    : KELVidCtl(parent, std::move(name)), _flags(flags) {}

void KELVidCtlDlgContainer::SetEmbededDialog(KELVidWidget *dialog) {
  if (dialog == _embedded)
    return;
  // The old widget leaves before the new one enters, so a null dialog simply ends with nothing
  // embedded.
  if (_embedded)
    RemoveChild(_embedded);
  if (dialog && dialog != this) {
    AddChild(dialog);
    _embedded = dialog;
  }
}

void KELVidCtlDlgContainer::OnChildRemoved(KELVidWidget &child) {
  if (&child == _embedded)
    _embedded = nullptr;
}

KELVidDimension KELVidCtlDlgContainer::GetContentSize() const {
  return _embedded ? _embedded->GetPreferredSize() : KELVidCtl::GetContentSize();
}

void KELVidCtlDlgContainer::WriteOwnSnapshot(nlohmann::json &out) const {
  KELVidCtl::WriteOwnSnapshot(out);
  out["flags"] = _flags;
  out["embedded"] = _embedded ? _embedded->GetName().Str() : std::string();
  out["minimumWidth"] = GetMinimumSize().x;
  out["minimumHeight"] = GetMinimumSize().y;
}
