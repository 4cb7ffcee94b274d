//===- KELPrefsFrameCompressedFiles.cpp - The page's files, compressed once -===//
#include "KELPrefsFrameCompressedFiles.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {
// zlib's window bits with 16 added: a gzip header and trailer around the stream.
constexpr int GzipWindowBits = 15 + 16;
// The level deflateInit would take by itself; deflateInit2, needed to pass the window bits, asks
// for it in so many words.
constexpr int MemoryLevel = 8;

/// A content coding's name as compared: trimmed, in lower case (names are
/// case-insensitive).
std::string CodingName(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  std::string name = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

/// True for a weight "q=0" (or "q=0.0..."): the coding is refused.
bool IsZeroWeight(const std::string &parameters) {
  const std::size_t at = parameters.find("q=");
  if (at == std::string::npos)
    return false;
  char *end = nullptr;
  // An unmoved `end` means no number followed "q=", which counts as no weight rather than as zero:
  // "q=0.0" refuses, "q=0.5" and a bare "q=" do not.
  return std::strtod(parameters.c_str() + at + 2, &end) == 0.0 && end != parameters.c_str() + at + 2;
}
} // namespace

// The first entry named gzip decides: "br, gzip;q=0" gives false, "br, gzip;q=0.5" true. A "*"
// entry does not count as gzip. After the last entry `at` becomes the size plus one, which ends
// the loop.
bool KELPrefsFrameCompressedFiles::AcceptsGzip(const std::string &acceptEncoding) {
  for (std::size_t at = 0; at <= acceptEncoding.size();) {
    std::size_t end = acceptEncoding.find(',', at);
    if (end == std::string::npos)
      end = acceptEncoding.size();
    const std::string coding = acceptEncoding.substr(at, end - at);
    const std::size_t semicolon = coding.find(';');
    if (CodingName(coding.substr(0, semicolon)) == "gzip")
      return semicolon == std::string::npos || !IsZeroWeight(coding.substr(semicolon + 1));
    at = end + 1;
  }
  return false;
}

std::string KELPrefsFrameCompressedFiles::Gzip(const std::string &bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
    return std::string();
  // deflateBound gives the worst case for this stream's settings, so it needs the initialised
  // stream; with that much room a single deflate call with Z_FINISH can write everything.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef *>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // An empty string can only mean failure, since even empty input yields a gzip header and
  // trailer; Compressed relies on this.
  return status == Z_STREAM_END ? out : std::string();
}

std::shared_ptr<const std::string> KELPrefsFrameCompressedFiles::Compressed(const std::string &path,
                                                                            const std::string &bytes) {
  {
    // The lock covers the lookup but not the compression, so a slow file holds up no other
    // request. Two threads that miss together both compress, and the later store replaces the
    // earlier one.
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _files.find(path);
    if (found != _files.end() && found->second.bytes == bytes)
      return found->second.gzip;
  }
  auto gzip = std::make_shared<const std::string>(Gzip(bytes));
  if (gzip->empty())
    return nullptr;
  std::lock_guard<std::mutex> lock(_mutex);
  // Replacing an entry does not disturb an answer still being sent from the old one: its provider
  // shares ownership of that gzip string.
  _files[path] = Entry{bytes, gzip};
  return gzip;
}

void KELPrefsFrameCompressedFiles::Send(const httplib::Request &request, httplib::Response &response) {
  if (response.body.empty() || request.has_header("Range") || !AcceptsGzip(request.get_header_value("Accept-Encoding")))
    return;
  std::shared_ptr<const std::string> gzip = Compressed(request.path, response.body);
  if (!gzip)
    return;
  const std::string type = response.get_header_value("Content-Type");
  // httplib sends a non-empty body in preference to a content provider, so the body has to go once
  // it is compressed.
  response.body.clear();
  // set_content_provider adds the type itself and the headers are a multimap: left in place, the
  // type would be sent twice. It is copied above for that reason.
  response.headers.erase("Content-Type");
  response.set_header("Content-Encoding", "gzip");
  // Tells caches that the answer depends on this request header, so that gzip bytes are not handed
  // to a client that did not accept them.
  response.set_header("Vary", "Accept-Encoding");
  response.set_content_provider(gzip->size(), type.c_str(),
                                [gzip](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                                  return sink.write(gzip->data() + offset, length);
                                });
}
