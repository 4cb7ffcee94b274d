//===- KELCAfrFormItemCheck.cpp - What a form item field refuses ----------===//
#include "KELCAfrFormItemCheck.h"

#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELIKnwMagnitude.h"
#include "KELKnwParmRange.h"
#include "KELMsg.h"
#include "KELMsgCatalog.h"
#include "KELNumberForm.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

namespace {
// The reasons, by message key, with the English text the window shows
// when the catalog does not give one.
enum class Reason {
  // NotKept and NotAChoice both refuse a text outside the choices. RefusalOf picks NotKept when
  // the user may edit the shown text, and NotAChoice when not.
  NotKept,
  NotANumber,
  NotWhole,
  BelowMinimum,
  AboveMaximum,
  NotAFlag,
  NotAChoice,
  NotAColour,
  NotAUnit
};

// One row ties a reason to its catalog key and its English text, where /p1 is the refused input
// and /p2 the bound it crossed.
struct ReasonText {
  Reason reason;
  const char *key;
  const char *english;
};

// Each Reason needs a row here. Say falls back to the bare input for a reason without one, so a
// new enumerator and its row belong in the same change.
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

// Builds the sentence for a refusal. Callers treat an empty text as acceptance, so the result has
// to hold words whenever something is refused.
KELUnicodeString Say(Reason reason, const KELUnicodeString &first, const KELUnicodeString &second = {}) {
  for (const ReasonText &entry : kReasons)
    if (entry.reason == reason) {
      // Both parameters are passed for each reason; the second stays empty for messages that name
      // only /p1.
      const KELUnicodeString params[] = {first, second};
      KELUnicodeString text = KELMsgCatalog::BuildMessage(KELCAfrFormItemCheck::Catalog, entry.key, params, 2, {});
      if (text.IsEmpty())
        KELMsg(entry.english).BuildMessage(text, params, 2);
      return text;
    }
  return first;
}

// Reads an int or double box as a double, so that one set of comparisons serves both types. A null
// pointer fails both casts and gives nothing, which is how an unset minimum or maximum comes to
// mean no bound.
std::optional<double> NumberOf(KELBaseUnknown *boxed) {
  if (auto *whole = dynamic_cast<KELBoxingOfint *>(boxed))
    return whole->GetValue();
  if (auto *real = dynamic_cast<KELBoxingOfdouble *>(boxed))
    return real->GetValue();
  return std::nullopt;
}

// The fields that hold an on/off state.
bool IsFlag(const KELCAfrFormItemField &field) {
  // The representation alone is not enough: a "CheckBox" field whose value type is not "int" is
  // not held to 0 and 1.
  const KELString &representation = field.GetRepresentation();
  return field.GetValueTypeName() == "int" &&
         (representation == "CheckBox" || representation == "bool" || representation == "Radio");
}

// The comparison is exact, including case. Choices that are not boxed texts are passed over.
bool IsChoiceText(const KELCAfrFormItemField &field, const KELUnicodeString &text) {
  for (const auto &choice : field.GetChoices())
    if (auto *boxed = dynamic_cast<KELBoxingOfKELUnicodeString *>(choice.Get()); boxed && boxed->GetValue() == text)
      return true;
  return false;
}

// The first failing test gives the reason, so the order decides what the user reads. With a
// maximum of 5 and three choices, 7 is reported as above the maximum, not as a missing choice.
KELUnicodeString NumberRefusal(const KELCAfrFormItemField &field, double number) {
  KELUnicodeString shown = KELCAfrFormItemCheck::ShownNumber(number);
  // Tested before the whole-number rule, so 0.5 in a check box is explained as a wrong check state
  // rather than as a fraction.
  if (IsFlag(field) && number != 0 && number != 1)
    return Say(Reason::NotAFlag, shown);
  if (field.HoldsWholeNumbers() && number != std::trunc(number))
    return Say(Reason::NotWhole, shown);
  if (std::optional<double> minimum = NumberOf(field.GetMinimum()); minimum && number < *minimum)
    return Say(Reason::BelowMinimum, shown, KELCAfrFormItemCheck::ShownNumber(*minimum));
  if (std::optional<double> maximum = NumberOf(field.GetMaximum()); maximum && number > *maximum)
    return Say(Reason::AboveMaximum, shown, KELCAfrFormItemCheck::ShownNumber(*maximum));
  // A whole-number field with choices holds a position among them.
  auto count = static_cast<double>(field.GetChoices().size());
  // Positions count from zero: with three choices 0, 1 and 2 pass and 3 is refused. Without
  // choices the number is not a position and this test is skipped.
  if (field.GetValueTypeName() == "int" && count > 0 && (number < 0 || number >= count))
    return Say(Reason::NotAChoice, shown);
  return {};
}

// Where the number of "12,5 mm" ends: digits, signs, separators, an
// exponent, and spaces (also no-break ones) that group digits.
std::size_t NumberEnd(const std::string &typed) {
  auto digitAt = [&](std::size_t at) {
    return at < typed.size() && std::isdigit(static_cast<unsigned char>(typed[at]));
  };
  // For "1 000 mm" the first space is followed by a digit and is taken, the second by "m" and ends
  // the scan, giving 5.
  std::size_t end = 0;
  while (end < typed.size()) {
    char c = typed[end];
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',' || c == '-' || c == '+')
      ++end;
    else if ((c == 'e' || c == 'E') && end > 0 && (digitAt(end + 1) || typed[end + 1] == '-' || typed[end + 1] == '+'))
      ++end;
    else if (c == ' ' && end > 0 && digitAt(end + 1))
      end += 1;
    else if (typed.compare(end, 2, "\xC2\xA0") == 0 && end > 0 && digitAt(end + 2))
      end += 2;
    else if (typed.compare(end, 3, "\xE2\x80\xAF") == 0 && end > 0 && digitAt(end + 3))
      end += 3;
    else
      break;
  }
  return end;
}

