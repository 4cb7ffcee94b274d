//===- KELSmartPtr.h - Holder of one reference ------------------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"

#include <utility>

/// Holds one reference to a platform object and releases it when it goes.
/// Built from a raw pointer it adds a reference; Adopt() takes over a reference
/// the caller already owns (what factories and queries return). The `_var`
/// holders of the platform are this template.
template <typename T> class KELSmartPtr {
public:
  KELSmartPtr() = default;
  KELSmartPtr(std::nullptr_t) {}
  KELSmartPtr(T *object) : _object(object) { AddRefObject(); }
  KELSmartPtr(const KELSmartPtr &other) : _object(other._object) { AddRefObject(); }
  KELSmartPtr(KELSmartPtr &&other) noexcept : _object(std::exchange(other._object, nullptr)) {}
  ~KELSmartPtr() { ReleaseObject(); }

  KELSmartPtr &operator=(KELSmartPtr other) noexcept {
    std::swap(_object, other._object);
    return *this;
  }

  /// Takes over a reference that the caller owns.
  static KELSmartPtr Adopt(T *object) {
    KELSmartPtr holder;
    holder._object = object;
    return holder;
  }

  /// Gives up the reference without releasing it.
  T *Detach() { return std::exchange(_object, nullptr); }
  void Reset() { KELSmartPtr().Swap(*this); }
  void Swap(KELSmartPtr &other) noexcept { std::swap(_object, other._object); }

  T *Get() const { return _object; }
  T *operator->() const { return _object; }
  T &operator*() const { return *_object; }
  explicit operator bool() const { return _object != nullptr; }
  bool operator==(const KELSmartPtr &other) const { return _object == other._object; }
  bool operator==(const T *other) const { return _object == other; }

private:
  void AddRefObject() {
    if (_object)
      static_cast<KELBaseUnknown *>(_object)->AddRef();
  }
  void ReleaseObject() {
    if (_object)
      static_cast<KELBaseUnknown *>(std::exchange(_object, nullptr))->Release();
  }
  T *_object = nullptr;
};

/// Queries `object` for the interface `I` (named by `I::InterfaceName`).
template <typename I> KELSmartPtr<I> KELQueryInterface(KELBaseUnknown *object) {
  if (!object)
    return {};
  KELBaseUnknown *raw = nullptr;
  if (FAILED(object->QueryInterface(I::InterfaceName, &raw)) || !raw)
    return {};
  I *typed = dynamic_cast<I *>(raw);
  if (!typed) {
    raw->Release();
    return {};
  }
  return KELSmartPtr<I>::Adopt(typed);
}
