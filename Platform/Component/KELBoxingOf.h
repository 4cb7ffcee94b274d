//===- KELBoxingOf.h - A value held by a reference-counted object -*- C++ -*-===//
#pragma once

#include "KELBoxedValue.h"

/// The common part of the boxed values: one value of type T inside a
/// reference-counted object, so that form item fields and events can carry
/// values of any type.
template <typename T> class KELBoxingOf : public KELBoxedValue {
public:
  explicit KELBoxingOf(T value = T()) : _value(std::move(value)) {}
  const T &GetValue() const { return _value; }
  void SetValue(T value) { _value = std::move(value); }

private:
  T _value;
};
