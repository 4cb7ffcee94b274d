//===- KELAfrODTChecker.cpp - Compares a replayed checkpoint with its capture ---===//
#include "KELAfrODTChecker.h"

#include "KELFileSystem.h"
#include "KELMsgCatalog.h"
#include "KELXMLDOMDocumentBuilder.h"
#include "KELXMLDOMNamedNodeMap.h"
#include "KELXMLDOMNodeList.h"

#include <algorithm>
#include <cstdarg>

namespace {
const char *const kCatalog = "MePrefODTChecker";
// The replay runs without a display: its dialogs are of this class whatever
// the capture's window system was.
const char *const kReplayDialogClass = "KELDlgBlackBox";
// The classes a capture may hold opposite kReplayDialogClass with no more than a warning.
const char *const kCaptureDialogClasses[] = {"KELDlgWindows", "KELDlgMotif", "KELDlgCocoa"};

// Pass the result straight to Print. A temporary given here lives until the end of that full
// expression, so the pointer must not be kept in a variable.
const char *Text(const KELUnicodeString &text) { return text.CStr(); }

KELUnicodeString CatalogText(const KELMsgCatalog &catalog, const KELString &key) {
  KELUnicodeString text;
  catalog.GetCatalogMsg(key).BuildMessage(text, nullptr, 0);
  return text;
}

/// True when the values are the same but for the kind of their path
/// separators. Both values are brought to "/": turning only the replay's to
/// the kind the capture uses would find a value with both kinds different
/// from itself.
bool AreEqualPaths(KELUnicodeString capture, KELUnicodeString replay) {
  // The parameters are copies, so reports still print the values as they were in the files. For
  // example, a capture value "a\b/c" and a replay value "a/b\c" both become "a/b/c" and match. The
  // rule is applied to the value of every attribute, not just to those that hold paths.
  capture.ReplaceAll("\\", "/");
  replay.ReplaceAll("\\", "/");
  return capture == replay;
}

bool IsDialogClassOfAnotherDisplay(const KELUnicodeString &name, const KELUnicodeString &capture,
                                   const KELUnicodeString &replay) {
  // The tolerance works in one direction: the replay must hold the display-less class and the
  // capture one of the listed ones. Two listed classes that differ from each other, or the
  // display-less class on the capture side alone, remain a difference.
  if (name != KELUnicodeString("ClassName") || replay != KELUnicodeString(kReplayDialogClass))
    return false;
  return std::any_of(std::begin(kCaptureDialogClasses), std::end(kCaptureDialogClasses),
                     [&](const char *dialogClass) { return capture == KELUnicodeString(dialogClass); });
}
} // namespace

// Does not flush; the report methods do so once at their end, so that a report is written out
// before their caller acts on the result.
void KELAfrODTChecker::Print(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(_out, format, args);
  va_end(args);
}

// A failure is told in two steps: this method prints the reason, then CompareODTCheckpoint reports
// code 1 or 2 for the null document it gets back. An empty name gives the second report alone.
KELXMLDOMDocument KELAfrODTChecker::ParseODTFile(const KELUnicodeString &file) {
  if (file.IsEmpty())
    return {};
  KELSmartPtr<KELXMLDOMDocumentBuilder> builder;
  if (FAILED(CreateKELIXMLDOMDocumentBuilder(CLSID_XML4C5_DOM, builder)) || !builder) {
    PrintShortReport(NoDocumentBuilder);
    return {};
  }
  std::int64_t size = 0;
  // Checked before the parser builds a tree in memory. The limit is 67,108,864 bytes, and a file
  // of exactly that size is still parsed. When the size cannot be read the file goes on to the
  // parser, whose own error is then printed.
  if (SUCCEEDED(KELFileSystem::GetFileSize(file.ConvertToChar(), size)) && size > kMaxFileSize) {
    Print("Error in file :%s\n", Text(file));
    Print("Error during parsing: %s\n",
          KELString::Format("%s: larger than %lld bytes", file.CStr(), static_cast<long long>(kMaxFileSize))
              .ConvertToChar());
    return {};
  }
  KELXMLDOMDocument document;
  if (FAILED(builder->Parse(file, document, {{"KELDoValidation", "false"}}))) {
    Print("Error in file :%s\n", Text(file));
    Print("Error during parsing: %s\n", builder->GetLastError().ConvertToChar());
    return {};
  }
  return document;
}

