//===- KELCAfrComponentFileShelf.cpp - The component files read so far ----===//
#include "KELCAfrComponentFileShelf.h"

#include <zlib.h>

// Page files are a few KB of markup that repeats within a few hundred bytes:
// the fastest level with a small window and little memory keeps them at about
// a fifteenth, and one stream reset for each file costs microseconds where a
// stream made for each cost some 70 µs.
struct KELCAfrComponentFileShelf::Deflater {
  z_stream stream{};
  bool ready = false;
  Deflater() { ready = deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 12, 4, Z_DEFAULT_STRATEGY) == Z_OK; }
  ~Deflater() {
    if (ready)
      deflateEnd(&stream);
  }
  /// The deflated `text`, empty when zlib fails.
  std::string Deflated(const std::string &text) {
    if (!ready || deflateReset(&stream) != Z_OK)
      return std::string();
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
      return std::string();
    out.resize(stream.total_out);
    out.shrink_to_fit();
    return out;
  }
};

namespace {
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

KELCAfrComponentFileShelf::~KELCAfrComponentFileShelf() = default;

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
    // Asked for again: it is kept parsed from now on, and needs no text.
    if (entry.recent != _recent.end()) {
      _recent.erase(entry.recent);
      entry.recent = _recent.end();
    }
    entry.text = std::string();
    entry.deflated = std::string();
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
  if (!_deflater)
    _deflater = std::make_unique<Deflater>();
  std::string deflated = _deflater->Deflated(entry.text);
  if (deflated.empty())
    return false;
  entry.deflated = std::move(deflated);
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
