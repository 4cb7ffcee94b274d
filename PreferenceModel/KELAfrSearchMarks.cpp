//===- KELAfrSearchMarks.cpp - How model nodes match and mark a search text -===//
#include "KELAfrSearchMarks.h"

#include "KELAfrModelBase.h"
#include "KELAfrPrefPageChild.h"
#include "KELEnvironment.h"
#include "KELIAfrPageManagerServices.h"
#include "KELRecord.h"
#include "KELVidCtlListView.h"
#include "KELVidGPLabel.h"
#include "KELVidLayFlow.h"

#include <functional>
#include <vector>

namespace {
/// A label text seen through a search form (without blanks, folded), with,
/// for each of its characters, the position in the label of the character
/// it came from, so that an occurrence maps back onto the label.
struct Projection {
  KELUnicodeString text;
  std::vector<int> origin;
};

bool IsBlank(const KELUnicodeString &character) { return character.Stripped(KELStripMode::AllBlanks).IsEmpty(); }

Projection Project(const KELUnicodeString &lowered, bool dropBlanks, bool fold) {
  Projection projection;
  int length = lowered.GetLengthInChar();
  for (int at = 0; at < length; ++at) {
    KELUnicodeString character = lowered.SubString(at, 1);
    if (dropBlanks && IsBlank(character))
      continue;
    if (fold)
      character = KELAfrSearchMarks::Folded(character);
    projection.text += character;
    projection.origin.insert(projection.origin.end(), character.GetLengthInChar(), at);
  }
  return projection;
}

/// The occurrence of `text` in the label text `shown`: tried as it stands,
/// without blanks, then both again folded. False when none holds it.
bool FindOccurrence(const KELUnicodeString &shown, const KELUnicodeString &text, int &start, int &length) {
  KELUnicodeString lowered = shown.Lowered();
  KELUnicodeString folded = KELAfrSearchMarks::Folded(text);
  struct Form {
    bool dropBlanks, fold;
  };
  for (Form form : {Form{false, false}, Form{true, false}, Form{false, true}, Form{true, true}}) {
    const KELUnicodeString &needle = form.fold ? folded : text;
    if (needle.IsEmpty()) {
      // Every label holds the empty text: clearing with it clears them all.
      start = length = 0;
      return true;
    }
    Projection projection = Project(lowered, form.dropBlanks, form.fold);
    int found = projection.text.Search(needle);
    if (found < 0)
      continue;
    int last = found + needle.GetLengthInChar() - 1;
    start = projection.origin[found];
    length = projection.origin[last] - start + 1;
    return true;
  }
  return false;
}

/// The items, groups and sections among the children of `container`, held
/// while a pass runs over them.
std::vector<KELSmartPtr<KELAfrModelBase>> PageChildrenOf(const KELAfrModelBase &container) {
  std::vector<KELSmartPtr<KELAfrModelBase>> children;
  for (auto &child : container.GetChildren())
    if (child->IsAKindOf("KELAfrPrefItem") || child->IsAKindOf("KELAfrPrefItemGroup") ||
        child->IsAKindOf("KELAfrMorePreferences"))
      children.push_back(child);
  return children;
}

bool IsRecording() {
  const KELRecord &record = KELRecord::GetMain();
  return record.IsCapturing() || record.IsReplaying();
}

/// Sets the list views among the children of `widget` to `uniform` item
/// sizes and lets the widgets of its flow layouts take their own size again.
void AdjustLayouts(KELVidWidget &widget, int uniform) {
  for (const auto &child : widget.GetChildren()) {
    if (auto *list = dynamic_cast<KELVidCtlListView *>(child.Get()))
      list->SetUniformItemSizes(uniform);
    if (dynamic_cast<KELVidLayFlow *>(child.Get()))
      for (const auto &arranged : child->GetChildren())
        arranged->SetDimension(KELVidDimension{0, 0});
  }
}

void VisitDepthFirst(KELVidWidget &widget, int uniform, const std::function<void(KELVidWidget &)> &visit) {
  visit(widget);
  AdjustLayouts(widget, uniform);
  std::vector<KELSmartPtr<KELVidWidget>> children = widget.GetChildren();
  for (const auto &child : children)
    VisitDepthFirst(*child, uniform, visit);
}

bool MarkLabel(KELVidGPLabel &label, const KELUnicodeString &text, KELAfrSearchMarks::Mode mode) {
  int start = 0, length = 0;
  if (!FindOccurrence(label.GetText(), text, start, length))
    return false;
  if (mode == KELAfrSearchMarks::Mode::Highlight)
    label.SetHighlight(start, length);
  else
    label.ClearAllHighlight();
  return true;
}
} // namespace