// Splits "12,5 mm" into the number, read in the catalog language's form or
// the point form, and what follows it; the reason when the number is refused.
KELUnicodeString SplitNumberAndUnit(const KELUnicodeString &text, double &number, KELUnicodeString &unit) {
  // Stripping comes first because NumberEnd accepts a space only after something else; a leading
  // space would otherwise give an end of 0.
  std::string typed = text.Stripped().ConvertToUTF8();
  std::size_t end = NumberEnd(typed);
  KELUnicodeString reason;
  // With no leading number, as in "mm", the parser is not called and the refusal quotes the whole
  // typed text. Other parser failures keep the reason the parser gave.
  HRESULT status = end == 0 ? E_INVALIDARG
                            : KELNumberForm::Current().Parse(KELUnicodeString(std::string_view(typed).substr(0, end)),
                                                             number, reason);
  if (FAILED(status))
    return status == E_INVALIDARG ? Say(Reason::NotANumber, text) : reason;
  // For "12,5 mm" the end is 4, and the rest, " mm", is stripped to "mm". The unit is empty when
  // only a number was typed.
  unit = KELUnicodeString(std::string_view(typed).substr(end)).Stripped();
  return {};
}

// The symbols the window shows for units whose names are words.
struct UnitSymbol {
  const char *symbol;
  const char *name;
};
constexpr UnitSymbol kUnitSymbols[] = {{"%", "PERCENTAGE"}, {"°", "deg"}};

// Looks the typed name up among the units of the parameter's own magnitude, so a unit of another
// magnitude is not found. Gives null for no match or no magnitude.
KELSmartPtr<KELIKnwUnit> UnitNamed(KELIKnwParm &parameter, const KELUnicodeString &typed) {
  KELSmartPtr<KELIKnwMagnitude> magnitude = parameter.GetMagnitude();
  if (!magnitude)
    return {};
  KELUnicodeString name = typed;
  // Compares `typed`, not `name`, so one replacement cannot trigger another.
  for (const UnitSymbol &entry : kUnitSymbols)
    if (typed == KELUnicodeString(entry.symbol))
      name = KELUnicodeString(entry.name);
  // Case is ignored, so "MM" finds a unit named "mm"; the first match in the magnitude's order is
  // taken.
  for (const KELSmartPtr<KELIKnwUnit> &unit : magnitude->GetUnits())
    if (unit && KELUnicodeString(unit->GetName()).Lowered() == name.Lowered())
      return unit;
  return {};
}
} // namespace

KELUnicodeString KELCAfrFormItemCheck::PlainNumber(double value) {
  // Handled apart because the logarithm below has no finite value for 0. Negative zero also
  // compares equal, so it is written without a sign.
  if (value == 0)
    return KELUnicodeString("0");
  double size = std::fabs(value);
  if (size < 1e-9 || size >= 1e15)
    return KELUnicodeString::Format("%.15g", value);
  // As many decimals as 15 significant digits leave, trailing zeros dropped.
  int decimals = std::max(0, 14 - static_cast<int>(std::floor(std::log10(size))));
  std::string text = KELUnicodeString::Format("%.*f", decimals, value).ConvertToUTF8();
  // Zeros are dropped only after a decimal point; 1e14 is printed with no decimals, and trimming
  // it would change its value.
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    // 100 is trimmed to "100." first, so the bare point has to go too.
    if (text.back() == '.')
      text.pop_back();
  }
  return KELUnicodeString(std::string_view(text));
}

