//===- KELKnwParm.h - A parameter made by the volatile factory --*- C++ -*-===//
#pragma once

#include "KELIKnwParm.h"

/// A parameter that lives only as long as someone holds it: nothing stores it.
class KELKnwParm : public KELIKnwParm {
  KEL_DECLARE_CLASS(KELKnwParm)
public:
  KELKnwParm(KELIKnwMagnitude *magnitude, KELString name, double baseValue)
      : _magnitude(magnitude), _name(std::move(name)), _value(baseValue) {}

  KELString GetName() const override { return _name; }
  KELSmartPtr<KELIKnwMagnitude> GetMagnitude() const override { return _magnitude; }
  double GetValue() const override { return _value; }
  HRESULT SetValue(double baseValue) override;
  KELKnwParmRange *GetRange() override { return &_range; }

private:
  KELSmartPtr<KELIKnwMagnitude> _magnitude;
  KELString _name;
  double _value;
  KELKnwParmRange _range;
};
