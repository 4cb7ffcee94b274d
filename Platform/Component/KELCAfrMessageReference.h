//===- KELCAfrMessageReference.h - A catalog message named by a component file -*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELUnicodeString.h"

#include <optional>

/// A user-visible property of a component file given as a message of a
/// catalog: the attribute Msg="Catalog.Key" of a <Property> (the catalog
/// name, a dot, the key, itself dotted as keys are:
/// Msg="MePreferences.Window.Title"). The text set is the message in the
/// user-interface language, else the English one, else the property's
/// Value, else the component's name.
class KELCAfrMessageReference {
public:
  KELCAfrMessageReference() = default;

  /// Reads `reference`; nothing, with `error` set, when it is not "Catalog.Key".
  static std::optional<KELCAfrMessageReference> Parse(const std::string &reference, std::string &error);

  bool IsEmpty() const { return _catalog.IsEmpty(); }
  const KELString &GetCatalog() const { return _catalog; }
  const KELString &GetKey() const { return _key; }
  /// The text to show: the message as found, else `written` unless it is
  /// empty, else `name`.
  KELUnicodeString Resolve(const KELUnicodeString &written, const KELString &name) const;

private:
  KELString _catalog;
  KELString _key;
};
