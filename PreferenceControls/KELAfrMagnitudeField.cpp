//===- KELAfrMagnitudeField.cpp - A control's number with units -----------===//
#include "KELAfrMagnitudeField.h"

#include "KELKnwGlobalFunctions.h"

#include <cstdio>

namespace {
/// The first word after the first "=" of `moreInfo`, upper-cased.
KELString MagnitudeNameIn(const KELString &moreInfo) {
  // Only the first "=" counts, so for "Magnitude= length x=2" the search stops at the one after
  // "Magnitude" and the result is "LENGTH". Text without "=" gives an empty name, which makes
  // IsWanted false.
  int equals = moreInfo.Search("=");
  if (equals < 0)
    return KELString();
  KELString rest = moreInfo.SubString(equals + 1);
  // Blanks after the "=" must go first, otherwise the scan below would stop at position 0 and give
  // an empty name.
  rest.Strip(KELStripMode::Leading);
  int blank = 0;
  while (blank < rest.GetLengthInChar() && rest[blank] != ' ' && rest[blank] != '\t')
    ++blank;
  KELString name = rest.SubString(0, blank).Stripped();
  return name.ToUpper();
}
} // namespace

KELAfrMagnitudeField::KELAfrMagnitudeField(const KELUnicodeString &settingName, const KELString &moreInfo)
    : _settingName(settingName.ConvertToChar()), _magnitudeName(MagnitudeNameIn(moreInfo)),
      _wanted(moreInfo.Contains("Magnitude=")) {
  KELString upper = moreInfo;
  // Looks through the whole more info, not just the magnitude name, so this flag can be set while
  // IsPercentage is false.
  _storesPercent = upper.ToUpper().Contains("PERCENTAGE");
}

KELString KELAfrMagnitudeField::FieldName() const { return "KNW_" + _settingName; }

KELSmartPtr<KELIKnwMagnitude> KELAfrMagnitudeField::ChooseMagnitude(KELKnwParmDictionary &dictionary,
                                                                    const KELString &overrideUnit) {
  KELSmartPtr<KELIKnwMagnitude> magnitude;
  // The percentage case comes first, so an override unit is ignored for it. The parameter is a
  // dimensionless one and only the storage unit is percent.
  if (IsPercentage()) {
    magnitude = dictionary.FindMagnitude("DIMENSIONLESS");
    _storageUnit = dictionary.FindUnit("PERCENTAGE");
    if (magnitude && _storageUnit)
      magnitude->SetCurrentUnit(_storageUnit.Get(), KELKnw::Boolean(true));
  } else if (!overrideUnit.IsEmpty()) {
    KELString unitName = overrideUnit;
    // An unknown unit leaves the storage unit null and the override flag unchanged; Make then
    // falls back to the magnitude's base unit.
    _storageUnit = dictionary.FindUnit(unitName.ToUpper());
    if (_storageUnit)
      _storageUnitOverridden = true;
    else
      std::printf("Unit with name: %s is not found in KNW Dictionary \n", unitName.ConvertToChar());
  }
  // Reached with no magnitude for every name but "PERCENTAGE", and for that one too when the
  // dictionary has no "DIMENSIONLESS".
  if (!magnitude)
    magnitude = dictionary.FindMagnitude(_magnitudeName);
  if (!magnitude)
    std::printf("Magnitude with name: %s is not defined \n", _magnitudeName.ConvertToChar());
  return magnitude;
}

KELAfrMagnitudeField::Outcome KELAfrMagnitudeField::Make(const KELString &overrideUnit, double stored) {
  KELKnwGlobalFunctions::InitializeLiteralsEnvironment();
  KELSmartPtr<KELKnwVolatileFactory> factory;
  KELSmartPtr<KELKnwParmDictionary> dictionary;
  KELKnwGlobalFunctions::GetVolatileFactory(factory);
  KELKnwGlobalFunctions::GetParmDictionary(dictionary);
  if (!factory || !dictionary)
    return Outcome::NoKnowledge;
  // Cleared before the lookup, so that after an unknown magnitude no earlier parameter remains and
  // ApplyRange and SetStoredValue return false. A missing factory or dictionary returns earlier
  // and leaves the previous state.
  _parameter.Reset();
  _storageUnit.Reset();
  _baseUnit.Reset();

  KELSmartPtr<KELIKnwMagnitude> magnitude = ChooseMagnitude(*dictionary, overrideUnit);
  if (!magnitude)
    return Outcome::UnknownMagnitude;
  if (!_storageUnit)
    _storageUnit = magnitude->GetBaseUnit();
  _baseUnit = magnitude->GetBaseUnit();
  // The display unit is not reset above, so a unit picked through ChooseDisplayUnit survives
  // another Make.
  if (!_displayUnit)
    _displayUnit = magnitude->GetUnitForRange(1);
  // The parameter takes base values: 25 stored in percent becomes 0.25.
  double baseValue = _storageUnit ? _storageUnit->ConvertToBaseValue(stored) : 0;
  _parameter = factory->CreateParm(magnitude.Get(), _settingName + "_" + _magnitudeName, baseValue);
  return Outcome::Made;
}

