//===- KELCAfrFormItemCheck.cpp - What a form item field refuses ----------===//
#include "KELCAfrFormItemCheck.h"

#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELIKnwMagnitude.h"
#include "KELKnwParmRange.h"
#include "KELMsg.h"
#include "KELMsgCatalog.h"
#include "KELSYPValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

namespace {
// The reasons, by message key, with the English text the window shows
// when the catalog does not give one.
enum class Reason { NotKept, NotANumber, NotWhole, BelowMinimum, AboveMaximum, NotAFlag, NotAChoice, NotAColour, NotAUnit };

struct ReasonText {
  Reason reason;
  const char *key;
  const char *english;
};

constexpr ReasonText kReasons[] = {
    {Reason::NotKept, "Refusal.NotKept", "\"/p1\" cannot be kept: this setting takes only one of its choices."},
    {Reason::NotANumber, "Refusal.NotANumber", "\"/p1\" is not a number."},
    {Reason::NotWhole, "Refusal.NotWhole", "/p1 is not a whole number."},
    {Reason::BelowMinimum, "Refusal.BelowMinimum", "/p1 is below the minimum, /p2."},
    {Reason::AboveMaximum, "Refusal.AboveMaximum", "/p1 is above the maximum, /p2."},
    {Reason::NotAFlag, "Refusal.NotAFlag", "/p1 is not a check state: only 0 (off) or 1 (on)."},
    {Reason::NotAChoice, "Refusal.NotAChoice", "\"/p1\" is not one of the choices."},
    {Reason::NotAColour, "Refusal.NotAColour", "\"/p1\" is not a colour (red green blue, 0 to 255)."},
    {Reason::NotAUnit, "Refusal.NotAUnit", "\"/p1\" is not a unit of this field."},
};

KELUnicodeString Say(Reason reason, const KELUnicodeString &first, const KELUnicodeString &second = {}) {
  for (const ReasonText &entry : kReasons)
    if (entry.reason == reason) {
      const KELUnicodeString params[] = {first, second};
      KELUnicodeString text = KELMsgCatalog::BuildMessage(KELCAfrFormItemCheck::Catalog, entry.key, params, 2, {});
      if (text.IsEmpty())
        KELMsg(entry.english).BuildMessage(text, params, 2);
      return text;
    }
  return first;
}

std::optional<double> NumberOf(KELBaseUnknown *boxed) {
  if (auto *whole = dynamic_cast<KELBoxingOfint *>(boxed))
    return whole->GetValue();
  if (auto *real = dynamic_cast<KELBoxingOfdouble *>(boxed))
    return real->GetValue();
  return std::nullopt;
}

// The fields that hold an on/off state.
bool IsFlag(const KELCAfrFormItemField &field) {
  const KELString &representation = field.GetRepresentation();
  return field.GetValueTypeName() == "int" &&
         (representation == "CheckBox" || representation == "bool" || representation == "Radio");
}

bool IsChoiceText(const KELCAfrFormItemField &field, const KELUnicodeString &text) {
  for (const auto &choice : field.GetChoices())
    if (auto *boxed = dynamic_cast<KELBoxingOfKELUnicodeString *>(choice.Get()); boxed && boxed->GetValue() == text)
      return true;
  return false;
}

KELUnicodeString NumberRefusal(const KELCAfrFormItemField &field, double number) {
  KELUnicodeString shown = KELCAfrFormItemCheck::PlainNumber(number);
  if (IsFlag(field) && number != 0 && number != 1)
    return Say(Reason::NotAFlag, shown);
  if (field.HoldsWholeNumbers() && number != std::trunc(number))
    return Say(Reason::NotWhole, shown);
  if (std::optional<double> minimum = NumberOf(field.GetMinimum()); minimum && number < *minimum)
    return Say(Reason::BelowMinimum, shown, KELCAfrFormItemCheck::PlainNumber(*minimum));
  if (std::optional<double> maximum = NumberOf(field.GetMaximum()); maximum && number > *maximum)
    return Say(Reason::AboveMaximum, shown, KELCAfrFormItemCheck::PlainNumber(*maximum));
  // A whole-number field with choices holds a position among them.
  auto count = static_cast<double>(field.GetChoices().size());
  if (field.GetValueTypeName() == "int" && count > 0 && (number < 0 || number >= count))
    return Say(Reason::NotAChoice, shown);
  return {};
}

// Splits "12 mm" into the number and what follows it.
bool SplitNumberAndUnit(const KELUnicodeString &text, double &number, KELUnicodeString &unit) {
  std::string typed = text.Stripped().ConvertToUTF8();
  std::size_t end = 0;
  while (end < typed.size() && (std::isdigit(static_cast<unsigned char>(typed[end])) || typed[end] == '.' ||
                                typed[end] == '-' || typed[end] == '+' ||
                                ((typed[end] == 'e' || typed[end] == 'E') && end + 1 < typed.size() &&
                                 (std::isdigit(static_cast<unsigned char>(typed[end + 1])) || typed[end + 1] == '-' ||
                                  typed[end + 1] == '+'))))
    ++end;
  KELSYPValue parsed;
  if (end == 0 || !KELSYPValue::FromText("double", KELUnicodeString(std::string_view(typed).substr(0, end)), parsed) ||
      !parsed.GetDouble(number))
    return false;
  unit = KELUnicodeString(std::string_view(typed).substr(end)).Stripped();
  return true;
}

// The symbols the window shows for units whose names are words.
struct UnitSymbol {
  const char *symbol;
  const char *name;
};
constexpr UnitSymbol kUnitSymbols[] = {{"%", "PERCENTAGE"}, {"°", "deg"}};

KELSmartPtr<KELIKnwUnit> UnitNamed(KELIKnwParm &parameter, const KELUnicodeString &typed) {
  KELSmartPtr<KELIKnwMagnitude> magnitude = parameter.GetMagnitude();
  if (!magnitude)
    return {};
  KELUnicodeString name = typed;
  for (const UnitSymbol &entry : kUnitSymbols)
    if (typed == KELUnicodeString(entry.symbol))
      name = KELUnicodeString(entry.name);
  for (const KELSmartPtr<KELIKnwUnit> &unit : magnitude->GetUnits())
    if (unit && KELUnicodeString(unit->GetName()).Lowered() == name.Lowered())
      return unit;
  return {};
}
} // namespace

