//===- KELSYPMetaClassRegistry.h - Class descriptions by name ---*- C++ -*-===//
#pragma once

#include "KELSYPMetaClass.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

/// The class descriptions of the process, made on first use from the
/// builders registered with the object model and then kept.
class KELSYPMetaClassRegistry {
public:
  static KELSYPMetaClassRegistry &Get();

  /// The description of `className`, its parent chain resolved; null when no
  /// builder is registered for it.
  const KELSYPMetaClass *Find(std::string_view className);
  /// The description of the object's class or of its nearest described
  /// ancestor class, or null.
  const KELSYPMetaClass *FindForObject(const KELBaseUnknown *object);

private:
  KELSYPMetaClassRegistry() = default;
  const KELSYPMetaClass *FindLocked(std::string_view className, int depth);

  std::recursive_mutex _mutex;
  std::map<std::string, std::unique_ptr<KELSYPMetaClass>, std::less<>> _classes;
  /// Answers of FindForObject by run-time class, kept once found.
  std::unordered_map<const KELMetaObject *, const KELSYPMetaClass *> _byRuntimeClass;
};
