//===- KELFileSystem.h - Paths, folders and path search ----------*- C++ -*-===//
#pragma once

#include "KELStatus.h"
#include "KELString.h"

#include <cstdint>

/// Paths, folders and the search of a file along a list of folders.
///
/// Every path given to the platform may separate its parts with "/" or "\\";
/// both mean the same, so paths formed as "folder\\file" by the application
/// work as they stand. Paths handed back use "/".
class KELFileSystem {
public:
  /// `path` with every "\\" turned into "/".
  static KELString NormalisePath(const KELString &path);

  /// Looks `relative` up below each folder of `folders` (";"-separated, empty
  /// entries skipped), in order; the first folder where it exists wins, be it a
  /// file or a folder. S_OK and `found` = folder + "/" + relative, or E_FAIL
  /// and `found` left as it was.
  static HRESULT FindPath(const KELString &relative, const KELString &folders, KELString &found);

  /// The names in folder `path`, sorted, without "." and "..". E_FAIL when the
  /// folder cannot be read; `names` is then left as it was.
  static HRESULT ListDirectory(const KELString &path, KELListValKELString &names);

  /// Creates `path` and every missing folder above it. Success also when it exists.
  static HRESULT CreateDirectory(const KELString &path);

  /// Renames `from` to `to`, replacing a file `to`. E_FAIL when it cannot be done.
  static HRESULT Rename(const KELString &from, const KELString &to);
  /// Deletes the file `path`. E_FAIL when there is no such file or it cannot go.
  static HRESULT Delete(const KELString &path);

  /// The size of the file `path` in bytes. E_FAIL when it is not a readable file.
  static HRESULT GetFileSize(const KELString &path, std::int64_t &size);

  static bool Exists(const KELString &path);
  static bool IsDirectory(const KELString &path);

  /// The platform's temporary folder: "KELTemp" when set, else "TMPDIR", else
  /// "/tmp" (variables read once per process).
  static KELString GetTemporaryDirectory();
};

/// The platform's path search; see KELFileSystem::FindPath.
inline HRESULT KELFindPath(const KELString &relative, const KELString &folders, KELString &found) {
  return KELFileSystem::FindPath(relative, folders, found);
}

/// The platform's recursive folder creation; see KELFileSystem::CreateDirectory.
inline HRESULT KELCreateDirectory(const KELString &path) { return KELFileSystem::CreateDirectory(path); }
