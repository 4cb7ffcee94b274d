//===- KELCAfrComponentServices.cpp - Instantiating component files -------===//
#include "KELCAfrComponentServices.h"

#include "KELCAfrComponentBuilder.h"
#include "KELCAfrComponentFile.h"
#include "KELCAfrComponentFileShelf.h"
#include "KELCAfrViewTemplateRegistry.h"
#include "KELEnvironment.h"
#include "KELVidWidget.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {
// The state of the services. Components are used on the user-interface
// thread only; the lock keeps the tables whole if another thread asks.
struct ServicesState {
  std::recursive_mutex mutex;
  KELListValKELString directories;
  KELCAfrComponentFileShelf files;
  // The files found by the name they were asked by, along the folders named
  // by `resolvedAlong`: a page of many items asks for the same template file
  // once per item. A name not found is looked for again the next time.
  std::unordered_map<std::string, KELString> resolved;
  KELString resolvedAlong;
  // What building each class of a file did, by path and class, to make its
  // later instances from. A class is recorded at its second build: most
  // pages are instantiated once, and the recording would be wasted on them.
  struct KeptBuild {
    bool repeatable = true; ///< false: a condition or a message; built each time
    std::shared_ptr<const KELCAfrComponentPrototype> prototype;
  };
  std::unordered_map<std::string, KeptBuild> builds;
  std::map<KELString, KELSmartPtr<KELCAfrComponent>> instances;
  std::size_t instancesDeleted = 0; ///< counts removals, after which a kept place may be gone
  std::vector<KELString> filesBeingRead;
  KELString lastError;
};

ServicesState &State() {
  static auto *state = new ServicesState();
  return *state;
}

HRESULT Report(const KELString &message) {
  State().lastError = message;
  std::printf("KELCAfrComponentServices: %s\n", message.ConvertToChar());
  std::fflush(stdout);
  return E_FAIL;
}

bool ClimbsOut(const fs::path &relative) {
  for (const fs::path &part : relative)
    if (part == "..")
      return true;
  return false;
}

bool IsFile(const fs::path &path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::shared_ptr<const KELCAfrComponentFile> LoadParsed(const KELString &path, KELString &error) {
  bool firstRead = false;
  std::shared_ptr<const KELCAfrComponentFile> file = State().files.Load(path.Str(), error, firstRead);
  if (file && firstRead)
    for (const auto &view : file->GetViewTemplates())
      KELCAfrViewTemplateRegistry::Get().Add(view);
  return file;
}

// The full path of `file`, found once per name while the component folders stay the same.
KELString ResolvedFile(const KELString &file) {
  ServicesState &state = State();
  if (KELString along = KELEnvironment::GetOrEmpty("KELMsgCatalogPath"); along != state.resolvedAlong) {
    state.resolved.clear();
    state.resolvedAlong = along;
  }
  if (auto found = state.resolved.find(file.Str()); found != state.resolved.end())
    return found->second;
  KELString path = KELCAfrComponentServices::FindComponentFile(file);
  if (!path.IsEmpty())
    state.resolved.emplace(file.Str(), path);
  return path;
}

// The tree of `className`: made from the class's prototype when it has one,
// else built, and recorded at its second build when it may be repeated.
KELSmartPtr<KELCAfrComponent> MakeTree(const KELString &path, const KELCAfrComponentFile &file,
                                       const KELString &className, KELString &error) {
  std::string key = path.Str() + '\n' + className.Str();
  KELCAfrComponentBuilder builder(file);
  auto known = State().builds.find(key);
  if (known == State().builds.end()) {
    KELSmartPtr<KELCAfrComponent> made = builder.Build(className, error);
    if (made)
      State().builds.emplace(std::move(key), ServicesState::KeptBuild());
    return made;
  }
  ServicesState::KeptBuild &kept = known->second;
  if (kept.prototype)
    if (KELSmartPtr<KELCAfrComponent> made = builder.Make(*kept.prototype, className))
      return made;
  if (kept.prototype || !kept.repeatable)
    return builder.Build(className, error);
  std::unique_ptr<KELCAfrComponentPrototype> prototype;
  KELSmartPtr<KELCAfrComponent> made = builder.Build(className, error, &prototype);
  if (made) {
    kept.repeatable = prototype != nullptr;
    kept.prototype = std::move(prototype);
  }
  return made;
}

// Keeps the file on the stack of files being instantiated while it lives.
class CurrentFile {
public:
  explicit CurrentFile(const KELString &path) { State().filesBeingRead.push_back(path); }
  ~CurrentFile() { State().filesBeingRead.pop_back(); }
};
} // namespace

void KELCAfrComponentServices::SetComponentDirectories(const KELListValKELString &directories) {
  std::lock_guard lock(State().mutex);
  State().directories = directories;
  State().resolved.clear();
}

