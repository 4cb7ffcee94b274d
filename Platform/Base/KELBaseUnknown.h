//===- KELBaseUnknown.h - Reference-counted root of all objects -*- C++ -*-===//
#pragma once

#include "KELMetaObject.h"
#include "KELStatus.h"

#include <atomic>
#include <string_view>

/// The root of every platform object and interface: a reference count, the
/// run-time class, and interface queries by name. Interfaces derive from it
/// virtually, so one object has one count whatever interfaces it implements.
class KELBaseUnknown {
public:
  KELBaseUnknown() = default;
  KELBaseUnknown(const KELBaseUnknown &) = delete;
  KELBaseUnknown &operator=(const KELBaseUnknown &) = delete;

  /// Adds a reference; returns the new count.
  unsigned long AddRef();
  /// Drops a reference and deletes the object at zero; returns the new count.
  unsigned long Release();
  unsigned long GetRefCount() const { return _refCount.load(); }

  /// Asks for the interface called `interfaceName`. On success `*object` is an
  /// added reference to a KELBaseUnknown that implements it (the object itself
  /// or an adapter of it) and the result is S_OK; otherwise E_NOINTERFACE.
  virtual HRESULT QueryInterface(std::string_view interfaceName, KELBaseUnknown **object);

  static const KELMetaObject *ClassMetaObject();
  virtual const KELMetaObject *GetMetaObject() const;
  const char *GetClassName() const { return GetMetaObject()->GetName(); }
  /// True when the object's class is exactly `className`.
  bool IsA(std::string_view className) const { return className == GetClassName(); }
  /// True when the object's class is `className` or derives from it.
  bool IsAKindOf(std::string_view className) const { return GetMetaObject()->IsAKindOf(className); }

protected:
  virtual ~KELBaseUnknown() = default;

private:
  std::atomic<unsigned long> _refCount{1};
};