// The file names are kept in members because the element and attribute comparisons report from
// deeper calls that do not receive them.
int KELAfrODTChecker::CompareODTCheckpoint(const KELUnicodeString &captureFile, const KELUnicodeString &replayFile) {
  _captureFile = captureFile;
  _replayFile = replayFile;
  // Cleared before any early return, so that the getters do not hand out documents of an earlier
  // comparison: when the capture cannot be parsed, both are null. The page name is cleared for the
  // same reason, as a warning would otherwise name a page of the previous checkpoint.
  _currentPageName = KELUnicodeString();
  _ODTReferenceDocument = {};
  _ODTReplayDocument = {};

  _ODTReferenceDocument = ParseODTFile(captureFile);
  if (!_ODTReferenceDocument) {
    ReportODTDifference(NoCaptureDocument, captureFile, replayFile);
    return 1;
  }
  _ODTReplayDocument = ParseODTFile(replayFile);
  if (!_ODTReplayDocument) {
    ReportODTDifference(NoReplayDocument, captureFile, replayFile);
    return 1;
  }

  // "*" matches every element, so each tree becomes one flat list in document order and elements
  // are paired by their position in it. One element inserted in the middle therefore shifts all
  // later pairs, and the first pair that no longer agrees is what gets reported.
  KELXMLDOMNodeList captureElements = _ODTReferenceDocument.GetElementsByTagName("*");
  KELXMLDOMNodeList replayElements = _ODTReplayDocument.GetElementsByTagName("*");
  int captureCount = captureElements.GetLength();
  int replayCount = replayElements.GetLength();
  // The shared part comes first and the first difference ends the comparison; unequal lengths
  // count only when all shared pairs agree. With 12 capture and 15 replay elements, pairs 0 to 11
  // are compared, then replay elements 12 to 14 are listed as extra.
  int common = std::min(captureCount, replayCount);
  for (int i = 0; i < common; ++i)
    if (CompareElements(captureElements.Item(i), replayElements.Item(i)) != 0)
      return 1;
  if (captureCount == replayCount)
    return 0;
  return ReportExtraElements(captureCount > replayCount ? captureElements : replayElements, common,
                             std::max(captureCount, replayCount));
}

// Settles what can be decided from the elements as a whole: a null element, attributes on one side
// only, no attributes on either. Just the case where both have attributes goes on to
// CompareAttributes.
int KELAfrODTChecker::CompareElements(const KELXMLDOMNode &capture, const KELXMLDOMNode &replay) {
  if (!capture) {
    ReportODTDifference(NoCaptureElement, _captureFile, _replayFile);
    return 1;
  }
  if (!replay) {
    ReportODTDifference(NoReplayElement, _captureFile, _replayFile);
    return 1;
  }
  // Set before the attributes are compared, so a warning about the page's own attributes already
  // names it. The name then stays for the elements that follow until the next "Page", which is how
  // PrintWarning can name the page of an item.
  if (replay.GetNodeName() == KELUnicodeString("Page"))
    _currentPageName = replay.GetAttribute("Name");

  KELXMLDOMNamedNodeMap captureAttributes = capture.GetAttributes();
  KELXMLDOMNamedNodeMap replayAttributes = replay.GetAttributes();
  // After this test and the next one, both elements have attributes or neither has. The report
  // shows the first attribute of the side that has some; the other side is passed as a null node.
  if (captureAttributes.GetLength() == 0 && replayAttributes.GetLength() != 0) {
    ReportODTDifference(AttributesInOneElementOnly, _captureFile, _replayFile, capture, replay, {},
                        replayAttributes.Item(0));
    return 1;
  }
  if (replayAttributes.GetLength() == 0 && captureAttributes.GetLength() != 0) {
    ReportODTDifference(AttributesInOneElementOnly, _captureFile, _replayFile, capture, replay,
                        captureAttributes.Item(0));
    return 1;
  }
  // Decided here because the loop in CompareAttributes would not run even once, and two elements
  // with different names would pass as equal.
  if (captureAttributes.GetLength() == 0) {
    // Without attributes only the names tell the elements apart.
    if (capture.GetNodeName() == replay.GetNodeName())
      return 0;
    ReportODTDifference(NameOrValueDiffers, _captureFile, _replayFile, capture, replay);
    return 1;
  }
  return CompareAttributes(capture, replay);
}

