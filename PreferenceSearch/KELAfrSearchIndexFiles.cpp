//===- KELAfrSearchIndexFiles.cpp - Where the search index file lies ------===//
#include "KELAfrSearchIndexFiles.h"

#include "KELEnvironment.h"
#include "KELFileSystem.h"
#include "KELPlatformQueries.h"
#include "KELRecord.h"

namespace {
// Works out the name of the index file for a language and the folder it is written to or read
// from. The folder comes from environment variables and depends on whether a run is being captured
// or replayed. Reading tries the index directory first and falls back on the static one, which is
// derived from the message catalog path by exchanging one folder name.
constexpr std::string_view catalogFolder = "msgcatalog";
constexpr std::string_view frameFolder = "ApplicationFrame";

bool IsCapturingOrReplaying() {
  const KELRecord &recorder = KELRecord::GetMain();
  return recorder.IsCapturing() || recorder.IsReplaying();
}

/// The folder part of a found path: up to its last separator.
KELString FolderOf(const KELString &path) {
  const int slash = path.SearchLast("/");
  const int backslash = path.SearchLast("\\");
  // Paths may mix both separators, so the later one wins: in "a/b\c.txt" they lie at 1 and 3, and
  // the cut at 3 leaves "a/b".
  const int cut = slash > backslash ? slash : backslash;
  return cut < 0 ? KELString() : path.SubString(0, cut);
}
} // namespace

KELString KELAfrSearchIndexFiles::GetIndexFileName() { return IndexFileNameFor(GetUserInterfaceLanguageName()); }

KELString KELAfrSearchIndexFiles::IndexFileNameFor(const KELString &language) {
  return KELString("MePrefSearchIndex") + language + ".txt";
}

KELString KELAfrSearchIndexFiles::TemporaryNameOf(const KELString &fileName) {
  KELString temporary = fileName;
  // "MePrefSearchIndexGerman.txt" becomes "MePrefSearchIndexGerman_temp.txt".
  temporary.ReplaceSubString(".txt", "_temp.txt");
  return temporary;
}

KELString KELAfrSearchIndexFiles::GetIndexFileDirectoryPath() {
  if (!IsCapturingOrReplaying())
    return KELEnvironment::GetOrEmpty("KELUserSettingPath");
  if (!KELEnvironment::IsSet("Afr_NewPrefIndex"))
    return GetStaticIndexFileDirectoryPath();
  return KELEnvironment::GetOrEmpty("ADL_ODT_IN") + "\\" + KELEnvironment::GetOrEmpty("ODT_LOG_NAME") + ".rec";
}

KELString KELAfrSearchIndexFiles::GetStaticIndexFileDirectoryPath() {
  const KELString catalogPath = KELEnvironment::GetOrEmpty("KELMsgCatalogPath");
  KELString framePath = catalogPath;
  // Replaces within the whole folder list, so the search below covers the counterpart of every
  // catalog folder.
  framePath.ReplaceAll(catalogFolder, frameFolder);
  KELString found;
  if (SUCCEEDED(KELFindPath(GetIndexFileName(), framePath, found)))
    return FolderOf(found);
  // Cut within the one folder that holds "msgcatalog": a cut across the list
  // would keep the folders before it in a single path.
  const KELListValKELString folders = catalogPath.Split(';');
  // What follows "msgcatalog" in the folder is dropped: "C:\kel\msgcatalog\x" gives
  // "C:\kel\ApplicationFrame".
  for (const KELString &folder : folders)
    if (const int at = folder.Search(catalogFolder); at >= 0)
      return folder.SubString(0, at) + frameFolder;
  return folders[1];
}

KELString KELAfrSearchIndexFiles::FullPath(const KELString &directory, const KELString &fileName) {
  return directory + "\\" + fileName;
}

KELString KELAfrSearchIndexFiles::LocateIndexFileForReading() {
  const KELString fileName = GetIndexFileName();
  KELString directory = GetIndexFileDirectoryPath();
  KELString found;
  // The found path serves only as a test. The static directory is not searched again here, so the
  // returned path may name a file that does not exist.
  if (FAILED(KELFindPath(fileName, directory, found)))
    directory = GetStaticIndexFileDirectoryPath();
  return FullPath(directory, fileName);
}
