//===- KELVizBaseCodeExtensionID.h - Registration of an extension -*- C++ -*-===//
#pragma once

#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELVizBaseCodeExtension.h"

#include <functional>

/// The registration record of a visualisation code extension: its name, its
/// type name, the interface it implements and the factory of its objects.
/// The record is registered while it exists: a module makes it when it is
/// loaded and destroys it when it is unloaded. A later record with the same
/// name and interface hides an earlier one until it goes.
class KELVizBaseCodeExtensionID {
public:
  /// Makes a new extension object (one reference, owned by the caller).
  using Factory = std::function<KELVizBaseCodeExtension *(const KELVizBaseCodeExtensionID &id)>;

  KELVizBaseCodeExtensionID(const KELString &name, const KELString &typeName, const KELString &interfaceName,
                            Factory factory);
  ~KELVizBaseCodeExtensionID();
  KELVizBaseCodeExtensionID(const KELVizBaseCodeExtensionID &) = delete;
  KELVizBaseCodeExtensionID &operator=(const KELVizBaseCodeExtensionID &) = delete;

  const KELString &GetName() const { return _name; }
  const KELString &GetTypeName() const { return _typeName; }
  const KELString &GetInterfaceName() const { return _interfaceName; }

  /// A new object of this extension, or null when the factory makes none.
  KELSmartPtr<KELVizBaseCodeExtension> CreateExtension() const;

  /// The registered record of `name` implementing `interfaceName`, or null.
  static const KELVizBaseCodeExtensionID *Find(std::string_view name, std::string_view interfaceName);

private:
  KELString _name;
  KELString _typeName;
  KELString _interfaceName;
  Factory _factory;
};
