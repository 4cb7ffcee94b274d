//===- KELVidMdlCompletionProxy.h - A filtering view model ------*- C++ -*-===//
#pragma once

#include "KELSmartPtr.h"
#include "KELVidMdlAdapter.h"

/// A view model that shows the rows of a source model that match a filter
/// text. Each row is matched through its row filter text (by default its
/// display text); the text matches when it contains the filter text (or
/// starts with it, or equals it, by the match mode), ignoring case unless
/// the proxy is case sensitive. A row that does not match is still shown
/// while one of its descendants matches (unless descendant matching is
/// off), so that the matching rows can be reached; a row that is not shown
/// hides everything below it. The root row is always shown. While the
/// filter is disabled every row is shown.
///
/// Indexes are those of the source model.
class KELVidMdlCompletionProxy : public KELVidMdlAdapter {
  KEL_DECLARE_CLASS(KELVidMdlCompletionProxy)
public:
  enum class MatchMode { Contains, StartsWith, Exact };

  KELVidMdlCompletionProxy() = default;

  void SetSourceModel(KELVidMdlAdapter *source) { _source = source; }
  KELVidMdlAdapter *GetSourceModel() const { return _source.Get(); }

  void SetFilterText(const KELUnicodeString &text) { _filterText = text; }
  const KELUnicodeString &GetFilterText() const { return _filterText; }
  /// The name of the element property whose value the rows are matched by;
  /// the proxy keeps it for the models built on it.
  void SetFilteredPropertyName(const KELUnicodeString &name) { _filteredPropertyName = name; }
  const KELUnicodeString &GetFilteredPropertyName() const { return _filteredPropertyName; }
  void SetFilterDisabledFlag(bool disabled) { _filterDisabled = disabled; }
  bool GetFilterDisabledFlag() const { return _filterDisabled; }

  void SetCaseSensitive(bool caseSensitive) { _caseSensitive = caseSensitive; }
  bool IsCaseSensitive() const { return _caseSensitive; }
  void SetMatchMode(MatchMode mode) { _matchMode = mode; }
  MatchMode GetMatchMode() const { return _matchMode; }
  /// Whether a row is kept because one of its descendants matches (on by default).
  void SetKeepRowsOfMatchingDescendants(bool keep) { _keepAncestors = keep; }
  bool GetKeepRowsOfMatchingDescendants() const { return _keepAncestors; }

  /// The view-model reset: tells the widgets showing the proxy to read it again.
  void Reset() override;
  /// True while every row is to be shown: the disabled flag is set.
  virtual bool GetFilterDisabledState() const;
  /// The text a row is matched by: its display text in the source.
  virtual KELUnicodeString GetRowFilterText(const KELVidMdlIndex &index) const;
  /// Whether the row passes `filterText`. `descend` tells whether the rows
  /// below it are to be asked in turn: the base sets it to true for an
  /// accepted row and false for a rejected one; an override that leaves it
  /// alone lets them be asked.
  virtual bool FilterAcceptsRow(const KELVidMdlIndex &index, const KELUnicodeString &filterText, bool &descend) const;

  /// True when `text` matches `filterText` by the mode and case rules.
  bool TextMatches(const KELUnicodeString &text, const KELUnicodeString &filterText) const;
  /// Whether the row is shown: the filter is disabled, or the row and each of
  /// its ancestors up to the root row pass the filter text.
  bool IsRowShown(const KELVidMdlIndex &index) const;

  KELVidMdlIndex GetRootIndex() const override;
  int GetRowCount(const KELVidMdlIndex &parent) const override;
  KELVidMdlIndex GetIndex(int row, const KELVidMdlIndex &parent) const override;
  KELBaseUnknown *GetElement(const KELVidMdlIndex &index) const override;
  KELUnicodeString GetDisplayText(const KELVidMdlIndex &index) const override;

protected:
  ~KELVidMdlCompletionProxy() override = default;

private:
  bool RowPasses(const KELVidMdlIndex &index) const;
  bool AnyDescendantMatches(const KELVidMdlIndex &index, const KELUnicodeString &filterText) const;
  std::vector<KELVidMdlIndex> ShownChildren(const KELVidMdlIndex &parent) const;

  KELSmartPtr<KELVidMdlAdapter> _source;
  KELUnicodeString _filterText;
  KELUnicodeString _filteredPropertyName;
  bool _filterDisabled = false;
  bool _caseSensitive = false;
  MatchMode _matchMode = MatchMode::Contains;
  bool _keepAncestors = true;
};