KELListValKELString KELCAfrComponentServices::GetComponentDirectories() {
  {
    std::lock_guard lock(State().mutex);
    if (!State().directories.IsEmpty())
      return State().directories;
  }
  KELString catalogPath = KELEnvironment::GetOrEmpty("KELMsgCatalogPath");
  catalogPath.ReplaceAll("msgcatalog", "CAfrComponents");
  KELListValKELString directories;
  for (KELString &directory : catalogPath.Split(';'))
    if (!directory.Strip().IsEmpty())
      directories.Append(directory);
  return directories;
}

KELString KELCAfrComponentServices::FindComponentFile(const KELString &file) {
  KELString name = file.Stripped();
  name.ReplaceAll("\\", "/");
  if (name.IsEmpty())
    return {};
  fs::path path(name.Str());
  if (path.is_absolute())
    return IsFile(path) ? KELString(path.lexically_normal().string()) : KELString();
  if (ClimbsOut(path))
    return {};
  for (const KELString &directory : GetComponentDirectories()) {
    fs::path candidate = fs::path(directory.Str()) / path;
    if (IsFile(candidate))
      return KELString(candidate.lexically_normal().string());
  }
  return {};
}

HRESULT KELCAfrComponentServices::KELCAfrInstantiateComponent(const KELString &file, const KELString &className,
                                                              const KELString &instance,
                                                              KELICAfrComponent **component) {
  if (component)
    *component = nullptr;
  ServicesState &state = State();
  std::lock_guard lock(state.mutex);
  if (instance.IsEmpty())
    return Report("the instance name of class \"" + className + "\" of \"" + file + "\" is empty");
  // One search of the registry finds a name in use and where a new one goes.
  auto place = state.instances.lower_bound(instance);
  if (place != state.instances.end() && place->first == instance)
    return Report("the instance \"" + instance + "\" exists already");
  const std::size_t deletedBefore = state.instancesDeleted;
  KELString path = ResolvedFile(file);
  if (path.IsEmpty())
    return Report("component file \"" + file + "\" is not found in the component folders");
  KELString error;
  std::shared_ptr<const KELCAfrComponentFile> parsed = LoadParsed(path, error);
  if (!parsed)
    return Report(error);
  // Models and callers see the file under the name it was asked by (a path
  // relative to the component folders, from which a page's tree path follows).
  KELSmartPtr<KELCAfrComponent> made;
  {
    CurrentFile current(file);
    made = MakeTree(path, *parsed, className, error);
  }
  if (!made)
    return Report(error);
  made->SetOrigin(file, className);
  made->SetComponentName(instance);
  // Model constructors may have instantiated or deleted other instances
  // meanwhile: the place found is a hint the registry checks, and only while
  // no instance has been deleted since (it could have been that one).
  if (state.instancesDeleted == deletedBefore)
    state.instances.emplace_hint(place, instance, made);
  else
    state.instances.emplace(instance, made);
  if (component)
    *component = KELSmartPtr<KELICAfrComponent>(made.Get()).Detach();
  return S_OK;
}

KELSmartPtr<KELICAfrComponent> KELCAfrComponentServices::KELCAfrGetComponent(const KELString &instance) {
  ServicesState &state = State();
  std::lock_guard lock(state.mutex);
  auto found = state.instances.find(instance);
  if (found == state.instances.end())
    return {};
  return KELSmartPtr<KELICAfrComponent>(found->second.Get());
}

std::vector<KELString> KELCAfrComponentServices::GetInstanceNames(const KELString &prefix) {
  ServicesState &state = State();
  std::lock_guard lock(state.mutex);
  std::vector<KELString> names;
  for (auto found = state.instances.lower_bound(prefix);
       found != state.instances.end() && found->first.StartsWith(prefix.View()); ++found)
    names.push_back(found->first);
  return names;
}

HRESULT KELCAfrComponentServices::KELCAfrDeleteComponent(const KELString &instance) {
  KELSmartPtr<KELCAfrComponent> component;
  {
    ServicesState &state = State();
    std::lock_guard lock(state.mutex);
    auto found = state.instances.find(instance);
    if (found == state.instances.end())
      return E_FAIL;
    component = found->second;
    state.instances.erase(found);
    ++state.instancesDeleted;
  }
  if (KELICAfrComponent *parent = component->GetParentComponent())
    parent->RemoveChild(component.Get());
  else if (KELSmartPtr<KELVidWidget> view = component->GetView(); view && view->GetParent())
    view->GetParent()->RemoveChild(view.Get());
  return S_OK;
}

KELString KELCAfrComponentServices::GetCurrentXMLFile() {
  std::lock_guard lock(State().mutex);
  return State().filesBeingRead.empty() ? KELString() : State().filesBeingRead.back();
}

void KELCAfrComponentServices::ForgetParsedFiles() {
  std::lock_guard lock(State().mutex);
  State().files.Clear();
  State().builds.clear();
  State().resolved.clear();
}

KELString KELCAfrComponentServices::GetLastError() {
  std::lock_guard lock(State().mutex);
  return State().lastError;
}
