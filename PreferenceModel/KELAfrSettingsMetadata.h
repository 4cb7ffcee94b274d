//===- KELAfrSettingsMetadata.h - The settings metadata of a page -*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELUnicodeString.h"
#include "KELXMLDOMDocument.h"
#include "KELXMLDOMNode.h"
#include "KELXMLDOMNodeList.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

/// The settings metadata file of one repository, as a page keeps it: the
/// parsed document and the list of its "attribute" elements (namespace
/// "urn:com:orvane:settings"). Each attribute element describes one setting;
/// its first child element other than "role" and "detailedRole" is the
/// data-type element, whose name is the setting's data type.
///
/// The file is "<repository name>.xml" (the name as it stands when it already
/// holds ".xml"), looked up along the catalog folders with every "msgcatalog"
/// replaced by "SettingsMetadata". A missing or broken file leaves no
/// metadata: lookups then find nothing. A broken file is reported on standard
/// output at each attempt and on standard error (the window's messages) once.
///
/// A page reads each repository's file once: when it switches to an item's
/// repository and back, the file read before serves again (a file that could
/// not be read is tried again). A new page reads the files as they then are.
class KELAfrSettingsMetadata {
public:
  static constexpr const char *Namespace = "urn:com:orvane:settings";

  /// Reads the file of `repositoryName` unless the attribute list exists.
  void Load(const KELUnicodeString &repositoryName);
  /// Forgets the attribute list (not the document), so that the next Load
  /// takes the file of the repository name then in force.
  void DropAttributeList() { _current.reset(); }

  bool HasDocument() const { return !_document.IsNull(); }
  bool HasAttributeList() const { return _current != nullptr; }

  /// The file name of the older repository kind for `name`: empty when `name`
  /// is not `pageRepositoryName`; "Error" when there is no document even
  /// after loading; `name` itself without a "RepositoryFile" element; else
  /// the value of that element's first child (empty when it has none).
  KELString GetRepositoryFileName(const KELUnicodeString &name, const KELUnicodeString &pageRepositoryName);

  /// The data-type node of `setting` (attribute values compared ignoring
  /// case), with its name in `dataType`. An attribute element without a
  /// data-type element gives the attribute element itself and an empty type;
  /// an unknown setting gives the null node.
  KELXMLDOMNode FindSettingNode(const KELUnicodeString &setting, KELString &dataType) const;

  /// The folders along which metadata files are looked up.
  static KELString SearchFolders();
  /// The file name looked up for `repositoryName`.
  static KELString FileNameOf(const KELUnicodeString &repositoryName);

private:
  /// One file as read: the document, its attribute elements and their index.
  struct Parsed {
    KELXMLDOMDocument document;
    KELXMLDOMNodeList attributes;
    // Lower-cased values of the XML attributes of the "attribute" elements,
    // each with the position of the first element that holds it: a page
    // looks up every item's setting, so a look-up must not walk the list.
    std::unordered_map<std::string, int> attributeBySetting;
  };
  /// Files kept per page; past this many, the oldest is read again when asked.
  static constexpr std::size_t kMostFiles = 16;

  static std::shared_ptr<const Parsed> Index(KELXMLDOMDocument document);

  KELXMLDOMDocument _document;
  std::shared_ptr<const Parsed> _current;
  std::vector<std::pair<KELUnicodeString, std::shared_ptr<const Parsed>>> _read;
  bool _failureShown = false;
};
