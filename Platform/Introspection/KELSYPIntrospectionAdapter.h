//===- KELSYPIntrospectionAdapter.h - Introspection of described objects -*- C++ -*-===//
#pragma once

#include "KELISYPIntrospectable.h"
#include "KELWeakRef.h"

#include <type_traits>

class KELObjectModel;
struct KELSYPPropertyDescription;

/// The introspection adapter of every KELSYPObject whose class (or an
/// ancestor class) has a description. It follows its object weakly, so an
/// adapter kept too long answers E_FAIL instead of touching a freed object.
class KELSYPIntrospectionAdapter : public KELISYPIntrospectable {
  KEL_DECLARE_CLASS(KELSYPIntrospectionAdapter)
public:
  KELSYPIntrospectionAdapter(KELSYPObject *object, const KELSYPMetaClass *meta);

  const KELSYPMetaClass *GetMetaClass() const override { return _meta; }
  bool HasProperty(const KELString &name) const override;
  KELString GetPropertyType(const KELString &name) const override;
  HRESULT GetPropertyValue(const KELString &name, KELSYPValue &out) const override;
  HRESULT SetPropertyValue(const KELString &name, const KELSYPValue &value) override;
  HRESULT SetPropertyFromText(const KELString &name, const KELUnicodeString &text) override;
  HRESULT DispatchPropertyChange(const KELString &name) override;
  int BindListener(KELSYPObject::Listener listener) override;
  void UnbindListener(int id) override;
  HRESULT InvokeEventHandler(const KELString &name, KELSYPEventArgs &args) override;

  /// Announces that `property` of `self` changed: its adapter dispatches the
  /// notice. Without an adapter, reports the check failure "Bad
  /// Introspectable implementation!" with `source` and announces nothing.
  static void Announce(KELBaseUnknown *self, const char *property, const char *source);
  /// As above, for an object known to be described: no cast finds its description.
  static void Announce(KELSYPObject *self, const char *property, const char *source);
  /// Stores `value` in `field` of `self` and announces `property` as
  /// Announce does, only when the value differs from what the field held;
  /// true when it did.
  template <typename Self, typename Value>
  static bool SetAndAnnounce(Self *self, Value &field, const std::type_identity_t<Value> &value, const char *property,
                             const char *source) {
    if (field == value)
      return false;
    field = value;
    Announce(self, property, source);
    return true;
  }

  /// Registers the adapter for every class of the object model.
  static void Register(KELObjectModel &model);

private:
  /// Sets `property` (found already, or null) to `value`.
  HRESULT SetDescribedValue(const KELSYPPropertyDescription *property, const KELSYPValue &value);
  /// Announce for `self`, `described` being `self` as a described object or null.
  static void AnnounceOf(KELSYPObject *described, KELBaseUnknown *self, const char *property, const char *source);

  KELWeakRef<KELSYPObject> _object;
  const KELSYPMetaClass *_meta;
};
