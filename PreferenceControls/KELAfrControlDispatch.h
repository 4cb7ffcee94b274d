//===- KELAfrControlDispatch.h - Fields chosen by representation -*- C++ -*-===//
#pragma once

#include "KELString.h"

/// The choice of a control's fields from the item's representation type
/// ("UserDefinedCtr"), for each family of control classes. A representation
/// type that a family does not list takes the family's last choice: for the
/// integer classes a spin box when the metadata bounds differ, else a radio
/// group; for reals a spin box; for texts the field the metadata calls for;
/// for the placeholder no field. "Magnitude=" in the more info comes first.
class KELAfrControlDispatch {
public:
  enum class Family { Integer, UnsignedInteger, Real, Text, PlaceHolder };
  enum class Path {
    None,
    Magnitude,
    Colour,
    Combo,
    FontCombo,
    CheckBox,
    LineType,
    LineThickness,
    SymbolType,
    CursorType,
    ArrowType,
    CentreType,
    Radio,
    Slider,
    Date,
    ImageCombo,
    Text,
    MultiLineText,
    File,
    Folder,
    PushButton,
    EditorWithButton,
    ObjectChooser,
    Password,
    Label,
    CustomTweaker,
    ImageViewer,
    LegacyOptionPage,
    SpinBox,
    ByMetadata,
  };

  /// The fields of a control of `family`; `boundsDiffer` tells whether the
  /// metadata "min" and "max" differ (the integers' last choice).
  static Path Choose(Family family, const KELString &representationType, const KELString &moreInfo, bool boundsDiffer);
  /// The path's name as traces and tests print it ("SpinBox", "Radio" ...).
  static const char *NameOf(Path path);
};