KELUnicodeString KELCAfrFormItemCheck::ShownNumber(double value) {
  double size = std::fabs(value);
  if (value != 0 && (size < 1e-9 || size >= 1e15))
    return PlainNumber(value);
  return KELNumberForm::Current().Format(value);
}

// Numbers are checked against bounds and positions, texts against the choices. Null and other
// boxes, such as colours, are accepted; the box type itself is checked by the field's SetValue.
KELUnicodeString KELCAfrFormItemCheck::RefusalOf(const KELCAfrFormItemField &field, KELBaseUnknown *candidate) {
  if (std::optional<double> number = NumberOf(candidate))
    return NumberRefusal(field, *number);
  auto *text = dynamic_cast<KELBoxingOfKELUnicodeString *>(candidate);
  // An empty list refuses nothing, so a field whose choices are not set yet still takes a text.
  if (text && field.TakesOnlyChoices() && !field.GetChoices().empty() && !IsChoiceText(field, text->GetValue()))
    return Say(field.IsNonEditable() ? Reason::NotAChoice : Reason::NotKept, text->GetValue());
  return {};
}

KELUnicodeString KELCAfrFormItemCheck::NotAValue(const KELCAfrFormItemField &field, const KELUnicodeString &text) {
  const KELString &type = field.GetValueTypeName();
  double number = 0;
  KELUnicodeString reason;
  if (type == "int" || type == "double") {
    // A text the language could read as two numbers says so.
    if (HRESULT status = KELNumberForm::Current().Parse(text, number, reason); FAILED(status))
      return status == E_INVALIDARG ? Say(Reason::NotANumber, text) : reason;
    // The text did parse, so an "int" field refused it for its value: "12.5" is answered as not
    // whole.
    if (type == "int")
      return Say(Reason::NotWhole, ShownNumber(number));
  }
  if (type == "KELVidRGBA")
    return Say(Reason::NotAColour, text);
  return Say(Reason::NotANumber, text);
}

KELUnicodeString KELCAfrFormItemCheck::ReadMagnitude(KELIKnwParm &parameter, KELIKnwUnit &shownUnit,
                                                     const KELUnicodeString &text, double &baseValue) {
  double number = 0;
  KELUnicodeString unitName;
  if (KELUnicodeString refusal = SplitNumberAndUnit(text, number, unitName); !refusal.IsEmpty())
    return refusal;
  // A bare number is read in the shown unit; a typed unit replaces it for the conversion only.
  KELSmartPtr<KELIKnwUnit> unit(&shownUnit);
  if (!unitName.IsEmpty() && !(unit = UnitNamed(parameter, unitName)))
    return Say(Reason::NotAUnit, unitName);
  // Written before the range check, so `baseValue` also changes when the range refuses it. Callers
  // must test the returned text before using it.
  baseValue = unit->ConvertToBaseValue(number);
  return MagnitudeRefusal(parameter, shownUnit, baseValue);
}

KELUnicodeString KELCAfrFormItemCheck::MagnitudeRefusal(KELIKnwParm &parameter, KELIKnwUnit &shownUnit,
                                                        double baseValue) {
  const KELKnwParmRange *range = parameter.GetRange();
  if (!range)
    return {};
  // Both numbers of a message are written in the shown unit, even when the user typed another one.
  auto shown = [&](double base) {
    KELUnicodeString text = ShownNumber(shownUnit.ConvertFromBaseValue(base));
    return KELUnicodeString(std::string_view(text.ConvertToUTF8() + " " + shownUnit.GetName().Str()));
  };
  // The bounds are compared as the user reads them, so that a value typed
  // as the maximum is not refused for a rounding of the conversion.
  auto inUnit = [&](double base) { return shownUnit.ConvertFromBaseValue(base); };
  double value = inUnit(baseValue);
  auto beyond = [&](double bound, bool above) {
    double limit = inUnit(bound);
    // The slack is relative for limits above 1 and absolute below: for a limit of 500 it is 5e-10,
    // so 500.0000000001 passes and 500.001 is refused.
    double slack = 1e-12 * std::max(1.0, std::fabs(limit));
    return above ? value > limit + slack : value < limit - slack;
  };
  // Each bound counts only when its flag is set, so a range may be open on either side.
  if (range->GetMinFlag() && beyond(range->GetMin(), false))
    return Say(Reason::BelowMinimum, shown(baseValue), shown(range->GetMin()));
  if (range->GetMaxFlag() && beyond(range->GetMax(), true))
    return Say(Reason::AboveMaximum, shown(baseValue), shown(range->GetMax()));
  return {};
}
