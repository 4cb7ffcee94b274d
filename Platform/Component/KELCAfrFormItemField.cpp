//===- KELCAfrFormItemField.cpp - One field of a form item ----------------===//
#include "KELCAfrFormItemField.h"

#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfKELVidRGBA.h"
#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELNumberForm.h"

#include <climits>
#include <cmath>

namespace {
// The box class of each value type that has one; other types hold objects.
struct BoxType {
  // The value type is matched exactly against the field's type name; the box class is the name
  // passed to IsA.
  const char *valueType;
  const char *boxClass;
};
constexpr BoxType kBoxTypes[] = {
    {"int", "KELBoxingOfint"},
    {"double", "KELBoxingOfdouble"},
    {"KELUnicodeString", "KELBoxingOfKELUnicodeString"},
    {"KELVidRGBA", "KELBoxingOfKELVidRGBA"},
};

// Null means the type has no box class, which Fits takes as leave to hold any object.
const char *BoxClassOf(const KELString &valueType) {
  for (const BoxType &entry : kBoxTypes)
    if (valueType == entry.valueType)
      return entry.boxClass;
  return nullptr;
}

// The box class has to be named by the caller, while the type of the value is deduced.
template <typename Box, typename T> KELSmartPtr<KELBaseUnknown> Boxed(T value) {
  return KELSmartPtr<KELBaseUnknown>::Adopt(new Box(std::move(value)));
}
} // namespace

KELCAfrFormItemField::KELCAfrFormItemField(KELString name, KELString valueType, KELString representation)
    : _name(std::move(name)), _valueType(std::move(valueType)), _representation(std::move(representation)) {}

// Null fits each type, so setting null clears a value or removes a bound.
bool KELCAfrFormItemField::Fits(KELBaseUnknown *boxed) const {
  if (!boxed)
    return true;
  const char *boxClass = BoxClassOf(_valueType);
  return !boxClass || boxed->IsA(boxClass);
}

// Setters store first and call this last, so the observer reads the new state from the field. The
// observer runs inside the setter, and calling an empty std::function would throw.
void KELCAfrFormItemField::Changed() const {
  if (_observer)
    _observer(*this);
}

// Checks the box type only. Bounds, whole numbers and choices are the work of
// KELCAfrFormItemCheck::RefusalOf, which this does not call.
HRESULT KELCAfrFormItemField::SetValue(KELBaseUnknown *boxed) {
  if (!Fits(boxed))
    return E_INVALIDARG;
  _value = boxed;
  Changed();
  return S_OK;
}

HRESULT KELCAfrFormItemField::SetValueFromText(const KELUnicodeString &text) {
  KELSmartPtr<KELBaseUnknown> boxed = ReadValueText(text);
  // This test cannot be left to SetValue, which would accept the null box and clear the value.
  if (!boxed)
    return E_INVALIDARG;
  return SetValue(boxed.Get());
}

KELSmartPtr<KELBaseUnknown> KELCAfrFormItemField::ReadValueText(const KELUnicodeString &text) const {
  KELSmartPtr<KELBaseUnknown> boxed;
  double number = 0;
  KELUnicodeString reason;
  bool isNumber = (_valueType == "int" || _valueType == "double") &&
                  SUCCEEDED(KELNumberForm::Current().Parse(text, number, reason));
  // The int limits are tested before the cast, because converting a double outside them is
  // undefined: 3000000000 gives no box, and neither does 3.5.
  if (_valueType == "int" && isNumber && number == std::trunc(number) && number >= INT_MIN && number <= INT_MAX) {
    boxed = Boxed<KELBoxingOfint>(static_cast<int>(number));
  } else if (_valueType == "double" && isNumber) {
    boxed = Boxed<KELBoxingOfdouble>(number);
  } else if (_valueType == "KELUnicodeString") {
    // A text field takes the text unchanged, so an empty text gives a box holding an empty text,
    // not null.
    boxed = Boxed<KELBoxingOfKELUnicodeString>(text);
  } else if (_valueType == "KELVidRGBA") {
    if (auto colour = KELVidRGBA::FromText(text.ConvertToUTF8()))
      boxed = Boxed<KELBoxingOfKELVidRGBA>(*colour);
  }
  return boxed;
}

