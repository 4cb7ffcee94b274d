//===- KELCAfrTreeRows.h - The rows of a tree component ----------*- C++ -*-===//
#pragma once

#include "KELVidMdlTree.h"

#include <map>
#include <vector>

class KELAfrModelBase;
class KELICAfrComponent;

/// The rows of a tree component as a view model, for the view model that
/// filters them (the tree's "MdlCompletionProxy"): the root row stands for
/// the tree component, and below it come the node components (the tree
/// components below, child by child) in order. A row is named like its
/// component, shows the node's display text (else its title, else its name)
/// and its element is the node's model.
class KELCAfrTreeRows : public KELVidMdlTree {
  KEL_DECLARE_CLASS(KELCAfrTreeRows)
public:
  KELCAfrTreeRows() = default;

  /// Makes the rows those of the nodes below `tree` now. The rows are made
  /// anew only when a node was added, removed, moved, renamed, given another
  /// model or another text since the last call.
  void Follow(const KELICAfrComponent &tree);
  /// The row of `node` as followed last; invalid when it has none.
  KELVidMdlIndex RowOf(const KELICAfrComponent &node) const;

protected:
  ~KELCAfrTreeRows() override = default;

private:
  /// What a row is made from; rows are made anew when one of these differs.
  struct Origin {
    const KELICAfrComponent *component = nullptr;
    const KELAfrModelBase *model = nullptr;
    int depth = 0;
    KELString name;
    KELUnicodeString display;
    KELUnicodeString title;
  };

  /// Whether `node` and the nodes below it are still those the rows were made from,
  /// from the origin at `at` on (advanced past the nodes compared).
  bool StillFollows(const KELICAfrComponent &node, int depth, std::size_t &at) const;
  static void CollectOrigins(const KELICAfrComponent &node, int depth, std::vector<Origin> &origins);
  void MakeRows();

  std::vector<Origin> _origins;
  std::map<const KELICAfrComponent *, KELVidMdlTreeNode *> _rows;
};
