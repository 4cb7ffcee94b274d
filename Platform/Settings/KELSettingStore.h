//===- KELSettingStore.h - Configuration of the settings store --*- C++ -*-===//
#pragma once

#include "KELSettingFailure.h"
#include "KELStatus.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KELSettingFileLayer;
class KELSettingRepository;
class KELSysSettingRepository;

/// Where the settings store's layers live, and whether the process
/// administers a reference level. See Platform/Settings/README.md.
struct KELSettingStoreConfiguration {
  /// The user layer's folder.
  std::string userFolder;
  /// The reference (administrator) levels' folders, the highest level first.
  std::vector<std::string> referenceFolders;
  /// The administered level's index in referenceFolders, or -1 (user mode).
  int administeredLevel = -1;

  bool IsAdministrator() const { return administeredLevel >= 0; }
};

/// The configuration entry of the settings store.
///
/// The store is configured once, either explicitly by Configure (the host, the
/// tests) or, when nothing has configured it, by ConfigureFromEnvironment at
/// the first GetRepository. The environment is read once per process
/// (KELEnvironment): "KELUserSettingPath" (user folder; default
/// DefaultUserFolder()), "KELReferenceSettingPath" (";"-separated reference
/// folders, highest first) and "KELAdminSettingPath" (the reference folder
/// administered: administrator mode). Configure replaces any earlier
/// configuration, environment or explicit.
///
/// Configuring again forgets the open repositories: the next GetRepository
/// loads them anew with the new configuration, while a repository a caller
/// still holds stays usable on its old folders.
class KELSettingStore {
public:
  /// Configures the layers. An empty `userFolder` means DefaultUserFolder(). A
  /// non-empty `administeredFolder` must be one of `referenceFolders`
  /// (compared after lexical normalisation): administrator mode at that level.
  /// E_INVALIDARG (configuration unchanged) when it is not.
  static HRESULT Configure(const std::string &userFolder, const std::vector<std::string> &referenceFolders,
                           const std::string &administeredFolder = std::string());
  /// Configures from the environment variables above. An administered folder
  /// that is not a reference folder is reported on standard error and the
  /// store runs in user mode.
  static HRESULT ConfigureFromEnvironment();
  /// The configuration in force (configuring from the environment first when
  /// nothing has configured the store yet).
  static KELSettingStoreConfiguration GetConfiguration();

  /// "$XDG_CONFIG_HOME/KELSettings" when XDG_CONFIG_HOME is set and absolute,
  /// else "$HOME/.config/KELSettings", else "<temporary folder>/KELSettings-<uid>".
  static std::string DefaultUserFolder();

  /// Tests: the file calls the store makes from now on go to `layer`; null
  /// restores the POSIX calls. Repositories already open use it too.
  static void SetFileLayer(std::shared_ptr<KELSettingFileLayer> layer);
  /// The file layer in force.
  static std::shared_ptr<KELSettingFileLayer> GetFileLayer();

  /// True for a repository name that is a plain file name (see
  /// KELSettingRepository::GetRepository).
  static bool IsValidRepositoryName(std::string_view name);

  /// Why the last save of a repository on this thread failed, as the store
  /// reported it on standard error: the repository, its file, the step and
  /// the system's cause (full device, read-only folder ...), with the message
  /// keys that tell it in the user's language; nothing when it succeeded or
  /// was taken already. Taking it forgets it. Lets a caller tell the user the
  /// real cause without reporting the failure a second time.
  static std::optional<KELSettingFailure> TakeLastSaveFailure();
  /// The settings files found unreadable or damaged since the last call, in
  /// the order found (a damaged file is kept aside and its repository shows
  /// defaults): what a user should hear of even though no call failed.
  /// Taking them forgets them. At most the last 64 are kept.
  static std::vector<KELSettingFailure> TakeFileNotices();
  /// Records a notice for TakeFileNotices (the store's file reading does),
  /// or hands it to the notice sink when one is set.
  static void AddFileNotice(KELSettingFailure notice);
  /// While set, each notice goes to `sink` as it is found instead of being
  /// kept for TakeFileNotices: a window tells it the moment it opens the
  /// file, in the user's words. Null keeps them again.
  static void SetNoticeSink(std::function<void(const KELSettingFailure &notice)> sink);

  /// The store's own lines (what it did and why, in English, for whoever
  /// looks after the installation) go to `sink`, or to standard error while
  /// none is set: a host keeps them in its log, apart from what the user reads.
  static void SetLogSink(std::function<void(const std::string &line)> sink);
  /// Hands one line to the log sink.
  static void Log(const std::string &line);

private:
  friend class KELSettingCore;
  friend class KELSettingRepository;
  friend class KELSysSettingRepository;
  static void SetLastSaveFailure(std::optional<KELSettingFailure> failure);
  static KELSettingRepository *OpenRepository(std::string_view name);
  static KELSysSettingRepository *OpenSysRepository(std::string_view name);
};
