//===- KELSYPClassDescriber.h - One line per property of a class -*- C++ -*-===//
#pragma once

#include "KELSYPEventArgs.h"
#include "KELSYPMetaClass.h"
#include "KELSYPObject.h"
#include "KELSYPValue.h"

#include <functional>
#include <string_view>
#include <type_traits>

/// Fills the description of `Class` with one line per property or event
/// handler, written beside the class's registration:
///
///   KELSYPClassDescriber<Item>(meta)
///       .Property("Indent", "int", &Item::GetIndent, &Item::SetIndent)
///       .ReadOnly("ChangeAfterLoad", "bool", &Item::GetChangeAfterLoad)
///       .Collection("Items")
///       .Handler("ClickCB", &Item::ClickCB);
///
/// A getter is a member function of `Class` (or of a base) or any callable
/// taking `Class &`, and gives an int, a bool, a double, a KELString, a
/// KELUnicodeString or a KELSYPValue. A setter is a member function taking
/// one value of those types (a KELSYPValue excepted); the value set is read
/// as that type, and one of another type is refused with E_INVALIDARG before
/// the setter runs. A property of type "bool" is given 0 or 1 even where its
/// setter takes an int. Properties keep the order in which they are listed.
template <typename Class> class KELSYPClassDescriber {
public:
  explicit KELSYPClassDescriber(KELSYPMetaClass &meta) : _meta(meta) {}

  /// A property read by `get` and written by `set`.
  template <typename Getter, typename Owner, typename Argument>
  KELSYPClassDescriber &Property(const char *name, const char *typeName, Getter get, void (Owner::*set)(Argument)) {
    static_assert(std::is_base_of_v<Owner, Class>, "the setter must be a member of the class or of a base");
    using Value = std::remove_cvref_t<Argument>;
    bool asFlag = std::string_view(typeName) == "bool";
    auto write = [set, asFlag](Class &object, const KELSYPValue &value) -> HRESULT {
      Value typed{};
      if (!Read(value, typed))
        return E_INVALIDARG;
      if constexpr (std::is_same_v<Value, int>)
        if (asFlag)
          typed = typed != 0;
      (object.*set)(typed);
      return S_OK;
    };
    _meta.AddTypedProperty<Class>(name, typeName, Reader(get), write);
    return *this;
  }

  /// A property read by `get` that cannot be set.
  template <typename Getter> KELSYPClassDescriber &ReadOnly(const char *name, const char *typeName, Getter get) {
    _meta.AddTypedProperty<Class>(name, typeName, Reader(get));
    return *this;
  }

  /// A read-only property of type "KELISYPCollection" whose value is the
  /// object itself, as the collection of its children.
  KELSYPClassDescriber &Collection(const char *name) {
    return ReadOnly(name, "KELISYPCollection",
                    [](Class &object) { return KELSYPValue::Object(static_cast<KELSYPObject *>(&object)); });
  }

  /// An event handler called by name with the event's arguments.
  template <typename Owner> KELSYPClassDescriber &Handler(const char *name, void (Owner::*handler)(KELSYPEventArgs &)) {
    static_assert(std::is_base_of_v<Owner, Class>, "the handler must be a member of the class or of a base");
    _meta.AddTypedEventHandler<Class>(name,
                                      [handler](Class &object, KELSYPEventArgs &args) { (object.*handler)(args); });
    return *this;
  }

private:
  template <typename Getter> static std::function<KELSYPValue(Class &)> Reader(Getter get) {
    return [get](Class &object) { return ToValue(std::invoke(get, object)); };
  }

  static KELSYPValue ToValue(bool flag) { return KELSYPValue::Int(flag); }
  static KELSYPValue ToValue(int number) { return KELSYPValue::Int(number); }
  static KELSYPValue ToValue(double number) { return KELSYPValue::Double(number); }
  static KELSYPValue ToValue(const KELString &text) { return KELSYPValue::String(text); }
  static KELSYPValue ToValue(const KELUnicodeString &text) { return KELSYPValue::Unicode(text); }
  static KELSYPValue ToValue(KELSYPValue value) { return value; }

  template <typename Value> static bool Read(const KELSYPValue &value, Value &out) {
    if constexpr (std::is_same_v<Value, bool>) {
      int flag = 0;
      if (!value.GetInt(flag))
        return false;
      out = flag != 0;
      return true;
    } else if constexpr (std::is_same_v<Value, int>) {
      return value.GetInt(out);
    } else if constexpr (std::is_same_v<Value, double>) {
      return value.GetDouble(out);
    } else if constexpr (std::is_same_v<Value, KELString>) {
      return value.GetString(out);
    } else {
      static_assert(std::is_same_v<Value, KELUnicodeString>, "a setter takes a bool, int, double or text");
      return value.GetUnicode(out);
    }
  }

  KELSYPMetaClass &_meta;
};
