//===- KELAfrSearchIndexEntries.cpp - What the model's nodes write into the search index -===//
#include "KELAfrSearchIndexEntries.h"

#include "KELAfrMessageLookup.h"
#include "KELAfrModelBase.h"
#include "KELAfrMorePreferences.h"
#include "KELAfrPrefItem.h"
#include "KELAfrPrefItemGroup.h"
#include "KELAfrSearchIndexWriter.h"
#include "KELSmartPtr.h"

#include <optional>
#include <vector>

// Hands the entries of the model's nodes to the search index writer that is current at the moment
// of each call. One function passes on a finished entry, another sends a container's children to
// their own writing methods, and the other two supply texts, each with a fallback for a message
// the catalog lacks.
void KELAfrSearchIndexEntries::Write(KELAfrSearchIndexEntryKind kind, const KELString &name,
                                     const KELUnicodeString &title) {
  KELAfrSearchIndexWriter::Current().WriteEntry(kind, name, title);
}

void KELAfrSearchIndexEntries::WriteChildren(const KELAfrModelBase &container) {
  // Walks a copy of the child list, so a child that changes the container's list while it writes
  // cannot upset the loop.
  for (const auto &child : std::vector<KELSmartPtr<KELAfrModelBase>>(container.GetChildren())) {
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get()))
      item->WriteSearchIndexEntries();
    else if (auto *group = dynamic_cast<KELAfrPrefItemGroup *>(child.Get()))
      group->WriteSearchIndexEntries();
    else if (auto *section = dynamic_cast<KELAfrMorePreferences *>(child.Get()))
      section->WriteSearchIndexEntries();
  }
}

KELUnicodeString KELAfrSearchIndexEntries::ContainerTitle(const KELAfrModelBase &node) {
  // A catalog without the title leaves the title shown, which must be found.
  if (node.GetResourceFile().IsEmpty())
    return node.GetTitle();
  // A node named "View" asks its catalog for "View.Title".
  return KELAfrMessageLookup::Find(node.GetResourceFile(), node.GetName() + ".Title").value_or(node.GetTitle());
}

KELUnicodeString KELAfrSearchIndexEntries::MessageOrEmpty(const KELString &catalog, const KELString &key) {
  std::optional<KELUnicodeString> message = KELAfrMessageLookup::Find(catalog, key);
  return message.value_or(KELUnicodeString());
}
