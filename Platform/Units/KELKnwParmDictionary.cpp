//===- KELKnwParmDictionary.cpp - Magnitudes and units by name ------------===//
#include "KELKnwParmDictionary.h"

#include <array>
#include <numbers>
#include <vector>

// Builds the magnitudes from a constant table and finds them, or their units, by name. The
// constructor turns each row into a magnitude with its units and range choices, and the list then
// stays fixed. Lookups walk it in table order and return shared pointers to the objects held here,
// so a change of current unit is seen by every holder.
KEL_IMPLEMENT_CLASS(KELKnwParmDictionary, KELBaseUnknown, "Units")

namespace {
// One unit and its conversion. For degF, 32 gives (32 + 459.67) * 5 / 9 = 273.15 K: the offset is
// added before scaling, so it is given in the unit itself.
struct UnitRow {
  const char *name;
  double factor; // base = (value + offset) * factor
  double offset;
};

// One magnitude as the constructor reads it. The order of the units matters, since AddUnit takes
// the first as base unit; the range names must match names in the same row, or SetDefaultRangeUnit
// ignores them.
struct MagnitudeRow {
  const char *name;
  std::vector<UnitRow> units; // the base unit first
  // Units of ranges 1 to 6: normal (the current unit), small, very small,
  // large, very large, the other measuring system.
  std::array<const char *, KELIKnwMagnitude::LastUnitRange> ranges;
};

// Half a turn is kPi radians, so an arcminute is kPi / (180 * 60) = kPi / 10800 and an arcsecond
// kPi / (180 * 3600) = kPi / 648000.
constexpr double kPi = std::numbers::pi;

const std::vector<MagnitudeRow> &MagnitudeTable() {
  // Area and volume factors are the square and cube of the length factor: in2 is 0.0254 * 0.0254 =
  // 6.4516e-4.
  static const std::vector<MagnitudeRow> table = {
      {"LENGTH",
       {{"m", 1.0, 0.0},
        {"mm", 1e-3, 0.0},
        {"cm", 1e-2, 0.0},
        {"dm", 0.1, 0.0},
        {"km", 1e3, 0.0},
        {"um", 1e-6, 0.0},
        {"nm", 1e-9, 0.0},
        {"in", 0.0254, 0.0},
        {"ft", 0.3048, 0.0},
        {"yd", 0.9144, 0.0},
        {"mi", 1609.344, 0.0}},
       {"mm", "um", "nm", "m", "km", "in"}},
      {"ANGLE",
       {{"rad", 1.0, 0.0},
        {"deg", kPi / 180.0, 0.0},
        {"mrad", 1e-3, 0.0},
        {"grad", kPi / 200.0, 0.0},
        {"turn", 2.0 * kPi, 0.0},
        {"arcmin", kPi / 10800.0, 0.0},
        {"arcsec", kPi / 648000.0, 0.0}},
       {"deg", "arcmin", "arcsec", "deg", "turn", "rad"}},
      {"DIMENSIONLESS",
       {{"NONE", 1.0, 0.0}, {"PERCENTAGE", 1e-2, 0.0}, {"PERMILLE", 1e-3, 0.0}, {"PPM", 1e-6, 0.0}},
       {"NONE", "PERCENTAGE", "PPM", "NONE", "NONE", "NONE"}},
      {"TIME",
       {{"s", 1.0, 0.0},
        {"ms", 1e-3, 0.0},
        {"us", 1e-6, 0.0},
        {"min", 60.0, 0.0},
        {"h", 3600.0, 0.0},
        {"day", 86400.0, 0.0}},
       {"s", "ms", "us", "min", "h", "s"}},
      {"MASS",
       {{"kg", 1.0, 0.0},
        {"g", 1e-3, 0.0},
        {"mg", 1e-6, 0.0},
        {"t", 1e3, 0.0},
        {"lb", 0.45359237, 0.0},
        {"oz", 0.028349523125, 0.0}},
       {"kg", "g", "mg", "t", "t", "lb"}},
      {"AREA",
       {{"m2", 1.0, 0.0},
        {"mm2", 1e-6, 0.0},
        {"cm2", 1e-4, 0.0},
        {"um2", 1e-12, 0.0},
        {"km2", 1e6, 0.0},
        {"in2", 6.4516e-4, 0.0},
        {"ft2", 0.09290304, 0.0}},
       {"mm2", "um2", "um2", "m2", "km2", "in2"}},
      {"VOLUME",
       {{"m3", 1.0, 0.0},
        {"mm3", 1e-9, 0.0},
        {"cm3", 1e-6, 0.0},
        {"um3", 1e-18, 0.0},
        {"l", 1e-3, 0.0},
        {"ml", 1e-6, 0.0},
        {"in3", 1.6387064e-5, 0.0},
        {"ft3", 0.028316846592, 0.0}},
       {"mm3", "um3", "um3", "l", "m3", "in3"}},
      {"TEMPERATURE",
       {{"K", 1.0, 0.0}, {"degC", 1.0, 273.15}, {"degF", 5.0 / 9.0, 459.67}, {"degR", 5.0 / 9.0, 0.0}},
       {"degC", "K", "K", "degC", "K", "degF"}},
  };
  return table;
}
} // namespace

KELKnwParmDictionary::KELKnwParmDictionary() {
  for (const MagnitudeRow &row : MagnitudeTable()) {
    auto magnitude = KELSmartPtr<KELKnwMagnitude>::Adopt(new KELKnwMagnitude(row.name));
    for (const UnitRow &unit : row.units)
      magnitude->AddUnit(unit.name, KELKnwConversion(unit.factor, unit.offset));
    // Must follow the units, because the range names are looked up among those already added. For
    // LENGTH, range 1 takes ranges[0], "mm", and range 6 takes ranges[5], "in".
    for (int range = KELIKnwMagnitude::FirstUnitRange; range <= KELIKnwMagnitude::LastUnitRange; ++range)
      magnitude->SetDefaultRangeUnit(range, row.ranges[static_cast<std::size_t>(range - 1)]);
    _magnitudes.Append(magnitude);
  }
}

KELSmartPtr<KELIKnwMagnitude> KELKnwParmDictionary::FindMagnitude(std::string_view name) const {
  for (const auto &magnitude : _magnitudes)
    if (magnitude->GetName().IsEqualIgnoringCase(name))
      return KELSmartPtr<KELIKnwMagnitude>(magnitude.Get());
  return {};
}

// The first match in table order wins, so a name repeated in a later magnitude would be
// unreachable here. "deg" finds nothing in LENGTH and is then found in ANGLE.
KELSmartPtr<KELIKnwUnit> KELKnwParmDictionary::FindUnit(std::string_view name) const {
  for (const auto &magnitude : _magnitudes)
    if (KELKnwUnit *unit = magnitude->FindUnit(name))
      return KELSmartPtr<KELIKnwUnit>(unit);
  return {};
}

// The list is new, but its entries point to the dictionary's own magnitudes.
KELListVal<KELSmartPtr<KELIKnwMagnitude>> KELKnwParmDictionary::GetMagnitudes() const {
  KELListVal<KELSmartPtr<KELIKnwMagnitude>> magnitudes;
  for (const auto &magnitude : _magnitudes)
    magnitudes.Append(KELSmartPtr<KELIKnwMagnitude>(magnitude.Get()));
  return magnitudes;
}

void KELKnwParmDictionary::UseUnitSettings(const std::shared_ptr<KELIKnwUnitSettings> &settings) {
  for (auto &magnitude : _magnitudes)
    magnitude->UseUnitSettings(settings);
}
