//===- KELCAfrViewTemplateRegistry.h - View templates by class ---*- C++ -*-===//
#pragma once

#include "KELCAfrViewTemplate.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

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

  /// The template of a component without a model: the one of its component
  /// class `componentClass`, else of its run-time class `runtimeClass` or the
  /// nearest ancestor, in `representation`; null when none has one. The
  /// answer for each class and representation is kept until a template is added.
  std::shared_ptr<const KELCAfrViewTemplate> FindForComponent(const KELMetaObject &runtimeClass,
                                                              std::string_view componentClass,
                                                              std::string_view representation) const;

  /// The view of `model` from its template, or a plain widget named after
  /// the node and showing its title when there is none.
  KELSmartPtr<KELVidWidget> CreateView(KELAfrModelBase &model, std::unique_ptr<KELCAfrViewBinding> &binding) const;

private:
  KELCAfrViewTemplateRegistry() = default;
  std::shared_ptr<const KELCAfrViewTemplate> FindForChain(const KELAfrModelBase &model,
                                                          std::string_view representation) const;

  using Key = std::pair<std::string, std::string>;
  using KeyView = std::pair<std::string_view, std::string_view>;
  /// Hashes and compares keys with views, so that a look-up copies no text.
  struct KeyHash {
    using is_transparent = void;
    template <typename Pair> std::size_t operator()(const Pair &key) const {
      std::size_t first = std::hash<std::string_view>()(key.first);
      return first ^ (std::hash<std::string_view>()(key.second) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
    }
  };
  struct KeyEqual {
    using is_transparent = void;
    template <typename Left, typename Right> bool operator()(const Left &left, const Right &right) const {
      return KeyView(left.first, left.second) == KeyView(right.first, right.second);
    }
  };

  std::shared_ptr<const KELCAfrViewTemplate> FindLocked(std::string_view className,
                                                        std::string_view representation) const;

  mutable std::mutex _mutex;
  /// FindForComponent's answers, by run-time class, then component class and representation.
  mutable std::unordered_map<const KELMetaObject *,
                             std::unordered_map<Key, std::shared_ptr<const KELCAfrViewTemplate>, KeyHash, KeyEqual>>
      _componentAnswers;
  std::unordered_map<Key, std::shared_ptr<const KELCAfrViewTemplate>, KeyHash, KeyEqual> _templates;
};
