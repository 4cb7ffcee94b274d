//===- KELAfrTitledOptions.cpp - The fields of choice controls ------------===//
#include "KELAfrTitledOptions.h"

#include "KELAfrChoiceOptions.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrNumberText.h"
#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"
#include "KELSettingRepository.h"

#include <algorithm>

namespace {
// The smart pointer adopts the new box. Where a call passes Boxed(...).Get(), that temporary keeps
// the box alive until the call returns, so a callee that wants it longer must hold its own
// reference.
template <typename Box, typename Value> KELSmartPtr<Box> Boxed(Value value) {
  return KELSmartPtr<Box>::Adopt(new Box(value));
}

KELSmartPtr<KELBoxingOfKELUnicodeString> BoxedText(const KELUnicodeString &text) {
  return Boxed<KELBoxingOfKELUnicodeString>(text);
}

// With labelClick the option is a single radio field named by its key. Without it there are two:
// the button, under the "Radio_" name, and an empty label under the key.
void AddRadioOption(KELCAfrFormItem &formItem, const KELAfrTitledOptions::RadioLayout &layout, int option,
                    const KELUnicodeString &title, bool checked) {
  if (layout.indent)
    formItem.AddField("Indentation", "KELUnicodeString", "Label", BoxedText(KELUnicodeString()).Get());
  KELString key = KELAfrChoiceOptions::OptionKey(layout.name, option);
  KELString field = KELAfrTitledOptions::RadioFieldName(layout.name, option, layout.labelClick);
  auto flag = Boxed<KELBoxingOfint>(checked ? 1 : 0);
  if (layout.labelClick) {
    formItem.AddField(field, "int", "Radio", flag.Get());
  } else {
    formItem.AddField(field, "int", "", flag.Get());
    formItem.AddField(key, "KELUnicodeString", "Label", BoxedText(KELUnicodeString()).Get());
    // Only the separate button needs this tweaker class; the labelClick field already has the
    // "Radio" type.
    formItem.SetTweakerClass(field, "KELAfrCtlTweakerRadioButton");
  }
  formItem.SetFieldTitle(field, title);
  // `key` is the radio field itself with labelClick and the label beside the button without it, so
  // the width goes to the part that takes up the label's room.
  formItem.SetFieldLabelDimension(key, KELMathPoint2Df(static_cast<float>(layout.labelWidth), 20));
  formItem.SetFieldDimension(key, KELMathPoint2Df(1, 1));
}
} // namespace

void KELAfrTitledOptions::AddMismatchLabel(KELCAfrFormItem &formItem) {
  static const KELUnicodeString mismatch(KELAfrChoiceOptions::MismatchText);
  formItem.AddField("Label", "KELUnicodeString", "Label", BoxedText(mismatch).Get());
}

void KELAfrTitledOptions::SetChoiceTexts(KELCAfrFormItemField &field, const KELListValKELUnicodeString &texts,
                                         bool nonEditable) {
  std::vector<KELSmartPtr<KELBaseUnknown>> choices;
  // The temporary pointer ends with the statement, so the entry made from its raw pointer has to
  // hold its own reference.
  for (const KELUnicodeString &text : texts)
    choices.emplace_back(BoxedText(text).Get());
  field.SetChoices(choices, nonEditable);
}

void KELAfrTitledOptions::ApplyNoColourState(KELCAfrFormItem &formItem, const KELString &field,
                                             const KELString &resourceFile, const KELString &name) {
  auto unset = KELSmartPtr<KELSettingRepository>::Adopt(
      KELSettingRepository::GetRepository("UnsetColorButtonSetting", 0, 1, nullptr));
  if (!unset)
    return;
  // Stays 0, meaning no state is set, when neither the resource nor the setting supplies a number.
  unsigned int flag = 0;
  KELAfrNumberText::ReadUInt(KELAfrMessageLookup::GetResource(resourceFile, name + ".NoColorFlag"), flag);
  // Read after the resource so that the setting wins: a resource flag of 1 with a stored 0 leaves
  // the colour field as it is.
  unset->ReadSetting(resourceFile + "_" + name, &flag, 1);
  // The form item keeps a byte: a larger flag must not wrap to 0.
  if (flag != 0)
    formItem.SetNoColorState(field, static_cast<unsigned char>(std::min(flag, 255u)));
}

