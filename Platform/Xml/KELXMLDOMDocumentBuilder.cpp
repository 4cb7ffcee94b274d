//===- KELXMLDOMDocumentBuilder.cpp - Parses XML into documents -----------===//
#include "KELXMLDOMDocumentBuilder.h"

#include "KELFileSystem.h"
#include "KELRegularFile.h"

#include <pugixml.hpp>
#include <utf8proc.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

KEL_IMPLEMENT_CLASS(KELXMLDOMDocumentBuilder, KELBaseUnknown, "Xml")

namespace {
/// Comments, processing instructions and blank text stay in the tree, as a
/// DOM shows them; the document type declaration is skipped unread.
constexpr unsigned int ParseFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata;

struct Place {
  int Line = 1;
  int Column = 1;
};

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// Line and column (from 1, the column in characters) of byte `offset` of `text`.
Place PlaceOf(std::string_view text, std::ptrdiff_t offset) {
  Place place;
  std::size_t end = offset < 0 ? 0 : std::min(text.size(), static_cast<std::size_t>(offset));
  std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (std::size_t i = start; i < end; ++i) {
    if (text[i] == '\n') {
      ++place.Line;
      place.Column = 1;
    } else if (!IsUtf8Continuation(text[i])) {
      ++place.Column;
    }
  }
  return place;
}

KELString Located(const KELString &source, Place place, const char *what) {
  return KELString::Format("%s:%d:%d: %s", source.ConvertToChar(), place.Line, place.Column, what);
}

bool IsValidUtf8(std::string_view text) {
  // Mostly ASCII: only what follows the first other byte is decoded.
  std::size_t ascii = 0;
  while (ascii < text.size() && (static_cast<unsigned char>(text[ascii]) & 0x80) == 0)
    ++ascii;
  auto *bytes = reinterpret_cast<const utf8proc_uint8_t *>(text.data() + ascii);
  for (auto length = static_cast<utf8proc_ssize_t>(text.size() - ascii); length > 0;) {
    utf8proc_int32_t codePoint = 0;
    utf8proc_ssize_t used = utf8proc_iterate(bytes, length, &codePoint);
    if (used <= 0)
      return false;
    bytes += used;
    length -= used;
  }
  return true;
}

bool IsValidUtf8(const char *text) { return IsValidUtf8(std::string_view(text)); }

/// Whether every name and value of a tree parsed from `text` as UTF-8 is
/// UTF-8, told from the text alone: a UTF-8 text without character references
/// (which may stand for what UTF-8 cannot hold). The parser cuts names and
/// values only at ASCII marks and replaces only ASCII, so each keeps whole
/// characters of a valid text.
bool GivesValidTexts(std::string_view text) { return text.find("&#") == std::string_view::npos && IsValidUtf8(text); }

bool ParsedAsUtf8(const pugi::xml_parse_result &result) { return result.encoding == pugi::encoding_utf8; }

/// A file's text and the tree parsed in it, which points into the text.
struct ParsedFile {
  std::string text;
  pugi::xml_document tree;
};

/// Up to this many attributes, an element's names are compared pairwise;
/// past it, through a set, so that a long list costs no square of its length.
constexpr int kPairwiseAttributes = 8;

bool RepeatsAnAttributeName(pugi::xml_node node) {
  pugi::xml_attribute first = node.first_attribute();
  if (!first || !first.next_attribute())
    return false;
  int count = 0;
  for (pugi::xml_attribute attribute = first; attribute && count <= kPairwiseAttributes;
       attribute = attribute.next_attribute())
    ++count;
  if (count <= kPairwiseAttributes) {
    for (pugi::xml_attribute attribute = first.next_attribute(); attribute; attribute = attribute.next_attribute())
      for (pugi::xml_attribute before = first; before != attribute; before = before.next_attribute())
        if (std::strcmp(before.name(), attribute.name()) == 0)
          return true;
    return false;
  }
  std::unordered_set<std::string_view> names;
  for (pugi::xml_attribute attribute : node.attributes())
    if (!names.insert(attribute.name()).second)
      return true;
  return false;
}

/// What is wrong with `node` itself, or nothing; its texts are looked at
/// unless known to be valid.
const char *ProblemOf(pugi::xml_node node, bool textsValid) {
  if (!textsValid && (!IsValidUtf8(node.name()) || !IsValidUtf8(node.value())))
    return "The text is not valid UTF-8";
  for (pugi::xml_attribute attribute = node.first_attribute(); attribute && !textsValid;
       attribute = attribute.next_attribute())
    if (!IsValidUtf8(attribute.name()) || !IsValidUtf8(attribute.value()))
      return "An attribute is not valid UTF-8";
  if (RepeatsAnAttributeName(node))
    return "An attribute name is repeated in this element";
  return nullptr;
}

/// Where a second top-level element starts, or -1 when there is one root.
std::ptrdiff_t SecondRootOffset(const pugi::xml_document &document) {
  int roots = 0;
  for (pugi::xml_node child : document.children())
    if (child.type() == pugi::node_element && ++roots == 2)
      return child.offset_debug();
  return -1;
}
} // namespace

