//===- KELKnwRepositoryUnitSettings.cpp - Units kept in the settings store -===//
#include "KELKnwRepositoryUnitSettings.h"

#include "KELSmartPtr.h"
#include "KELSysSettingRepository.h"

namespace {
// Opens the named repository afresh for each read or write, and the smart pointer takes over the
// reference it is given. Reads and writes build the same setting name, so a stored choice is found
// again.
KELSmartPtr<KELSysSettingRepository> Repository() {
  return KELSmartPtr<KELSysSettingRepository>::Adopt(
      KELSysSettingRepository::GetRepository(KELKnwRepositoryUnitSettings::RepositoryName));
}
} // namespace

KELString KELKnwRepositoryUnitSettings::SettingName(const KELString &magnitude, int range) {
  return KELString::Format("%s.Range%d", magnitude.ConvertToChar(), range);
}

bool KELKnwRepositoryUnitSettings::ReadUnitName(const KELString &magnitude, int range, KELString &unitName) const {
  auto repository = Repository();
  KELString stored;
  // Reading into a local leaves the caller's string untouched when nothing is stored.
  if (!repository || !repository->ReadAttr(SettingName(magnitude, range), &stored))
    return false;
  unitName = stored;
  return true;
}

void KELKnwRepositoryUnitSettings::WriteUnitName(const KELString &magnitude, int range, const KELString &unitName) {
  auto repository = Repository();
  // Saves only after a successful write; a failure is not reported to the caller.
  if (repository && SUCCEEDED(repository->WriteAttr(SettingName(magnitude, range), &unitName)))
    repository->SaveRepository(nullptr);
}
