//===- KELAfrMorePreferencesSearchIndex.cpp - A section's entries in the search index -===//
#include "KELAfrMorePreferences.h"

#include "KELAfrSearchIndexEntries.h"

// Unlike the other passes, writing the index walks the sections nested in a
// section too: their items are searchable although the window hides them.
void KELAfrMorePreferences::WriteSearchIndexEntries() {
  KELAfrSearchIndexEntries::Write(KELAfrSearchIndexEntryKind::Section, GetName(),
                                  KELAfrSearchIndexEntries::ContainerTitle(*this));
  KELAfrSearchIndexEntries::WriteChildren(*this);
}
