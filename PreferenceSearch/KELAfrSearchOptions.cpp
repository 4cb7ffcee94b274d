//===- KELAfrSearchOptions.cpp - The options a search reads ---------------===//
#include "KELAfrSearchOptions.h"

#include "KELPlatformQueries.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELSysSettingRepository.h"

namespace {
// Reads the options of a search and turns them into window settings. Read opens the repository,
// ReadFrom gathers its attributes and the platform's facts, and ApplyTo works out the settings
// without reading anything more. An unreadable attribute stays an empty optional, so its default
// is chosen in ApplyTo alone.
std::optional<int> ReadInteger(KELSysSettingRepository &repository, const char *attribute) {
  int value = 0;
  if (!repository.ReadAttr(KELString(attribute), &value, 1))
    return std::nullopt;
  return value;
}
} // namespace

KELAfrSearchOptions KELAfrSearchOptions::ReadFrom(KELSysSettingRepository *repository) {
  KELAfrSearchOptions options;
  options.expandAllAppPreferencePages = IsNewRecordVersion("MePreferenceExpandAllAppPreferencePages", 1) != 0;
  options.a2x = isA2X();
  if (!repository)
    return options;
  options.repositoryExists = true;
  options.treeFiltering = ReadInteger(*repository, "TreeFiltering");
  options.pageExpandOptions = ReadInteger(*repository, "PageExpandOptions");
  options.numberOfPagesToExpand = ReadInteger(*repository, "NumberOfPagesToExpand");
  return options;
}

KELAfrSearchOptions KELAfrSearchOptions::Read() {
  // Adopt takes over the reference returned; the options hold plain values and outlive the
  // repository.
  auto repository = KELSmartPtr<KELSysSettingRepository>::Adopt(
      KELSysSettingRepository::GetRepository("PreferencesSearchOptions", 0));
  return ReadFrom(repository.Get());
}

KELAfrSearchSettings KELAfrSearchOptions::ApplyTo(KELAfrSearchSettings current) const {
  if (!repositoryExists)
    return current;
  current.treeFilteringOff = treeFiltering.value_or(0) != 1;
  const int expandOption = pageExpandOptions.value_or(0);
  if (expandOption == 0)
    current.pagesToExpand = -1;
  else if (expandOption == 1)
    current.pagesToExpand = expandAllAppPreferencePages ? numberOfPagesToExpand.value_or(1) : 1;
  // Comes last to override the page options: with option 1, 5 pages and the switch on the limit is
  // 5, but on A2X it is 0.
  if (a2x)
    current.pagesToExpand = 0;
  return current;
}
