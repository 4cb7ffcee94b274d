//===- KELCAfrPreferenceControlFields.cpp - The fields a control adds -----===//
#include "KELCAfrPreferenceControl.h"

#include "KELAfrCheckBoxFields.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrNumberText.h"
#include "KELAfrTitledOptions.h"
#include "KELBoxingOfKELUnicodeString.h"
#include "KELBoxingOfKELVidRGBA.h"
#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELCAfrFormItem.h"

#include <cstdio>

namespace {
// Adopt takes over the reference that `new` hands out, so the box dies with the returned pointer
// unless someone else holds it. Callers pass `.Get()` of a temporary, which lives until the end of
// the full call expression.
template <typename Box, typename Value> KELSmartPtr<Box> Boxed(Value value) {
  return KELSmartPtr<Box>::Adopt(new Box(value));
}
} // namespace

// The item's name is recorded only once the child exists, so a failed creation leaves the control
// pointing at its former form item.
KELSmartPtr<KELCAfrFormItem> KELCAfrPreferenceControl::CreateFormItem(const KELString &name) {
  if (!_controlForm)
    return {};
  KELICAfrComponent *made = nullptr;
  if (FAILED(_controlForm->CreateChild("KELCAfrFormItem", name, nullptr, &made)) || !made)
    return {};
  // Takes over the reference from CreateChild and drops it on return; the returned pointer holds
  // one of its own.
  KELSmartPtr<KELICAfrComponent> holder = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  _formItemName = name;
  return KELSmartPtr<KELCAfrFormItem>(dynamic_cast<KELCAfrFormItem *>(made));
}

// Looks the item up anew on each call, so callers must expect null: before an item was created,
// after the form lost it, or when the child of that name is of another type.
KELSmartPtr<KELCAfrFormItem> KELCAfrPreferenceControl::FindFormItem() const {
  if (!_controlForm || _formItemName.IsEmpty())
    return {};
  KELSmartPtr<KELICAfrComponent> component = _controlForm->FindChild(_formItemName);
  return KELSmartPtr<KELCAfrFormItem>(dynamic_cast<KELCAfrFormItem *>(component.Get()));
}

// Only an indent of exactly 1 adds the field; other values add nothing.
void KELCAfrPreferenceControl::AddIndentation(KELCAfrFormItem &formItem) const {
  if (_indent == 1)
    formItem.AddField("Indentation", "KELUnicodeString", "Label",
                      Boxed<KELBoxingOfKELUnicodeString>(KELUnicodeString()).Get());
}

void KELCAfrPreferenceControl::AddLabelField(KELCAfrFormItem &formItem) const {
  formItem.AddField(_settingName.ConvertToChar(), "KELUnicodeString", "Label",
                    Boxed<KELBoxingOfKELUnicodeString>(KELUnicodeString()).Get());
}

void KELCAfrPreferenceControl::AddValueField(KELCAfrFormItem &formItem, const KELString &field, const KELString &type,
                                             KELBaseUnknown *boxed, const KELString &representation) {
  formItem.AddField(field, type, representation, boxed);
  // SetFieldValue finds the field by this name, so the value field added last is the one later
  // updates reach.
  _valueFieldName = field;
}

void KELCAfrPreferenceControl::SetFieldSizes(KELCAfrFormItem &formItem, const KELString &field, float labelHeight,
                                             bool nameDimension, const KELMathPoint2Df &fieldSize) const {
  KELString name = Name();
  formItem.SetFieldLabelDimension(name, KELMathPoint2Df(static_cast<float>(_labelWidth), labelHeight));
  if (nameDimension)
    formItem.SetFieldDimension(name, KELMathPoint2Df(1, 1));
  formItem.SetFieldDimension(field, fieldSize);
}

void KELCAfrPreferenceControl::AddChoiceList(KELCAfrFormItem &formItem, const KELListValKELUnicodeString &texts,
                                             int position) {
  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString field = "ListOfUnicodeString" + Name();
  // `position` counts from 0 but the list from 1, so position 0 shows texts[1]. Pass a position
  // that was found: the -1 of PositionIn would ask for texts[0].
  AddValueField(formItem, field, "KELUnicodeString", Boxed<KELBoxingOfKELUnicodeString>(texts[position + 1]).Get());
  SetFieldSizes(formItem, field, 20, true, KELMathPoint2Df(100, 0));
  // The setting stores one of the options: a text typed into the combo that
  // names none of them is refused, not shown as if it were kept.
  if (KELCAfrFormItemField *combo = formItem.FindField(field)) {
    KELAfrTitledOptions::SetChoiceTexts(*combo, texts, NonEditableCombo());
    combo->SetTakesOnlyChoices(true);
  }
}

void KELCAfrPreferenceControl::AddCheckBoxField(KELCAfrFormItem &formItem, int value) {
  AddIndentation(formItem);
  // The field's name depends on the label click switch, so it is taken from the helper instead of
  // being put together here.
  _valueFieldName = KELAfrCheckBoxFields::Add(formItem, Name(), value, _labelWidth, LabelClickSwitch());
}

