//===- KELAfrPrefDumpPage.h - A page, as a dump sees it ----------*- C++ -*-===//
#pragma once

#include "KELAfrPrefDumpNode.h"

#include <vector>

/// The page a dump writes: its element's attributes and its direct children
/// in order.
struct KELAfrPrefDumpPage {
  /// The page's name (GetName()).
  KELString name;
  /// The page's displayed title; written by the command dump only.
  KELUnicodeString title;
  /// The last expanded page path; written by the command dump only.
  KELString path;
  std::vector<KELAfrPrefDumpNode> children;
};
