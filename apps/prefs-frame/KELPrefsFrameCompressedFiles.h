//===- KELPrefsFrameCompressedFiles.h - The page's files, compressed once -*- C++ -*-===//
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

/// The page's own files, sent gzip-compressed to a browser that takes gzip.
/// The server would otherwise compress every file anew on each request, in
/// the strongest (and slowest) encoding offered: tens of milliseconds a file
/// before the page can start. Each file is compressed once, at its first
/// request, and kept with its bytes; a file changed since is compressed
/// again. The answer goes out with a known length, which the server sends
/// as it is.
class KELPrefsFrameCompressedFiles {
public:
  /// Replaces the body of `response` (a whole file, its type set) by its
  /// gzip form when `request` accepts gzip; otherwise, for a range or an
  /// empty body, leaves the response as it is. Safe from any request thread.
  void Send(const httplib::Request &request, httplib::Response &response);

  /// True when the "Accept-Encoding" value lists gzip without a zero weight.
  static bool AcceptsGzip(const std::string &acceptEncoding);
  /// The gzip stream of `bytes`; empty when zlib fails.
  static std::string Gzip(const std::string &bytes);

private:
  struct Entry {
    std::string bytes;
    std::shared_ptr<const std::string> gzip;
  };
  /// The gzip form of `bytes`, the file at `path`: the one kept, or a new one.
  std::shared_ptr<const std::string> Compressed(const std::string &path, const std::string &bytes);

  std::mutex _mutex;
  std::map<std::string, Entry> _files;
};
