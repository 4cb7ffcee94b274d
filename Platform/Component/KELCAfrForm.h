//===- KELCAfrForm.h - A form component -------------------------*- C++ -*-===//
#pragma once

#include "KELCAfrComponent.h"

/// A form: a container of components laid out by its representation type.
/// A form used as a tab set remembers the tab last selected ("SelectedTab",
/// from the item id of a "TabPageSelected" event).
class KELCAfrForm : public KELCAfrComponent {
  KEL_DECLARE_CLASS(KELCAfrForm)
public:
  explicit KELCAfrForm(KELString componentClass = "KELCAfrForm") : KELCAfrComponent(std::move(componentClass)) {}

protected:
  ~KELCAfrForm() override = default;
  HRESULT PrepareEvent(KELCAfrComponentControllerArg &arg) override;
};