KELString KELCAfrPreferenceControl::AddColourField(KELCAfrFormItem &formItem, const KELVidRGBA &colour) {
  KELString name = Name();
  KELString field = "ColorPicker_" + name;
  AddIndentation(formItem);
  AddValueField(formItem, field, "KELVidRGBA", Boxed<KELBoxingOfKELVidRGBA>(colour).Get());
  AddLabelField(formItem);
  formItem.SetFieldLabelDimension(name, KELMathPoint2Df(static_cast<float>(_labelWidth), 20));
  formItem.SetFieldDimension(name, KELMathPoint2Df(1, 1));
  formItem.SetTweakerClass(field, "KELAfrTweakerColorValidation");
  return field;
}

// Each option gets a form item of its own, so no single item or value field is recorded here;
// SelectRadioOption does that.
void KELCAfrPreferenceControl::BuildRadioOptions(const std::vector<int> &options,
                                                 const KELListValKELUnicodeString &titles, int selected) {
  if (_controlForm)
    KELAfrTitledOptions::BuildRadioItems(*_controlForm, {Name(), _labelWidth, _indent == 1, LabelClickSwitch()},
                                         options, titles, selected);
}

// Both names must match those BuildRadioOptions produced, hence the same name and label click
// switch. Option 3 is looked up in the form item "RadioControl3". The names are set first because
// SetFieldValue searches by them.
void KELCAfrPreferenceControl::SelectRadioOption(int option) {
  _formItemName = KELString::Format("RadioControl%d", option);
  _valueFieldName = KELAfrTitledOptions::RadioFieldName(Name(), option, LabelClickSwitch());
  SetFieldValue(Boxed<KELBoxingOfint>(1).Get());
}

// Does nothing when the item or field is gone, and leaves the value text alone, so callers record
// that themselves.
void KELCAfrPreferenceControl::SetFieldValue(KELBaseUnknown *boxed) const {
  KELSmartPtr<KELCAfrFormItem> formItem = FindFormItem();
  if (!formItem)
    return;
  if (KELCAfrFormItemField *field = formItem->FindField(_valueFieldName))
    field->SetValue(boxed);
}
// The flag text counts only beside a bound text: "5" with flag "0" stores the limit 5 but switches
// it off. With no bound text, `limit` keeps the metadata value.
void KELCAfrPreferenceControl::ApplyBound(const KELString &text, const KELString &flagText, bool boundsEqual,
                                          double &limit, int &flag) {
  if (text.IsEmpty()) {
    if (boundsEqual)
      flag = 0;
    return;
  }
  KELAfrNumberText::ReadReal(text, limit);
  if (!flagText.IsEmpty())
    KELAfrNumberText::ReadInt(flagText, flag);
}

// Settles the range first, resource keys over metadata, then fits the value into it, and only then
// adds the fields, so that the box and the caller's `value` both carry the adjusted number.
void KELCAfrPreferenceControl::BuildSpinner(KELCAfrFormItem &formItem, const KELString &resourceFile, double &value,
                                            double min, double max, double step, const KELString &valueType,
                                            const KELString &tweakerClass) {
  if (tweakerClass != "KELAfrCtlTweakerSlider" && tweakerClass != "KELAfrCtlTweakerDoubleSlider")
    _representationType = "Spinner";
  int minFlag = 1;
  int maxFlag = 1;
  RangeKeys keys = ReadRangeKeys(resourceFile);
  // Taken before the keys overwrite `min`: a minimum key of 5 over metadata bounds 0 and 0 would
  // otherwise make them look different when the maximum is decided.
  bool boundsEqual = max == min;
  ApplyBound(keys.min, keys.minFlag, boundsEqual, min, minFlag);
  ApplyBound(keys.max, keys.maxFlag, boundsEqual, max, maxFlag);
  if (!keys.step.IsEmpty())
    KELAfrNumberText::ReadReal(keys.step, step);

  // Runs before the flags are dropped below, so keys of 5 and 5 still pull a value of 9 down to 5
  // although the field then gets no limits.
  if (minFlag && value < min)
    value = min;
  else if (maxFlag && value > max)
    value = max;
  if (max <= min)
    minFlag = maxFlag = 0;
  // With an inverted range neither bound can serve as the value, so 1.0 replaces the result of the
  // clamping.
  if (max < min)
    value = 1.0;

  AddIndentation(formItem);
  AddLabelField(formItem);
  KELString name = _settingName.ConvertToChar();
  KELString fieldName = "Spinner" + name;
  bool isDouble = valueType == "double";
  // Value and limits go through the same box type. Any value type but "double" is cast to int,
  // which cuts the fraction: 2.7 is shown as 2, while `value` keeps 2.7.
  auto box = [isDouble](double number) -> KELSmartPtr<KELBaseUnknown> {
    if (isDouble)
      return KELSmartPtr<KELBaseUnknown>(Boxed<KELBoxingOfdouble>(number).Get());
    return KELSmartPtr<KELBaseUnknown>(Boxed<KELBoxingOfint>(static_cast<int>(number)).Get());
  };
  AddValueField(formItem, fieldName, isDouble ? "double" : "int", box(value).Get());
  if (KELCAfrFormItemField *field = formItem.FindField(fieldName)) {
    if (minFlag)
      field->SetMinimum(box(min).Get());
    if (maxFlag)
      field->SetMaximum(box(max).Get());
    field->SetStep(step);
  }
  formItem.SetFieldLabelDimension(name, KELMathPoint2Df(static_cast<float>(_labelWidth), 21));
  formItem.SetFieldDimension(fieldName, KELMathPoint2Df(100, 21));
  formItem.SetTweakerClass(fieldName, tweakerClass);
}

