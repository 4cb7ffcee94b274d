//===- KELCAfrComponentFile.cpp - A parsed component file -----------------===//
#include "KELCAfrComponentFile.h"

#include "KELCAfrComponentFileReader.h"
#include "KELRegularFile.h"

// Turns the XML text of a component file into a shared, read-only object whose classes are then
// looked up by name. Load reads the file and passes its text to Parse, which lets the XML library
// check the syntax and then has the reader fill the new object. Both return null with an error
// text on failure, so a half-filled object does not reach a caller.
std::shared_ptr<const KELCAfrComponentFile>
KELCAfrComponentFile::Parse(const std::string &path, const std::string &text, KELString &error, Warnings warnings) {
  std::shared_ptr<KELCAfrComponentFile> file(new KELCAfrComponentFile(path));
  KELCAfrComponentFileReader reader(*file, text, warnings == Warnings::Tell);
  pugi::xml_document document;
  pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    error = reader.Place(parsed.offset, true) + ": XML error: " + parsed.description();
    return nullptr;
  }
  if (!reader.Read(document, error))
    return nullptr;
  return file;
}

std::shared_ptr<const KELCAfrComponentFile> KELCAfrComponentFile::Load(const std::string &path, KELString &error,
                                                                       std::string *text) {
  std::string read;
  KELString cause;
  if (FAILED(KELRegularFile::Read(KELString(path), read, cause))) {
    error = "Component file \"" + KELString(path) + "\" cannot be opened: " + cause;
    return nullptr;
  }
  std::shared_ptr<const KELCAfrComponentFile> file = Parse(path, read, error);
  // The text is handed over even when parsing failed, but only after Parse has finished with it,
  // because the move gives it away.
  if (text)
    *text = std::move(read);
  return file;
}

const KELCAfrElementTemplate *KELCAfrComponentFile::FindClass(const KELString &name) const {
  auto found = _classes.find(name);
  return found == _classes.end() ? nullptr : &found->second;
}

KELListValKELString KELCAfrComponentFile::GetClassNames() const {
  KELListValKELString names;
  for (const auto &entry : _classes)
    names.Append(entry.first);
  return names;
}
