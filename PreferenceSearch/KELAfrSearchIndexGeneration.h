//===- KELAfrSearchIndexGeneration.h - The exported entry points of index generation -*- C++ -*-===//
#pragma once

/// Told the tree path of each node that index generation visits.
using KELAfrIndexNodeProgress = void (*)(const char *nodePath);
/// Told one line of a report.
using KELAfrIndexReport = void (*)(const char *line);

/// Told, while an index is written, the node visited, how many nodes were
/// visited so far and how many both trees hold; at the end an empty path.
using KELAfrIndexGenerationProgress = void (*)(const char *nodePath, int visited, int total);

extern "C" {
/// Regenerates the search index of the current language with the user's
/// consent: asks through a confirmation window ("ConfirmationMsg" of the
/// catalog "PreferencesSearch"), removes the old index and its temporary
/// file, builds the index, tells its completion through an information
/// window ("UpdationCompleteMsg") and sets "IndexGenerationInProgress" of
/// "PreferencesSearchOptions" to 0. Declined, nothing changes.
void GenerateSearchIndexFile();

/// Writes the search index of the current language without asking, through
/// the manager's window (which must be built). 0 when the index file was
/// written, 1 otherwise. `progress` (may be null) is told each tree node.
int KELAfrWriteSearchIndex(KELAfrIndexNodeProgress progress);

/// Writes the search index of the current language as KELAfrWriteSearchIndex
/// does, then searches every title shown on a page built meanwhile; each
/// title not found is reported as "<page system path>: <title>". The number
/// of titles not found, or -1 when the index could not be written.
int KELAfrCheckSearchIndex(KELAfrIndexNodeProgress progress, KELAfrIndexReport report);

/// 1 when the index a search would read now is missing or older than the
/// page files and catalogs it is built from, else 0.
int KELAfrIsSearchIndexStale();

/// Tells `watcher` (null: nobody) how far every later index generation of
/// the process is, whatever starts it: a stale index written again before a
/// search, GenerateSearchIndexFile, KELAfrWriteSearchIndex. It is called on
/// the thread that writes the index, while the window waits.
void KELAfrWatchIndexGeneration(KELAfrIndexGenerationProgress watcher);
}
