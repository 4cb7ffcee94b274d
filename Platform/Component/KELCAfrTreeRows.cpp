//===- KELCAfrTreeRows.cpp - The rows of a tree component -----------------===//
#include "KELCAfrTreeRows.h"

#include "KELAfrModelRoot.h"
#include "KELCAfrTree.h"

// Mirrors a tree of node components as rows that a proxy can filter. Follow walks the live nodes
// depth first against _origins, the flat record of what the rows were made from. At the first
// difference it collects the origins again and has MakeRows rebuild the rows and the
// component-to-row map. RowOf only reads that map, so Follow must run first whenever nodes may
// have changed.
KEL_IMPLEMENT_CLASS(KELCAfrTreeRows, KELVidMdlTree, "Component")

namespace {
const KELUnicodeString &DisplayOf(const KELAfrModelBase *model) {
  // The shared empty text lets the function return a reference in every case, so StillFollows can
  // compare texts without copying them.
  static const KELUnicodeString none;
  const auto *root = dynamic_cast<const KELAfrModelRoot *>(model);
  return root ? root->GetDisplay() : none;
}

const KELUnicodeString &TitleOf(const KELAfrModelBase *model) {
  static const KELUnicodeString none;
  return model ? model->GetTitle() : none;
}

bool IsNode(const KELICAfrComponent &component) { return dynamic_cast<const KELCAfrTree *>(&component); }
} // namespace

void KELCAfrTreeRows::CollectOrigins(const KELICAfrComponent &node, int depth, std::vector<Origin> &origins) {
  const KELAfrModelBase *model = node.GetModel();
  origins.push_back({&node, model, depth, node.GetComponentName(), DisplayOf(model), TitleOf(model)});
  for (const auto &child : node.GetChildren())
    if (IsNode(*child))
      CollectOrigins(*child, depth + 1, origins);
}

bool KELCAfrTreeRows::StillFollows(const KELICAfrComponent &node, int depth, std::size_t &at) const {
  if (at >= _origins.size())
    return false;
  // `at` is shared by the whole recursion and moves one origin per node, matching the order in
  // which CollectOrigins wrote them.
  const Origin &origin = _origins[at++];
  const KELAfrModelBase *model = node.GetModel();
  // The stored component and model may be gone by now, so their addresses are compared but never
  // followed. Names and texts are compared too, which catches renames and a new node at a reused
  // address.
  if (origin.component != &node || origin.model != model || origin.depth != depth ||
      origin.name != node.GetComponentName() || origin.display != DisplayOf(model) || origin.title != TitleOf(model))
    return false;
  for (const auto &child : node.GetChildren())
    if (IsNode(*child) && !StillFollows(*child, depth + 1, at))
      return false;
  return true;
}

void KELCAfrTreeRows::Follow(const KELICAfrComponent &tree) {
  // Asked once per node of a snapshot: the comparison copies nothing.
  std::size_t at = 0;
  // The count check catches nodes removed at the end: with five origins and four matching nodes,
  // the walk succeeds but stops at 4.
  if (StillFollows(tree, 0, at) && at == _origins.size())
    return;
  _origins.clear();
  CollectOrigins(tree, 0, _origins);
  MakeRows();
}

void KELCAfrTreeRows::MakeRows() {
  KELVidMdlTreeNode *root = GetRoot();
  while (root->GetChildCount())
    root->RemoveChild(root->GetFirstChild());
  // The map points at the rows just removed, so it is emptied with them.
  _rows.clear();
  // The origins are depth first: the parent of a row is the last row made
  // one level up.
  std::vector<KELVidMdlTreeNode *> levels;
  for (const Origin &origin : _origins) {
    KELVidMdlTreeNode *row = root;
    // The text a tree shows for a node, as the window draws it.
    const KELUnicodeString text = !origin.display.IsEmpty() ? origin.display
                                  : !origin.title.IsEmpty() ? origin.title
                                                            : KELUnicodeString(origin.name);
    // The root row already exists in the model, so it is renamed instead of added.
    if (origin.depth == 0) {
      root->SetName(origin.name);
      root->SetDisplayText(text);
    } else {
      row = levels[static_cast<std::size_t>(origin.depth - 1)]->AddChild(origin.name, text);
    }
    row->SetElement(origin.model ? static_cast<KELSYPObject *>(const_cast<KELAfrModelBase *>(origin.model)) : nullptr);
    // Cuts the path back to this row's ancestors. For depths 0, 1, 2, 1 the path grows to three
    // rows, then shrinks to the root before the last row is pushed, so that row hangs under the
    // root, not under the previous branch.
    levels.resize(static_cast<std::size_t>(origin.depth));
    levels.push_back(row);
    _rows[origin.component] = row;
  }
}

KELVidMdlIndex KELCAfrTreeRows::RowOf(const KELICAfrComponent &node) const {
  auto found = _rows.find(&node);
  return found == _rows.end() ? KELVidMdlIndex{} : KELVidMdlIndex{found->second};
}
