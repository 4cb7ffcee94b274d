//===- KELVidCtlTweakerNumber.cpp - Numeric field tweakers ----------------===//
#include "KELVidCtlTweakerNumber.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

// Stores a number as text and parses it again whenever it is needed. Fit applies rounding and the
// enabled bounds, and Format makes the text; NormalizeValue runs both on incoming values. Changing
// a bound or the integer setting calls Refit, which puts the stored value through the same two
// steps.
const KELMetaObject *KELVidCtlTweakerNumber::ClassMetaObject() {
  static const KELMetaObject meta("KELVidCtlTweakerNumber", KELVidCtlTweaker::ClassMetaObject(), "VisualizationBase");
  return &meta;
}

const KELMetaObject *KELVidCtlTweakerNumber::GetMetaObject() const { return KindMetaObjectOr(ClassMetaObject()); }

namespace {
/// Reads a whole number text (blanks around it allowed); false for anything else.
bool ReadNumber(const KELUnicodeString &text, double &number) {
  std::string digits = text.Stripped().ConvertToUTF8();
  if (digits.empty())
    return false;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars also reads "inf" and "nan" as numbers, so the finite check is needed to refuse
  // them.
  return error == std::errc() && end == digits.data() + digits.size() && std::isfinite(number);
}
} // namespace

KELVidCtlTweakerNumber::KELVidCtlTweakerNumber(KELString name, const KELVidTweakerKind *kind)
    : KELVidCtlTweaker(std::move(name), kind) {
  if (kind) {
    _integer = kind->integer;
    _slider = kind->slider;
    // A negative lowest value leaves the minimum off, so a kind cannot set a bound below 0 here.
    if (kind->lowestValue >= 0.0)
      SetMinimum(kind->lowestValue);
  }
  // Needed without a kind too, as it stores the starting "0".
  Refit();
}

void KELVidCtlTweakerNumber::SetInteger(bool integer) {
  _integer = integer;
  Refit();
}

void KELVidCtlTweakerNumber::SetMinimum(double minimum, bool enabled) {
  _minimum = minimum;
  _minimumOn = enabled;
  Refit();
}

void KELVidCtlTweakerNumber::SetMaximum(double maximum, bool enabled) {
  _maximum = maximum;
  _maximumOn = enabled;
  Refit();
}

HRESULT KELVidCtlTweakerNumber::SetStep(double step) {
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // as well.
  if (!(step > 0.0) || !std::isfinite(step))
    return E_INVALIDARG;
  _step = step;
  return S_OK;
}

HRESULT KELVidCtlTweakerNumber::SetValue(double value) {
  if (!std::isfinite(value))
    return E_INVALIDARG;
  return SetValueText(Format(value));
}

double KELVidCtlTweakerNumber::Fit(double value) const {
  if (_integer)
    value = std::round(value);
  // An integer tweaker must end on a whole number inside the bound, so the bound is rounded
  // inwards: a minimum of 0.5 gives 1 and a maximum of 3.7 gives 3.
  if (_minimumOn && value < _minimum)
    value = _integer ? std::ceil(_minimum) : _minimum;
  else if (_maximumOn && value > _maximum)
    value = _integer ? std::floor(_maximum) : _maximum;
  return value;
}

double KELVidCtlTweakerNumber::GetValue() const {
  double number = 0.0;
  return ReadNumber(GetValueText(), number) ? number : 0.0;
}

KELUnicodeString KELVidCtlTweakerNumber::Format(double value) const {
  // Negative zero compares equal to 0.0, so this also catches the result of rounding -0.4.
  if (value == 0.0)
    value = 0.0; // no "-0"
  if (_integer)
    return KELUnicodeString(KELString::Format("%.0f", value));
  // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is written as "0.3".
  return KELUnicodeString(KELString::Format("%.15g", value));
}

// A value cut by a bound is not remembered: 7 under a new maximum of 5 becomes "5" and stays so
// when the maximum is raised.
void KELVidCtlTweakerNumber::Refit() { StoreValue(Format(Fit(GetValue()))); }

HRESULT KELVidCtlTweakerNumber::NormalizeValue(KELUnicodeString &value) const {
  double number = 0.0;
  if (!ReadNumber(value, number))
    return E_INVALIDARG;
  value = Format(Fit(number));
  return S_OK;
}

HRESULT KELVidCtlTweakerNumber::OnUserInput(const KELString &eventId, const KELUnicodeString &value) {
  if (eventId == StepUpEvent || eventId == StepDownEvent)
    return ChangeByUser(Format(GetValue() + (eventId == StepUpEvent ? _step : -_step)));
  return KELVidCtlTweaker::OnUserInput(eventId, value);
}

void KELVidCtlTweakerNumber::WriteOwnSnapshot(nlohmann::json &out) const {
  KELVidCtlTweaker::WriteOwnSnapshot(out);
  out["integer"] = _integer;
  out["slider"] = _slider;
  out["number"] = GetValue();
  // A disabled bound is written as null, which keeps it apart from an enabled bound of 0.
  out["minimum"] = _minimumOn ? nlohmann::json(_minimum) : nlohmann::json();
  out["maximum"] = _maximumOn ? nlohmann::json(_maximum) : nlohmann::json();
  out["step"] = _step;
}