// Pairs attributes by index in the two maps, not by name, so a pair whose names differ is a
// difference even if the same name occurs elsewhere in the map.
int KELAfrODTChecker::CompareAttributes(const KELXMLDOMNode &capture, const KELXMLDOMNode &replay) {
  KELXMLDOMNamedNodeMap captureAttributes = capture.GetAttributes();
  KELXMLDOMNamedNodeMap replayAttributes = replay.GetAttributes();
  // Attributes of the replay beyond the capture's are not looked at.
  for (int k = 0; k < captureAttributes.GetLength(); ++k) {
    KELXMLDOMNode captureAttribute = captureAttributes.Item(k);
    KELXMLDOMNode replayAttribute = replayAttributes.Item(k);
    // Reached when the replay has fewer attributes: with 3 in the capture and 2 in the replay,
    // index 2 has no partner and gives code 8.
    if (!captureAttribute || !replayAttribute) {
      ReportODTDifference(AttributeInOneElementOnly, _captureFile, _replayFile, capture, replay, captureAttribute,
                          replayAttribute);
      return 1;
    }
    KELUnicodeString captureName = captureAttribute.GetNodeName();
    KELUnicodeString replayName = replayAttribute.GetNodeName();
    KELUnicodeString captureValue = captureAttribute.GetNodeValue();
    KELUnicodeString replayValue = replayAttribute.GetNodeValue();
    // The element names are the same for each k, so the first pass settles them; the caller
    // guarantees there is one. A mismatch is thus reported together with the first attribute of
    // each element.
    if (capture.GetNodeName() != replay.GetNodeName()) {
      ReportODTDifference(NameOrValueDiffers, _captureFile, _replayFile, capture, replay, captureAttribute,
                          replayAttribute);
      return 1;
    }
    if (captureName == replayName && AreEqualPaths(captureValue, replayValue))
      continue;
    // Tested after equality, so a class that is the same on both sides gives no warning. A warning
    // leaves the result alone: a checkpoint whose only differences are of this kind still returns
    // 0.
    if (captureName == replayName && IsDialogClassOfAnotherDisplay(captureName, captureValue, replayValue)) {
      PrintWarning(capture, captureAttribute, replayAttribute);
      continue;
    }
    ReportODTDifference(NameOrValueDiffers, _captureFile, _replayFile, capture, replay, captureAttribute,
                        replayAttribute);
    return 1;
  }
  return 0;
}

// `from` is the first index beyond the shared part and `to` is one past the last. Unlike the other
// differences, all the extra elements are listed, not just the first, and the texts are fixed ones
// that need no catalog.
int KELAfrODTChecker::ReportExtraElements(const KELXMLDOMNodeList &longer, int from, int to) {
  Print("\n***** ODT Checker Error\n");
  Print("***** Replay file is different from capture file\n");
  Print("Replay file  : %s\n", Text(_replayFile));
  Print("Capture file : %s\n\n", Text(_captureFile));
  for (int i = from; i < to; ++i) {
    KELXMLDOMNode element = longer.Item(i);
    KELUnicodeString name = element.GetNodeName();
    KELXMLDOMNode first = element.GetAttributes().Item(0);
    // The page is named only where the extra element is itself a "Page"; for others the quotes
    // stay empty.
    Print("Page : \"%s\"\n", name == KELUnicodeString("Page") ? Text(element.GetAttribute("Name")) : "");
    Print("Difference in attribute name or value at node : %s\n", Text(name));
    Print("Attributes : %s=\"%s\"\n", Text(first.GetNodeName()), Text(first.GetNodeValue()));
  }
  std::fflush(_out);
  return 1;
}

