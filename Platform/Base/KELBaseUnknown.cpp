//===- KELBaseUnknown.cpp - Reference-counted root of all objects ---------===//
#include "KELBaseUnknown.h"

#include "KELObjectModel.h"

// Counts references atomically and passes interface queries to the object model, whose result is
// already counted for the caller. A new object starts at one reference.
unsigned long KELBaseUnknown::AddRef() { return ++_refCount; }

unsigned long KELBaseUnknown::Release() {
  // Kept in a local, since members cannot be read after the delete.
  unsigned long left = --_refCount;
  if (left == 0)
    delete this;
  return left;
}

HRESULT KELBaseUnknown::QueryInterface(std::string_view interfaceName, KELBaseUnknown **object) {
  // With a null `object` there is nowhere to store a result.
  if (!object)
    return E_POINTER;
  *object = KELObjectModel::Get().Adapt(this, interfaceName);
  return *object ? S_OK : E_NOINTERFACE;
}

const KELMetaObject *KELBaseUnknown::ClassMetaObject() {
  static const KELMetaObject meta("KELBaseUnknown", nullptr, "System");
  return &meta;
}

const KELMetaObject *KELBaseUnknown::GetMetaObject() const { return ClassMetaObject(); }
