//===- KELAfrPrefDumpWriter.cpp - The XML dump of a page's values ---------===//
#include "KELAfrPrefDumpWriter.h"

#include "KELEnvironment.h"
#include "KELFile.h"
#include "KELPlatformQueries.h"
#include "KELUnicodeString.h"

#include <cstdio>

namespace {
// The folders a chooser's value loses, in the order they are removed.
const char *const kMachineFolders[] = {"KELTemp", "ADL_ODT_IN", "ADL_ODT_TMP"};

bool IsChooser(const KELString &controlType) { return controlType == "FileChooser" || controlType == "FolderChooser"; }

// A double quote becomes the dump's own mark "%quote", which an XML parser hands back unchanged.
// Tab, line feed and carriage return are written as character references because a parser turns
// the literal characters in an attribute value into spaces, and two different texts would then
// read back the same.
void AppendEscaped(unsigned char c, KELString &out) {
  switch (c) {
  case '"':
    out += "%quote";
    return;
  case '&':
    out += "&amp;";
    return;
  case '<':
    out += "&lt;";
    return;
  case '>':
    out += "&gt;";
    return;
  case '\t':
    out += "&#9;";
    return;
  case '\n':
    out += "&#10;";
    return;
  case '\r':
    out += "&#13;";
    return;
  default:
    break;
  }
  // XML 1.0 has no form, not even a reference, for most characters below 0x20, so they become
  // plain text: 0x1B is written as "%x1B". Bytes from 0x80 up belong to multi-byte UTF-8
  // characters and pass through unchanged, which relies on the parameter being unsigned.
  if (c < 0x20 || c == 0x7f)
    out += KELString::Format("%%x%02X", c);
  else
    out += static_cast<char>(c);
}
} // namespace

// An empty reading is replaced here, so AppendItem can call the member without testing it. The
// default asks for the feature switch anew at each call.
KELAfrPrefDumpWriter::KELAfrPrefDumpWriter(DetailedFormReading detailedForm) : _detailedForm(std::move(detailedForm)) {
  if (!_detailedForm)
    _detailedForm = [] { return IsNewRecordVersion("MEPref_ODT_Checker", 1) != 0; };
}

KELString KELAfrPrefDumpWriter::Header() {
  return KELString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
         KELString::Format("<MePrefODTChecker Version=\"%s\">\n", "1.0");
}

KELString KELAfrPrefDumpWriter::Footer() { return "</MePrefODTChecker>\n"; }

KELString KELAfrPrefDumpWriter::AttributeText(std::string_view text) {
  // Through Unicode text first: bytes that are not UTF-8 would make the dump unreadable.
  KELUnicodeString valid(text);
  KELString out;
  for (char c : valid.ConvertToUTF8())
    AppendEscaped(static_cast<unsigned char>(c), out);
  return out;
}

// Works on its own copy, so the node keeps its full text. With "KELTemp" set to "/tmp/a", the
// value "/tmp/a/x.txt" becomes "/x.txt"; the next folder is then searched in that shortened value.
KELString KELAfrPrefDumpWriter::WithoutMachineFolders(KELString value) {
  for (const char *variable : kMachineFolders) {
    KELString folder = KELEnvironment::GetOrEmpty(variable);
    // An unset or empty variable names no folder and leaves the value as it is.
    if (!folder.IsEmpty())
      value.ReplaceSubString(folder.View(), "");
  }
  return value;
}

KELString KELAfrPrefDumpWriter::PageText(const KELAfrPrefDumpPage &page, KELAfrPrefDumpForm form) const {
  KELString out;
  if (form == KELAfrPrefDumpForm::Command)
    out += KELString::Format(
        "  <Page Name=\"%s\" Title=\"%s\" Path=\"%s\">\n", AttributeText(page.name).ConvertToChar(),
        AttributeText(page.title.ConvertToUTF8()).ConvertToChar(), AttributeText(page.path).ConvertToChar());
  else
    out += KELString::Format("  <Page Name=\"%s\">\n", AttributeText(page.name).ConvertToChar());
  out += ItemsText(page.children);
  out += "  </Page>\n";
  return out;
}

