//===- KELMetaObject.h - Run-time class description -------------*- C++ -*-===//
#pragma once

#include <string_view>

/// The run-time description of a class: its name, its framework and its parent
/// class. Type queries (IsA, IsAKindOf) walk this chain.
class KELMetaObject {
public:
  constexpr KELMetaObject(const char *name, const KELMetaObject *parent, const char *framework = "")
      : _name(name), _parent(parent), _framework(framework) {}

  const char *GetName() const { return _name; }
  const char *GetFramework() const { return _framework; }
  const KELMetaObject *GetParent() const { return _parent; }

  /// True when this class is `name` or derives from it.
  bool IsAKindOf(std::string_view name) const {
    for (const KELMetaObject *meta = this; meta; meta = meta->_parent)
      if (name == meta->_name)
        return true;
    return false;
  }

private:
  const char *_name;
  const KELMetaObject *_parent;
  const char *_framework;
};

/// Declares the run-time class of a class deriving from KELBaseUnknown.
#define KEL_DECLARE_CLASS(Class)                                                                                       \
public:                                                                                                                \
  static const KELMetaObject *ClassMetaObject();                                                                       \
  const KELMetaObject *GetMetaObject() const override;

/// Defines the run-time class, naming its parent class and its framework.
#define KEL_IMPLEMENT_CLASS(Class, Parent, Framework)                                                                  \
  const KELMetaObject *Class::ClassMetaObject() {                                                                      \
    static const KELMetaObject meta(#Class, Parent::ClassMetaObject(), Framework);                                     \
    return &meta;                                                                                                      \
  }                                                                                                                    \
  const KELMetaObject *Class::GetMetaObject() const { return ClassMetaObject(); }
