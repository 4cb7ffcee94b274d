//===- KELAfrPrefItemSearchIndex.cpp - An item's entry in the search index -===//
#include "KELAfrPrefItem.h"

#include "KELAfrSearchIndexEntries.h"
#include "KELCAfrPreferenceControl.h"
#include "KELMsgCatalog.h"
#include "KELVidWidget.h"

#include <optional>

namespace {
constexpr const char *kOptionMark = ";:";

void CollectTexts(const KELVidWidget &widget, KELUnicodeString &texts) {
  if (widget.HasProperty("Text"))
    texts += KELUnicodeString(kOptionMark) + widget.GetText();
  for (const auto &child : widget.GetChildren())
    CollectTexts(*child, texts);
}
} // namespace

KELUnicodeString KELAfrPrefItem::CollectViewTexts() const {
  KELUnicodeString texts;
  if (const KELVidWidget *view = GetModelView())
    for (const auto &child : view->GetChildren())
      CollectTexts(*child, texts);
  return texts;
}

KELUnicodeString KELAfrPrefItem::DisplayedOrCatalogTitle() const {
  const KELUnicodeString &title = GetTitle();
  if (title == _settingName && !GetResourceFile().IsEmpty())
    return KELAfrSearchIndexEntries::MessageOrEmpty(GetResourceFile(), GetName() + ".Title");
  return title;
}

std::optional<KELUnicodeString> KELAfrPrefItem::SearchIndexTitle() const {
  const KELUnicodeString title = DisplayedOrCatalogTitle();
  if (_controlType == "CustomControl")
    return KELUnicodeString("CUSTOM_CONTROL:") + CollectViewTexts();
  const KELString representation = _control ? _control->GetRepresentationType() : KELString();
  if (representation.IsEmpty())
    return title;
  if (representation != "Radio")
    return KELAfrSearchIndexEntries::MessageOrEmpty(GetResourceFile(), GetName() + ".Title");
  // A radio item is found by its options, which live in its catalog only.
  if (GetResourceFile().IsEmpty())
    return std::nullopt;
  if (!KELMsgCatalog().LoadMsgCatalog(GetResourceFile()))
    return title;
  KELUnicodeString options;
  for (const KELUnicodeString &option : OptionTitles())
    options += KELUnicodeString(kOptionMark) + option;
  return options;
}

void KELAfrPrefItem::WriteSearchIndexEntries() {
  if (std::optional<KELUnicodeString> title = SearchIndexTitle())
    KELAfrSearchIndexEntries::Write(KELAfrSearchIndexEntryKind::Item, _settingName.ConvertToChar(), *title);
}
