//===- KELFile.h - Files opened by handle ------------------------*- C++ -*-===//
#pragma once

#include "KELStatus.h"
#include "KELString.h"

#include <cstddef>
#include <cstdint>

/// Files of the platform, opened by path and then used through a handle: an
/// unsigned number, never 0, valid until Close. Handles may be kept in plain
/// integer fields and passed between modules; an unknown or closed handle
/// makes every operation fail with E_INVALIDARG and nothing else happens.
class KELFile {
public:
  /// Opens `path` ("/" or "\\" separated) in `mode`: "r", "w", "a", "r+",
  /// "w+" or "a+", each optionally with "b" (files are always binary). S_OK and
  /// `handle` set, or E_FAIL (cannot open) / E_INVALIDARG (bad mode) with
  /// `handle` set to 0.
  static HRESULT Open(const KELString &path, const char *mode, unsigned int &handle);

  /// Reads up to `size` bytes; `read` is the number read (0 at the end).
  static HRESULT Read(unsigned int handle, void *buffer, std::size_t size, std::size_t &read);
  /// Writes `size` bytes; E_FAIL unless all were written.
  static HRESULT Write(unsigned int handle, const void *data, std::size_t size);
  /// Writes the NUL-terminated `text`, without adding a line feed.
  static HRESULT PutString(unsigned int handle, const char *text);
  /// Hands the written bytes to the operating system.
  static HRESULT Flush(unsigned int handle);
  /// The size in bytes of the open file, pending writes included.
  static HRESULT GetSize(unsigned int handle, std::int64_t &size);
  /// Closes the file; the handle is invalid afterwards.
  static HRESULT Close(unsigned int handle);
};
