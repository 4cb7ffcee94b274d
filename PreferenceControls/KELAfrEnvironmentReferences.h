//===- KELAfrEnvironmentReferences.h - "${NAME}" in text settings -*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELUnicodeString.h"

/// The environment references of text settings: every "${" name "}" in a
/// text shows the value of the environment variable name (an empty text
/// when it is not set). A "${" without a following "}" ends the expansion
/// and stays as it is.
///
/// The search goes on after each inserted value, so a variable whose value
/// refers to itself (or to a variable that refers back) is inserted once and
/// its own references are left as they are: the expansion always ends.
class KELAfrEnvironmentReferences {
public:
  /// True when references are shown as written: the item's more info holds
  /// "KeepEnvVariable" or the environment variable "MePref_KeepEnvVariable"
  /// is set.
  static bool AreKept(const KELString &moreInfo);
  /// `text` with its references replaced by the variables' values.
  static KELUnicodeString Expand(const KELUnicodeString &text);
};