double KELAfrMagnitudeField::InBaseUnit(double value) const {
  return _baseUnit->ConvertFromBaseValue(_storageUnit->ConvertToBaseValue(value));
}

bool KELAfrMagnitudeField::ApplyRange(const Range &range) {
  KELKnwParmRange *parameterRange = _parameter ? _parameter->GetRange() : nullptr;
  if (!parameterRange)
    return false;
  double min = range.min;
  double max = range.max;
  double step = range.step;
  // Without an override or percentage the storage unit is the base unit, and the bounds pass
  // through unconverted.
  if ((_storageUnitOverridden || IsPercentage()) && _storageUnit && _baseUnit) {
    min = InBaseUnit(range.min);
    // With Celsius stored and kelvin as base, a step of 5 gives 278.15 - 273.15 = 5, where
    // converting it alone would give 278.15.
    max = InBaseUnit(range.max);
    // A step is a difference of two values: units with an offset (degrees
    // Celsius) must not add the offset to it.
    step = InBaseUnit(range.step) - InBaseUnit(0);
  }
  parameterRange->SetRange(min, range.minFlag, max, range.maxFlag);
  parameterRange->SetStep(step);
  return true;
}

KELSmartPtr<KELIKnwParm> KELAfrMagnitudeField::ParameterOf(KELBaseUnknown *value) {
  // Tries the object itself first and asks for the interface only when the cast fails.
  if (auto *parameter = dynamic_cast<KELIKnwParm *>(value))
    return KELSmartPtr<KELIKnwParm>(parameter);
  return KELQueryInterface<KELIKnwParm>(value);
}

double KELAfrMagnitudeField::StoredValueOf(KELBaseUnknown *value) const {
  KELSmartPtr<KELIKnwParm> parameter = ParameterOf(value);
  double number = parameter ? parameter->GetValue() : 0.0;
  // The percentage case never sets this flag, so its number skips the unit conversion and is
  // scaled once, below: 0.25 becomes 25.
  if (_storageUnitOverridden) {
    if (!_storageUnit || !_baseUnit)
      std::printf("Error occured in value conversion for : %s  control \n", _settingName.ConvertToChar());
    else
      number = _storageUnit->ConvertFromBaseValue(_baseUnit->ConvertToBaseValue(number));
  }
  if (_storesPercent)
    number *= 100;
  return number;
}

bool KELAfrMagnitudeField::SetStoredValue(double stored) {
  if (!_parameter)
    return false;
  // Without a storage unit the number is taken as a base value already.
  _parameter->SetValue(_storageUnit ? _storageUnit->ConvertToBaseValue(stored) : stored);
  return true;
}

KELSmartPtr<KELIKnwMagnitude> KELAfrMagnitudeField::StorageMagnitude() const {
  return _storageUnit ? _storageUnit->GetMagnitude() : nullptr;
}

KELIKnwUnit *KELAfrMagnitudeField::ChooseDisplayUnit(const KELUnicodeString &name) {
  KELSmartPtr<KELIKnwMagnitude> magnitude = StorageMagnitude();
  if (!magnitude)
    return nullptr;
  KELUnicodeString wanted = name.Lowered();
  for (const KELSmartPtr<KELIKnwUnit> &unit : magnitude->GetUnits()) {
    // Both names are lowered before comparing, and null entries in the unit list are skipped. The
    // first match wins.
    if (unit && KELUnicodeString(unit->GetName()).Lowered() == wanted) {
      _displayUnit = unit;
      return unit.Get();
    }
  }
  return nullptr;
}

bool KELAfrMagnitudeField::UnitForRange(int range, KELSmartPtr<KELIKnwUnit> &unit) const {
  KELSmartPtr<KELIKnwMagnitude> magnitude = StorageMagnitude();
  if (!magnitude)
    return false;
  // Reset before the range check, so a range outside the limits answers true with a null unit.
  // When there is no magnitude, the caller's unit stays untouched.
  unit.Reset();
  if (range >= KELIKnwMagnitude::FirstUnitRange && range <= KELIKnwMagnitude::LastUnitRange)
    unit = magnitude->GetUnitForRange(range);
  return true;
}