KELString KELAfrTitledOptions::RadioFieldName(const KELString &name, int option, bool labelClick) {
  KELString key = KELAfrChoiceOptions::OptionKey(name, option);
  // OptionFromEvent takes this name apart again, so the two must change together.
  return labelClick ? key : "Radio_" + key;
}

void KELAfrTitledOptions::BuildRadioItems(KELICAfrComponent &form, const RadioLayout &layout,
                                          const std::vector<int> &indices, const KELListValKELUnicodeString &titles,
                                          int selected) {
  for (std::size_t i = 0; i < indices.size(); ++i) {
    int option = indices[i];
    KELICAfrComponent *made = nullptr;
    // An option whose form item cannot be made is skipped, and the loop goes on with the rest.
    if (FAILED(form.CreateChild("KELCAfrFormItem", KELString::Format("RadioControl%d", option), nullptr, &made)) ||
        !made)
      continue;
    // Adopted before the cast is checked, so the reference is also given up when the child is of
    // another class.
    KELSmartPtr<KELICAfrComponent> holder = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    auto *formItem = dynamic_cast<KELCAfrFormItem *>(made);
    if (!formItem)
      continue;
    // Titles go by position, counted from 1, and not by option index: for indices {0, 2, 5},
    // option 2 sits at i = 1 and takes titles[2]. An option beyond the end of the list gets an
    // empty title.
    int position = static_cast<int>(i) + 1;
    KELUnicodeString title = position <= titles.Size() ? titles[position] : KELUnicodeString();
    AddRadioOption(*formItem, layout, option, title, option == selected);
  }
}

// For the name "Unit", both "Radio_Unit12" and "Unit12" give 12.
int KELAfrTitledOptions::OptionFromEvent(const KELString &event, const KELString &name) {
  KELString prefix = event.Contains("Radio_") ? "Radio_" + name : name;
  int option = -1;
  if (!event.StartsWith(prefix.View()) || !KELAfrNumberText::ReadInt(event.SubString(prefix.GetLengthInChar()), option))
    return -1;
  // ReadInt stops at the first character that is no digit, so the field name is rebuilt and
  // compared: "Unit1x" reads as 1 but differs from "Unit1", and "Unit07" differs from "Unit7".
  // Both give -1.
  if (option < 0 || event != prefix + KELString::Format("%d", option))
    return -1;
  return option;
}

bool KELAfrTitledOptions::ChoiceOf(KELBaseUnknown *value, const KELListValKELUnicodeString &titles, int &index) {
  if (auto *boxedIndex = dynamic_cast<KELBoxingOfint *>(value)) {
    // Taken as it comes, without a check against the number of titles; a caller that indexes with
    // it must check the range.
    index = boxedIndex->GetValue();
    return true;
  }
  if (auto *boxedTitle = dynamic_cast<KELBoxingOfKELUnicodeString *>(value)) {
    // Locate counts from 1, so the second title gives 1, and a title that is not found gives 0 - 1
    // = -1. The result is still true, because the value was of a known kind.
    index = titles.Locate(boxedTitle->GetValue()) - 1;
    return true;
  }
  return false;
}

int KELAfrTitledOptions::FlagOf(KELBaseUnknown *value) {
  if (auto *boxed = dynamic_cast<KELBoxingOfint *>(value))
    return boxed->GetValue();
  // Remains -1 for a text that does not read, a value of another kind or a null pointer.
  int flag = -1;
  if (auto *text = dynamic_cast<KELBoxingOfKELUnicodeString *>(value))
    KELAfrNumberText::ReadInt(text->GetValue().ConvertToChar(), flag);
  return flag;
}
