//===- KELAfrRepositoryKind.h - Which repository kind is in use -*- C++ -*-===//
#pragma once

/// The one settings repository kind that the whole preference library uses.
class KELAfrRepositoryKind {
public:
  /// Non-zero for the newer kind (KELSysSettingRepository), zero for the
  /// older (KELSettingRepository): the newer unless the environment variable
  /// "MePref_OldRepoAPIs" is set. The variable is read once per process, and
  /// once the answer has been zero it stays zero.
  static int IsNewRepoAPI();
};
