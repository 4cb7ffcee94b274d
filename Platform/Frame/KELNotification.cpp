//===- KELNotification.cpp - A notice sent to subscribers -----------------===//
#include "KELNotification.h"

#include "KELObjectModel.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>

// Lets notification classes be defined at run time by name alone. RegisterClass builds a meta
// object, keeps it in a process-wide table under a mutex and gives the object model a factory
// whose notices carry that meta object. Create checks the table first and then asks the object
// model for the instance. GetMetaObject returns the carried pointer, so a single C++ class can
// stand for many registered names. A parent has to be registered before its children.
const KELMetaObject *KELNotification::ClassMetaObject() {
  static const KELMetaObject meta("KELNotification", KELBaseUnknown::ClassMetaObject(), "System");
  return &meta;
}

namespace {
/// The classes registered by name. Their names and descriptions live until
/// the process ends, since notices and type queries point at them.
struct RegisteredClasses {
  std::mutex mutex;
  // Appending to a deque leaves its existing elements in place, so pointers to names and meta
  // objects handed out earlier stay valid as more classes are registered.
  std::deque<std::string> names;
  std::deque<std::string> frameworks;
  std::deque<KELMetaObject> metas;
  std::map<std::string, const KELMetaObject *, std::less<>> byName;
};

RegisteredClasses &Registered() {
  // Allocated once and not deleted, so the table outlasts static objects that may still use a
  // notice at exit.
  static RegisteredClasses *classes = new RegisteredClasses();
  return *classes;
}

/// A notice of a class registered by name.
class KELNamedNotification : public KELNotification {
public:
  explicit KELNamedNotification(const KELMetaObject *meta) : KELNotification(meta) {}
};
} // namespace

KELNotification::KELNotification() : _meta(nullptr) {}

KELNotification::KELNotification(const KELMetaObject *meta) : _meta(meta) {}

HRESULT KELNotification::RegisterClass(KELObjectModel &model, const KELString &className, const KELString &parentName,
                                       const char *framework) {
  if (className.IsEmpty())
    return E_INVALIDARG;
  const KELMetaObject *meta = nullptr;
  {
    RegisteredClasses &classes = Registered();
    // One lock spans the lookup and the insertion, so two threads cannot both add the same name.
    std::lock_guard lock(classes.mutex);
    if (classes.byName.count(className.View()))
      return S_FALSE;
    const KELMetaObject *parent = nullptr;
    if (parentName == ClassMetaObject()->GetName())
      parent = ClassMetaObject();
    else if (auto found = classes.byName.find(parentName.View()); found != classes.byName.end())
      parent = found->second;
    // Tested before anything is stored, so an unknown parent leaves the table unchanged.
    if (!parent)
      return E_INVALIDARG;
    classes.names.push_back(className.Str());
    classes.frameworks.push_back(framework ? framework : "");
    // Built from the stored strings rather than the arguments, which may be gone after the call.
    classes.metas.emplace_back(classes.names.back().c_str(), parent, classes.frameworks.back().c_str());
    meta = &classes.metas.back();
    classes.byName.emplace(classes.names.back(), meta);
  }
  // Runs after the lock is released, so the object model is not called with the table's mutex
  // held. The lambda needs only the meta pointer, which stays valid until the process ends.
  model.RegisterFactory(className.View(), [meta]() -> KELBaseUnknown * { return new KELNamedNotification(meta); });
  return S_OK;
}

const KELMetaObject *KELNotification::FindClass(std::string_view className) {
  RegisteredClasses &classes = Registered();
  std::lock_guard lock(classes.mutex);
  auto found = classes.byName.find(className);
  return found == classes.byName.end() ? nullptr : found->second;
}

KELSmartPtr<KELNotification> KELNotification::Create(std::string_view className) {
  KELObjectModel &model = KELObjectModel::Get();
  // The object model may also make objects that are not notices; names missing from the table stop
  // here.
  if (!FindClass(className))
    return {};
  KELSmartPtr<KELBaseUnknown> made = model.CreateInstance(className);
  auto *notice = dynamic_cast<KELNotification *>(made.Get());
  return KELSmartPtr<KELNotification>(notice);
}

// A notice of a registered class answers with that class; a compiled
// subclass overrides this through its own class declaration.
const KELMetaObject *KELNotification::GetMetaObject() const { return _meta ? _meta : ClassMetaObject(); }
