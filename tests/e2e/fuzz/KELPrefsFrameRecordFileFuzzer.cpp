//===- KELPrefsFrameRecordFileFuzzer.cpp - Arbitrary record files ----------===//
// The input is the whole record file `prefs-frame replay` reads. It is read
// or refused with a message naming the file and a line; what is read holds
// only actions of a known kind, on increasing lines.
#include "../../../apps/prefs-frame/KELPrefsFrameBoundedJson.cpp"
#include "../../../apps/prefs-frame/KELPrefsFrameRecordFile.cpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("kel-fuzz-record-" + std::to_string(::getpid()) + ".jsonl")).string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  std::vector<KELPrefsFrameRecordFile::Entry> entries;
  std::string error;
  bool read = KELPrefsFrameRecordFile::Read(path, entries, error);
  std::filesystem::remove(path);
  if (!read) {
    if (error.rfind(path + ":", 0) != 0)
      std::abort();
    return 0;
  }
  int line = 0;
  for (const auto &entry : entries) {
    if (entry.line <= line || !entry.action.is_object() || !IsKnownKind(entry.action["kind"]))
      std::abort();
    line = entry.line;
    (void)entry.action.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return 0;
}
