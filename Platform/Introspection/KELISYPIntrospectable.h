//===- KELISYPIntrospectable.h - Properties and events by name --*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSYPEventArgs.h"
#include "KELSYPObject.h"
#include "KELSYPValue.h"

class KELSYPMetaClass;

/// Reads and writes an object's properties by name through its class
/// description, dispatches its property change notices to the bound views
/// and calls its event handlers by name.
class KELISYPIntrospectable : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELISYPIntrospectable";

  virtual const KELSYPMetaClass *GetMetaClass() const = 0;
  /// True when the class description has the property.
  virtual bool HasProperty(const KELString &name) const = 0;
  /// The property's type name, or an empty text when it has none.
  virtual KELString GetPropertyType(const KELString &name) const = 0;

  /// E_FAIL for an unknown property.
  virtual HRESULT GetPropertyValue(const KELString &name, KELSYPValue &out) const = 0;
  /// E_FAIL for an unknown property, E_ACCESSDENIED for a read-only one, and
  /// the setter's status otherwise (E_INVALIDARG for a value of another type).
  virtual HRESULT SetPropertyValue(const KELString &name, const KELSYPValue &value) = 0;
  /// Reads `text` as a value of the property's type and sets it; E_INVALIDARG
  /// when the text is not a value of that type.
  virtual HRESULT SetPropertyFromText(const KELString &name, const KELUnicodeString &text) = 0;

  /// Tells the bound views that `name` changed.
  virtual HRESULT DispatchPropertyChange(const KELString &name) = 0;
  /// Binds a view's listener; returns its id, 0 on failure.
  virtual int BindListener(KELSYPObject::Listener listener) = 0;
  virtual void UnbindListener(int id) = 0;

  /// Calls the event handler `name`; E_FAIL when the class has none.
  virtual HRESULT InvokeEventHandler(const KELString &name, KELSYPEventArgs &args) = 0;
};
