//===- KELCAfrComponentFileShelf.cpp - The component files read so far ----===//
#include "KELCAfrComponentFileShelf.h"

#include <zlib.h>

namespace {
// A page file deflates to about a tenth at the fastest level, in microseconds.
std::string Deflated(const std::string &text) {
  uLongf bytes = compressBound(static_cast<uLong>(text.size()));
  std::string out(bytes, '\0');
  if (compress2(reinterpret_cast<Bytef *>(out.data()), &bytes, reinterpret_cast<const Bytef *>(text.data()),
                static_cast<uLong>(text.size()), Z_BEST_SPEED) != Z_OK)
    return std::string();
  out.resize(bytes);
  out.shrink_to_fit();
  return out;
}

bool Inflated(const std::string &deflated, std::size_t textBytes, std::string &text) {
  text.assign(textBytes, '\0');
  uLongf bytes = static_cast<uLongf>(textBytes);
  return uncompress(reinterpret_cast<Bytef *>(text.data()), &bytes, reinterpret_cast<const Bytef *>(deflated.data()),
                    static_cast<uLong>(deflated.size())) == Z_OK &&
         bytes == textBytes;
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
      if (!Inflated(entry.deflated, entry.textBytes, text)) {
        error = "Component file \"" + KELString(path) + "\" kept in memory cannot be read back";
        return nullptr;
      }
      // Its conditions were told of when it was first read.
      entry.parsed = KELCAfrComponentFile::Parse(path, text, error, KELCAfrComponentFile::Warnings::Quiet);
      if (!entry.parsed)
        return nullptr;
    }
    // Asked for again: it is kept parsed from now on.
    if (entry.recent != _recent.end()) {
      _recent.erase(entry.recent);
      entry.recent = _recent.end();
    }
    return entry.parsed;
  }
  std::string text;
  std::shared_ptr<const KELCAfrComponentFile> file = KELCAfrComponentFile::Load(path, error, &text);
  if (!file)
    return nullptr;
  Entry &entry = _files[path];
  entry.deflated = Deflated(text);
  entry.textBytes = text.size();
  entry.parsed = file;
  entry.recent = _recent.end();
  firstRead = true;
  KeepAmongNew(path, entry);
  return file;
}

void KELCAfrComponentFileShelf::KeepAmongNew(const std::string &path, Entry &entry) {
  if (entry.deflated.empty())
    return; // nothing to parse it again from: it stays parsed
  _recent.push_front(path);
  entry.recent = _recent.begin();
  if (_recent.size() <= _keptParsed)
    return;
  Entry &oldest = _files.at(_recent.back());
  oldest.parsed.reset();
  oldest.recent = _recent.end();
  _recent.pop_back();
}

void KELCAfrComponentFileShelf::Clear() {
  _files.clear();
  _recent.clear();
}

bool KELCAfrComponentFileShelf::IsParsed(const std::string &path) const {
  auto found = _files.find(path);
  return found != _files.end() && found->second.parsed != nullptr;
}
