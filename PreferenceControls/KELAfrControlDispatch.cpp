//===- KELAfrControlDispatch.cpp - Fields chosen by representation --------===//
#include "KELAfrControlDispatch.h"

#include <iterator>
#include <string_view>

namespace {
using Path = KELAfrControlDispatch::Path;
using Family = KELAfrControlDispatch::Family;

/// One row per representation type: the path of the integer, unsigned,
/// real, text and placeholder families (None: the family does not list it
/// and takes its last choice).
struct Row {
  // Compared as a whole and with case, so "Combo" does not match "ColorCombo".
  std::string_view representationType;
  Path integer;
  Path unsignedInteger;
  Path real;
  Path text;
  Path placeHolder;
};
// Marks a family that has no path of its own in a row. Choose turns it into the family's last
// choice, so it does not by itself mean that no field is shown.
constexpr Path N = Path::None;
// The search stops at the first match, so a second row for the same type would have no effect.
constexpr Row kRows[] = {
    {"ColorCombo", Path::Colour, Path::Colour, N, N, Path::Colour},
    {"Combo", Path::Combo, Path::Combo, N, Path::Combo, Path::Combo},
    {"FontCombo", N, N, N, Path::FontCombo, N},
    {"Bool", Path::CheckBox, Path::CheckBox, N, Path::CheckBox, Path::CheckBox},
    {"LineType", Path::LineType, Path::LineType, N, N, Path::LineType},
    {"LineThickness", Path::LineThickness, Path::LineThickness, N, N, N},
    {"LineThicknessV2", Path::LineThickness, Path::LineThickness, N, N, N},
    {"SymbolType", Path::SymbolType, Path::SymbolType, N, N, N},
    {"CursorType", Path::CursorType, Path::CursorType, N, N, N},
    {"ArrowType", Path::ArrowType, Path::ArrowType, N, N, N},
    {"CentreType", Path::CentreType, Path::CentreType, N, N, N},
    {"Radio", Path::Radio, Path::Radio, N, Path::Radio, Path::Radio},
    {"Slider", Path::Slider, Path::Slider, Path::Slider, N, Path::Slider},
    {"DateChooser", N, Path::Date, N, N, N},
    {"ImageCombo", Path::ImageCombo, Path::ImageCombo, N, N, Path::ImageCombo},
    {"TextEditor", N, N, N, Path::Text, Path::Text},
    {"TextEdt", N, N, N, N, Path::Text},
    {"MultiLineEditor", N, N, N, Path::MultiLineText, N},
    {"FileChooser", N, N, N, Path::File, Path::File},
    {"FolderChooser", N, N, N, Path::Folder, N},
    {"PushButton", N, N, N, Path::PushButton, Path::PushButton},
    {"EditorWithPushButton", N, N, N, Path::EditorWithButton, Path::EditorWithButton},
    {"PLMChooser", N, N, N, Path::ObjectChooser, N},
    {"Password", N, N, N, Path::Password, N},
    {"Label", N, N, N, N, Path::Label},
    {"CustomControl", N, N, N, N, Path::CustomTweaker},
    {"ImageViewer", N, N, N, N, Path::ImageViewer},
    {"DialogToolsOptionPage", N, N, N, N, Path::LegacyOptionPage},
    {"Spinner", Path::SpinBox, Path::SpinBox, Path::SpinBox, N, Path::SpinBox},
};

// Picks the family's column. A new family needs a case here and in LastChoice, otherwise it ends
// at None.
Path PathOf(const Row &row, Family family) {
  switch (family) {
  case Family::Integer:
    return row.integer;
  case Family::UnsignedInteger:
    return row.unsignedInteger;
  case Family::Real:
    return row.real;
  case Family::Text:
    return row.text;
  case Family::PlaceHolder:
    return row.placeHolder;
  }
  return Path::None;
}

// Integer bounds of 0 and 10 give a spin box. Equal bounds give a radio group, as happens when
// neither is given, because BuildControl starts both at 1.
Path LastChoice(Family family, bool boundsDiffer) {
  switch (family) {
  case Family::Integer:
  case Family::UnsignedInteger:
    return boundsDiffer ? Path::SpinBox : Path::Radio;
  case Family::Real:
    return Path::SpinBox;
  case Family::Text:
    return Path::ByMetadata;
  case Family::PlaceHolder:
    return Path::None;
  }
  return Path::None;
}

// NameOf indexes this list with the enumerator's number, so the names must stand in the order of
// Path.
constexpr const char *kPathNames[] = {
    "None",       "Magnitude",        "Colour",        "Combo",
    "FontCombo",  "CheckBox",         "LineType",      "LineThickness",
    "SymbolType", "CursorType",       "ArrowType",     "CentreType",
    "Radio",      "Slider",           "Date",          "ImageCombo",
    "Text",       "MultiLineText",    "File",          "Folder",
    "PushButton", "EditorWithButton", "ObjectChooser", "Password",
    "Label",      "CustomTweaker",    "ImageViewer",   "LegacyOptionPage",
    "SpinBox",    "ByMetadata",
};
// Checks the number of names, not their order. It counts on ByMetadata being the last enumerator,
// so new paths go before it.
static_assert(std::size(kPathNames) == static_cast<std::size_t>(Path::ByMetadata) + 1);
} // namespace

KELAfrControlDispatch::Path KELAfrControlDispatch::Choose(Family family, const KELString &representationType,
                                                          const KELString &moreInfo, bool boundsDiffer) {
  // Tested before the table, so a "Slider" whose more info holds "Magnitude=" gets the magnitude
  // field. Text controls go on to their row.
  if (moreInfo.Contains("Magnitude=") && family != Family::Text)
    return Path::Magnitude;
  for (const Row &row : kRows)
    if (representationType.View() == row.representationType) {
      Path path = PathOf(row, family);
      // A known type that the family does not list ends like an unknown one: "Password" on an
      // integer with differing bounds gives SpinBox.
      return path == Path::None ? LastChoice(family, boundsDiffer) : path;
    }
  return LastChoice(family, boundsDiffer);
}

// There is no range check, so the path must be one of the enumerators.
const char *KELAfrControlDispatch::NameOf(Path path) { return kPathNames[static_cast<std::size_t>(path)]; }
