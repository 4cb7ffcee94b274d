//===- KELCAfrWindow.h - A window component ---------------------*- C++ -*-===//
#pragma once

#include "KELCAfrComponent.h"
#include "KELICAfrWindow.h"

/// The window of a window dialog: the top of a component tree, with the
/// frame's flags (auto-extractable, title bar, maximized). Its controller
/// receives the events of every component below it that has none closer.
class KELCAfrWindow : public KELCAfrComponent, public KELICAfrWindow {
  KEL_DECLARE_CLASS(KELCAfrWindow)
public:
  explicit KELCAfrWindow(KELString componentClass = "KELCAfrWindowDialog")
      : KELCAfrComponent(std::move(componentClass)) {}

  void Activate() override;
  bool IsActive() const override { return _active; }

  void SetAutoExtractable(bool on) { _autoExtractable = on; }
  bool IsAutoExtractable() const { return _autoExtractable; }
  void SetTitleBarVisible(bool on) { _titleBar = on; }
  bool IsTitleBarVisible() const { return _titleBar; }
  void SetMaximized(bool on) { _maximized = on; }
  bool IsMaximized() const { return _maximized; }

protected:
  ~KELCAfrWindow() override = default;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  bool _active = false;
  bool _autoExtractable = true;
  bool _titleBar = true;
  bool _maximized = false;
};
