//===- KELCAfrToolbar.cpp - A toolbar component ---------------------------===//
#include "KELCAfrToolbar.h"

#include "KELVidWidget.h"

#include <nlohmann/json.hpp>

// Keeps a widget view supplied with one button for each name in the "Buttons" property, and lists
// the same names in the snapshot.
KEL_IMPLEMENT_CLASS(KELCAfrToolbar, KELCAfrComponent, "Component")

KELListValKELString KELCAfrToolbar::GetButtons() const {
  KELSYPValue value;
  KELString text;
  KELListValKELString buttons;
  // An absent or non-text property gives an empty list. The text "a;;b" gives a and b, since blank
  // pieces are dropped.
  if (FAILED(GetProperty("Buttons", value)) || !value.GetString(text))
    return buttons;
  for (KELString &name : text.Split(';'))
    if (!name.Strip().IsEmpty())
      buttons.Append(name);
  return buttons;
}

void KELCAfrToolbar::DecorateView(KELVidWidget &view) {
  for (const KELString &name : GetButtons()) {
    // A name already present below the view is left as it is, so decorating the same view again
    // adds no second button.
    if (view.FindDescendant(name))
      continue;
    auto button = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(name));
    button->SetProperty("Class", "KELVidCtlButton");
    button->SetText(KELUnicodeString(name.View()));
    view.AddChild(button.Get());
  }
}

void KELCAfrToolbar::WriteOwnSnapshot(nlohmann::json &out) const {
  nlohmann::json &buttons = out["buttons"];
  buttons = nlohmann::json::array();
  for (const KELString &name : GetButtons())
    buttons.push_back(name.Str());
}
