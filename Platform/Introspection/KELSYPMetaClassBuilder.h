//===- KELSYPMetaClassBuilder.h - Maker of one class description -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSYPMetaClass.h"

#include <functional>

class KELObjectModel;

/// Makes the description of one class. Builders are registered with the
/// object model under the class name followed by "SYPMetaClassBuilder"; the
/// description registry creates one when it first needs the class.
class KELSYPMetaClassBuilder : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELSYPMetaClassBuilder)
public:
  using Filler = std::function<void(KELSYPMetaClass &)>;
  KELSYPMetaClassBuilder(KELString className, KELString parentName, Filler filler);

  const KELString &GetClassNameToBuild() const { return _className; }
  /// A new description, filled, its parent not yet resolved.
  KELSYPMetaClass *Build() const;

  /// Registers the builder factory "<className>SYPMetaClassBuilder".
  static void Register(KELObjectModel &model, const KELString &className, const KELString &parentName, Filler filler);

private:
  KELString _className;
  KELString _parentName;
  Filler _filler;
};
