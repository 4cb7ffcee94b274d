//===- KELAfrSettingsMetadata.cpp - The settings metadata of a page -------===//
#include "KELAfrSettingsMetadata.h"

#include "KELCatalogPath.h"
#include "KELFileSystem.h"
#include "KELXMLDOMDocumentBuilder.h"
#include "KELXMLDOMNamedNodeMap.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {
// Finds, parses and indexes the metadata file of a repository, then answers which node describes a
// setting. Load has to run before FindSettingNode, which reads only the current index, while
// GetRepositoryFileName loads by itself when there is no document. Parsed files stay in a small
// list, so going back to an earlier repository costs no second parse. Index and look-up share one
// key function, which is what makes setting names match whatever their case.
bool IsSkippedChild(const KELXMLDOMNode &child) {
  std::string_view name = child.GetNodeNameView();
  return name.empty() || name == "role" || name == "detailedRole";
}

// The key a setting name is indexed by: lower-cased as Unicode text is; a
// plain ASCII name, as nearly all are, without a conversion.
std::string LookupKey(std::string_view name) {
  // A byte with its high bit set belongs to a non-ASCII character, whose lower case the byte loop
  // below cannot give. "AutoSave" takes the loop and becomes "autosave".
  if (std::any_of(name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; }))
    return KELUnicodeString(name).Lowered().ConvertToUTF8();
  std::string key(name);
  for (char &c : key)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return key;
}
} // namespace

KELString KELAfrSettingsMetadata::SearchFolders() {
  KELString folders = KELCatalogPath::GetFolders();
  folders.ReplaceAll("msgcatalog", "SettingsMetadata");
  return folders;
}

KELString KELAfrSettingsMetadata::FileNameOf(const KELUnicodeString &repositoryName) {
  KELString name = repositoryName.ConvertToChar();
  if (!name.Contains(".xml"))
    name += ".xml";
  return name;
}

void KELAfrSettingsMetadata::Load(const KELUnicodeString &repositoryName) {
  // The name is not compared here: a caller that changes repositories must drop the attribute list
  // first, or the old one stays in force.
  if (_current)
    return;
  for (const auto &[name, parsed] : _read)
    if (name == repositoryName) {
      _current = parsed;
      _document = parsed->document;
      return;
    }
  // Cleared before the search, so that a file that is not found does not leave the former
  // repository's document in place.
  _document = KELXMLDOMDocument();
  KELString path;
  if (FAILED(KELFindPath(FileNameOf(repositoryName), SearchFolders(), path)))
    return;
  KELSmartPtr<KELXMLDOMDocumentBuilder> builder;
  if (FAILED(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, builder)) || !builder)
    return;
  if (FAILED(builder->Parse(KELUnicodeString(path), _document, {{"KELDoValidation", "false"}}))) {
    // A broken file is the page author's to mend: say which and where, and
    // let the page go on with its defaults. The log hears of it at every
    // attempt; the window (standard error) once per page, or its settings'
    // placeholders would stand unexplained.
    std::printf("Settings metadata not read: %s\n", builder->GetLastError().ConvertToChar());
    if (!_failureShown)
      std::fprintf(stderr, "Settings metadata not read: %s\n", builder->GetLastError().ConvertToChar());
    _failureShown = true;
    return;
  }
  if (!_document)
    return;
  _current = Index(_document);
  // The oldest by reading goes, not the least used: the 17th file pushes out the first. A result
  // still in use elsewhere survives, since the list gives up only its own share.
  if (_read.size() >= kMostFiles)
    _read.erase(_read.begin());
  _read.emplace_back(repositoryName, _current);
}

std::shared_ptr<const KELAfrSettingsMetadata::Parsed> KELAfrSettingsMetadata::Index(KELXMLDOMDocument document) {
  auto parsed = std::make_shared<Parsed>();
  // The list has to be taken before the next line moves the document away.
  parsed->attributes = document.GetElementsByTagNameNS(Namespace, "attribute");
  parsed->document = std::move(document);
  for (int i = 0; i < parsed->attributes.GetLength(); ++i) {
    KELXMLDOMNamedNodeMap values = parsed->attributes.Item(i).GetAttributes();
    // emplace keeps a key that is already there, so a value found in elements 2 and 5 leads to 2.
    for (int j = 0; j < values.GetLength(); ++j)
      parsed->attributeBySetting.emplace(LookupKey(values.Item(j).GetNodeValueView()), i);
  }
  return parsed;
}

KELString KELAfrSettingsMetadata::GetRepositoryFileName(const KELUnicodeString &name,
                                                        const KELUnicodeString &pageRepositoryName) {
  if (name != pageRepositoryName)
    return KELString();
  if (!_document)
    Load(pageRepositoryName);
  if (!_document)
    return "Error";
  KELXMLDOMNode element = _document.GetElementsByTagNameNS(Namespace, "RepositoryFile").Item(0);
  if (!element)
    return name.ConvertToChar();
  return element.GetFirstChild().GetNodeValue().ConvertToChar();
}

KELXMLDOMNode KELAfrSettingsMetadata::FindSettingNode(const KELUnicodeString &setting, KELString &dataType) const {
  if (!_current)
    return KELXMLDOMNode();
  auto found = _current->attributeBySetting.find(LookupKey(setting.ConvertToUTF8()));
  if (found == _current->attributeBySetting.end())
    return KELXMLDOMNode();
  KELXMLDOMNode attribute = _current->attributes.Item(found->second);
  for (KELXMLDOMNode child = attribute.GetFirstChild(); child; child = child.GetNextSibling())
    if (!IsSkippedChild(child)) {
      dataType = KELString(child.GetNodeNameView());
      return child;
    }
  return attribute;
}
