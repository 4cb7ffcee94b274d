//===- KELWeakRef.h - Weak reference to a platform object -------*- C++ -*-===//
#pragma once

#include "KELSmartPtr.h"
#include "KELWeakReferenceable.h"

#include <utility>

/// Refers to an object without keeping it alive. Lock() gives a strong
/// reference while the object lives and null once it is gone. The object is
/// kept as the type asked for: while the block tells it alive it is that
/// object, so Lock() needs no cast.
template <typename T> class KELWeakRef {
public:
  KELWeakRef() = default;
  explicit KELWeakRef(T *object) {
    if (auto *referenceable = dynamic_cast<KELWeakReferenceable *>(object)) {
      _control = referenceable->AcquireWeakControl();
      _object = object;
    }
  }
  KELWeakRef(const KELWeakRef &other) : _control(other._control), _object(other._object) {
    if (_control)
      _control->AddWeak();
  }
  KELWeakRef(KELWeakRef &&other) noexcept
      : _control(std::exchange(other._control, nullptr)), _object(std::exchange(other._object, nullptr)) {}
  KELWeakRef &operator=(KELWeakRef other) noexcept {
    std::swap(_control, other._control);
    std::swap(_object, other._object);
    return *this;
  }
  ~KELWeakRef() {
    if (_control)
      _control->ReleaseWeak();
  }

  /// A strong reference to the object, or null when it is gone.
  KELSmartPtr<T> Lock() const {
    if (!_control || !_control->GetLiveObject())
      return {};
    return KELSmartPtr<T>(_object);
  }
  bool IsExpired() const { return !_control || !_control->GetLiveObject(); }
  bool IsEmpty() const { return _control == nullptr; }

private:
  KELWeakControlBlock *_control = nullptr;
  T *_object = nullptr;
};
