//===- KELAfrPreferencesSave.cpp - Saving the window's settings, with failures -===//
#include "KELAfrPreferencesSave.h"

#include "KELAfrPageRegistry.h"
#include "KELAfrRepositoryKind.h"
#include "KELCAfrPreferencePage.h"
#include "KELMsgCatalog.h"
#include "KELSettingStore.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace {
KELUnicodeString &LastFailure() {
  static KELUnicodeString text;
  return text;
}

// A text of the window catalog in the user's language; the English text,
// given the same parameters, when no catalog has it.
KELUnicodeString WindowText(const char *key, const char *english, std::initializer_list<KELUnicodeString> params) {
  std::vector<KELUnicodeString> values(params);
  int count = static_cast<int>(values.size());
  if (std::optional<KELUnicodeString> text = KELMsgCatalog::FindDisplayText("MePreferences", key, values.data(), count))
    return *text;
  KELUnicodeString message;
  KELMsg(english).BuildMessage(message, values.data(), count);
  return message;
}

// Why a repository that the store said nothing of could not be saved, as
// far as the status tells. Never guessed from the disk afterwards: by then
// the temporary file is gone and the free space says nothing of the cause.
KELUnicodeString CauseOf(HRESULT status) {
  if (status == E_ACCESSDENIED)
    return WindowText("Save.Cause.AccessDenied", "access denied (the folder or the file is read-only)", {});
  return WindowText("Save.Cause.NotWritten", "the file could not be written (status /p1)",
                    {KELUnicodeString(KELString::Format("0x%08X", static_cast<unsigned int>(status)))});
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

KELUnicodeString KELAfrPreferencesSave::DescribeStoreFailure(const KELSettingFailure &failure) {
  auto text = [](std::string_view utf8) { return KELUnicodeString(utf8); };
  KELUnicodeString cause = WindowText(KELSettingFailure::Key(failure.cause), KELSettingFailure::English(failure.cause),
                                      {text(failure.systemText)});
  std::vector<std::string> parameters = failure.Parameters(cause.ConvertToUTF8());
  KELUnicodeString what = WindowText(KELSettingFailure::Key(failure.what), KELSettingFailure::English(failure.what),
                                     {text(parameters[0]), text(parameters[1]), text(parameters[2])});
  if (!failure.IsSaveFailure())
    return what;
  return WindowText("Save.Failed", "Cannot save the settings of \"/p1\" to /p2: /p3",
                    {text(failure.repository), text(failure.file), what});
}

KELUnicodeString KELAfrPreferencesSave::DescribeFailure(const KELString &repository, HRESULT status) {
  return WindowText("Save.Failed", "Cannot save the settings of \"/p1\" to /p2: /p3",
                    {KELUnicodeString(repository), KELUnicodeString(RepositoryFile(repository)), CauseOf(status)});
}

HRESULT KELAfrPreferencesSave::Save(KELAfrRepository &repository) {
  KELSettingStore::TakeLastSaveFailure();
  HRESULT status = repository.SaveRepository();
  if (SUCCEEDED(status))
    return status;
  // The store logs its own failures in English; the window's message
  // channel tells the user once, in the user's words, with the system's cause.
  std::optional<KELSettingFailure> reported = KELSettingStore::TakeLastSaveFailure();
  KELUnicodeString text = reported ? DescribeStoreFailure(*reported) : DescribeFailure(repository.GetName(), status);
  std::fprintf(stderr, "%s\n", text.CStr());
  KELUnicodeString &failures = LastFailure();
  if (!failures.IsEmpty())
    failures += KELUnicodeString("\n");
  failures += text;
  return status;
}

void KELAfrPreferencesSave::TellFileNotice(const KELSettingFailure &notice) {
  std::fprintf(stderr, "%s\n", DescribeStoreFailure(notice).CStr());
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
