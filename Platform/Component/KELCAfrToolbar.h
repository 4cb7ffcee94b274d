//===- KELCAfrToolbar.h - A toolbar component -------------------*- C++ -*-===//
#pragma once

#include "KELCAfrComponent.h"

/// A toolbar: a row of buttons named by its "Buttons" property (names
/// separated by ";"). Pressing a button is the toolbar's event whose id is
/// the button's name.
class KELCAfrToolbar : public KELCAfrComponent {
  KEL_DECLARE_CLASS(KELCAfrToolbar)
public:
  explicit KELCAfrToolbar(KELString componentClass = "KELCAfrToolbar") : KELCAfrComponent(std::move(componentClass)) {}

  KELListValKELString GetButtons() const;

protected:
  ~KELCAfrToolbar() override = default;
  void DecorateView(KELVidWidget &view) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;
};
