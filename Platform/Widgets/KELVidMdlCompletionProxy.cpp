//===- KELVidMdlCompletionProxy.cpp - A filtering view model --------------===//
#include "KELVidMdlCompletionProxy.h"

#include "KELVidMdlTreeNode.h"

// Filters a source model on demand, keeping no list of accepted rows. GetRowCount and GetIndex
// both go through ShownChildren, which asks RowPasses about each source row, and that calls the
// overridable FilterAcceptsRow. Setters change later answers at once but notify nobody, so Reset()
// must follow for the observers to hear of it.
KEL_IMPLEMENT_CLASS(KELVidMdlCompletionProxy, KELVidMdlAdapter, "VisualizationBase")

void KELVidMdlCompletionProxy::Reset() { KELVidMdlAdapter::Reset(); }

bool KELVidMdlCompletionProxy::GetFilterDisabledState() const { return _filterDisabled; }

KELUnicodeString KELVidMdlCompletionProxy::GetRowFilterText(const KELVidMdlIndex &index) const {
  return _source ? _source->GetDisplayText(index) : KELUnicodeString();
}

bool KELVidMdlCompletionProxy::TextMatches(const KELUnicodeString &text, const KELUnicodeString &filterText) const {
  // Both sides are lowered, so the filter text may be given in any case.
  KELUnicodeString candidate = _caseSensitive ? text : text.Lowered();
  KELUnicodeString wanted = _caseSensitive ? filterText : filterText.Lowered();
  const std::string &haystack = candidate.ConvertToUTF8();
  const std::string &needle = wanted.ConvertToUTF8();
  switch (_matchMode) {
  case MatchMode::Exact:
    return haystack == needle;
  case MatchMode::StartsWith:
    return haystack.starts_with(needle);
  case MatchMode::Contains:
    break;
  }
  // An empty filter text is found at position 0, so it matches every row here and in StartsWith
  // mode; in Exact mode it matches only empty text.
  return haystack.find(needle) != std::string::npos;
}

bool KELVidMdlCompletionProxy::AnyDescendantMatches(const KELVidMdlIndex &index,
                                                    const KELUnicodeString &filterText) const {
  int rows = _source ? _source->GetRowCount(index) : 0;
  for (int row = 0; row < rows; ++row) {
    KELVidMdlIndex child = _source->GetIndex(row, index);
    // Depth-first search that stops at the first hit; a child's subtree is searched only when its
    // own text fails.
    if (TextMatches(GetRowFilterText(child), filterText) || AnyDescendantMatches(child, filterText))
      return true;
  }
  return false;
}

bool KELVidMdlCompletionProxy::FilterAcceptsRow(const KELVidMdlIndex &index, const KELUnicodeString &filterText,
                                                bool &descend) const {
  // A match does not carry downwards: children of a matching row still have to pass by themselves.
  bool accepted = index.IsValid() && (TextMatches(GetRowFilterText(index), filterText) ||
                                      (_keepAncestors && AnyDescendantMatches(index, filterText)));
  descend = accepted;
  return accepted;
}

bool KELVidMdlCompletionProxy::RowPasses(const KELVidMdlIndex &index) const {
  // A decision that leaves `descend` alone lets the rows below be asked.
  bool descend = true;
  // Both answers are needed, so an override that accepts a row but clears `descend` hides that row
  // too.
  return FilterAcceptsRow(index, _filterText, descend) && descend;
}

bool KELVidMdlCompletionProxy::IsRowShown(const KELVidMdlIndex &index) const {
  if (!index.IsValid())
    return false;
  if (GetFilterDisabledState())
    return true;
  KELVidMdlIndex root = GetRootIndex();
  for (KELVidMdlTreeNode *node = index.node; node; node = node->GetParent()) {
    // Tested before RowPasses, so the root counts as shown even when its own text fails the
    // filter. A chain that never meets the root ends in false.
    if (node == root.node)
      return true;
    if (!RowPasses({node}))
      return false;
  }
  return false;
}

KELVidMdlIndex KELVidMdlCompletionProxy::GetRootIndex() const {
  return _source ? _source->GetRootIndex() : KELVidMdlIndex{};
}

std::vector<KELVidMdlIndex> KELVidMdlCompletionProxy::ShownChildren(const KELVidMdlIndex &parent) const {
  std::vector<KELVidMdlIndex> shown;
  int rows = _source ? _source->GetRowCount(parent) : 0;
  bool disabled = GetFilterDisabledState();
  for (int row = 0; row < rows; ++row) {
    KELVidMdlIndex child = _source->GetIndex(row, parent);
    // Row numbers count shown rows only: if the second of three source rows is rejected, the third
    // becomes row 1.
    if (disabled || RowPasses(child))
      shown.push_back(child);
  }
  return shown;
}

int KELVidMdlCompletionProxy::GetRowCount(const KELVidMdlIndex &parent) const {
  return static_cast<int>(ShownChildren(parent).size());
}

KELVidMdlIndex KELVidMdlCompletionProxy::GetIndex(int row, const KELVidMdlIndex &parent) const {
  // The whole row list is filtered again for each call, so looping over GetIndex repeats that work
  // for every row.
  auto shown = ShownChildren(parent);
  if (row < 0 || row >= static_cast<int>(shown.size()))
    return {};
  return shown[static_cast<std::size_t>(row)];
}

KELBaseUnknown *KELVidMdlCompletionProxy::GetElement(const KELVidMdlIndex &index) const {
  // Indexes are shared with the source, so they pass through without translation, and rows the
  // filter hides can still be read.
  return _source ? _source->GetElement(index) : nullptr;
}

KELUnicodeString KELVidMdlCompletionProxy::GetDisplayText(const KELVidMdlIndex &index) const {
  return _source ? _source->GetDisplayText(index) : KELUnicodeString();
}
