//===- KELAfrTweakerApproval.h - The approval list of custom tweakers -*- C++ -*-===//
#pragma once

#include "KELString.h"

/// The custom tweaker classes a page may show: the resource "Approved" of
/// the resource catalog "CustomControls" lists them (any characters that
/// cannot be part of a class name separate the entries). Without the
/// resource the list is "Error" and approves nothing.
class KELAfrTweakerApproval {
public:
  static constexpr const char *Notice = "**** Please get this tweaker approved from ergonomic team (QZT) **** ";

  /// True when `className` is an entry of the list; a class whose name is
  /// only part of an entry is not approved.
  static bool IsApproved(const KELString &className);
};
