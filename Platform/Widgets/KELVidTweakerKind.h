//===- KELVidTweakerKind.h - What a named tweaker class is ------*- C++ -*-===//
#pragma once

#include "KELMetaObject.h"

/// One named tweaker class: which family of tweaker it is and how that
/// family is set up for it. The table of kinds is KELVidTweakerKinds.
struct KELVidTweakerKind {
  enum class Family { Text, Number, Choice, Color, Flag };
  /// Text tweakers.
  enum TextTrait : int {
    MultiLine = 1,
    /// The value is never shown or written to a snapshot in the clear.
    Masked = 2,
    /// The user cannot edit the value.
    ReadOnly = 4,
    /// A button that reports a click as a value change.
    Button = 8,
    /// The value must be one of the choices, when choices are given.
    ChoicesOnly = 16,
  };

  const char *className;
  Family family;
  /// Text: a sum of TextTrait values.
  int textTraits = 0;
  /// Text: what the chooser picks ("file", "folder", "object"), empty for none.
  const char *chooser = "";
  /// Number: integers only; shown as a slider rather than a spin box.
  bool integer = false;
  bool slider = false;
  /// Number: a lower bound that always holds (-1: none).
  double lowestValue = -1.0;
  /// Choice: the number of options (0: as many as the choices given).
  int choiceCount = 0;
  /// Choice: a user change reports the option's position from 1 instead of its index from 0.
  bool reportsFromOne = false;
};
