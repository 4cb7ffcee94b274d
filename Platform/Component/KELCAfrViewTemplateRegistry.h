//===- KELCAfrViewTemplateRegistry.h - View templates by class ---*- C++ -*-===//
#pragma once

#include "KELCAfrViewTemplate.h"

#include <map>
#include <memory>
#include <mutex>

/// The view templates of the process, by model class (or component class)
/// and representation type. Component files add theirs when they are read.
class KELCAfrViewTemplateRegistry {
public:
  static KELCAfrViewTemplateRegistry &Get();

  /// Adds a template; one of the same class and representation is replaced.
  void Add(std::shared_ptr<const KELCAfrViewTemplate> view);
  /// The template for `model`: its class or the nearest ancestor class with
  /// a template of the model's representation type; failing that, the same
  /// search for "Undef"; null when neither exists.
  std::shared_ptr<const KELCAfrViewTemplate> Find(const KELAfrModelBase &model) const;
  std::shared_ptr<const KELCAfrViewTemplate> Find(std::string_view className, std::string_view representation) const;

  /// The view of `model` from its template, or a plain widget named after
  /// the node and showing its title when there is none.
  KELSmartPtr<KELVidWidget> CreateView(KELAfrModelBase &model, std::unique_ptr<KELCAfrViewBinding> &binding) const;

private:
  KELCAfrViewTemplateRegistry() = default;
  std::shared_ptr<const KELCAfrViewTemplate> FindForChain(const KELAfrModelBase &model,
                                                          std::string_view representation) const;

  mutable std::mutex _mutex;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const KELCAfrViewTemplate>> _templates;
};
