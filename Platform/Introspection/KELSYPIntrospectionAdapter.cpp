//===- KELSYPIntrospectionAdapter.cpp - Introspection of described objects ===//
#include "KELSYPIntrospectionAdapter.h"

#include "KELCheckFailure.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClass.h"
#include "KELSYPMetaClassRegistry.h"

// Answers introspection calls by pairing a weakly held object with its class description: the
// description finds a property or handler by name, a lock on the object holds it for the call, and
// the accessor found runs on it. Text takes the same path as a value once it is parsed. Change
// notices have a static route as well: Announce tells a described object's listeners directly and
// goes through a queried adapter otherwise. Register supplies the function that makes adapters for
// described objects.
KEL_IMPLEMENT_CLASS(KELSYPIntrospectionAdapter, KELBaseUnknown, "Introspection")

KELSYPIntrospectionAdapter::KELSYPIntrospectionAdapter(KELSYPObject *object, const KELSYPMetaClass *meta)
    : _object(object), _meta(meta) {}

bool KELSYPIntrospectionAdapter::HasProperty(const KELString &name) const { return _meta->FindProperty(name.View()); }

KELString KELSYPIntrospectionAdapter::GetPropertyType(const KELString &name) const {
  const KELSYPPropertyDescription *property = _meta->FindProperty(name.View());
  return property ? property->typeName : KELString();
}

HRESULT KELSYPIntrospectionAdapter::GetPropertyValue(const KELString &name, KELSYPValue &out) const {
  const KELSYPPropertyDescription *property = _meta->FindProperty(name.View());
  KELSmartPtr<KELSYPObject> object = _object.Lock();
  if (!property || !object || !property->getter)
    return E_FAIL;
  // The getter's status is passed on unchanged: one made by AddTypedProperty answers E_NOINTERFACE
  // when the object is not of the class it was written for.
  return property->getter(object.Get(), out);
}

HRESULT KELSYPIntrospectionAdapter::SetPropertyValue(const KELString &name, const KELSYPValue &value) {
  return SetDescribedValue(_meta->FindProperty(name.View()), value);
}

HRESULT KELSYPIntrospectionAdapter::SetDescribedValue(const KELSYPPropertyDescription *property,
                                                      const KELSYPValue &value) {
  KELSmartPtr<KELSYPObject> object = _object.Lock();
  if (!property || !object)
    return E_FAIL;
  // The setter is tested as well as the flag, because calling an empty std::function throws. A
  // missing property or object was answered above, so E_ACCESSDENIED means that both exist.
  if (property->readOnly || !property->setter)
    return E_ACCESSDENIED;
  return property->setter(object.Get(), value);
}

HRESULT KELSYPIntrospectionAdapter::SetPropertyFromText(const KELString &name, const KELUnicodeString &text) {
  const KELSYPPropertyDescription *property = _meta->FindProperty(name.View());
  if (!property)
    return E_FAIL;
  // Refused before the text is parsed, so bad text for a read-only property gives E_ACCESSDENIED,
  // not E_INVALIDARG. The object itself is first checked in SetDescribedValue: once it is gone,
  // bad text still gives E_INVALIDARG and good text E_FAIL.
  if (property->readOnly || !property->setter)
    return E_ACCESSDENIED;
  KELSYPValue value;
  if (!KELSYPValue::FromText(property->typeName.View(), text, value))
    return E_INVALIDARG;
  // Passing on the description found above spares a second search through the parent chain.
  return SetDescribedValue(property, value);
}

HRESULT KELSYPIntrospectionAdapter::DispatchPropertyChange(const KELString &name) {
  KELSmartPtr<KELSYPObject> object = _object.Lock();
  if (!object)
    return E_FAIL;
  // The local smart pointer holds the object while its listeners run, even if one of them drops
  // the last other reference.
  object->NotifyPropertyListeners(name);
  return S_OK;
}

int KELSYPIntrospectionAdapter::BindListener(KELSYPObject::Listener listener) {
  KELSmartPtr<KELSYPObject> object = _object.Lock();
  // RemovePropertyListener ignores id 0, so the result of a failed bind may be handed to
  // UnbindListener.
  return object ? object->AddPropertyListener(std::move(listener)) : 0;
}

void KELSYPIntrospectionAdapter::UnbindListener(int id) {
  if (KELSmartPtr<KELSYPObject> object = _object.Lock())
    object->RemovePropertyListener(id);
}

HRESULT KELSYPIntrospectionAdapter::InvokeEventHandler(const KELString &name, KELSYPEventArgs &args) {
  const KELSYPEventHandlerDescription *handler = _meta->FindEventHandler(name.View());
  KELSmartPtr<KELSYPObject> object = _object.Lock();
  if (!handler || !object || !handler->handler)
    return E_FAIL;
  // The handler returns nothing, so S_OK reports that the call was made and says nothing of its
  // outcome.
  handler->handler(object.Get(), args);
  return S_OK;
}

void KELSYPIntrospectionAdapter::Announce(KELBaseUnknown *self, const char *property, const char *source) {
  // A null cast result is expected for objects outside the KELSYPObject hierarchy; AnnounceOf then
  // uses `self` to query for an adapter.
  AnnounceOf(dynamic_cast<KELSYPObject *>(self), self, property, source);
}

void KELSYPIntrospectionAdapter::Announce(KELSYPObject *self, const char *property, const char *source) {
  AnnounceOf(self, self, property, source);
}

void KELSYPIntrospectionAdapter::AnnounceOf(KELSYPObject *described, KELBaseUnknown *self, const char *property,
                                            const char *source) {
  // A described object always has an adapter (this one, registered for every
  // class); with no view bound to it there is nobody to tell. Setters run
  // this for every property a file sets, so the adapter is not made then.
  // A described object's adapter would only hand the notice to the object's
  // listeners: they hear it directly, without an adapter made per notice.
  // Whether the object is described is asked of the registry until it is.
  if (described && (described->IsKnownDescribed() || KELSYPMetaClassRegistry::Get().FindForObject(self))) {
    // Marking the object lets later notices skip FindForObject, which takes the registry's lock
    // and searches a map.
    described->SetKnownDescribed();
    // Counting first avoids building a KELString from the name when nobody listens.
    if (described->GetPropertyListenerCount() != 0)
      described->NotifyPropertyListeners(property);
    return;
  }
  KELSmartPtr<KELISYPIntrospectable> adapter = KELQueryInterface<KELISYPIntrospectable>(self);
  if (!adapter) {
    CheckFailure__("Bad Introspectable implementation!", source);
    return;
  }
  adapter->DispatchPropertyChange(property);
}

void KELSYPIntrospectionAdapter::Register(KELObjectModel &model) {
  model.RegisterAdapter("KELBaseUnknown", KELISYPIntrospectable::InterfaceName,
                        [](KELBaseUnknown *object) -> KELBaseUnknown * {
                          auto *described = dynamic_cast<KELSYPObject *>(object);
                          if (!described)
                            return nullptr;
                          // An undescribed class with a described ancestor still gets an adapter,
                          // which then works from the ancestor's description.
                          const KELSYPMetaClass *meta = KELSYPMetaClassRegistry::Get().FindForObject(object);
                          // The adapter keeps `meta` as a plain pointer, which relies on the
                          // registry keeping its descriptions for the whole process.
                          return meta ? new KELSYPIntrospectionAdapter(described, meta) : nullptr;
                        });
}
