//===- KELAfrSearchIndexGeneration.cpp - The exported entry points of index generation -===//
#include "KELAfrSearchIndexGeneration.h"

#include "KELAfrIndexGenerationWatch.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrSearchIndexCheck.h"
#include "KELAfrSearchIndexFiles.h"
#include "KELAfrSearchIndexFingerprint.h"
#include "KELCAfrPreferencesManager.h"
#include "KELCatalogPath.h"
#include "KELFileSystem.h"
#include "KELInteractiveApplication.h"
#include "KELNotificationWindow.h"
#include "KELSmartPtr.h"
#include "KELSysSettingRepository.h"

#include <cstdio>

namespace {
using Manager = KELCAfrPreferencesManager;

// Offers index generation to callers outside: one entry point that talks to the user through
// windows, and others that work silently and answer with a number. The silent writers go through
// BuildThroughManager, which has the preferences manager build the index and judges success by the
// file that appears. The checking entry point also listens to the pages being built and then
// searches their titles in the new file. The remaining two report staleness and register a
// progress watcher.
constexpr const char *kSearchCatalog = "PreferencesSearch";

// `line` is the caller's line, which tells in the message which of several checks failed.
KELInteractiveApplication *InteractiveApplicationOrComplain(int line) {
  KELInteractiveApplication *application = KELInteractiveApplication::GetMainInteractiveApplication();
  if (!application)
    std::fprintf(stderr, "Internal error in %s %d!\n", "KELCAfrPreferencesManager", line);
  return application;
}

int AskModally(KELInteractiveApplication *application, const char *name, KELNotificationKind kind,
               const char *messageKey, const char *title) {
  auto window = KELSmartPtr<KELNotificationWindow>::Adopt(new KELNotificationWindow(application, name, kind));
  return window->ShowModal(KELAfrMessageLookup::Get(kSearchCatalog, messageKey), title);
}

// A file that is not found is passed over silently, so a first generation with nothing to remove
// works too.
void DeleteFoundInIndexDirectory(const KELString &fileName) {
  KELString found;
  if (SUCCEEDED(KELFindPath(fileName, Manager::GetIndexFileDirectoryPath(), found)))
    KELFileSystem::Delete(found);
}

void ClearGenerationInProgress() {
  auto options = KELSmartPtr<KELSysSettingRepository>::Adopt(
      KELSysSettingRepository::GetRepository("PreferencesSearchOptions", 0));
  // Without the repository there is no setting to reset, and generation still counts as finished.
  if (!options)
    return;
  const int done = 0;
  options->WriteAttr("IndexGenerationInProgress", &done, 1);
  options->SaveRepository();
}

KELString WrittenIndexPath() {
  return KELAfrSearchIndexFiles::FullPath(Manager::GetIndexFileDirectoryPath(), Manager::GetIndexFileName());
}

/// Builds the index through the window's manager, telling `progress` each
/// node; false when there is no window or no index file came out of it.
bool BuildThroughManager(KELAfrIndexNodeProgress progress, Manager::IndexObserver observer) {
  // HasManager is asked first, so GetPreferencesManager is reached here only when a manager
  // exists.
  if (!Manager::HasManager() || !Manager::GetPreferencesManager()->GetWindow())
    return false;
  Manager *manager = Manager::GetPreferencesManager();
  // Replaces any node callback the observer came with. A null `progress` leaves the observer as it
  // is.
  if (progress)
    observer.node = [progress](const KELString &nodePath) { progress(nodePath.Str().c_str()); };
  const KELString written = WrittenIndexPath();
  // The old file goes first, because its existence after the build is the proof of success; a
  // leftover would pass for a new index.
  KELFileSystem::Delete(written);
  manager->SetIndexObserver(std::move(observer));
  manager->BuildIndex();
  // The observer may hold references to the caller's local objects, as in KELAfrCheckSearchIndex,
  // so it must be taken off the manager before this returns.
  manager->SetIndexObserver({});
  return KELFileSystem::Exists(written);
}
} // namespace

extern "C" void GenerateSearchIndexFile() {
  KELInteractiveApplication *application = InteractiveApplicationOrComplain(__LINE__);
  if (!application)
    return;
  // Any answer other than the positive one leaves before a file is touched.
  if (AskModally(application, "ConfirmationPanel", KELNotificationKind::Confirmation, "ConfirmationMsg",
                 "Confirmation") != KELNotificationWindow::AnswerPositive)
    return;
  Manager *manager = Manager::GetPreferencesManager();
  if (!manager)
    return;
  const KELString fileName = Manager::GetIndexFileName();
  DeleteFoundInIndexDirectory(fileName);
  DeleteFoundInIndexDirectory(KELAfrSearchIndexFiles::TemporaryNameOf(fileName));
  manager->BuildIndex();
  manager->SetIsIndexGenerationStarted(1);
  // Looked up again instead of reusing the pointer from before the build.
  application = InteractiveApplicationOrComplain(__LINE__);
  if (!application)
    return;
  AskModally(application, "InformationPanel", KELNotificationKind::Information, "UpdationCompleteMsg", "Information");
  ClearGenerationInProgress();
}

extern "C" int KELAfrWriteSearchIndex(KELAfrIndexNodeProgress progress) {
  return BuildThroughManager(progress, {}) ? 0 : 1;
}

extern "C" int KELAfrCheckSearchIndex(KELAfrIndexNodeProgress progress, KELAfrIndexReport report) {
  KELAfrSearchIndexCheck check;
  Manager::IndexObserver observer;
  // Captures `check` by reference, which holds because the observer is removed before
  // BuildThroughManager returns.
  observer.page = [&check](const KELString &systemPath, KELCAfrPreferencePage &page) {
    check.CollectFrom(systemPath, page);
  };
  // Must come before Unfound: the build both fills `check` with titles and writes the file they
  // are searched in.
  if (!BuildThroughManager(progress, std::move(observer)))
    return -1;
  const std::vector<KELAfrSearchIndexCheck::ShownTitle> unfound =
      check.Unfound(WrittenIndexPath(), KELCatalogPath::GetLanguage());
  // A null `report` suppresses the lines but not the count: three unfound titles still return 3.
  for (const KELAfrSearchIndexCheck::ShownTitle &shown : unfound)
    if (report)
      report((shown.systemPath.Str() + ": " + shown.title.ConvertToUTF8()).c_str());
  return static_cast<int>(unfound.size());
}

extern "C" int KELAfrIsSearchIndexStale() { return KELAfrSearchIndexFingerprint::IsIndexToSearchStale() ? 1 : 0; }

extern "C" void KELAfrWatchIndexGeneration(KELAfrIndexGenerationProgress watcher) {
  KELAfrIndexGenerationWatch::Set(watcher);
}
