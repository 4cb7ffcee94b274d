//===- KELDumpTestSupport.h - Helpers of the dump tests ----------*- C++ -*-===//
#pragma once

#include "KELAfrPrefDumpPage.h"
#include "KELCatalogPath.h"
#include "KELEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

/// A stream that a report is printed to, read back as text.
class KELCapturedOutput {
public:
  KELCapturedOutput() : _file(std::tmpfile()) {}
  ~KELCapturedOutput() { std::fclose(_file); }
  KELCapturedOutput(const KELCapturedOutput &) = delete;
  KELCapturedOutput &operator=(const KELCapturedOutput &) = delete;

  std::FILE *Stream() const { return _file; }
  /// Everything printed so far.
  std::string Text() const {
    std::fflush(_file);
    long end = std::ftell(_file);
    std::string text(static_cast<std::size_t>(end), '\0');
    std::rewind(_file);
    std::size_t read = std::fread(text.data(), 1, text.size(), _file);
    text.resize(read);
    std::fseek(_file, 0, SEEK_END);
    return text;
  }

private:
  std::FILE *_file;
};

/// The folder of this test's files.
inline std::filesystem::path DumpTestData() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return std::filesystem::path(data ? data : ".");
}

/// The sample installation's message catalogs, in `language`.
inline void UseSampleCatalogs(const char *language = "English") {
  KELCatalogPath::Configure(
      (DumpTestData() / "../../../sample/application/resources/msgcatalog").lexically_normal().string(), language);
}

/// Sets (or, with null, unsets) an environment variable and makes the
/// platform read the environment again.
inline void SetVariable(const char *name, const char *value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
  KELEnvironment::ForgetKeptValues();
}

/// An item of a page description.
inline KELAfrPrefDumpNode Item(const char *name, const char *value, const char *controlType = "Spinner",
                               const char *title = "") {
  KELAfrPrefDumpNode item;
  item.name = name;
  item.value = value;
  item.controlType = controlType;
  item.title = KELUnicodeString(title);
  return item;
}

/// A group or section around `children`.
inline KELAfrPrefDumpNode Container(KELAfrPrefDumpNodeKind kind, std::vector<KELAfrPrefDumpNode> children) {
  KELAfrPrefDumpNode node;
  node.kind = kind;
  node.children = std::move(children);
  return node;
}
