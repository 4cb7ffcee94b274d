//===- KELWeakRef.h - Weak reference to a platform object -------*- C++ -*-===//
#pragma once

#include "KELSmartPtr.h"
#include "KELWeakReferenceable.h"

#include <utility>

/// Refers to an object without keeping it alive. Lock() gives a strong
/// reference while the object lives and null once it is gone.
template <typename T> class KELWeakRef {
public:
  KELWeakRef() = default;
  explicit KELWeakRef(T *object) {
    if (auto *referenceable = dynamic_cast<KELWeakReferenceable *>(object))
      _control = referenceable->AcquireWeakControl();
  }
  KELWeakRef(const KELWeakRef &other) : _control(other._control) {
    if (_control)
      _control->AddWeak();
  }
  KELWeakRef(KELWeakRef &&other) noexcept : _control(std::exchange(other._control, nullptr)) {}
  KELWeakRef &operator=(KELWeakRef other) noexcept {
    std::swap(_control, other._control);
    return *this;
  }
  ~KELWeakRef() {
    if (_control)
      _control->ReleaseWeak();
  }

  /// A strong reference to the object, or null when it is gone.
  KELSmartPtr<T> Lock() const {
    if (!_control)
      return {};
    return KELSmartPtr<T>(dynamic_cast<T *>(_control->GetLiveObject()));
  }
  bool IsExpired() const { return !_control || !_control->GetLiveObject(); }
  bool IsEmpty() const { return _control == nullptr; }

private:
  KELWeakControlBlock *_control = nullptr;
};
