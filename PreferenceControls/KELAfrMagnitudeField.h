//===- KELAfrMagnitudeField.h - A control's number with units ---*- C++ -*-===//
#pragma once

#include "KELIKnwMagnitude.h"
#include "KELIKnwParm.h"
#include "KELIKnwUnit.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELUnicodeString.h"

class KELKnwParmDictionary;

/// The knowledge parameter a control shows for a setting whose more info
/// holds "Magnitude=NAME". The parameter holds its value in the magnitude's
/// base unit, while the setting stores it in the storage unit: the base unit,
/// the unit an override names, or percent for the magnitude "PERCENTAGE"
/// (a dimensionless fraction the setting stores in percent). The display
/// unit is the one the field shows, at first the user's unit of range 1.
///
/// Names are compared upper-cased: the magnitude is the first word after the
/// more info's first "=", the override unit is looked up without blanks.
class KELAfrMagnitudeField {
public:
  /// Bounds and step in the storage unit; a flag of 0 turns its bound off.
  struct Range {
    double min = 0;
    double max = 0;
    double step = 0;
    int minFlag = 1;
    int maxFlag = 1;
  };

  /// What Make made.
  enum class Outcome {
    NoKnowledge,      ///< the units' dictionary or factory is missing
    UnknownMagnitude, ///< the dictionary has no such magnitude
    Made,             ///< the parameter was made for the magnitude
  };

  KELAfrMagnitudeField(const KELUnicodeString &settingName, const KELString &moreInfo);

  /// Whether the more info asks for a magnitude and names one.
  bool IsWanted() const { return _wanted && !_magnitudeName.IsEmpty(); }
  const KELString &GetMagnitudeName() const { return _magnitudeName; }
  /// The form field of the parameter: "KNW_" + the setting name.
  KELString FieldName() const;

  /// Makes the parameter Name + "_" + magnitude holding `stored` (a number in
  /// the storage unit). A non-empty `overrideUnit` names the storage unit; an
  /// unknown unit or magnitude is reported on the standard output.
  Outcome Make(const KELString &overrideUnit, double stored);
  /// Gives the parameter `range`, converted into base values when the
  /// storage unit is not the base unit; false when the parameter has no range.
  bool ApplyRange(const Range &range);

  /// The number the setting stores for the parameter `value` reported by a
  /// form; works without a parameter of its own (no unit conversion then).
  double StoredValueOf(KELBaseUnknown *value) const;
  /// Sets the parameter from a number in the storage unit; false without one.
  bool SetStoredValue(double stored);

  KELIKnwParm *GetParameter() const { return _parameter.Get(); }
  KELIKnwUnit *GetStorageUnit() const { return _storageUnit.Get(); }
  bool IsStorageUnitOverridden() const { return _storageUnitOverridden; }
  KELIKnwUnit *GetDisplayUnit() const { return _displayUnit.Get(); }

  /// Makes the unit of that name (ignoring case) of the storage unit's
  /// magnitude the display unit and answers it; null changes nothing.
  KELIKnwUnit *ChooseDisplayUnit(const KELUnicodeString &name);
  /// The user's unit of `range` (1 to 6, else null) of the storage unit's
  /// magnitude; false when there is no such magnitude.
  bool UnitForRange(int range, KELSmartPtr<KELIKnwUnit> &unit) const;

  /// `value` as a knowledge parameter, or null.
  static KELSmartPtr<KELIKnwParm> ParameterOf(KELBaseUnknown *value);

private:
  /// Chooses the magnitude and the storage unit; null for an unknown magnitude.
  KELSmartPtr<KELIKnwMagnitude> ChooseMagnitude(KELKnwParmDictionary &dictionary, const KELString &overrideUnit);
  bool IsPercentage() const { return _magnitudeName == "PERCENTAGE"; }
  KELSmartPtr<KELIKnwMagnitude> StorageMagnitude() const;
  /// `value` in the storage unit converted into the base unit.
  double InBaseUnit(double value) const;

  KELString _settingName;
  KELString _magnitudeName;
  bool _wanted = false;
  /// The more info names percent anywhere: stored numbers are percents.
  bool _storesPercent = false;
  bool _storageUnitOverridden = false;
  KELSmartPtr<KELIKnwParm> _parameter;
  KELSmartPtr<KELIKnwUnit> _storageUnit;
  KELSmartPtr<KELIKnwUnit> _baseUnit;
  KELSmartPtr<KELIKnwUnit> _displayUnit;
};
