//===- KELCAfrWindow.cpp - A window component -----------------------------===//
#include "KELCAfrWindow.h"

#include <nlohmann/json.hpp>

// Activation sets the active flag before the views are built, and the snapshot writes it with the
// three frame flags under "window".
KEL_IMPLEMENT_CLASS(KELCAfrWindow, KELCAfrComponent, "Component")

void KELCAfrWindow::Activate() {
  _active = true;
  RefreshView();
}

void KELCAfrWindow::WriteOwnSnapshot(nlohmann::json &out) const {
  out["window"] = {
      {"active", _active}, {"autoExtractable", _autoExtractable}, {"titleBar", _titleBar}, {"maximized", _maximized}};
}