// Calls itself for the children of groups and sections. An empty group still gets its opening and
// closing lines.
KELString KELAfrPrefDumpWriter::ItemsText(const std::vector<KELAfrPrefDumpNode> &nodes) const {
  KELString out;
  for (const KELAfrPrefDumpNode &node : nodes) {
    switch (node.kind) {
    case KELAfrPrefDumpNodeKind::Item:
      AppendItem(node, out);
      break;
    case KELAfrPrefDumpNodeKind::ItemGroup:
      out += "    <ItemGrp>\n";
      out += ItemsText(node.children);
      out += "    </ItemGrp>\n";
      break;
    case KELAfrPrefDumpNodeKind::MoreOptions:
      out += "    <More>\n";
      out += ItemsText(node.children);
      out += "    </More>\n";
      break;
    case KELAfrPrefDumpNodeKind::Other:
      break;
    }
  }
  return out;
}

void KELAfrPrefDumpWriter::AppendItem(const KELAfrPrefDumpNode &item, KELString &out) const {
  // The folders are removed before escaping: a folder containing "&" would no longer be found once
  // the value holds "&amp;".
  KELString value = IsChooser(item.controlType) ? WithoutMachineFolders(item.value) : item.value;
  KELString name = AttributeText(item.name);
  KELString valueText = AttributeText(value);
  // In the short form a combo is one closed line as well, without its choices.
  if (!_detailedForm()) {
    out +=
        KELString::Format("      <Item Name=\"%s\" Value=\"%s\"/>\n", name.ConvertToChar(), valueText.ConvertToChar());
    return;
  }
  KELString title = AttributeText(item.title.ConvertToUTF8());
  // A combo's element stays open here, so AppendComboProperties has to follow and write the
  // closing "</Item>"; other items close themselves with "/>".
  bool combo = item.controlType == "Combo";
  out +=
      KELString::Format("      <Item Name=\"%s\" Value=\"%s\" Title=\"%s\" Sensitivity=\"%d\" Visibility=\"%d\"%s>\n",
                        name.ConvertToChar(), valueText.ConvertToChar(), title.ConvertToChar(), item.sensitivity,
                        item.visibility, combo ? "" : "/");
  if (combo)
    AppendComboProperties(item, out);
}

void KELAfrPrefDumpWriter::AppendComboProperties(const KELAfrPrefDumpNode &item, KELString &out) const {
  out += "        <Properties>\n";
  out += KELString::Format("          <Property LineCount=\"%d\"/>\n", item.choices.Size());
  for (int line = 0; line < item.choices.Size(); ++line)
    out += KELString::Format("          <Property Line=\"%d\" Text=\"%s\"/>\n", line,
                             AttributeText(item.choices[line + 1].ConvertToUTF8()).ConvertToChar());
  out += "        </Properties>\n";
  out += "      </Item>\n";
}

KELString KELAfrPrefDumpWriter::DumpText(const std::vector<KELAfrPrefDumpPage> &pages, KELAfrPrefDumpForm form) const {
  KELString out = Header();
  for (const KELAfrPrefDumpPage &page : pages)
    out += PageText(page, form);
  out += Footer();
  return out;
}

HRESULT KELAfrPrefDumpWriter::WriteFile(const KELString &path, const PageSource &pages, KELAfrPrefDumpForm form) const {
  unsigned int file = 0;
  if (FAILED(KELFile::Open(path, "w", file)))
    return E_FAIL;
  // An empty source counts as no pages.
  KELString text = DumpText(pages ? pages() : std::vector<KELAfrPrefDumpPage>{}, form);
  HRESULT written = KELFile::Write(file, text.ConvertToChar(), text.Str().size());
  HRESULT closed = KELFile::Close(file);
  // The file is closed even after a failed write, and a failed close alone also makes the result
  // E_FAIL.
  return SUCCEEDED(written) && SUCCEEDED(closed) ? S_OK : E_FAIL;
}
