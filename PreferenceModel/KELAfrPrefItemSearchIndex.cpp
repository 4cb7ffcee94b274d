//===- KELAfrPrefItemSearchIndex.cpp - An item's entry in the search index -===//
#include "KELAfrPrefItem.h"

#include "KELAfrMessageLookup.h"
#include "KELAfrSearchIndexEntries.h"
#include "KELCAfrPreferenceControl.h"
#include "KELCAfrPreferencePage.h"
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

// The texts of an item come from its own catalog, else from its page's, as
// its control shows them.
KELString KELAfrPrefItem::TextsCatalog() const {
  if (!GetResourceFile().IsEmpty())
    return GetResourceFile();
  const KELCAfrPreferencePage *page = FindPage();
  return page ? page->GetResourceFile() : KELString();
}

// The title shown on the page must lead to it: one whose catalog lacks the
// title keeps the title it shows.
KELUnicodeString KELAfrPrefItem::CatalogTitleOr(const KELUnicodeString &shown) const {
  const KELString catalog = TextsCatalog();
  if (catalog.IsEmpty())
    return shown;
  return KELAfrMessageLookup::Find(catalog, GetName() + ".Title").value_or(shown);
}

std::optional<KELUnicodeString> KELAfrPrefItem::SearchIndexTitle() const {
  const KELUnicodeString title = DisplayedOrCatalogTitle();
  if (_controlType == "CustomControl")
    return KELUnicodeString("CUSTOM_CONTROL:") + CollectViewTexts();
  const KELString representation = _control ? _control->GetRepresentationType() : KELString();
  if (representation.IsEmpty())
    return title;
  if (representation != "Radio")
    return CatalogTitleOr(title);
  // A radio item is found by its options, which live in a catalog only.
  const KELString catalog = TextsCatalog();
  if (catalog.IsEmpty())
    return std::nullopt;
  if (!KELMsgCatalog().LoadMsgCatalog(catalog))
    return title;
  KELUnicodeString options;
  for (const KELUnicodeString &option : OptionTitlesOf(catalog))
    options += KELUnicodeString(kOptionMark) + option;
  return options;
}

// A radio item or a custom control is indexed by its options or the texts
// of its view; the label shown beside them gets an entry of its own first,
// so that searching for the label finds the item too.
bool KELAfrPrefItem::IsIndexedBesideItsLabel() const {
  return _controlType == "CustomControl" || (_control && _control->GetRepresentationType() == "Radio");
}

void KELAfrPrefItem::WriteSearchIndexEntries() {
  const std::optional<KELUnicodeString> title = SearchIndexTitle();
  if (!title)
    return;
  const KELString name = _settingName.ConvertToChar();
  if (IsIndexedBesideItsLabel()) {
    const KELUnicodeString label = DisplayedOrCatalogTitle();
    if (!label.Stripped(KELStripMode::AllBlanks).IsEmpty() && label != *title)
      KELAfrSearchIndexEntries::Write(KELAfrSearchIndexEntryKind::Item, name, label);
  }
  KELAfrSearchIndexEntries::Write(KELAfrSearchIndexEntryKind::Item, name, *title);
}