// Only gathers the range and clamps nothing. Equality is tested on the untouched parameters, so a
// minimum key cannot affect how the maximum is decided.
KELCAfrPreferenceControl::MagnitudeRange
KELCAfrPreferenceControl::ReadMagnitudeRange(const KELString &resourceFile, double min, double max, double step) const {
  MagnitudeRange range;
  range.min = min;
  range.max = max;
  range.step = step;
  RangeKeys keys = ReadRangeKeys(resourceFile);
  ApplyBound(keys.min, keys.minFlag, min == max, range.min, range.minFlag);
  ApplyBound(keys.max, keys.maxFlag, min == max, range.max, range.maxFlag);
  if (!keys.step.IsEmpty())
    KELAfrNumberText::ReadReal(keys.step, range.step);
  return range;
}

KELString KELCAfrPreferenceControl::OverrideStorageUnit() const {
  KELString resourceFile = GetResourceFile();
  if (resourceFile.IsEmpty())
    return KELString();
  KELString unit = KELAfrMessageLookup::GetResource(resourceFile, Name() + ".OverrideStorageUnit");
  // Blanks are removed inside the name too, so "N m" becomes "Nm".
  unit.ReplaceAll(" ", "");
  return unit;
}

void KELCAfrPreferenceControl::SetupMagnitude(KELCAfrFormItem *formItem, double value, const MagnitudeRange &range) {
  if (!formItem || !_magnitude.IsWanted())
    return;
  KELAfrMagnitudeField::Outcome outcome = _magnitude.Make(OverrideStorageUnit(), value);
  // Leaves before any field is added, so the form item stays as it was.
  if (outcome == KELAfrMagnitudeField::Outcome::NoKnowledge)
    return;
  // "%g" keeps six significant digits: 0.1234567 gives the text "0.123457", while Make received
  // the full number.
  if (outcome == KELAfrMagnitudeField::Outcome::Made)
    _valueText = KELUnicodeString(KELString::Format("%g", value));
  AddIndentation(*formItem);
  if (_magnitude.GetParameter())
    AddMagnitudeField(*formItem, range);
}

void KELCAfrPreferenceControl::AddMagnitudeField(KELCAfrFormItem &formItem, const MagnitudeRange &range) {
  AddLabelField(formItem);
  KELString name = Name();
  KELString field = _magnitude.FieldName();
  // The field gets the knowledge parameter itself instead of a boxed number, which is why
  // ValueFromParameter is needed to turn a reported change back into a stored number.
  AddValueField(formItem, field, "KELIKnwParm", _magnitude.GetParameter());
  // A refused range is only reported; the field stays and still gets its sizes.
  if (!_magnitude.ApplyRange(range))
    std::printf("Error occured while setting RANGE parameters on : %s  control \n", name.ConvertToChar());
  formItem.SetFieldLabelDimension(name, KELMathPoint2Df(static_cast<float>(_labelWidth), 20));
  formItem.SetFieldDimension(name, KELMathPoint2Df(1, 1));
  formItem.SetFieldDimension(field, KELMathPoint2Df(100, 21));
}

// The parameter must take the number before the field is given the parameter; if it does not, the
// field is left alone. The value text is not touched.
void KELCAfrPreferenceControl::ShowStoredMagnitude(double stored) {
  if (_magnitude.SetStoredValue(stored))
    SetFieldValue(_magnitude.GetParameter());
}

KELUnicodeString KELCAfrPreferenceControl::GetUnit() const {
  KELIKnwUnit *unit = _magnitude.GetDisplayUnit();
  return unit ? KELUnicodeString(unit->GetName()) : KELUnicodeString();
}

// The name is resolved before the form is searched, so an unknown unit never reaches the field.
void KELCAfrPreferenceControl::SetUnit(const KELUnicodeString &name) {
  KELIKnwUnit *unit = _magnitude.ChooseDisplayUnit(name);
  if (!unit)
    return;
  if (KELSmartPtr<KELCAfrFormItem> formItem = FindFormItem())
    formItem->SetUnit(_magnitude.FieldName(), unit);
}

void KELCAfrPreferenceControl::SetUnitRange(int range) {
  KELSmartPtr<KELIKnwUnit> unit;
  KELSmartPtr<KELCAfrFormItem> formItem = FindFormItem();
  // Without a form item the unit is not even looked up. `unit` holds its reference until SetUnit
  // has returned.
  if (formItem && _magnitude.UnitForRange(range, unit))
    formItem->SetUnit(_magnitude.FieldName(), unit.Get());
}