KELUnicodeString KELCAfrFormItemCheck::PlainNumber(double value) {
  if (value == 0)
    return KELUnicodeString("0");
  double size = std::fabs(value);
  if (size < 1e-9 || size >= 1e15)
    return KELUnicodeString::Format("%.15g", value);
  // As many decimals as 15 significant digits leave, trailing zeros dropped.
  int decimals = std::max(0, 14 - static_cast<int>(std::floor(std::log10(size))));
  std::string text = KELUnicodeString::Format("%.*f", decimals, value).ConvertToUTF8();
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
      text.pop_back();
  }
  return KELUnicodeString(std::string_view(text));
}

KELUnicodeString KELCAfrFormItemCheck::RefusalOf(const KELCAfrFormItemField &field, KELBaseUnknown *candidate) {
  if (std::optional<double> number = NumberOf(candidate))
    return NumberRefusal(field, *number);
  auto *text = dynamic_cast<KELBoxingOfKELUnicodeString *>(candidate);
  if (text && field.TakesOnlyChoices() && !field.GetChoices().empty() && !IsChoiceText(field, text->GetValue()))
    return Say(field.IsNonEditable() ? Reason::NotAChoice : Reason::NotKept, text->GetValue());
  return {};
}

KELUnicodeString KELCAfrFormItemCheck::NotAValue(const KELCAfrFormItemField &field, const KELUnicodeString &text) {
  const KELString &type = field.GetValueTypeName();
  KELSYPValue parsed;
  double number = 0;
  if (type == "int" && KELSYPValue::FromText("double", text, parsed) && parsed.GetDouble(number))
    return Say(Reason::NotWhole, PlainNumber(number));
  if (type == "KELVidRGBA")
    return Say(Reason::NotAColour, text);
  return Say(Reason::NotANumber, text);
}

KELUnicodeString KELCAfrFormItemCheck::ReadMagnitude(KELIKnwParm &parameter, KELIKnwUnit &shownUnit,
                                                     const KELUnicodeString &text, double &baseValue) {
  double number = 0;
  KELUnicodeString unitName;
  if (!SplitNumberAndUnit(text, number, unitName))
    return Say(Reason::NotANumber, text);
  KELSmartPtr<KELIKnwUnit> unit(&shownUnit);
  if (!unitName.IsEmpty() && !(unit = UnitNamed(parameter, unitName)))
    return Say(Reason::NotAUnit, unitName);
  baseValue = unit->ConvertToBaseValue(number);
  return MagnitudeRefusal(parameter, shownUnit, baseValue);
}

KELUnicodeString KELCAfrFormItemCheck::MagnitudeRefusal(KELIKnwParm &parameter, KELIKnwUnit &shownUnit,
                                                        double baseValue) {
  const KELKnwParmRange *range = parameter.GetRange();
  if (!range)
    return {};
  auto shown = [&](double base) {
    KELUnicodeString text = PlainNumber(shownUnit.ConvertFromBaseValue(base));
    return KELUnicodeString(std::string_view(text.ConvertToUTF8() + " " + shownUnit.GetName().Str()));
  };
  // The bounds are compared as the user reads them, so that a value typed
  // as the maximum is not refused for a rounding of the conversion.
  auto inUnit = [&](double base) { return shownUnit.ConvertFromBaseValue(base); };
  double value = inUnit(baseValue);
  auto beyond = [&](double bound, bool above) {
    double limit = inUnit(bound);
    double slack = 1e-12 * std::max(1.0, std::fabs(limit));
    return above ? value > limit + slack : value < limit - slack;
  };
  if (range->GetMinFlag() && beyond(range->GetMin(), false))
    return Say(Reason::BelowMinimum, shown(baseValue), shown(range->GetMin()));
  if (range->GetMaxFlag() && beyond(range->GetMax(), true))
    return Say(Reason::AboveMaximum, shown(baseValue), shown(range->GetMax()));
  return {};
}
