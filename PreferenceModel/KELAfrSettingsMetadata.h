//===- KELAfrSettingsMetadata.h - The settings metadata of a page -*- C++ -*-===//
#pragma once

#include "KELString.h"
#include "KELUnicodeString.h"
#include "KELXMLDOMDocument.h"
#include "KELXMLDOMNode.h"
#include "KELXMLDOMNodeList.h"

#include <optional>
#include <string>
#include <unordered_map>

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
class KELAfrSettingsMetadata {
public:
  static constexpr const char *Namespace = "urn:com:orvane:settings";

  /// Reads the file of `repositoryName` unless the attribute list exists.
  void Load(const KELUnicodeString &repositoryName);
  /// Forgets the attribute list (not the document), so that the next Load
  /// reads the file of the repository name then in force.
  void DropAttributeList() {
    _attributes.reset();
    _attributeBySetting.clear();
  }

  bool HasDocument() const { return !_document.IsNull(); }
  bool HasAttributeList() const { return _attributes.has_value(); }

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
  void IndexAttributes();

  KELXMLDOMDocument _document;
  std::optional<KELXMLDOMNodeList> _attributes;
  // Lower-cased values of the XML attributes of the "attribute" elements, each
  // with the position of the first element that holds it: a page looks up
  // every item's setting, so a look-up must not walk the whole list.
  std::unordered_map<std::string, int> _attributeBySetting;
  bool _failureShown = false;
};
