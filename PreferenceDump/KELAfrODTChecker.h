//===- KELAfrODTChecker.h - Compares a replayed checkpoint with its capture -*- C++ -*-===//
#pragma once

#include "KELUnicodeString.h"
#include "KELXMLDOMDocument.h"
#include "KELXMLDOMNode.h"

#include <cstdint>
#include <cstdio>

/// Compares the dump a replay wrote at a checkpoint with the dump the
/// capture wrote at the same checkpoint: both are parsed, their elements
/// walked in document order and compared attribute by attribute. Values
/// compare equal whichever of "/" and "\\" separates their parts, and a dialog
/// class that differs only because the replay runs without a display is a
/// warning. Every report goes to the checker's output, its texts from the
/// message catalog "MePrefODTChecker" ("ErrorBegin", "ErrorEnd" and "Error."
/// followed by the code).
///
/// Two elements that both have no attributes ("ItemGrp", "More",
/// "Properties") are compared by name, so that a group in place of a section
/// is a difference (code 10).
class KELAfrODTChecker {
public:
  /// Why two checkpoints could not be compared or were found different.
  enum ErrorCode {
    NoCaptureDocument = 1,
    NoReplayDocument = 2,
    NoDocumentBuilder = 3,
    NoCaptureElementCount = 4,
    NoReplayElementCount = 5,
    NoCaptureElement = 6,
    NoReplayElement = 7,
    AttributeInOneElementOnly = 8,
    AttributesInOneElementOnly = 9,
    NameOrValueDiffers = 10,
  };

  /// A dump larger than this is refused as unreadable.
  static constexpr std::int64_t kMaxFileSize = 64 * 1024 * 1024;

  /// Reports go to `out` (standard output by default).
  explicit KELAfrODTChecker(std::FILE *out = stdout) : _out(out) {}

  /// Parses `file` without validation; the null document when the name is
  /// empty, the file too large or not well-formed (the last two reported).
  KELXMLDOMDocument ParseODTFile(const KELUnicodeString &file);

  /// 0 when the replay file holds what the capture file holds (warnings
  /// allowed), 1 when they differ or cannot be compared; a difference is
  /// reported. Both documents are parsed again at each call.
  int CompareODTCheckpoint(const KELUnicodeString &captureFile, const KELUnicodeString &replayFile);

  /// Prints the report of `code`; the elements and attributes may be null nodes.
  void ReportODTDifference(int code, const KELUnicodeString &captureFile, const KELUnicodeString &replayFile,
                           const KELXMLDOMNode &captureElement = {}, const KELXMLDOMNode &replayElement = {},
                           const KELXMLDOMNode &captureAttribute = {}, const KELXMLDOMNode &replayAttribute = {});

  /// The documents of the last comparison (null when not parsed).
  const KELXMLDOMDocument &GetReferenceDocument() const { return _ODTReferenceDocument; }
  const KELXMLDOMDocument &GetReplayDocument() const { return _ODTReplayDocument; }

private:
  /// Compares two elements at the same position; 0 when they agree.
  int CompareElements(const KELXMLDOMNode &capture, const KELXMLDOMNode &replay);
  int CompareAttributes(const KELXMLDOMNode &capture, const KELXMLDOMNode &replay);
  /// The elements beyond the shorter document; returns 1.
  int ReportExtraElements(const KELXMLDOMNodeList &longer, int from, int to);
  void PrintWarning(const KELXMLDOMNode &capture, const KELXMLDOMNode &captureAttribute,
                    const KELXMLDOMNode &replayAttribute);
  void PrintShortReport(int code);
  void Print(const char *format, ...) __attribute__((format(printf, 2, 3)));

  std::FILE *_out;
  KELXMLDOMDocument _ODTReferenceDocument;
  KELXMLDOMDocument _ODTReplayDocument;
  KELUnicodeString _captureFile;
  KELUnicodeString _replayFile;
  KELUnicodeString _currentPageName;
};
