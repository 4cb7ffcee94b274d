//===- KELComponentFileFuzzer.cpp - Fuzzes the component file reader -----===//
#include "KELCAfrComponentBuilder.h"
#include "KELCAfrComponentFile.h"
#include "KELPlatformRegistration.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

// The widget and model classes that a component file names are made by name.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KELPlatformRegisterClasses();
  return 0;
}

// Reads the input as a component file and builds every class it declares,
// writing each tree's snapshot: nothing may crash, leak or read out of bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  KELString error;
  std::shared_ptr<const KELCAfrComponentFile> file = KELCAfrComponentFile::Parse("fuzz.xml", text, error);
  if (!file)
    return 0;
  for (const KELString &name : file->GetClassNames()) {
    KELSmartPtr<KELCAfrComponent> component = KELCAfrComponentBuilder(*file).Build(name, error);
    if (!component)
      continue;
    nlohmann::json snapshot;
    component->WriteSnapshot(snapshot);
  }
  return 0;
}
