//===- KELListVal.h - Ordered lists indexed from 1 --------------*- C++ -*-===//
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

/// An ordered list of values whose positions run from 1 to Size(), as every
/// list of the platform does. Position 0 means "not found".
template <typename T> class KELListVal {
public:
  KELListVal() = default;
  KELListVal(std::initializer_list<T> values) : _values(values) {}

  int Size() const { return static_cast<int>(_values.size()); }
  bool IsEmpty() const { return _values.empty(); }

  /// The value at position `index` (1-based). The position must exist.
  T &operator[](int index) { return _values[static_cast<std::size_t>(index - 1)]; }
  const T &operator[](int index) const { return _values[static_cast<std::size_t>(index - 1)]; }

  void Append(T value) { _values.push_back(std::move(value)); }
  void Append(const KELListVal &other) { _values.insert(_values.end(), other._values.begin(), other._values.end()); }

  /// Inserts before position `index`; a position past the end appends.
  void InsertAt(int index, T value) {
    std::size_t at = index < 1 ? 0 : static_cast<std::size_t>(index - 1);
    if (at > _values.size())
      at = _values.size();
    _values.insert(_values.begin() + static_cast<std::ptrdiff_t>(at), std::move(value));
  }

  /// Position of the first value equal to `value`, or 0.
  int Locate(const T &value) const {
    for (std::size_t i = 0; i < _values.size(); ++i)
      if (_values[i] == value)
        return static_cast<int>(i + 1);
    return 0;
  }

  /// Removes the value at `index`; returns false when there is none.
  bool RemovePosition(int index) {
    if (index < 1 || index > Size())
      return false;
    _values.erase(_values.begin() + (index - 1));
    return true;
  }

  /// Removes the first value equal to `value`; returns its old position or 0.
  int RemoveValue(const T &value) {
    int at = Locate(value);
    if (at)
      RemovePosition(at);
    return at;
  }

  void RemoveAll() { _values.clear(); }

  auto begin() { return _values.begin(); }
  auto end() { return _values.end(); }
  auto begin() const { return _values.begin(); }
  auto end() const { return _values.end(); }

  bool operator==(const KELListVal &other) const = default;

private:
  std::vector<T> _values;
};

class KELString;
class KELUnicodeString;
using KELListValKELString = KELListVal<KELString>;
using KELListValKELUnicodeString = KELListVal<KELUnicodeString>;
using KELListValint = KELListVal<int>;
using KELListValdouble = KELListVal<double>;
