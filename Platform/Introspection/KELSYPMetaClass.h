//===- KELSYPMetaClass.h - Introspectable description of a class -*- C++ -*-===//
#pragma once

#include "KELSYPEventArgs.h"
#include "KELSYPObject.h"
#include "KELSYPValue.h"
#include "KELStatus.h"
#include "KELString.h"

#include <atomic>
#include <functional>
#include <typeinfo>
#include <vector>

/// One property of a class description.
struct KELSYPPropertyDescription {
  using Getter = std::function<HRESULT(KELSYPObject *self, KELSYPValue &out)>;
  using Setter = std::function<HRESULT(KELSYPObject *self, const KELSYPValue &value)>;
  KELString name;
  KELString typeName;
  bool readOnly = false;
  Getter getter;
  Setter setter;
};

/// One event handler of a class description, called by name.
struct KELSYPEventHandlerDescription {
  using Handler = std::function<void(KELSYPObject *self, KELSYPEventArgs &args)>;
  KELString name;
  KELString argumentType;
  Handler handler;
};

/// The description of an introspectable class: its name, its parent class,
/// its properties grouped by type (each with name, type name, read-only flag,
/// getter and setter) and its event handlers by name. Lookups fall back to
/// the parent's description, so a class lists only what it adds.
class KELSYPMetaClass {
public:
  KELSYPMetaClass(KELString name, KELString parentName) : _name(std::move(name)), _parentName(std::move(parentName)) {}

  const KELString &GetName() const { return _name; }
  const KELString &GetParentName() const { return _parentName; }
  const KELSYPMetaClass *GetParent() const { return _parent; }
  void SetParent(const KELSYPMetaClass *parent) { _parent = parent; }

  /// Adds a property; one added again under the same name replaces the first.
  void AddProperty(KELSYPPropertyDescription property);
  void AddEventHandler(KELSYPEventHandlerDescription handler);

  /// Adds a property whose accessors take the object as `Class`; a null
  /// setter makes it read only.
  template <typename Class>
  void AddTypedProperty(const KELString &name, const KELString &typeName, std::function<KELSYPValue(Class &)> get,
                        std::function<HRESULT(Class &, const KELSYPValue &)> set = nullptr);
  template <typename Class>
  void AddTypedEventHandler(const KELString &name, std::function<void(Class &, KELSYPEventArgs &)> handler);

  /// The property or handler of this class or the nearest ancestor, or null.
  const KELSYPPropertyDescription *FindProperty(std::string_view name) const;
  const KELSYPEventHandlerDescription *FindEventHandler(std::string_view name) const;

  /// This class's own properties, in the order they were added.
  const std::vector<KELSYPPropertyDescription> &GetOwnProperties() const { return _properties; }
  /// All property names, ancestors first.
  KELListValKELString GetAllPropertyNames() const;
  /// This class's own properties of type `typeName`, in order.
  std::vector<const KELSYPPropertyDescription *> GetPropertiesOfType(std::string_view typeName) const;
  const std::vector<KELSYPEventHandlerDescription> &GetOwnEventHandlers() const { return _handlers; }

private:
  KELString _name;
  KELString _parentName;
  const KELSYPMetaClass *_parent = nullptr;
  std::vector<KELSYPPropertyDescription> _properties;
  std::vector<KELSYPEventHandlerDescription> _handlers;
};

/// `self` as a `Class`, or null when it is none. Accessors run for every
/// bound property a view reads, so the full cast runs once per run-time
/// class met (a few are remembered): an object of a class verified already
/// is converted directly.
template <typename Class> Class *KELSYPDescribedAs(KELSYPObject *self) {
  if constexpr (requires(KELSYPObject *object) { static_cast<Class *>(object); }) {
    constexpr unsigned kRemembered = 8;
    static std::atomic<const std::type_info *> verified[kRemembered] = {};
    static std::atomic<unsigned> next{0};
    if (!self)
      return nullptr;
    const std::type_info *type = &typeid(*self);
    for (const auto &known : verified)
      if (known.load(std::memory_order_relaxed) == type)
        return static_cast<Class *>(self);
    auto *typed = dynamic_cast<Class *>(self);
    if (typed)
      verified[next.fetch_add(1, std::memory_order_relaxed) % kRemembered].store(type, std::memory_order_relaxed);
    return typed;
  } else {
    return dynamic_cast<Class *>(self);
  }
}

template <typename Class>
void KELSYPMetaClass::AddTypedProperty(const KELString &name, const KELString &typeName,
                                       std::function<KELSYPValue(Class &)> get,
                                       std::function<HRESULT(Class &, const KELSYPValue &)> set) {
  KELSYPPropertyDescription property;
  property.name = name;
  property.typeName = typeName;
  property.readOnly = !set;
  property.getter = [get](KELSYPObject *self, KELSYPValue &out) -> HRESULT {
    auto *typed = KELSYPDescribedAs<Class>(self);
    if (!typed)
      return E_NOINTERFACE;
    out = get(*typed);
    return S_OK;
  };
  if (set)
    property.setter = [set](KELSYPObject *self, const KELSYPValue &value) -> HRESULT {
      auto *typed = KELSYPDescribedAs<Class>(self);
      return typed ? set(*typed, value) : E_NOINTERFACE;
    };
  AddProperty(std::move(property));
}

template <typename Class>
void KELSYPMetaClass::AddTypedEventHandler(const KELString &name,
                                           std::function<void(Class &, KELSYPEventArgs &)> handler) {
  AddEventHandler({name, "KELSYPEventArgs", [handler](KELSYPObject *self, KELSYPEventArgs &args) {
                     if (auto *typed = KELSYPDescribedAs<Class>(self))
                       handler(*typed, args);
                   }});
}
