//===- KELKnwMagnitude.h - A magnitude of the built-in dictionary -*- C++ -*-===//
#pragma once

#include "KELIKnwMagnitude.h"
#include "KELIKnwUnitSettings.h"
#include "KELKnwUnit.h"

#include <array>
#include <memory>

/// A magnitude of the built-in dictionary. It owns its units; its range units
/// start from the dictionary's table and may be replaced by the unit settings.
class KELKnwMagnitude : public KELIKnwMagnitude {
  KEL_DECLARE_CLASS(KELKnwMagnitude)
public:
  explicit KELKnwMagnitude(KELString name) : _name(std::move(name)) {}
  ~KELKnwMagnitude() override;

  KELString GetName() const override { return _name; }
  KELSmartPtr<KELIKnwUnit> GetBaseUnit() const override { return KELSmartPtr<KELIKnwUnit>(_baseUnit); }
  KELListValKELIKnwUnit GetUnits() const override;
  KELSmartPtr<KELIKnwUnit> GetUnitForRange(int range) const override;
  KELSmartPtr<KELIKnwUnit> GetCurrentUnit() const override { return GetUnitForRange(FirstUnitRange); }
  HRESULT SetCurrentUnit(KELIKnwUnit *unit, KELKnw::Boolean temporary) override;

  /// Adds a unit; the first one added is the base unit until SetBaseUnit.
  KELKnwUnit *AddUnit(const KELString &name, KELKnwConversion conversion);
  /// The unit of that name, ignoring case, or null.
  KELKnwUnit *FindUnit(std::string_view name) const;
  /// The built-in unit of a range; unknown names are ignored.
  void SetDefaultRangeUnit(int range, std::string_view unitName);
  /// Takes the range units stored in `settings` (null: the built-in ones) and
  /// writes later choices there.
  void UseUnitSettings(std::shared_ptr<KELIKnwUnitSettings> settings);

private:
  static bool IsUnitRange(int range) { return range >= FirstUnitRange && range <= LastUnitRange; }

  KELString _name;
  KELListVal<KELSmartPtr<KELKnwUnit>> _units;
  KELKnwUnit *_baseUnit = nullptr;
  std::array<KELKnwUnit *, LastUnitRange> _defaultRangeUnits{};
  std::array<KELKnwUnit *, LastUnitRange> _rangeUnits{};
  std::shared_ptr<KELIKnwUnitSettings> _settings;
};
