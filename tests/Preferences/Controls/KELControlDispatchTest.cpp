//===- KELControlDispatchTest.cpp - Choice of class and fields ------------===//
#include "KELAfrControlDispatch.h"
#include "KELCAfrPreferenceControl.h"

#include <gtest/gtest.h>

using Dispatch = KELAfrControlDispatch;
using Family = Dispatch::Family;
using Path = Dispatch::Path;

// Runs Choose over a table of family, representation type, more info and bounds. A magnitude is
// looked for first, except for texts; then come the types the family lists, and last the family's
// own fallback.
TEST(KELAfrControlDispatch, RepresentationTypesChooseTheFieldsOfEachFamily) {
  struct Case {
    Family family;
    const char *representation;
    const char *moreInfo;
    // Matters in the fallback of the integer families: "Undef" gives a SpinBox when the bounds
    // differ and a Radio when they do not. A listed "Radio" stays a Radio even with differing
    // bounds.
    bool boundsDiffer;
    Path path;
  };
  // The same type can lead to different paths in different families: "TextEdt" is Text for a
  // placeholder but ByMetadata for a text setting. A change for one family therefore needs its own
  // row here.
  const Case cases[] = {
      // "Magnitude=" comes before any representation type, except for texts.
      {Family::Integer, "Combo", "Magnitude=LENGTH", false, Path::Magnitude},
      {Family::Real, "Slider", "x Magnitude=ANGLE", true, Path::Magnitude},
      {Family::PlaceHolder, "Label", "Magnitude=LENGTH", false, Path::Magnitude},
      {Family::Text, "Combo", "Magnitude=LENGTH", false, Path::Combo},
      // Listed types.
      {Family::Integer, "ColorCombo", "", false, Path::Colour},
      {Family::Integer, "LineThicknessV2", "", false, Path::LineThickness},
      {Family::Integer, "Radio", "", true, Path::Radio},
      {Family::Integer, "Slider", "", false, Path::Slider},
      {Family::Integer, "Spinner", "", false, Path::SpinBox},
      {Family::UnsignedInteger, "DateChooser", "", false, Path::Date},
      {Family::Real, "Spinner", "", false, Path::SpinBox},
      {Family::Text, "FontCombo", "", false, Path::FontCombo},
      {Family::Text, "Password", "", false, Path::Password},
      {Family::PlaceHolder, "TextEdt", "", false, Path::Text},
      {Family::PlaceHolder, "DialogToolsOptionPage", "", false, Path::LegacyOptionPage},
      // Types a family does not list fall to its last choice.
      {Family::Integer, "DateChooser", "", true, Path::SpinBox}, // dates are for "uint" only
      {Family::Integer, "DateChooser", "", false, Path::Radio},
      {Family::Integer, "Undef", "", false, Path::Radio},
      {Family::Integer, "Undef", "", true, Path::SpinBox},
      {Family::Integer, "", "", true, Path::SpinBox},
      {Family::UnsignedInteger, "ValueArray", "", true, Path::SpinBox},
      {Family::Real, "Combo", "", false, Path::SpinBox},
      {Family::Real, "Radio", "", false, Path::SpinBox},
      {Family::Text, "TextEdt", "", false, Path::ByMetadata},
      {Family::Text, "Slider", "", false, Path::ByMetadata},
      {Family::PlaceHolder, "FolderChooser", "", false, Path::None},
      // Names compare exactly.
      {Family::Integer, "slider", "", true, Path::SpinBox},
      {Family::Integer, "radio", "", false, Path::Radio},
  };
  // Paths are compared by name so that a failure prints words instead of numbers. This works as
  // long as NameOf gives different paths different names.
  for (const Case &c : cases)
    EXPECT_STREQ(Dispatch::NameOf(Dispatch::Choose(c.family, c.representation, c.moreInfo, c.boundsDiffer)),
                 Dispatch::NameOf(c.path))
        << "family " << static_cast<int>(c.family) << ", type \"" << c.representation << "\", more info \""
        << c.moreInfo << "\"";
}

// The lookup ignores case, unlike the representation types above: "SHORT" and "Float" find their
// classes, while "slider" is not taken for "Slider".
TEST(KELCAfrPreferenceControl, DataTypesChooseTheControlClassIgnoringCase) {
  struct Case {
    const char *dataType;
    const char *className;
  };
  const Case cases[] = {
      {"boolean", "KELCAfrBooleanControl"},
      {"int", "KELCAfrIntControl"},
      {"SHORT", "KELCAfrShortControl"},
      {"uint", "KELCAfrUIntControl"},
      {"Float", "KELCAfrFloatControl"},
      {"double", "KELCAfrDoubleControl"},
      {"string", "KELCAfrStringControl"},
      {"placeholdercontrol", "KELCAfrPlaceHolderControl"},
      {"urn", nullptr}, // the item reads it as "string" before asking
      {"polygon", nullptr},
      {"", nullptr},
  };
  for (const Case &c : cases) {
    const char *className = KELCAfrPreferenceControl::ClassNameForDataType(c.dataType);
    // Null is the answer for a data type without a class, so a caller must test for it before
    // using the result as text.
    if (c.className)
      EXPECT_STREQ(className, c.className) << c.dataType;
    else
      EXPECT_EQ(className, nullptr) << c.dataType;
  }
}

// Creates the controls from empty arguments and does not build them, so creation has to work
// without a form, a page or metadata.
TEST(KELCAfrPreferenceControl, TheFactoryMakesTheNumericClasses) {
  for (const char *dataType : {"int", "short", "uint", "float", "double"}) {
    KELSmartPtr<KELCAfrPreferenceControl> control =
        KELCAfrPreferenceControl::CreateForDataType(dataType, KELCAfrPreferenceControl::Arguments{});
    ASSERT_TRUE(control) << dataType;
    // Checks the object against the name lookup, so that CreateForDataType and
    // ClassNameForDataType cannot drift apart when a data type is added to one of them.
    EXPECT_STREQ(control->GetClassName(), KELCAfrPreferenceControl::ClassNameForDataType(dataType));
    EXPECT_TRUE(control->IsAKindOf("KELCAfrPreferenceControl"));
    // One reference means that the smart pointer is the sole owner. A second one left over from
    // creation would keep the control alive after the pointer has gone.
    EXPECT_EQ(control->GetRefCount(), 1u);
  }
  // An unknown data type gives an empty pointer, which the caller has to check before use.
  EXPECT_FALSE(KELCAfrPreferenceControl::CreateForDataType("polygon", KELCAfrPreferenceControl::Arguments{}));
}
