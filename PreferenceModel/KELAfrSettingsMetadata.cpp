//===- KELAfrSettingsMetadata.cpp - The settings metadata of a page -------===//
#include "KELAfrSettingsMetadata.h"

#include "KELCatalogPath.h"
#include "KELFileSystem.h"
#include "KELXMLDOMDocumentBuilder.h"
#include "KELXMLDOMNamedNodeMap.h"

#include <cstdio>

namespace {
bool IsSkippedChild(const KELXMLDOMNode &child) {
  KELUnicodeString name = child.GetNodeName();
  return name.IsEmpty() || name == KELUnicodeString("role") || name == KELUnicodeString("detailedRole");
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
  if (_attributes)
    return;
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
  if (_document) {
    _attributes = _document.GetElementsByTagNameNS(Namespace, "attribute");
    IndexAttributes();
  }
}

void KELAfrSettingsMetadata::IndexAttributes() {
  _attributeBySetting.clear();
  for (int i = 0; i < _attributes->GetLength(); ++i) {
    KELXMLDOMNamedNodeMap values = _attributes->Item(i).GetAttributes();
    for (int j = 0; j < values.GetLength(); ++j)
      _attributeBySetting.emplace(values.Item(j).GetNodeValue().Lowered().ConvertToUTF8(), i);
  }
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
  if (!_attributes)
    return KELXMLDOMNode();
  auto found = _attributeBySetting.find(setting.Lowered().ConvertToUTF8());
  if (found == _attributeBySetting.end())
    return KELXMLDOMNode();
  KELXMLDOMNode attribute = _attributes->Item(found->second);
  for (KELXMLDOMNode child = attribute.GetFirstChild(); child; child = child.GetNextSibling())
    if (!IsSkippedChild(child)) {
      dataType = child.GetNodeName().ConvertToChar();
      return child;
    }
  return attribute;
}