bool KELAfrSearchMarks::HighlightingOn() {
  KELString ignored;
  return FAILED(KELGetEnv("Highlight_Search_OFF", ignored));
}

KELUnicodeString KELAfrSearchMarks::Folded(const KELUnicodeString &text) {
  KELUnicodeString folded = text;
  if (KELIAfrPageManagerServices *manager = KELIAfrPageManagerServices::GetCurrent())
    manager->GetAccentCharacterFreeString(folded);
  return folded;
}

bool KELAfrSearchMarks::TitleHolds(const KELUnicodeString &title, const KELUnicodeString &text, bool keepBlanks) {
  KELUnicodeString lowered = title.Lowered();
  if (lowered.Contains(text))
    return true;
  if (!keepBlanks)
    lowered.Strip(KELStripMode::AllBlanks);
  return Folded(lowered).Contains(Folded(text));
}

int KELAfrSearchMarks::WalkLabels(KELVidWidget *view, const KELUnicodeString &text, Mode mode) {
  if (!view)
    return 0;
  int marked = 0;
  int uniform = mode == Mode::Highlight && IsRecording() ? 1 : 0;
  VisitDepthFirst(*view, uniform, [&](KELVidWidget &widget) {
    if (auto *label = dynamic_cast<KELVidGPLabel *>(&widget); label && MarkLabel(*label, text, mode))
      ++marked;
  });
  return marked;
}

int KELAfrSearchMarks::MarkTitleLabel(KELVidWidget *view, const KELUnicodeString &title, const KELUnicodeString &text,
                                      Mode mode) {
  if (!view)
    return 0;
  KELVidGPLabel *titleLabel = nullptr;
  VisitDepthFirst(*view, 0, [&](KELVidWidget &widget) {
    if (auto *label = dynamic_cast<KELVidGPLabel *>(&widget); label && !titleLabel && label->GetText() == title)
      titleLabel = label;
  });
  return titleLabel && MarkLabel(*titleLabel, text, mode) ? 1 : 0;
}

KELUnicodeString KELAfrSearchMarks::CollectTexts(KELVidWidget *view) {
  KELUnicodeString collected;
  if (!view)
    return collected;
  VisitDepthFirst(*view, 0, [&](KELVidWidget &widget) {
    if (widget.HasProperty("Text"))
      collected += KELUnicodeString(";:") + widget.GetText();
  });
  return collected;
}

bool KELAfrSearchMarks::MatchEveryChild(const KELAfrModelBase &container, const KELUnicodeString &text) {
  bool any = false;
  for (auto &child : PageChildrenOf(container))
    if (auto *answering = dynamic_cast<KELAfrPrefPageChild *>(child.Get()))
      any = answering->MatchSearchText(text) || any;
  return any;
}

void KELAfrSearchMarks::ClearEveryChild(const KELAfrModelBase &container, const KELUnicodeString &text) {
  for (auto &child : PageChildrenOf(container))
    if (auto *answering = dynamic_cast<KELAfrPrefPageChild *>(child.Get()))
      answering->ClearSearch(text);
}
