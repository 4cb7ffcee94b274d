//===- KELRegularFile.h - Whole regular files, read bounded ------*- C++ -*-===//
#pragma once

#include "KELStatus.h"
#include "KELString.h"

#include <cstddef>
#include <string>

/// Installation and user files read whole, in one call. Only regular files are
/// read: the open never waits (a FIFO, a device or a socket named as a file
/// is refused, never read), and a file larger than the limit is refused rather
/// than read into memory.
class KELRegularFile {
public:
  /// The limit of Read when none is given: far above any file of the platform.
  static constexpr std::size_t DefaultMaxSize = 64u * 1024u * 1024u;

  /// Reads the whole file `path` ("/" or "\\" separated) into `text`. S_OK, or
  /// E_FAIL with `text` empty and `cause` saying why, for the caller to put
  /// after the file's name ("it is not a regular file ...", "No such file or
  /// directory", "the file is larger than N bytes").
  static HRESULT Read(const KELString &path, std::string &text, KELString &cause, std::size_t maxSize = DefaultMaxSize);

  /// As Read, for a file looked for in several places: S_FALSE, with `text`
  /// and `cause` empty, when nothing but a folder or nothing at all stands at
  /// `path` (the caller looks in the next place); E_FAIL when something else
  /// stands there and cannot be read. The file is opened without first asking
  /// whether it exists: a missing file costs one failed open.
  static HRESULT ReadIfPresent(const std::string &path, std::string &text, KELString &cause,
                               std::size_t maxSize = DefaultMaxSize);
};
