//===- KELVidTweakerKinds.cpp - The named tweaker classes -----------------===//
#include "KELVidTweakerKinds.h"

#include "KELObjectModel.h"
#include "KELVidCtlTweakerChoice.h"
#include "KELVidCtlTweakerColor.h"
#include "KELVidCtlTweakerFlag.h"
#include "KELVidCtlTweakerKELUnicodeString.h"
#include "KELVidCtlTweakerNumber.h"

#include <deque>

namespace {
using Family = KELVidTweakerKind::Family;
using Trait = KELVidTweakerKind::TextTrait;

// clang-format off
const KELVidTweakerKind Kinds[] = {
    {.className = "KELAfrCtlTweakerTextEditor", .family = Family::Text, .textTraits = Trait::MultiLine},
    {.className = "KELAfrCtlTweakerPasswordText", .family = Family::Text, .textTraits = Trait::Masked},
    {.className = "KELAfrCtlTweakerFileSelect", .family = Family::Text, .chooser = "file"},
    {.className = "KELAfrCtlTweakerFolderSelect", .family = Family::Text, .chooser = "folder"},
    {.className = "KELAfrCtlTweakerPLMChooser", .family = Family::Text, .chooser = "object"},
    {.className = "KELAfrCtlTweakerEditorWithPushButton", .family = Family::Text, .textTraits = Trait::Button},
    {.className = "KELAfrCtlTweakerPushButton", .family = Family::Text, .textTraits = Trait::Button | Trait::ReadOnly},
    {.className = "KELAfrCtlTweakerImageViewer", .family = Family::Text, .textTraits = Trait::ReadOnly},
    {.className = "KELAfrTweakerStrokeFonts", .family = Family::Text, .textTraits = Trait::ChoicesOnly},
    {.className = "KELAfrCtlTweakerSpinBox", .family = Family::Number, .integer = true},
    {.className = "KELAfrCtlTweakerDoubleSpinBox", .family = Family::Number},
    {.className = "KELAfrCtlTweakerSlider", .family = Family::Number, .integer = true, .slider = true},
    {.className = "KELAfrCtlTweakerDoubleSlider", .family = Family::Number, .slider = true},
    {.className = "KELAfrCtlTweakerKELDateTime", .family = Family::Number, .integer = true, .lowestValue = 0.0},
    {.className = "KELAfrCtlTweakerLineType", .family = Family::Choice, .choiceCount = 7},
    {.className = "KELAfrCtlTweakerLineType8", .family = Family::Choice, .choiceCount = 8},
    {.className = "KELAfrCtlTweakerLineType63", .family = Family::Choice, .choiceCount = 63},
    {.className = "KELAfrCtlTweakerLineThickness", .family = Family::Choice, .choiceCount = 55},
    {.className = "KELAfrCtlTweakerLineThicknessV2", .family = Family::Choice, .choiceCount = 55, .reportsFromOne = true},
    {.className = "KELAfrCtlTweakerSymbolType", .family = Family::Choice, .choiceCount = 9},
    {.className = "KELAfrCtlTweakerCursor", .family = Family::Choice, .choiceCount = 10},
    {.className = "KELAfrCtlTweakerArrowType", .family = Family::Choice, .choiceCount = 4},
    {.className = "KELAfrCtlTweakerCentreType", .family = Family::Choice, .choiceCount = 4},
    {.className = "KELAfrCtlTweakerImageCombo", .family = Family::Choice},
    {.className = "KELAfrTweakerColorValidation", .family = Family::Color},
    {.className = "KELAfrCtlTweakerRadioButton", .family = Family::Flag},
};
// clang-format on

const KELMetaObject *FamilyMetaObject(Family family) {
  // There is no default case, so a compiler can warn when a family is added without a branch.
  // MakeOfFamily needs the matching branch, or the run-time class and the object made would
  // disagree.
  switch (family) {
  case Family::Text:
    return KELVidCtlTweakerKELUnicodeString::ClassMetaObject();
  case Family::Number:
    return KELVidCtlTweakerNumber::ClassMetaObject();
  case Family::Choice:
    return KELVidCtlTweakerChoice::ClassMetaObject();
  case Family::Color:
    return KELVidCtlTweakerColor::ClassMetaObject();
  case Family::Flag:
    return KELVidCtlTweakerFlag::ClassMetaObject();
  }
  // Reached only for a value outside the enumeration; the common tweaker class then serves as
  // parent.
  return KELVidCtlTweaker::ClassMetaObject();
}

// Makes a tweaker with an empty name and passes it the address of its row. Rows live in a static
// array, so that address stays valid while the program runs, but a temporary copy of a row must
// not be passed here.
KELVidCtlTweaker *MakeOfFamily(const KELVidTweakerKind &kind) {
  switch (kind.family) {
  case Family::Text:
    return new KELVidCtlTweakerKELUnicodeString(KELString(), &kind);
  case Family::Number:
    return new KELVidCtlTweakerNumber(KELString(), &kind);
  case Family::Choice:
    return new KELVidCtlTweakerChoice(KELString(), &kind);
  case Family::Color:
    return new KELVidCtlTweakerColor(KELString(), &kind);
  case Family::Flag:
    return new KELVidCtlTweakerFlag(KELString(), &kind);
  }
  return nullptr;
}
} // namespace

std::span<const KELVidTweakerKind> KELVidTweakerKinds::GetKinds() { return Kinds; }

// Compares whole names by their characters, so "KELAfrCtlTweakerLineType" does not match the row
// for "KELAfrCtlTweakerLineType8". The result points into the table itself, which GetMetaObject
// depends on.
const KELVidTweakerKind *KELVidTweakerKinds::Find(std::string_view className) {
  for (const auto &kind : Kinds)
    if (className == kind.className)
      return &kind;
  return nullptr;
}

// The row must be an element of Kinds, as Find and GetKinds hand out; the position of a copied row
// in the table could not be worked out.
const KELMetaObject *KELVidTweakerKinds::GetMetaObject(const KELVidTweakerKind &kind) {
  // Built once, on the first call, and kept from then on, so the same row gives the same pointer
  // each time.
  static const std::deque<KELMetaObject> metas = [] {
    // A deque does not move its elements as it grows, so each run-time class stays where it was
    // constructed.
    std::deque<KELMetaObject> made;
    for (const auto &row : Kinds)
      made.emplace_back(row.className, FamilyMetaObject(row.family), "VisualizationBase");
    return made;
  }();
  // The classes were made in table order, so a row's offset is also its class's index: the row for
  // "KELAfrCtlTweakerSpinBox" is the tenth, giving index 9.
  return &metas[static_cast<std::size_t>(&kind - Kinds)];
}

KELVidCtlTweaker *KELVidTweakerKinds::Create(std::string_view className) {
  const KELVidTweakerKind *kind = Find(className);
  // An unknown name gives null; otherwise each call makes a new object.
  return kind ? MakeOfFamily(*kind) : nullptr;
}

void KELVidTweakerKinds::RegisterFactories(KELObjectModel &model) {
  // The captured reference names the array element, not a loop local, so the factory can still use
  // it after this method returns. The cast gives the lambda the common base pointer as its result,
  // whichever family is made.
  for (const auto &kind : Kinds)
    model.RegisterFactory(kind.className, [&kind] { return static_cast<KELBaseUnknown *>(MakeOfFamily(kind)); });
}
