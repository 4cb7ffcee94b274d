//===- KELCAfrPreferencePageSearchIndex.cpp - A page's entries in the search index -===//
#include "KELCAfrPreferencePage.h"

#include "KELAfrSearchIndexEntries.h"

void KELCAfrPreferencePage::WriteSearchIndexEntries() {
  KELAfrSearchIndexEntries::Write(KELAfrSearchIndexEntryKind::Page, GetName(), GetTitle());
  KELAfrSearchIndexEntries::WriteChildren(*this);
}
