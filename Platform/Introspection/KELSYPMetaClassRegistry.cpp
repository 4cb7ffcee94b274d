//===- KELSYPMetaClassRegistry.cpp - Class descriptions by name -----------===//
#include "KELSYPMetaClassRegistry.h"

#include "KELObjectModel.h"
#include "KELSYPMetaClassBuilder.h"

namespace {
// A parent chain longer than this is a loop in the registrations.
constexpr int kMaxParentDepth = 64;
} // namespace

// Makes class descriptions on demand and keeps them. Both public lookups take the lock and share
// FindLocked, which gets a builder from the object model, builds the description and calls itself
// for the parent. The registry is never deleted, so its descriptions also outlive static
// destruction.
KELSYPMetaClassRegistry &KELSYPMetaClassRegistry::Get() {
  static auto *registry = new KELSYPMetaClassRegistry();
  return *registry;
}

const KELSYPMetaClass *KELSYPMetaClassRegistry::Find(std::string_view className) {
  std::lock_guard lock(_mutex);
  return FindLocked(className, 0);
}

const KELSYPMetaClass *KELSYPMetaClassRegistry::FindLocked(std::string_view className, int depth) {
  // An empty parent name ends the chain here, which leaves a root description with a null parent.
  if (className.empty() || depth > kMaxParentDepth)
    return nullptr;
  auto found = _classes.find(className);
  if (found != _classes.end())
    return found->second.get();
  std::string builderName = std::string(className) + "SYPMetaClassBuilder";
  KELObjectModel &model = KELObjectModel::Get();
  // A miss is not recorded, so a builder registered later is found by the next lookup.
  if (!model.HasFactory(builderName))
    return nullptr;
  KELSmartPtr<KELBaseUnknown> object = model.CreateInstance(builderName);
  auto *builder = dynamic_cast<KELSYPMetaClassBuilder *>(object.Get());
  if (!builder)
    return nullptr;
  std::unique_ptr<KELSYPMetaClass> meta(builder->Build());
  // The parent is looked up only this once, so its builder must be registered before the first
  // lookup of a derived class.
  meta->SetParent(FindLocked(meta->GetParentName().View(), depth + 1));
  const KELSYPMetaClass *result = meta.get();
  _classes.emplace(std::string(className), std::move(meta));
  return result;
}

const KELSYPMetaClass *KELSYPMetaClassRegistry::FindForObject(const KELBaseUnknown *object) {
  if (!object)
    return nullptr;
  std::lock_guard lock(_mutex);
  const KELMetaObject *runtimeClass = object->GetMetaObject();
  if (auto known = _byRuntimeClass.find(runtimeClass); known != _byRuntimeClass.end())
    return known->second;
  // If C has no builder but its parent B has one, C misses, B is found, and the answer is stored
  // under C for its later objects.
  for (const KELMetaObject *meta = runtimeClass; meta; meta = meta->GetParent())
    if (const KELSYPMetaClass *found = FindLocked(meta->GetName(), 0)) {
      // Only a found description is kept: builders may be registered later.
      _byRuntimeClass.emplace(runtimeClass, found);
      return found;
    }
  return nullptr;
}