void KELAfrODTChecker::PrintWarning(const KELXMLDOMNode &capture, const KELXMLDOMNode &captureAttribute,
                                    const KELXMLDOMNode &replayAttribute) {
  Print("\n***** ODT Checker Warning\n");
  Print("***** Replay file is different from capture file\n\n");
  Print("Replay file  : %s\n", Text(_replayFile));
  Print("Capture file : %s\n\n", Text(_captureFile));
  // Taken from the walk, since the element with the differing attribute need not be the page
  // itself.
  Print("Page : \"%s\"\n", Text(_currentPageName));
  Print("Difference in attribute name or value at node : %s\n\n", Text(capture.GetNodeName()));
  Print("Capture : %s=\"%s\"\n", Text(captureAttribute.GetNodeName()), Text(captureAttribute.GetNodeValue()));
  Print("Replay  : %s=\"%s\"\n", Text(replayAttribute.GetNodeName()), Text(replayAttribute.GetNodeValue()));
  std::fflush(_out);
}

void KELAfrODTChecker::ReportODTDifference(int code, const KELUnicodeString &captureFile,
                                           const KELUnicodeString &replayFile, const KELXMLDOMNode &captureElement,
                                           const KELXMLDOMNode &replayElement, const KELXMLDOMNode &captureAttribute,
                                           const KELXMLDOMNode &replayAttribute) {
  KELMsgCatalog catalog;
  // Without the catalog the report shrinks to this one line, but the comparison's result does not
  // change, as callers return 1 on their own.
  if (!catalog.LoadMsgCatalog(kCatalog)) {
    Print("Missing MePrefODTChecker.KELNls file\n");
    std::fflush(_out);
    return;
  }
  Print("%s\n", Text(CatalogText(catalog, "ErrorBegin")));
  Print("***** Replay file is different from capture file\n\n");
  // The code forms the message key: code 10 reads "Error.10". A new code therefore needs a message
  // of that key in the catalog.
  Print("%s\n", Text(CatalogText(catalog, KELString::Format("Error.%d", code))));
  Print("Replay file  : %s\n", Text(replayFile));
  Print("Capture file : %s\n\n", Text(captureFile));
  // Codes 8 and 9 show the one attribute that has no partner and code 10 shows both sides. The
  // remaining codes have no element to show and print just the message and the two files.
  if (code == AttributeInOneElementOnly || code == AttributesInOneElementOnly) {
    Print("Page : \"%s\"\n", Text(captureElement.GetAttribute("Name")));
    if (captureAttribute)
      Print("Node missing in Replay file : %s %s=\"%s\"\n", Text(captureElement.GetNodeName()),
            Text(captureAttribute.GetNodeName()), Text(captureAttribute.GetNodeValue()));
    else if (replayAttribute)
      Print("Node missing in Replay file  : %s %s=\"%s\"\n", Text(replayElement.GetNodeName()),
            Text(replayAttribute.GetNodeName()), Text(replayAttribute.GetNodeValue()));
  } else if (code == NameOrValueDiffers) {
    Print("Page : \"%s\"\n", Text(captureElement.GetAttribute("Name")));
    Print("Difference in node : %s\n\n", Text(captureElement.GetNodeName()));
    Print("Capture : %s %s=\"%s\"\n", Text(captureElement.GetNodeName()), Text(captureAttribute.GetNodeName()),
          Text(captureAttribute.GetNodeValue()));
    Print("Replay  : %s %s=\"%s\"\n", Text(replayElement.GetNodeName()), Text(replayAttribute.GetNodeName()),
          Text(replayAttribute.GetNodeValue()));
    // This is text only. The method returns normally, and ending the replay is left to the caller,
    // as WriteODTCheckpoint does on a nonzero result.
    Print("\n***** Exiting ODT replay\n");
  }
  Print("%s\n", Text(CatalogText(catalog, "ErrorEnd")));
  std::fflush(_out);
}

// For a failure that belongs to neither file in particular: it prints the message between the
// opening and closing texts, without file names.
void KELAfrODTChecker::PrintShortReport(int code) {
  KELMsgCatalog catalog;
  if (!catalog.LoadMsgCatalog(kCatalog)) {
    Print("Missing MePrefODTChecker.KELNls file\n");
    std::fflush(_out);
    return;
  }
  Print("%s\n", Text(CatalogText(catalog, "ErrorBegin")));
  Print("%s\n", Text(CatalogText(catalog, KELString::Format("Error.%d", code))));
  Print("%s\n", Text(CatalogText(catalog, "ErrorEnd")));
  std::fflush(_out);
}
