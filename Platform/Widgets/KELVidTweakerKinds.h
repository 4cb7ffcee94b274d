//===- KELVidTweakerKinds.h - The named tweaker classes ---------*- C++ -*-===//
#pragma once

#include "KELVidTweakerKind.h"

#include <span>
#include <string_view>

class KELMetaObject;
class KELObjectModel;
class KELVidCtlTweaker;

/// The table of the named tweaker classes (the classes a form item field
/// names as its tweaker) and their making by class name. Each is one of the
/// tweaker families set up by its row; its run-time class carries the row's
/// name with the family class as parent.
class KELVidTweakerKinds {
public:
  static std::span<const KELVidTweakerKind> GetKinds();
  /// The row named `className`, or null.
  static const KELVidTweakerKind *Find(std::string_view className);
  /// The run-time class of a row.
  static const KELMetaObject *GetMetaObject(const KELVidTweakerKind &kind);
  /// A new tweaker of the named class (the caller owns its reference), or null.
  static KELVidCtlTweaker *Create(std::string_view className);
  /// Registers a factory for every row with the object model.
  static void RegisterFactories(KELObjectModel &model);
};
