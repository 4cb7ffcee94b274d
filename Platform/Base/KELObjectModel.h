//===- KELObjectModel.h - Factories and interface adapters ------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSmartPtr.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

/// The object model: factories of classes by name and the interface adapters
/// of each class. Each library fills it from one registration function of its
/// own, called when the library is loaded (the platform's is
/// KELPlatformRegisterClasses, above all its services). Nothing registers from
/// static constructors.
class KELObjectModel {
public:
  /// Makes a new object; the caller owns the one reference it holds.
  using Factory = std::function<KELBaseUnknown *()>;
  /// Gives an added reference to the object or an adapter of it that
  /// implements the interface, or null.
  using Adapter = std::function<KELBaseUnknown *(KELBaseUnknown *object)>;

  /// The process's object model.
  static KELObjectModel &Get();

  void RegisterFactory(std::string_view className, Factory factory);
  bool HasFactory(std::string_view className) const;

  /// Makes an object of class `className`. An unknown class gives null, a
  /// negative `*status` (when given) and a message in GetLastError().
  KELSmartPtr<KELBaseUnknown> CreateInstance(std::string_view className, HRESULT *status = nullptr);

  /// Registers `adapter` as the implementation of `interfaceName` for objects
  /// of `className` and of every class derived from it.
  void RegisterAdapter(std::string_view className, std::string_view interfaceName, Adapter adapter);

  /// Registers that class `Class` itself implements interface `I`.
  template <typename Class, typename I> void RegisterImplementation(std::string_view className) {
    RegisterAdapter(className, I::InterfaceName, [](KELBaseUnknown *object) -> KELBaseUnknown * {
      I *typed = dynamic_cast<I *>(object);
      if (!typed)
        return nullptr;
      typed->AddRef();
      return typed;
    });
  }

  /// The adapter of `object` for `interfaceName`, nearest class first; an
  /// added reference, or null.
  KELBaseUnknown *Adapt(KELBaseUnknown *object, std::string_view interfaceName) const;

  /// The message of the last failed creation, or an empty text.
  std::string GetLastError() const;

private:
  /// The adapters that may serve one run-time class for one interface, nearest class first.
  using AdapterChain = std::vector<Adapter>;

  KELObjectModel() = default;
  /// The chain of `meta` for `interfaceName`, found along the class's ancestors once.
  std::shared_ptr<const AdapterChain> ChainLocked(const KELMetaObject *meta, std::string_view interfaceName) const;

  mutable std::mutex _mutex;
  std::map<std::string, Factory, std::less<>> _factories;
  std::map<std::string, Adapter, std::less<>> _adapters; // key: class + '\n' + interface
  // The chains asked for so far, by run-time class (whose description lives
  // as long as the process), each with its interface; a registration forgets them.
  mutable std::unordered_map<const KELMetaObject *,
                             std::vector<std::pair<std::string, std::shared_ptr<const AdapterChain>>>>
      _chains;
  std::string _lastError;
};
