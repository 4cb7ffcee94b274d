//===- KELCAfrViewTemplateRegistry.cpp - View templates by class ----------===//
#include "KELCAfrViewTemplateRegistry.h"

#include "KELAfrModelBase.h"
#include "KELCAfrViewBinding.h"
#include "KELVidWidget.h"

// Maps a model or component class plus a representation type to a shared view template, and builds
// a model's widgets from the one found. Look-ups walk from a class up through its parents, and the
// first match wins. One mutex guards both the templates and the remembered component answers, so
// adding a template also drops those answers.
KELCAfrViewTemplateRegistry &KELCAfrViewTemplateRegistry::Get() {
  static auto *registry = new KELCAfrViewTemplateRegistry();
  return *registry;
}

void KELCAfrViewTemplateRegistry::Add(std::shared_ptr<const KELCAfrViewTemplate> view) {
  std::lock_guard lock(_mutex);
  _templates[{view->GetModelClass().Str(), view->GetRepresentation().Str()}] = std::move(view);
  _componentAnswers.clear();
}

std::shared_ptr<const KELCAfrViewTemplate> KELCAfrViewTemplateRegistry::Find(std::string_view className,
                                                                             std::string_view representation) const {
  std::lock_guard lock(_mutex);
  return FindLocked(className, representation);
}

std::shared_ptr<const KELCAfrViewTemplate>
KELCAfrViewTemplateRegistry::FindLocked(std::string_view className, std::string_view representation) const {
  // The caller must already hold _mutex, which is not recursive; that is why FindForComponent
  // calls this and not Find.
  auto found = _templates.find(KeyView(className, representation));
  return found == _templates.end() ? nullptr : found->second;
}

std::shared_ptr<const KELCAfrViewTemplate>
KELCAfrViewTemplateRegistry::FindForComponent(const KELMetaObject &runtimeClass, std::string_view componentClass,
                                              std::string_view representation) const {
  std::lock_guard lock(_mutex);
  auto &answers = _componentAnswers[&runtimeClass];
  if (auto known = answers.find(KeyView(componentClass, representation)); known != answers.end())
    return known->second;
  std::shared_ptr<const KELCAfrViewTemplate> found = FindLocked(componentClass, representation);
  for (const KELMetaObject *meta = &runtimeClass; meta && !found; meta = meta->GetParent())
    found = FindLocked(meta->GetName(), representation);
  // A null result is remembered too, so a component without a template walks its ancestors only
  // once until the next Add.
  answers.emplace(Key(componentClass, representation), found);
  return found;
}

std::shared_ptr<const KELCAfrViewTemplate>
KELCAfrViewTemplateRegistry::FindForChain(const KELAfrModelBase &model, std::string_view representation) const {
  for (const KELMetaObject *meta = model.GetMetaObject(); meta; meta = meta->GetParent())
    if (auto found = Find(meta->GetName(), representation))
      return found;
  return nullptr;
}

std::shared_ptr<const KELCAfrViewTemplate> KELCAfrViewTemplateRegistry::Find(const KELAfrModelBase &model) const {
  // The whole class chain is tried in the model's own representation before "Undef": a parent's
  // template for that type wins over an "Undef" template of the model's own class.
  if (auto found = FindForChain(model, model.GetRepresentationType().View()))
    return found;
  return FindForChain(model, "Undef");
}

KELSmartPtr<KELVidWidget> KELCAfrViewTemplateRegistry::CreateView(KELAfrModelBase &model,
                                                                  std::unique_ptr<KELCAfrViewBinding> &binding) const {
  if (auto view = Find(model))
    return view->Instantiate(model, binding);
  // With no root name given, the widget takes the model node's name.
  KELCAfrWidgetTemplate plain;
  plain.bindings.push_back({"Text", "Title"});
  return KELCAfrViewTemplate(model.GetClassName(), model.GetRepresentationType(), plain).Instantiate(model, binding);
}
