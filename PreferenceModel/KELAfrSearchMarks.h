//===- KELAfrSearchMarks.h - How model nodes match and mark a search text -*- C++ -*-===//
#pragma once

#include "KELUnicodeString.h"

class KELAfrModelBase;
class KELVidWidget;

/// The comparisons and widget walks that pages, groups, sections and items
/// share when they answer a search: a title holds a search text when its
/// lower-cased form (or that form without blanks) contains it, or when both,
/// accent-folded, do. Folding goes through the manager in place
/// (KELIAfrPageManagerServices); without one nothing is folded.
namespace KELAfrSearchMarks {
/// Whether the labels of the search are highlighted: not when the
/// environment variable "Highlight_Search_OFF" is set.
bool HighlightingOn();
/// `text` folded with the folding of the process.
KELUnicodeString Folded(const KELUnicodeString &text);
/// Whether `title` holds `text` (lower-cased, without blanks). With
/// `keepBlanks` the title keeps its blanks, as a more-options section's does.
bool TitleHolds(const KELUnicodeString &title, const KELUnicodeString &text, bool keepBlanks = false);

enum class Mode { Highlight, Clear };
/// Visits the widgets from `view` on, depth first; each label that holds
/// `text` gets the occurrence highlighted (Highlight) or loses all its
/// highlights (Clear). Returns the number of labels that held it. The
/// layouts passed on the way are adjusted as a search needs.
int WalkLabels(KELVidWidget *view, const KELUnicodeString &text, Mode mode);
/// Marks `text` in the first label below `view` that shows exactly `title`
/// (a container's own title); 1 when one was found, else 0.
int MarkTitleLabel(KELVidWidget *view, const KELUnicodeString &title, const KELUnicodeString &text, Mode mode);
/// Asks every item, group and section among the children of `container`,
/// all of them, to match `text`; true when any did.
bool MatchEveryChild(const KELAfrModelBase &container, const KELUnicodeString &text);
/// Every item, group and section among the children of `container` clears its search marks.
void ClearEveryChild(const KELAfrModelBase &container, const KELUnicodeString &text);
/// The "Text" properties of the widgets from `view` on, each after ";:".
KELUnicodeString CollectTexts(KELVidWidget *view);
} // namespace KELAfrSearchMarks
