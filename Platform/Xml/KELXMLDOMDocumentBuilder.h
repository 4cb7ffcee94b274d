//===- KELXMLDOMDocumentBuilder.h - Parses XML into documents ----*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSmartPtr.h"
#include "KELStatus.h"
#include "KELString.h"
#include "KELXMLDOMDocument.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Parse options: pairs of option name and value.
using KELXMLDOMParseOptions = std::vector<std::pair<KELString, KELString>>;

/// The class of the platform's DOM parser, for CreateKELIXMLDOMDocumentBuilder.
inline constexpr const char *CLSID_XML4C5_DOM = "KELXMLDOMParser";

/// Parses XML files and texts into documents.
///
/// Well-formedness and namespace bindings are checked; nothing is validated
/// against a grammar. A document type declaration is skipped
/// unread: no DTD is loaded, no entity it declares is ever expanded (a
/// reference to one stays in the text as written), and nothing is fetched
/// from outside. The five predefined entities and character references are
/// replaced as usual. Text and attribute values are UTF-8; files in UTF-16
/// or UTF-32 with a byte-order mark are converted.
///
/// Options: "KELDoValidation" = "false" is accepted; "true" fails, since no
/// DTD is read to validate against. Any other option fails with E_INVALIDARG.
/// A failure leaves the document null and its reason in GetLastError: the
/// file, the line and column (from 1; the column counts characters) and what
/// is wrong.
class KELXMLDOMDocumentBuilder : public KELBaseUnknown {
  KEL_DECLARE_CLASS(KELXMLDOMDocumentBuilder)

public:
  KELXMLDOMDocumentBuilder() = default;

  /// Parses the file `path`.
  HRESULT Parse(const KELUnicodeString &path, KELXMLDOMDocument &document, const KELXMLDOMParseOptions &options = {});
  /// Parses `text`; `sourceName` stands for the file in messages.
  HRESULT ParseText(std::string_view text, KELXMLDOMDocument &document, const KELXMLDOMParseOptions &options = {},
                    const KELString &sourceName = "<text>");

  /// Why the last parse failed, or an empty text after a success.
  const KELString &GetLastError() const { return _lastError; }

private:
  /// What a DOM could not hold in the parsed tree (text that is not UTF-8, a
  /// repeated attribute, an unbound prefix), with the offset of the first node
  /// concerned; an empty text when all is well. `textsValid`: every name and
  /// value is known to be UTF-8 already, and is not looked at again.
  static std::string FirstProblem(const pugi::xml_document &document, bool textsValid, std::ptrdiff_t &offset);
  HRESULT CheckOptions(const KELXMLDOMParseOptions &options, const KELString &sourceName);
  HRESULT Fail(HRESULT status, KELString message);

  KELString _lastError;
};

/// Makes a document builder of the parser class `parserClass`
/// (CLSID_XML4C5_DOM). E_FAIL and a null builder for any other class.
HRESULT CreateKELIXMLDOMDocumentBuilder(const char *parserClass, KELSmartPtr<KELXMLDOMDocumentBuilder> &builder);
