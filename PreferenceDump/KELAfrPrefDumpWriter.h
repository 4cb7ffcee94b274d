//===- KELAfrPrefDumpWriter.h - The XML dump of a page's values --*- C++ -*-===//
#pragma once

#include "KELAfrPrefDumpPage.h"
#include "KELStatus.h"
#include "KELString.h"

#include <functional>
#include <string_view>
#include <vector>

/// The page line a dump writes: the command dump names the page's title and
/// path, a checkpoint its name only.
enum class KELAfrPrefDumpForm {
  Command,
  Checkpoint,
};

/// Writes the XML dump of the values of a page: its item groups, more-options
/// sections and items, and, in the detailed form, their titles, states and
/// combo choices. The indentation is fixed per element kind and does not grow
/// with nesting, so that dumps of different page layouts line up.
///
/// Attribute values: every double quote becomes "%quote"; "&", "<", ">",
/// tab, line feed and carriage return become character references, other
/// control characters "%x" and two hexadecimal digits, and bytes that are not
/// UTF-8 the replacement character, so that every dump parses and any text
/// reads back the same from two dumps. The values of "FileChooser" and
/// "FolderChooser" items first lose the first occurrence of each of the
/// folders "KELTemp", "ADL_ODT_IN" and "ADL_ODT_TMP" (in this order, each read
/// once per process), so that paths below them compare equal across machines.
class KELAfrPrefDumpWriter {
public:
  /// Answers, at each item, whether items are written in the detailed form.
  using DetailedFormReading = std::function<bool()>;
  /// Describes the pages to write; run after the file has been opened.
  using PageSource = std::function<std::vector<KELAfrPrefDumpPage>()>;

  /// Without a reading, the detailed form follows the feature switch
  /// "MEPref_ODT_Checker".
  explicit KELAfrPrefDumpWriter(DetailedFormReading detailedForm = {});

  /// The first two lines of every dump.
  static KELString Header();
  /// The last line of every dump.
  static KELString Footer();

  /// The page element: its line, its content, its closing line.
  KELString PageText(const KELAfrPrefDumpPage &page, KELAfrPrefDumpForm form) const;
  /// The content lines of `nodes` and everything below them.
  KELString ItemsText(const std::vector<KELAfrPrefDumpNode> &nodes) const;
  /// A whole dump: the header, each page element, the footer. Without a page
  /// it is the header and the footer alone.
  KELString DumpText(const std::vector<KELAfrPrefDumpPage> &pages, KELAfrPrefDumpForm form) const;

  /// Opens `path` for writing, describes the pages, writes the whole dump
  /// and closes the file, whatever happens on the way. E_FAIL when the file
  /// cannot be opened (the pages are then not described) or not written.
  HRESULT WriteFile(const KELString &path, const PageSource &pages, KELAfrPrefDumpForm form) const;

  /// `text` as an attribute value of a dump; see the class comment.
  static KELString AttributeText(std::string_view text);
  /// `value` without the machine's folders; see the class comment.
  static KELString WithoutMachineFolders(KELString value);

private:
  void AppendItem(const KELAfrPrefDumpNode &item, KELString &out) const;
  void AppendComboProperties(const KELAfrPrefDumpNode &item, KELString &out) const;

  DetailedFormReading _detailedForm;
};
