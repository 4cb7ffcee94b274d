//===- KELSettingsMetadataFuzzer.cpp - Arbitrary settings metadata files ---===//
// A page reads whatever metadata file it finds: the reader and its lookups
// must neither crash nor leak on any content.
#include "../../../../PreferenceModel/KELAfrSettingsMetadata.cpp"

#include "KELCatalogPath.h"
#include "KELFileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// The folder outlives the static destructors, so the exit handler that
// removes it can still name it.
const std::string &Folder() {
  static const std::string *folder = [] {
    auto *root = new std::string(KELFileSystem::GetTemporaryDirectory().Str() + "/kel-metadata-fuzz-" +
                                 std::to_string(getpid()));
    KELFileSystem::CreateDirectory(KELString(*root + "/SettingsMetadata"));
    KELCatalogPath::Configure(KELString(*root + "/msgcatalog"), "English");
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return root;
  }();
  return *folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string file = Folder() + "/SettingsMetadata/Fuzz.xml";
  if (FILE *out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  KELAfrSettingsMetadata metadata;
  metadata.Load("Fuzz");
  for (const char *setting : {"GridSpacing", "a", ""}) {
    KELString dataType;
    metadata.FindSettingNode(setting, dataType).GetTextContent();
  }
  metadata.GetRepositoryFileName("Fuzz", "Fuzz");
  return 0;
}
