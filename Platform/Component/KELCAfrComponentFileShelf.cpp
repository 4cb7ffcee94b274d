//===- KELCAfrComponentFileShelf.cpp - The component files read so far ----===//
#include "KELCAfrComponentFileShelf.h"

#include <lz4.h>

#include <limits>

namespace {
// Page files are a few KB of markup that repeats within a few hundred bytes:
// LZ4 keeps them at about a fifth in a few microseconds, where zlib's fastest
// level took a fifth of a page's whole walk for each file.
std::string Compressed(const std::string &text) {
  if (text.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE))
    return std::string();
  const int size = static_cast<int>(text.size());
  std::string out(static_cast<std::size_t>(LZ4_compressBound(size)), '\0');
  const int written = LZ4_compress_default(text.data(), out.data(), size, static_cast<int>(out.size()));
  if (written <= 0)
    return std::string();
  out.resize(static_cast<std::size_t>(written));
  out.shrink_to_fit();
  return out;
}

bool Decompressed(const std::string &compressed, std::size_t textBytes, std::string &text) {
  if (textBytes > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return false;
  text.assign(textBytes, '\0');
  return LZ4_decompress_safe(compressed.data(), text.data(), static_cast<int>(compressed.size()),
                             static_cast<int>(textBytes)) == static_cast<int>(textBytes);
}
} // namespace

KELCAfrComponentFileShelf::KELCAfrComponentFileShelf(std::size_t keptParsed)
    : _keptParsed(keptParsed > 0 ? keptParsed : 1) {}

std::shared_ptr<const KELCAfrComponentFile> KELCAfrComponentFileShelf::Load(const std::string &path, KELString &error,
                                                                            bool &firstRead) {
  firstRead = false;
  if (auto found = _files.find(path); found != _files.end()) {
    Entry &entry = found->second;
    if (!entry.parsed) {
      std::string text;
      if (!Decompressed(entry.compressed, entry.textBytes, text)) {
        error = "Component file \"" + KELString(path) + "\" kept in memory cannot be read back";
        return nullptr;
      }
      // Its conditions were told of when it was first read.
      entry.parsed = KELCAfrComponentFile::Parse(path, text, error, KELCAfrComponentFile::Warnings::Quiet);
      if (!entry.parsed)
        return nullptr;
    }
    // Asked for again: it is kept parsed from now on, and needs no text.
    if (entry.recent != _recent.end()) {
      _recent.erase(entry.recent);
      entry.recent = _recent.end();
    }
    entry.text = std::string();
    entry.compressed = std::string();
    return entry.parsed;
  }
  std::string text;
  std::shared_ptr<const KELCAfrComponentFile> file = KELCAfrComponentFile::Load(path, error, &text);
  if (!file)
    return nullptr;
  Entry &entry = _files[path];
  entry.textBytes = text.size();
  entry.text = std::move(text);
  entry.parsed = file;
  entry.recent = _recent.end();
  firstRead = true;
  KeepAmongNew(path, entry);
  return file;
}

void KELCAfrComponentFileShelf::KeepAmongNew(const std::string &path, Entry &entry) {
  _recent.push_front(path);
  entry.recent = _recent.begin();
  if (_recent.size() <= _keptParsed)
    return;
  Entry &oldest = _files.at(_recent.back());
  _recent.pop_back();
  oldest.recent = _recent.end();
  // One that cannot be put away stays parsed, as one asked for again.
  if (!PutAway(oldest))
    oldest.text = std::string();
}

bool KELCAfrComponentFileShelf::PutAway(Entry &entry) {
  std::string compressed = Compressed(entry.text);
  if (compressed.empty())
    return false;
  entry.compressed = std::move(compressed);
  entry.text = std::string();
  entry.parsed.reset();
  return true;
}

void KELCAfrComponentFileShelf::Clear() {
  _files.clear();
  _recent.clear();
}

bool KELCAfrComponentFileShelf::IsParsed(const std::string &path) const {
  auto found = _files.find(path);
  return found != _files.end() && found->second.parsed != nullptr;
}