KELUnicodeString KELCAfrFormItemField::TextOf(KELBaseUnknown *boxed) {
  // One cast finds a box of any type.
  const auto *box = boxed ? dynamic_cast<const KELBoxedValue *>(boxed) : nullptr;
  return box ? box->GetValueText() : KELUnicodeString();
}

KELUnicodeString KELCAfrFormItemField::TextOfBox(KELBaseUnknown *boxed, const KELString &valueType) {
  const char *boxClass = BoxClassOf(valueType);
  // For a type without a box class the check is left to TextOf, whose cast gives an empty text for
  // an object that is not a boxed value.
  return boxed && (!boxClass || boxed->IsA(boxClass)) ? TextOf(boxed) : KELUnicodeString();
}

bool KELCAfrFormItemField::HoldsBox() const { return BoxClassOf(_valueType) != nullptr; }

// A new bound does not recheck or clamp the value already held. Null removes the bound.
HRESULT KELCAfrFormItemField::SetMinimum(KELBaseUnknown *boxed) {
  if (!Fits(boxed))
    return E_INVALIDARG;
  _minimum = boxed;
  Changed();
  return S_OK;
}

HRESULT KELCAfrFormItemField::SetMaximum(KELBaseUnknown *boxed) {
  if (!Fits(boxed))
    return E_INVALIDARG;
  _maximum = boxed;
  Changed();
  return S_OK;
}

void KELCAfrFormItemField::SetStep(double step) {
  _step = step;
  Changed();
}

// An "int" field holds whole numbers whatever is set here; the flag matters for the other types.
void KELCAfrFormItemField::SetWholeNumbers(bool whole) {
  _wholeNumbers = whole;
  Changed();
}

void KELCAfrFormItemField::SetRefusal(const KELUnicodeString &reason) {
  // Unlike the other setters, this one stays silent when nothing changes, so an observer that sets
  // the same reason again does not start a loop.
  if (reason == _refusal)
    return;
  _refusal = reason;
  Changed();
}

// The list and its editing flag change together, so the observer is called once and does not see a
// new list with the old flag.
void KELCAfrFormItemField::SetChoices(const std::vector<KELSmartPtr<KELBaseUnknown>> &choices, bool nonEditable) {
  _choices = choices;
  _nonEditable = nonEditable;
  Changed();
}

// Clearing this does not open a non-editable list, since TakesOnlyChoices also holds when that
// flag is set.
void KELCAfrFormItemField::SetTakesOnlyChoices(bool only) {
  _onlyChoices = only;
  Changed();
}

// This and the setters below store what they are given without a check and notify even when the
// value is the same.
void KELCAfrFormItemField::SetTweakerClass(const KELString &className) {
  _tweakerClass = className;
  Changed();
}

void KELCAfrFormItemField::SetNoColorState(bool noColor) {
  _noColor = noColor;
  Changed();
}

void KELCAfrFormItemField::SetDimension(const KELMathPoint2Df &size) {
  _dimension = size;
  Changed();
}

void KELCAfrFormItemField::SetLabelDimension(const KELMathPoint2Df &size) {
  _labelDimension = size;
  Changed();
}

void KELCAfrFormItemField::SetShortHelp(const KELUnicodeString &text) {
  _shortHelp = text;
  Changed();
}

void KELCAfrFormItemField::SetLongHelp(const KELUnicodeString &text) {
  _longHelp = text;
  Changed();
}

// The unit is not compared with the value type, so Fits is not asked; null clears it.
void KELCAfrFormItemField::SetUnit(KELBaseUnknown *unit) {
  _unit = unit;
  Changed();
}

void KELCAfrFormItemField::SetTitle(const KELUnicodeString &text) {
  _title = text;
  Changed();
}
