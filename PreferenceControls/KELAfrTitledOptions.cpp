//===- KELAfrTitledOptions.cpp - Titled options of text and place-holder choices ===//
#include "KELAfrTitledOptions.h"

#include "KELAfrChoiceOptions.h"
#include "KELAfrNumberText.h"
#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"

namespace {
template <typename Box, typename Value> KELSmartPtr<Box> Boxed(Value value) {
  return KELSmartPtr<Box>::Adopt(new Box(value));
}
} // namespace

void KELAfrTitledOptions::AddMismatchLabel(KELCAfrFormItem &formItem) {
  formItem.AddField("Label", "KELUnicodeString", "Label",
                    Boxed<KELBoxingOfKELUnicodeString>(KELUnicodeString(KELAfrChoiceOptions::MismatchText)).Get());
}

void KELAfrTitledOptions::SetComboChoices(KELCAfrFormItemField &field, const KELListValKELUnicodeString &titles,
                                          bool nonEditable) {
  std::vector<KELSmartPtr<KELBaseUnknown>> choices;
  for (const KELUnicodeString &title : titles)
    choices.emplace_back(Boxed<KELBoxingOfKELUnicodeString>(title).Get());
  field.SetChoices(choices, nonEditable);
}

KELString KELAfrTitledOptions::RadioFieldName(const KELString &name, int option, bool labelClick) {
  KELString key = name + KELString::Format("%d", option);
  return labelClick ? key : "Radio_" + key;
}

void KELAfrTitledOptions::BuildRadioItems(KELICAfrComponent &form, const RadioLayout &layout,
                                          const std::vector<int> &indices, int selected) {
  for (int option : indices) {
    KELICAfrComponent *made = nullptr;
    if (FAILED(form.CreateChild("KELCAfrFormItem", KELString::Format("RadioControl%d", option), nullptr, &made)) ||
        !made)
      continue;
    KELSmartPtr<KELICAfrComponent> holder = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    auto *formItem = dynamic_cast<KELCAfrFormItem *>(made);
    if (!formItem)
      continue;
    if (layout.indent)
      formItem->AddField("Indentation", "KELUnicodeString", "Label",
                         Boxed<KELBoxingOfKELUnicodeString>(KELUnicodeString()).Get());
    KELString key = layout.name + KELString::Format("%d", option);
    KELString field = RadioFieldName(layout.name, option, layout.labelClick);
    auto flag = Boxed<KELBoxingOfint>(option == selected ? 1 : 0);
    if (layout.labelClick) {
      formItem->AddField(field, "int", "Radio", flag.Get());
    } else {
      formItem->AddField(field, "int", "", flag.Get());
      formItem->AddField(key, "KELUnicodeString", "Label", Boxed<KELBoxingOfKELUnicodeString>(KELUnicodeString()).Get());
      formItem->SetTweakerClass(field, "KELAfrCtlTweakerRadioButton");
    }
    formItem->SetFieldLabelDimension(key, KELMathPoint2Df(static_cast<float>(layout.labelWidth), 20));
    formItem->SetFieldDimension(key, KELMathPoint2Df(1, 1));
  }
}

int KELAfrTitledOptions::OptionFromEvent(const KELString &event, const KELString &name) {
  KELString prefix = event.Contains("Radio_") ? "Radio_" + name : name;
  int at = event.Search(prefix.View());
  if (at < 0)
    return -1;
  int option = -1;
  if (!KELAfrNumberText::ReadInt(event.SubString(at + prefix.GetLengthInChar()), option) || option < 0)
    return -1;
  return option;
}

int KELAfrTitledOptions::FlagOf(KELBaseUnknown *value) {
  if (auto *boxed = dynamic_cast<KELBoxingOfint *>(value))
    return boxed->GetValue();
  int flag = -1;
  if (auto *text = dynamic_cast<KELBoxingOfKELUnicodeString *>(value))
    KELAfrNumberText::ReadInt(text->GetValue().ConvertToChar(), flag);
  return flag;
}