std::string KELXMLDOMDocumentBuilder::FirstProblem(const pugi::xml_document &document, bool textsValid,
                                                   std::ptrdiff_t &offset) {
  std::vector<pugi::xml_node> pending;
  for (pugi::xml_node child = document.last_child(); child; child = child.previous_sibling())
    pending.push_back(child);
  while (!pending.empty()) {
    pugi::xml_node node = pending.back();
    pending.pop_back();
    if (const char *problem = ProblemOf(node, textsValid)) {
      offset = node.offset_debug();
      return problem;
    }
    if (node.type() == pugi::node_element)
      if (std::string prefix = KELXMLDOMNode::UnboundPrefixOf(node.internal_object()); !prefix.empty()) {
        offset = node.offset_debug();
        return "The prefix \"" + prefix + "\" is not bound to a namespace";
      }
    for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
      pending.push_back(child);
  }
  return {};
}

HRESULT KELXMLDOMDocumentBuilder::Fail(HRESULT status, KELString message) {
  _lastError = std::move(message);
  return status;
}

HRESULT KELXMLDOMDocumentBuilder::CheckOptions(const KELXMLDOMParseOptions &options, const KELString &sourceName) {
  for (const auto &[name, value] : options) {
    if (name != "KELDoValidation")
      return Fail(E_INVALIDARG, sourceName + ": unknown parse option \"" + name + "\"");
    if (value == "true")
      return Fail(E_NOTIMPL, sourceName + ": validation was asked for, but no DTD is ever read to validate against");
    if (value != "false")
      return Fail(E_INVALIDARG,
                  sourceName + ": parse option KELDoValidation is \"true\" or \"false\", not \"" + value + "\"");
  }
  return S_OK;
}

HRESULT KELXMLDOMDocumentBuilder::Parse(const KELUnicodeString &path, KELXMLDOMDocument &document,
                                        const KELXMLDOMParseOptions &options) {
  document = KELXMLDOMDocument();
  KELString source = path.ConvertToChar();
  if (HRESULT status = CheckOptions(options, source); FAILED(status))
    return status;
  // The file is parsed in the buffer it was read into, which the tree keeps.
  auto file = std::make_shared<ParsedFile>();
  KELString error;
  if (FAILED(KELRegularFile::Read(source, file->text, error)))
    return Fail(E_FAIL, source + ": the file cannot be opened: " + error);
  bool textsValid = GivesValidTexts(file->text);
  pugi::xml_parse_result result =
      file->tree.load_buffer_inplace(file->text.data(), file->text.size(), ParseFlags, pugi::encoding_auto);
  std::ptrdiff_t offset = 0;
  if (!result || !file->tree.document_element() || SecondRootOffset(file->tree) >= 0 ||
      !FirstProblem(file->tree, textsValid && ParsedAsUtf8(result), offset).empty()) {
    // Parsing in place has changed the text: what is wrong and where is told
    // from the file as it stands.
    std::string text;
    if (FAILED(KELRegularFile::Read(source, text, error)))
      return Fail(E_FAIL, source + ": the file cannot be opened: " + error);
    return ParseText(text, document, options, source);
  }
  _lastError = KELString();
  document = KELXMLDOMDocument(std::shared_ptr<const pugi::xml_document>(file, &file->tree), source);
  return S_OK;
}

HRESULT KELXMLDOMDocumentBuilder::ParseText(std::string_view text, KELXMLDOMDocument &document,
                                            const KELXMLDOMParseOptions &options, const KELString &sourceName) {
  document = KELXMLDOMDocument();
  if (HRESULT status = CheckOptions(options, sourceName); FAILED(status))
    return status;
  auto parsed = std::make_shared<pugi::xml_document>();
  pugi::xml_parse_result result = parsed->load_buffer(text.data(), text.size(), ParseFlags, pugi::encoding_auto);
  if (!result)
    return Fail(E_FAIL, Located(sourceName, PlaceOf(text, result.offset), result.description()));
  if (!parsed->document_element())
    return Fail(E_FAIL, Located(sourceName, PlaceOf(text, static_cast<std::ptrdiff_t>(text.size())),
                                "No document element found"));
  if (std::ptrdiff_t second = SecondRootOffset(*parsed); second >= 0)
    return Fail(E_FAIL, Located(sourceName, PlaceOf(text, second), "A second root element is not allowed"));
  std::ptrdiff_t offset = 0;
  if (std::string problem = FirstProblem(*parsed, ParsedAsUtf8(result) && GivesValidTexts(text), offset);
      !problem.empty())
    return Fail(E_FAIL, Located(sourceName, PlaceOf(text, offset), problem.c_str()));
  _lastError = KELString();
  document = KELXMLDOMDocument(std::move(parsed), sourceName);
  return S_OK;
}

HRESULT CreateKELIXMLDOMDocumentBuilder(const char *parserClass, KELSmartPtr<KELXMLDOMDocumentBuilder> &builder) {
  builder.Reset();
  if (!parserClass || std::strcmp(parserClass, CLSID_XML4C5_DOM) != 0)
    return E_FAIL;
  builder = KELSmartPtr<KELXMLDOMDocumentBuilder>::Adopt(new KELXMLDOMDocumentBuilder());
  return S_OK;
}
