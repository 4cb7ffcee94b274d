//===- KELKnwMagnitude.cpp - A magnitude of the built-in dictionary -------===//
#include "KELKnwMagnitude.h"

#include <cstdio>

// Keeps the units of one quantity and picks one for each range. Units are added first, then the
// built-in range choices are set by unit name, and settings are laid over those choices. Range n
// sits at index n - 1 of both range arrays, whose raw pointers stay valid because the unit list
// holds the units.
KEL_IMPLEMENT_CLASS(KELKnwMagnitude, KELBaseUnknown, "Units")

KELKnwMagnitude::~KELKnwMagnitude() {
  // A caller may still hold a unit, whose plain back pointer would otherwise dangle.
  for (auto &unit : _units)
    unit->SetMagnitude(nullptr);
}

KELListValKELIKnwUnit KELKnwMagnitude::GetUnits() const {
  KELListValKELIKnwUnit units;
  for (const auto &unit : _units)
    units.Append(KELSmartPtr<KELIKnwUnit>(unit.Get()));
  return units;
}

KELSmartPtr<KELIKnwUnit> KELKnwMagnitude::GetUnitForRange(int range) const {
  if (!IsUnitRange(range))
    return {};
  return KELSmartPtr<KELIKnwUnit>(_rangeUnits[static_cast<std::size_t>(range - 1)]);
}

HRESULT KELKnwMagnitude::SetCurrentUnit(KELIKnwUnit *unit, KELKnw::Boolean temporary) {
  KELKnwUnit *own = unit ? FindUnit(unit->GetName().View()) : nullptr;
  // The name lookup may find a unit of this magnitude that merely shares its name with the one
  // passed in, so the pointers must match too.
  if (!own || static_cast<KELIKnwUnit *>(own) != unit)
    return E_INVALIDARG;
  _rangeUnits[0] = own;
  if (!temporary && _settings)
    _settings->WriteUnitName(_name, FirstUnitRange, own->GetName());
  return S_OK;
}

KELKnwUnit *KELKnwMagnitude::AddUnit(const KELString &name, KELKnwConversion conversion) {
  auto unit = KELSmartPtr<KELKnwUnit>::Adopt(new KELKnwUnit(name, conversion));
  unit->SetMagnitude(this);
  _units.Append(unit);
  if (!_baseUnit)
    _baseUnit = unit.Get();
  return unit.Get();
}

KELKnwUnit *KELKnwMagnitude::FindUnit(std::string_view name) const {
  for (const auto &unit : _units)
    if (unit->GetName().IsEqualIgnoringCase(name))
      return unit.Get();
  return nullptr;
}

void KELKnwMagnitude::SetDefaultRangeUnit(int range, std::string_view unitName) {
  KELKnwUnit *unit = FindUnit(unitName);
  if (!IsUnitRange(range) || !unit)
    return;
  // Kept apart from the active choice so that UseUnitSettings can start again from it.
  _defaultRangeUnits[static_cast<std::size_t>(range - 1)] = unit;
  _rangeUnits[static_cast<std::size_t>(range - 1)] = unit;
}

void KELKnwMagnitude::UseUnitSettings(std::shared_ptr<KELIKnwUnitSettings> settings) {
  _settings = std::move(settings);
  // Starting from the built-in choices also drops earlier temporary ones. A range with no stored
  // name, or an unknown one, keeps its built-in unit.
  _rangeUnits = _defaultRangeUnits;
  if (!_settings)
    return;
  for (int range = FirstUnitRange; range <= LastUnitRange; ++range) {
    KELString name;
    if (!_settings->ReadUnitName(_name, range, name))
      continue;
    name.Strip();
    if (KELKnwUnit *unit = FindUnit(name.View()))
      _rangeUnits[static_cast<std::size_t>(range - 1)] = unit;
    else
      std::printf("Unit setting of magnitude %s, range %d: unit %s is not a unit of that magnitude \n",
                  _name.ConvertToChar(), range, name.ConvertToChar());
  }
}
