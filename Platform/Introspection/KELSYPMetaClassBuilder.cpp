//===- KELSYPMetaClassBuilder.cpp - Maker of one class description --------===//
#include "KELSYPMetaClassBuilder.h"

#include "KELObjectModel.h"

// Turns a class name, a parent name and a filler into a class description. Register captures all
// three in an object model factory, which makes a builder on request; Build then allocates a
// description and lets the filler populate it.
KEL_IMPLEMENT_CLASS(KELSYPMetaClassBuilder, KELBaseUnknown, "Introspection")

KELSYPMetaClassBuilder::KELSYPMetaClassBuilder(KELString className, KELString parentName, Filler filler)
    : _className(std::move(className)), _parentName(std::move(parentName)), _filler(std::move(filler)) {}

KELSYPMetaClass *KELSYPMetaClassBuilder::Build() const {
  auto *meta = new KELSYPMetaClass(_className, _parentName);
  if (_filler)
    _filler(*meta);
  return meta;
}

void KELSYPMetaClassBuilder::Register(KELObjectModel &model, const KELString &className, const KELString &parentName,
                                      Filler filler) {
  // The registry composes the same key when it looks for a builder, so the suffix must match
  // there: "Item" becomes "ItemSYPMetaClassBuilder".
  model.RegisterFactory((className + "SYPMetaClassBuilder").View(),
                        [className, parentName, filler]() -> KELBaseUnknown * {
                          return new KELSYPMetaClassBuilder(className, parentName, filler);
                        });
}
