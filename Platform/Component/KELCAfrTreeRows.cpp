//===- KELCAfrTreeRows.cpp - The rows of a tree component -----------------===//
#include "KELCAfrTreeRows.h"

#include "KELAfrModelRoot.h"
#include "KELCAfrTree.h"

KEL_IMPLEMENT_CLASS(KELCAfrTreeRows, KELVidMdlTree, "Component")

namespace {
/// The text a tree shows for a node: as the window draws it.
KELUnicodeString RowText(const KELICAfrComponent &node) {
  const KELAfrModelBase *model = node.GetModel();
  if (const auto *root = dynamic_cast<const KELAfrModelRoot *>(model); root && !root->GetDisplay().IsEmpty())
    return root->GetDisplay();
  if (model && !model->GetTitle().IsEmpty())
    return model->GetTitle();
  return KELUnicodeString(node.GetComponentName());
}
} // namespace

void KELCAfrTreeRows::CollectOrigins(const KELICAfrComponent &node, int depth, std::vector<Origin> &origins) {
  origins.push_back({&node, node.GetModel(), depth, node.GetComponentName(), RowText(node)});
  for (const auto &child : node.GetChildren())
    if (dynamic_cast<const KELCAfrTree *>(child.Get()))
      CollectOrigins(*child, depth + 1, origins);
}

void KELCAfrTreeRows::Follow(const KELICAfrComponent &tree) {
  std::vector<Origin> origins;
  CollectOrigins(tree, 0, origins);
  if (origins == _origins)
    return;
  _origins = std::move(origins);
  MakeRows();
}

void KELCAfrTreeRows::MakeRows() {
  KELVidMdlTreeNode *root = GetRoot();
  while (root->GetChildCount())
    root->RemoveChild(root->GetFirstChild());
  _rows.clear();
  // The origins are depth first: the parent of a row is the last row made
  // one level up.
  std::vector<KELVidMdlTreeNode *> levels;
  for (const Origin &origin : _origins) {
    KELVidMdlTreeNode *row = root;
    if (origin.depth == 0) {
      root->SetName(origin.name);
      root->SetDisplayText(origin.text);
    } else {
      row = levels[static_cast<std::size_t>(origin.depth - 1)]->AddChild(origin.name, origin.text);
    }
    row->SetElement(origin.model ? static_cast<KELSYPObject *>(const_cast<KELAfrModelBase *>(origin.model)) : nullptr);
    levels.resize(static_cast<std::size_t>(origin.depth));
    levels.push_back(row);
    _rows[origin.component] = row;
  }
}

KELVidMdlIndex KELCAfrTreeRows::RowOf(const KELICAfrComponent &node) const {
  auto found = _rows.find(&node);
  return found == _rows.end() ? KELVidMdlIndex{} : KELVidMdlIndex{found->second};
}
