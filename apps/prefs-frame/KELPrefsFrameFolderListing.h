//===- KELPrefsFrameFolderListing.h - One folder of the local machine -*- C++ -*-===//
#pragma once

#include <nlohmann/json.hpp>

#include <string>

/// The listing the window's file and folder choosers browse: the entries of
/// one folder of the local machine, by name, kind and size. It only lists:
/// no file is opened for reading or writing. The kind of an entry is what
/// lstat says of it, so a symbolic link is shown as a link and never
/// followed to find out what it points to.
class KELPrefsFrameFolderListing {
public:
  /// A folder with more entries shows the first ones only ("truncated").
  static constexpr std::size_t MostEntries = 5000;

  /// Why a listing was refused; each has its own answer on the route.
  enum class Fault { None, BadPath, Missing, NotAFolder, Unreadable };

  /// Lists the folder at the absolute `path` into `out`:
  ///   {"folder": the path, lexically normal, "parent": its parent folder or
  ///    null at "/", "entries": [{"name", "kind": "folder" | "file" | "link" |
  ///    "other", "size": bytes}], "truncated": bool}
  /// folders first, each group sorted by name; names starting with "." only
  /// when `showHidden`. Refuses (with `error` naming the folder) a relative
  /// path, a path holding a NUL character, a folder that does not exist,
  /// is not a folder or cannot be read.
  static Fault List(const std::string &path, bool showHidden, nlohmann::json &out, std::string &error);
};
