//===- KELVidGPLabel.h - A text label with highlights -----------*- C++ -*-===//
#pragma once

#include "KELVidWidget.h"

#include <vector>

/// One highlighted run of a label's text, in characters.
struct KELVidHighlight {
  int start = 0;
  int length = 0;
  bool operator==(const KELVidHighlight &) const = default;
};

/// A label: shows its "Text" property and marks runs of it as highlighted
/// (search hits). Highlights are kept in the order they were added; a run
/// that reaches past the end of the text is cut at the end.
class KELVidGPLabel : public KELVidWidget {
  KEL_DECLARE_CLASS(KELVidGPLabel)
public:
  explicit KELVidGPLabel(KELString name = KELString()) : KELVidWidget(std::move(name)) {}
  KELVidGPLabel(KELVidWidget *parent, KELString name) : KELVidWidget(parent, std::move(name)) {}

  /// Highlights `length` characters from `start`. A run that starts outside
  /// the text or has no length gives E_INVALIDARG and adds nothing; the same
  /// run twice is kept once.
  HRESULT SetHighlight(int start, int length);
  void ClearAllHighlight() { _highlights.clear(); }
  /// The highlights, cut to the current text (a text set later may be shorter).
  std::vector<KELVidHighlight> GetHighlights() const;

protected:
  ~KELVidGPLabel() override = default;
  KELVidDimension GetContentSize() const override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  std::vector<KELVidHighlight> _highlights;
};
