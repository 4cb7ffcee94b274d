//===- KELObjectModel.cpp - Factories and interface adapters --------------===//
#include "KELObjectModel.h"

namespace {
// Maps class names to factories, and pairs of class and interface to adapters, with all tables
// guarded by one mutex. A query gathers the adapters of the object's run-time class and its
// ancestors into a remembered chain and tries them in turn. Factories and adapters run with the
// mutex released, so they may call back into the model.
std::string AdapterKey(std::string_view className, std::string_view interfaceName) {
  std::string key(className);
  // The separator keeps pairs apart that would otherwise join alike, such as AB with C and A with
  // BC.
  key += '\n';
  key += interfaceName;
  return key;
}
} // namespace

KELObjectModel &KELObjectModel::Get() {
  // Allocated once and never deleted, so it stays usable while static objects are destroyed at
  // exit.
  static KELObjectModel *model = new KELObjectModel();
  return *model;
}

void KELObjectModel::RegisterFactory(std::string_view className, Factory factory) {
  std::lock_guard lock(_mutex);
  _factories[std::string(className)] = std::move(factory);
}

bool KELObjectModel::HasFactory(std::string_view className) const {
  std::lock_guard lock(_mutex);
  return _factories.find(className) != _factories.end();
}

KELSmartPtr<KELBaseUnknown> KELObjectModel::CreateInstance(std::string_view className, HRESULT *status) {
  Factory factory;
  {
    std::lock_guard lock(_mutex);
    auto found = _factories.find(className);
    if (found == _factories.end()) {
      _lastError = "Unknown class \"" + std::string(className) + "\": no factory is registered under that name";
      if (status)
        *status = E_FAIL;
      return {};
    }
    // Copied so that the call below needs neither the lock nor the map entry.
    factory = found->second;
  }
  // The new object already carries one reference; building the holder from the raw pointer would
  // add a second that nobody releases.
  KELSmartPtr<KELBaseUnknown> object = KELSmartPtr<KELBaseUnknown>::Adopt(factory());
  if (status)
    *status = object ? S_OK : E_FAIL;
  if (!object) {
    std::lock_guard lock(_mutex);
    _lastError = "The factory of class \"" + std::string(className) + "\" made no object";
  }
  return object;
}

void KELObjectModel::RegisterAdapter(std::string_view className, std::string_view interfaceName, Adapter adapter) {
  std::lock_guard lock(_mutex);
  _adapters[AdapterKey(className, interfaceName)] = std::move(adapter);
  // Any remembered chain, even an empty one, may lack the new adapter.
  _chains.clear();
}

// The caller must hold the mutex. Empty chains are remembered too, so a repeated query that finds
// no adapter skips the walk.
std::shared_ptr<const KELObjectModel::AdapterChain> KELObjectModel::ChainLocked(const KELMetaObject *meta,
                                                                                std::string_view interfaceName) const {
  auto &kept = _chains[meta];
  for (const auto &[keptInterface, chain] : kept)
    if (keptInterface == interfaceName)
      return chain;
  auto chain = std::make_shared<AdapterChain>();
  for (const KELMetaObject *ancestor = meta; ancestor; ancestor = ancestor->GetParent())
    if (auto found = _adapters.find(AdapterKey(ancestor->GetName(), interfaceName)); found != _adapters.end())
      chain->push_back(found->second);
  kept.emplace_back(std::string(interfaceName), chain);
  return chain;
}

KELBaseUnknown *KELObjectModel::Adapt(KELBaseUnknown *object, std::string_view interfaceName) const {
  if (!object)
    return nullptr;
  // Each adapter is called outside the lock: it may ask the object model again.
  std::shared_ptr<const AdapterChain> chain;
  {
    std::lock_guard lock(_mutex);
    // Shared ownership keeps the chain alive if a registration clears the map while its adapters
    // run.
    chain = ChainLocked(object->GetMetaObject(), interfaceName);
  }
  for (const Adapter &adapter : *chain)
    if (KELBaseUnknown *result = adapter(object))
      return result;
  return nullptr;
}

std::string KELObjectModel::GetLastError() const {
  std::lock_guard lock(_mutex);
  return _lastError;
}
