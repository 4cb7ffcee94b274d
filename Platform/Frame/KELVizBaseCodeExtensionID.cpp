//===- KELVizBaseCodeExtensionID.cpp - Registration of an extension -------===//
#include "KELVizBaseCodeExtensionID.h"

#include <algorithm>
#include <vector>

namespace {
// Keeps a process-wide list of the extension records that exist and finds one by name and
// interface. The constructor adds a record and the destructor removes it, so a pointer from Find
// is valid only while that record lives.
std::vector<const KELVizBaseCodeExtensionID *> &Records() {
  static auto *records = new std::vector<const KELVizBaseCodeExtensionID *>();
  return *records;
}
} // namespace

KELVizBaseCodeExtensionID::KELVizBaseCodeExtensionID(const KELString &name, const KELString &typeName,
                                                     const KELString &interfaceName, Factory factory)
    : _name(name), _typeName(typeName), _interfaceName(interfaceName), _factory(std::move(factory)) {
  Records().push_back(this);
}

KELVizBaseCodeExtensionID::~KELVizBaseCodeExtensionID() { std::erase(Records(), this); }

KELSmartPtr<KELVizBaseCodeExtension> KELVizBaseCodeExtensionID::CreateExtension() const {
  if (!_factory)
    return {};
  // Adopt takes over the factory's one reference without adding another.
  return KELSmartPtr<KELVizBaseCodeExtension>::Adopt(_factory(*this));
}

const KELVizBaseCodeExtensionID *KELVizBaseCodeExtensionID::Find(std::string_view name,
                                                                 std::string_view interfaceName) {
  const auto &records = Records();
  // Searching from the back makes the newest match win; once that is destroyed, the earlier one is
  // found again.
  auto found = std::find_if(records.rbegin(), records.rend(), [&](const KELVizBaseCodeExtensionID *record) {
    return record->_name.View() == name && record->_interfaceName.View() == interfaceName;
  });
  return found == records.rend() ? nullptr : *found;
}
