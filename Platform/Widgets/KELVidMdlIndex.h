//===- KELVidMdlIndex.h - The place of a row in a view model ----*- C++ -*-===//
#pragma once

class KELVidMdlTreeNode;

/// Designates one row of a view model: the tree node shown on that row. A
/// filtering model designates its rows by the nodes of its source, so an
/// index is the same in both. The default index designates no row.
struct KELVidMdlIndex {
  KELVidMdlTreeNode *node = nullptr;

  bool IsValid() const { return node != nullptr; }
  bool operator==(const KELVidMdlIndex &) const = default;
};
