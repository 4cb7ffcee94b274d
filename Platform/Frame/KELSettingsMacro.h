//===- KELSettingsMacro.h - The macro file of setting values ----*- C++ -*-===//
#pragma once

#include "KELProfile.h"
#include "KELString.h"

#include <string>
#include <string_view>
#include <vector>

/// The text of a settings macro: setting values by repository, one line a
/// setting, which the frame writes when it exports values and runs to put
/// them back. UTF-8 lines:
///
///     # KEL settings macro 1
///     repository "FrameGeneral"
///     set "UndoLevels" int 10
///     set "Background" unsigned 40 44 52
///     set "Ratio" double 0.5
///     set "LastActivePage" text "General/Display.xml"
///     # no value: "NeverSet"
///
/// The first line is the header. "repository" names the repository of the
/// "set" lines that follow. A "set" line holds the setting name, the type
/// (int, unsigned, float, double or text) and one or more values: numbers in
/// C notation, texts in double quotes with the escapes \\ \" \n \r \t and
/// \xHH. Lines starting with "#" and blank lines are comments.
class KELSettingsMacro {
public:
  static constexpr const char *Header = "# KEL settings macro 1";

  /// One setting; a monostate value means the setting had no value.
  struct Entry {
    KELString repository;
    KELString name;
    KELProfileValue value;
  };

  /// The macro text of `entries`.
  static std::string Write(const std::vector<Entry> &entries);

  /// Reads a macro text; `origin` names it in messages. On failure returns
  /// false, leaves `entries` alone and names the line and column in `error`.
  static bool Parse(std::string_view text, const KELString &origin, std::vector<Entry> &entries, KELString &error);
};
