//===- KELAfrPrefItemGroupSearchIndex.cpp - A group's entries in the search index -===//
#include "KELAfrPrefItemGroup.h"

#include "KELAfrSearchIndexEntries.h"

void KELAfrPrefItemGroup::WriteSearchIndexEntries() {
  KELAfrSearchIndexEntries::Write(KELAfrSearchIndexEntryKind::Group, GetName(),
                                  KELAfrSearchIndexEntries::ContainerTitle(*this));
  KELAfrSearchIndexEntries::WriteChildren(*this);
}
