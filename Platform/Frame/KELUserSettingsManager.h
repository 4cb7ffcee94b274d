//===- KELUserSettingsManager.h - Older settings editors and exports -*- C++ -*-===//
#pragma once

#include "KELIUserSettings.h"
#include "KELListVal.h"
#include "KELSmartPtr.h"
#include "KELStatus.h"
#include "KELString.h"
#include "KELUnicodeString.h"

/// The manager of the older settings editors: it builds an editor by the
/// name of its option page, and exports setting values to a settings macro
/// file (KELSettingsMacro) that it can run again to put them back. Values
/// are read and written through the frame's settings access
/// (KELApplicationFrame::GetSettings).
///
/// Macro files go to the macro folder, by default the platform's temporary
/// folder (KELFileSystem::GetTemporaryDirectory), under the name given
/// followed by ".KELMacro".
class KELUserSettingsManager {
public:
  /// The manager of the editors of interface `interfaceName`: the process's
  /// manager for "KELIUserSettings", null for any other interface.
  static KELUserSettingsManager *GetEditorManager(const char *interfaceName);

  /// The editor of option page `pageName`: an object of the class
  /// registered under that name with the object model, when it offers
  /// KELIUserSettings; null otherwise.
  KELSmartPtr<KELIUserSettings> BuildInterfacePointer(const KELString &pageName) const;

  /// Writes the current values of the first `count` settings of `names`,
  /// entry i of `names` belonging to repository entry i of
  /// `repositoryNames`, to the macro file `fileName`. A setting without a
  /// value is noted as such. E_INVALIDARG when `count` exceeds a list or
  /// `fileName` is not a plain file name; E_FAIL when the file cannot be
  /// written (no half-written file is left, an older one stays as it was).
  HRESULT DumpSettings(const KELListValKELString &names, int count, const KELListValKELString &repositoryNames,
                       const KELUnicodeString &fileName);

  /// Runs the macro file `path`: writes its values and saves each
  /// repository written. S_FALSE when some values were refused (reported on
  /// standard error); negative, nothing written, for a missing or broken file.
  HRESULT RunSettingsMacro(const KELString &path);

  /// Where DumpSettings writes `fileName`.
  KELString GetMacroFilePath(const KELUnicodeString &fileName) const;
  /// The folder DumpSettings writes to.
  KELString GetMacroFolder() const;
  /// Sets the macro folder for hosts and tests (empty: the temporary folder).
  void SetMacroFolder(const KELString &folder) { _macroFolder = folder; }

private:
  KELUserSettingsManager() = default;

  KELString _macroFolder;
};
