//===- KELVidCtlButton.cpp - Push, check and radio buttons ----------------===//
#include "KELVidCtlButton.h"

#include "KELVidTextUtilities.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

// Turns user events on a button into state changes, reports and a content size. OnUserInput works
// out the wanted state, ApplyUserState stores it and clears the other radio buttons of the group,
// and ReportStateChanges dispatches only afterwards, so the first callback finds the whole group
// settled. Clicks and size follow GetType, which can differ from the stored _type, while the radio
// grouping reads _type itself.
KEL_IMPLEMENT_CLASS(KELVidCtlButton, KELVidCtl, "VisualizationBase")

namespace {
/// Room for the frame of a push button and the box of a check or radio button.
constexpr int PushPadding = 24;
constexpr int IndicatorWidth = 20;
constexpr int MinimumHeight = 20;

const char *TypeName(KELVidCtlButton::Type type) {
  switch (type) {
  case KELVidCtlButton::Type::Push:
    return "push";
  case KELVidCtlButton::Type::Check:
    return "check";
  case KELVidCtlButton::Type::Radio:
    return "radio";
  }
  return "push";
}
} // namespace

KELVidCtlButton::KELVidCtlButton(KELString name, Type type) : KELVidCtl(std::move(name)), _type(type) {}

// Only the exact text "1" turns a push button into a check button; a stored check or radio type
// ignores the property.
KELVidCtlButton::Type KELVidCtlButton::GetType() const {
  return _type == Type::Push && GetProperty("Checkable") == KELUnicodeString("1") ? Type::Check : _type;
}

KELVidCtlButton::KELVidCtlButton(KELVidWidget *parent, KELString name, Type type)
    : KELVidCtl(parent, std::move(name)), _type(type) {}

std::vector<KELSmartPtr<KELVidCtlButton>> KELVidCtlButton::ApplyUserState(bool checked) {
  std::vector<KELSmartPtr<KELVidCtlButton>> unchecked;
  _checked = checked;
  if (_type != Type::Radio || !checked || !GetParent())
    return unchecked;
  for (const auto &sibling : GetParent()->GetChildren()) {
    auto *radio = dynamic_cast<KELVidCtlButton *>(sibling.Get());
    // Group names are compared as they stand, so radio buttons that both have an empty group name
    // exclude each other too.
    if (radio && radio != this && radio->_type == Type::Radio && radio->_radioGroup == _radioGroup && radio->_checked) {
      radio->_checked = false;
      unchecked.emplace_back(radio);
    }
  }
  return unchecked;
}

void KELVidCtlButton::ReportStateChanges(const std::vector<KELSmartPtr<KELVidCtlButton>> &unchecked, bool changed) {
  for (const auto &radio : unchecked)
    radio->DispatchCallbacks(CheckStateChangedEvent, "0");
  if (changed)
    DispatchCallbacks(CheckStateChangedEvent, _checked ? "1" : "0");
}

HRESULT KELVidCtlButton::OnUserInput(const KELString &eventId, const KELUnicodeString &value) {
  bool click = eventId == ClickEvent;
  if (!click && eventId != SetCheckStateEvent)
    return S_FALSE;
  Type type = GetType();
  if (type == Type::Push) {
    if (!click)
      return E_INVALIDARG;
    DispatchCallbacks(ClickEvent, value);
    return S_OK;
  }
  bool wanted = true;
  // Clicking a checked radio button leaves it checked, so changed is false below and only "Click"
  // is reported.
  if (click)
    wanted = type == Type::Radio ? true : !_checked;
  else if (value == KELUnicodeString("0") || value == KELUnicodeString("1"))
    wanted = value == KELUnicodeString("1");
  else
    return E_INVALIDARG;
  // Must be worked out before ApplyUserState overwrites _checked.
  bool changed = wanted != _checked;
  auto unchecked = ApplyUserState(wanted);
  ReportStateChanges(unchecked, changed);
  if (click)
    DispatchCallbacks(ClickEvent, _checked ? "1" : "0");
  return S_OK;
}

KELVidDimension KELVidCtlButton::GetContentSize() const {
  KELMathPoint2Df text = KELVidTextUtilities::GetDefaultStringSize(GetText());
  int extra = GetType() == Type::Push ? PushPadding : IndicatorWidth;
  // A push button whose text measures 30.2 by 14.5 gets 31 + 24 = 55 by 20, the minimum height
  // winning over 15.
  return {static_cast<int>(std::ceil(text.x)) + extra, std::max(MinimumHeight, static_cast<int>(std::ceil(text.y)))};
}

void KELVidCtlButton::WriteOwnSnapshot(nlohmann::json &out) const {
  KELVidCtl::WriteOwnSnapshot(out);
  out["buttonType"] = TypeName(GetType());
  out["checkState"] = GetCheckState();
  if (_type == Type::Radio)
    out["radioGroup"] = _radioGroup.Str();
}
