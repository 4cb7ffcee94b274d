//===- KELAfrPreferencesSave.cpp - Saving the window's settings, with failures -===//
#include "KELAfrPreferencesSave.h"

#include "KELAfrPageRegistry.h"
#include "KELAfrRepositoryKind.h"
#include "KELCAfrPreferencePage.h"
#include "KELSettingStore.h"

#include <cstdio>
#include <sys/statvfs.h>

namespace {
KELUnicodeString &LastFailure() {
  static KELUnicodeString text;
  return text;
}

// Why the store could not write a file of `folder`, as far as the status
// and the folder tell.
KELString CauseOf(HRESULT status, const KELString &folder) {
  if (status == E_ACCESSDENIED)
    return "access denied (the folder or the file is read-only)";
  struct statvfs space;
  if (::statvfs(folder.ConvertToChar(), &space) == 0 && space.f_bavail == 0)
    return "no space left on the device";
  return KELString::Format("the file could not be written (status 0x%08X)", static_cast<unsigned int>(status));
}

KELString FolderOf(const KELString &file) {
  int last = file.SearchLast("/");
  return last > 0 ? file.SubString(0, last) : KELString(".");
}
} // namespace

void KELAfrPreferencesSave::Begin() { LastFailure() = KELUnicodeString(); }

const KELUnicodeString &KELAfrPreferencesSave::GetLastFailure() { return LastFailure(); }

KELString KELAfrPreferencesSave::RepositoryFile(const KELString &name) {
  KELSettingStoreConfiguration configuration = KELSettingStore::GetConfiguration();
  std::string folder = configuration.IsAdministrator()
                           ? configuration.referenceFolders[static_cast<std::size_t>(configuration.administeredLevel)]
                           : configuration.userFolder;
  if (folder.empty())
    folder = KELSettingStore::DefaultUserFolder();
  return KELString(folder) + "/" + name + ".json";
}

KELUnicodeString KELAfrPreferencesSave::DescribeFailure(const KELString &repository, HRESULT status) {
  KELString file = RepositoryFile(repository);
  return KELUnicodeString("Cannot save the settings of \"" + repository + "\" to " + file + ": " +
                          CauseOf(status, FolderOf(file)));
}

HRESULT KELAfrPreferencesSave::Save(KELAfrRepository &repository) {
  HRESULT status = repository.SaveRepository();
  if (SUCCEEDED(status))
    return status;
  KELUnicodeString text = DescribeFailure(repository.GetName(), status);
  std::fprintf(stderr, "%s\n", text.CStr());
  KELUnicodeString &failures = LastFailure();
  if (!failures.IsEmpty())
    failures += KELUnicodeString("\n");
  failures += text;
  return status;
}

HRESULT KELAfrPreferencesSave::SaveVisitedPages() {
  HRESULT first = S_OK;
  auto save = [&first](KELAfrRepository &repository) {
    HRESULT status = Save(repository);
    if (FAILED(status) && SUCCEEDED(first))
      first = status;
  };
  // The same walk as the page registry's own save: a page's repository is
  // saved once, even when an item registered it as touched too.
  for (auto &page : KELAfrPageRegistry::GetVisitedPages()) {
    KELAfrRepository repository = page->GetRepository();
    if (!repository)
      continue;
    KELAfrPageRegistry::RemoveTouched(repository);
    save(repository);
  }
  KELString kind = KELAfrRepositoryKind::IsNewRepoAPI() ? "KELSysSettingRepository" : "KELSettingRepository";
  for (KELAfrRepository &repository : KELAfrPageRegistry::GetTouched())
    if (repository.GetKindName() == kind)
      save(repository);
  return first;
}

extern "C" const char *KELAfrPreferencesLastSaveFailure() { return LastFailure().CStr(); }
