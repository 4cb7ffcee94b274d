//===- KELCAfrFormItem.cpp - A form item component ------------------------===//
#include "KELCAfrFormItem.h"

#include "KELVidTweakerKinds.h"

#include "KELBoxingOfdouble.h"
#include "KELBoxingOfint.h"
#include "KELCAfrComponentControllerArg.h"
#include "KELCAfrFormItemCheck.h"
#include "KELIKnwParm.h"
#include "KELObjectModel.h"
#include "KELSYPValue.h"
#include "KELVidCtlTweaker.h"
#include "KELVidWidget.h"

#include <nlohmann/json.hpp>

#include <optional>

KEL_IMPLEMENT_CLASS(KELCAfrFormItem, KELCAfrComponent, "Component")

namespace {
// A field shown by a masked tweaker (a password) never gives its value to a
// view or a snapshot: only that it is masked.
const KELVidTweakerKind *TweakerKindOf(const KELCAfrFormItemField &field) {
  const KELString &className = field.GetTweakerClass();
  return className.IsEmpty() ? nullptr : KELVidTweakerKinds::Find(className.View());
}

bool IsMasked(const KELCAfrFormItemField &field) {
  const KELVidTweakerKind *kind = TweakerKindOf(field);
  return kind && (kind->textTraits & KELVidTweakerKind::Masked);
}

// A magnitude field holds a knowledge parameter, whose value is a base value
// (metres, radians, a fraction): the user sees and types it in the field's
// unit, else in the current unit of the parameter's magnitude.
KELSmartPtr<KELIKnwParm> ParameterOf(const KELCAfrFormItemField &field) {
  // A field of a box type holds boxes only (SetValue refuses anything else).
  if (field.HoldsBox())
    return {};
  if (auto *parameter = dynamic_cast<KELIKnwParm *>(field.GetValue()))
    return KELSmartPtr<KELIKnwParm>(parameter);
  return KELQueryInterface<KELIKnwParm>(field.GetValue());
}

KELSmartPtr<KELIKnwUnit> DisplayUnitOf(const KELCAfrFormItemField &field, KELIKnwParm &parameter) {
  if (auto *unit = dynamic_cast<KELIKnwUnit *>(field.GetUnit()))
    return KELSmartPtr<KELIKnwUnit>(unit);
  if (KELSmartPtr<KELIKnwUnit> unit = KELQueryInterface<KELIKnwUnit>(field.GetUnit()))
    return unit;
  KELSmartPtr<KELIKnwMagnitude> magnitude = parameter.GetMagnitude();
  return magnitude ? magnitude->GetCurrentUnit() : KELSmartPtr<KELIKnwUnit>();
}

// The parameter's value, bounds and step as the user sees them.
struct ShownMagnitude {
  KELUnicodeString value, minimum, maximum, unit;
  double step = 0;
};

std::optional<ShownMagnitude> MagnitudeOf(const KELCAfrFormItemField &field) {
  KELSmartPtr<KELIKnwParm> parameter = ParameterOf(field);
  KELSmartPtr<KELIKnwUnit> unit = parameter ? DisplayUnitOf(field, *parameter) : KELSmartPtr<KELIKnwUnit>();
  if (!unit)
    return std::nullopt;
  // Shown as the user would type it: no exponent for a small value such as 0.00001.
  auto shown = [&](double base) { return KELCAfrFormItemCheck::PlainNumber(unit->ConvertFromBaseValue(base)); };
  // The value in the catalog language's form; the bounds stay in the point
  // form, which a slider reads.
  ShownMagnitude magnitude{KELCAfrFormItemCheck::ShownNumber(unit->ConvertFromBaseValue(parameter->GetValue())),
                           {},
                           {},
                           KELUnicodeString(unit->GetName())};
  if (const KELKnwParmRange *range = parameter->GetRange()) {
    if (range->GetMinFlag())
      magnitude.minimum = shown(range->GetMin());
    if (range->GetMaxFlag())
      magnitude.maximum = shown(range->GetMax());
    // A step is a difference of two values: an offset of the unit cancels out.
    magnitude.step = unit->ConvertFromBaseValue(range->GetStep()) - unit->ConvertFromBaseValue(0);
  }
  return magnitude;
}

// A value typed into a magnitude field is in the unit shown there, unless
// the user names another unit of its magnitude; one outside the range is
// refused and the parameter keeps its value.
HRESULT SetMagnitudeFromText(KELCAfrFormItemField &field, const KELUnicodeString &text, KELUnicodeString &refusal) {
  KELSmartPtr<KELIKnwParm> parameter = ParameterOf(field);
  KELSmartPtr<KELIKnwUnit> unit = parameter ? DisplayUnitOf(field, *parameter) : KELSmartPtr<KELIKnwUnit>();
  if (!unit)
    return E_INVALIDARG;
  double base = 0;
  refusal = KELCAfrFormItemCheck::ReadMagnitude(*parameter, *unit, text, base);
  if (!refusal.IsEmpty())
    return E_INVALIDARG;
  HRESULT status = parameter->SetValue(base);
  return FAILED(status) ? status : field.SetValue(parameter.Get());
}

// A value the program hands over as an object (a box, or a parameter of a
// magnitude field) passes the same checks as a typed one.
HRESULT SetFieldFromObject(KELCAfrFormItemField &field, KELBaseUnknown *object, KELUnicodeString &refusal) {
  KELSmartPtr<KELIKnwParm> parameter = ParameterOf(field);
  KELSmartPtr<KELIKnwUnit> unit = parameter ? DisplayUnitOf(field, *parameter) : KELSmartPtr<KELIKnwUnit>();
  KELSmartPtr<KELIKnwParm> given = KELQueryInterface<KELIKnwParm>(object);
  if (unit && given)
    refusal = KELCAfrFormItemCheck::MagnitudeRefusal(*parameter, *unit, given->GetValue());
  else
    refusal = KELCAfrFormItemCheck::RefusalOf(field, object);
  return refusal.IsEmpty() ? field.SetValue(object) : E_INVALIDARG;
}

HRESULT SetFieldFromText(KELCAfrFormItemField &field, const KELUnicodeString &text, KELUnicodeString &refusal) {
  KELSmartPtr<KELBaseUnknown> boxed = field.ReadValueText(text);
  refusal = boxed ? KELCAfrFormItemCheck::RefusalOf(field, boxed.Get()) : KELCAfrFormItemCheck::NotAValue(field, text);
  return refusal.IsEmpty() ? field.SetValue(boxed.Get()) : E_INVALIDARG;
}

KELUnicodeString ShownValue(const KELCAfrFormItemField &field, bool masked) {
  if (masked)
    return {};
  if (std::optional<ShownMagnitude> magnitude = MagnitudeOf(field))
    return magnitude->value;
  if (auto *real = dynamic_cast<KELBoxingOfdouble *>(field.GetValue()))
    return KELCAfrFormItemCheck::ShownNumber(real->GetValue());
  return field.GetValueText();
}

// The value in the point form, for what reads numbers rather than texts.
std::optional<double> NumberOf(const KELCAfrFormItemField &field) {
  if (IsMasked(field))
    return std::nullopt;
  KELSmartPtr<KELIKnwParm> parameter = ParameterOf(field);
  if (KELSmartPtr<KELIKnwUnit> unit = parameter ? DisplayUnitOf(field, *parameter) : KELSmartPtr<KELIKnwUnit>())
    return unit->ConvertFromBaseValue(parameter->GetValue());
  if (auto *real = dynamic_cast<KELBoxingOfdouble *>(field.GetValue()))
    return real->GetValue();
  if (auto *whole = dynamic_cast<KELBoxingOfint *>(field.GetValue()))
    return whole->GetValue();
  return std::nullopt;
}

// What the controller is told of a user change: the field's value, or what
// the field's tweaker reports in its place.
KELSmartPtr<KELBaseUnknown> ReportedValue(const KELCAfrFormItemField &field) {
  const KELVidTweakerKind *kind = KELVidTweakerKinds::Find(field.GetTweakerClass().View());
  auto *index = dynamic_cast<KELBoxingOfint *>(field.GetValue());
  if (kind && kind->reportsFromOne && index)
    return KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfint(index->GetValue() + 1));
  return KELSmartPtr<KELBaseUnknown>(field.GetValue());
}

// The widget that shows a field. A tweaker class of a library's own (one the
// tweaker table does not list but the object model makes) shows the field
// with a tweaker of that class, built once with the field's name; the table's
// classes are drawn from the field's properties.
bool ShowsOwnTweaker(const KELCAfrFormItemField &field) {
  const KELString &className = field.GetTweakerClass();
  return !className.IsEmpty() && !KELVidTweakerKinds::Find(className.View()) &&
         KELObjectModel::Get().HasFactory(className.View());
}

KELSmartPtr<KELVidWidget> MakeFieldWidget(const KELCAfrFormItemField &field) {
  if (ShowsOwnTweaker(field)) {
    KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance(field.GetTweakerClass().View());
    if (KELSmartPtr<KELVidCtlTweaker> tweaker(dynamic_cast<KELVidCtlTweaker *>(made.Get())); tweaker) {
      tweaker->SetName(field.GetName());
      tweaker->SetFieldName(field.GetName());
      tweaker->Build();
      return KELSmartPtr<KELVidWidget>(tweaker.Get());
    }
  }
  return KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(field.GetName()));
}

KELUnicodeString SizeText(const KELMathPoint2Df &size) { return KELUnicodeString::Format("%g %g", size.x, size.y); }

KELUnicodeString BoxText(KELBaseUnknown *boxed, const KELString &valueType) {
  return KELCAfrFormItemField::TextOfBox(boxed, valueType);
}
} // namespace

KELCAfrFormItemField *KELCAfrFormItem::AddField(const KELString &name, const KELString &valueType,
                                                const KELString &representation, KELBaseUnknown *initialValue) {
  if (FindField(name))
    return nullptr;
  auto field = std::make_unique<KELCAfrFormItemField>(name, valueType, representation);
  if (FAILED(field->SetValue(initialValue)))
    return nullptr;
  field->SetChangeObserver([this](const KELCAfrFormItemField &changed) { ShowField(changed); });
  _fields.push_back(std::move(field));
  ShowField(*_fields.back());
  return _fields.back().get();
}

KELCAfrFormItemField *KELCAfrFormItem::FindField(const KELString &name) const {
  for (const auto &field : _fields)
    if (field->GetName() == name)
      return field.get();
  return nullptr;
}

bool KELCAfrFormItem::IsMaskedField(const KELString &name) const {
  const KELCAfrFormItemField *field = FindField(name);
  return field && IsMasked(*field);
}

KELListValKELString KELCAfrFormItem::GetFieldNames() const {
  KELListValKELString names;
  for (const auto &field : _fields)
    names.Append(field->GetName());
  return names;
}

HRESULT KELCAfrFormItem::SetFieldTitle(const KELString &field, const KELUnicodeString &title) {
  return ChangeField(field, [&](KELCAfrFormItemField &f) { f.SetTitle(title); });
}

HRESULT KELCAfrFormItem::SetNoColorState(const KELString &field, unsigned char noColor) {
  return ChangeField(field, [&](KELCAfrFormItemField &f) { f.SetNoColorState(noColor != 0); });
}

HRESULT KELCAfrFormItem::SetTweakerClass(const KELString &field, const KELString &className) {
  return ChangeField(field, [&](KELCAfrFormItemField &f) { f.SetTweakerClass(className); });
}

HRESULT KELCAfrFormItem::SetFieldDimension(const KELString &field, const KELMathPoint2Df &size) {
  return ChangeField(field, [&](KELCAfrFormItemField &f) { f.SetDimension(size); });
}

HRESULT KELCAfrFormItem::SetFieldLabelDimension(const KELString &field, const KELMathPoint2Df &size) {
  return ChangeField(field, [&](KELCAfrFormItemField &f) { f.SetLabelDimension(size); });
}

HRESULT KELCAfrFormItem::SetShortHelp(const KELString &field, const KELUnicodeString &text) {
  return ChangeField(field, [&](KELCAfrFormItemField &f) { f.SetShortHelp(text); });
}

HRESULT KELCAfrFormItem::SetLongHelp(const KELString &field, const KELUnicodeString &text) {
  return ChangeField(field, [&](KELCAfrFormItemField &f) { f.SetLongHelp(text); });
}

HRESULT KELCAfrFormItem::SetUnit(const KELString &field, KELBaseUnknown *unit) {
  return ChangeField(field, [&](KELCAfrFormItemField &f) { f.SetUnit(unit); });
}

HRESULT KELCAfrFormItem::PrepareEvent(KELCAfrComponentControllerArg &arg) {
  if (arg.GetEventID() != "ValueChanged")
    return S_OK;
  if (arg.GetItemsId().IsEmpty())
    return E_INVALIDARG;
  KELCAfrFormItemField *field = FindField(arg.GetItemsId()[1]);
  if (!field)
    return E_FAIL;
  const KELSYPValue &value = arg.GetValue();
  KELUnicodeString text;
  if (!value.IsObject() && !value.GetUnicode(text))
    text = value.ToText();
  KELUnicodeString refusal;
  HRESULT status = value.IsObject()      ? SetFieldFromObject(*field, value.GetObject(), refusal)
                   : ParameterOf(*field) ? SetMagnitudeFromText(*field, text, refusal)
                                         : SetFieldFromText(*field, text, refusal);
  // The refused change leaves the last valid value shown, with the reason
  // beside the field; the form item's "Refusal" tells whoever sent it.
  field->SetRefusal(refusal);
  _refusal = refusal;
  if (FAILED(status))
    return status;
  if (field->GetValueTypeName() == "KELVidRGBA")
    field->SetNoColorState(false);
  arg.SetPropertyID(field->GetName());
  arg.SetValue(KELSYPValue::Object(ReportedValue(*field).Get()));
  return S_OK;
}

HRESULT KELCAfrFormItem::GetProperty(const KELString &name, KELSYPValue &out) const {
  if (name != RefusalProperty)
    return KELCAfrComponent::GetProperty(name, out);
  out = KELSYPValue::Unicode(_refusal);
  return S_OK;
}

void KELCAfrFormItem::ShowField(const KELCAfrFormItemField &field) {
  KELSmartPtr<KELVidWidget> view = GetView();
  if (!view)
    return;
  KELVidWidget *widget = nullptr;
  for (const auto &child : view->GetChildren())
    if (child->GetName() == field.GetName())
      widget = child.Get();
  // A field given its own tweaker class after it was shown gets its tweaker now.
  if (widget && ShowsOwnTweaker(field) && widget->GetClassName() != field.GetTweakerClass().Str()) {
    view->RemoveChild(widget);
    widget = nullptr;
  }
  // The properties set below, and their texts that never change, made once.
  constexpr std::size_t kShownProperties = 11;
  static const KELUnicodeString kPlainClass("KELVidWidget"), kMasked("1"), kNotMasked("0");
  if (!widget) {
    KELSmartPtr<KELVidWidget> made = MakeFieldWidget(field);
    made->ReserveProperties(kShownProperties);
    view->AddChild(made.Get());
    widget = made.Get();
  }
  // In name order, so that a new widget takes each at the end of its properties.
  const bool masked = IsMasked(field);
  const KELString &tweakerClass = field.GetTweakerClass();
  widget->SetProperty("Class", tweakerClass.IsEmpty() ? kPlainClass : KELUnicodeString(tweakerClass.View()));
  widget->SetProperty("LongHelp", field.GetLongHelp());
  widget->SetProperty("Masked", masked ? kMasked : kNotMasked);
  widget->SetProperty("Maximum", BoxText(field.GetMaximum(), field.GetValueTypeName()));
  widget->SetProperty("Minimum", BoxText(field.GetMinimum(), field.GetValueTypeName()));
  widget->SetProperty("Refusal", field.GetRefusal());
  widget->SetProperty("Representation", KELUnicodeString(field.GetRepresentation().View()));
  widget->SetProperty("ShortHelp", field.GetShortHelp());
  widget->SetProperty("Title", field.GetTitle());
  widget->SetProperty("Value", ShownValue(field, masked));
  widget->SetProperty("ValueType", KELUnicodeString(field.GetValueTypeName().View()));
  widget->SetDimension({static_cast<int>(field.GetDimension().x), static_cast<int>(field.GetDimension().y)});
}

void KELCAfrFormItem::DecorateView(KELVidWidget &view) {
  for (const auto &field : _fields)
    ShowField(*field);
}

void KELCAfrFormItem::WriteOwnSnapshot(nlohmann::json &out) const {
  nlohmann::json &fields = out["fields"];
  fields = nlohmann::json::array();
  for (const auto &field : _fields) {
    nlohmann::json choices = nlohmann::json::array();
    for (const auto &choice : field->GetChoices())
      choices.push_back(BoxText(choice.Get(), "KELUnicodeString").ConvertToUTF8());
    nlohmann::json entry = {{"name", field->GetName().Str()},
                            {"type", field->GetValueTypeName().Str()},
                            {"representation", field->GetRepresentation().Str()},
                            {"value", ShownValue(*field, IsMasked(*field)).ConvertToUTF8()},
                            {"masked", IsMasked(*field)},
                            {"minimum", BoxText(field->GetMinimum(), field->GetValueTypeName()).ConvertToUTF8()},
                            {"maximum", BoxText(field->GetMaximum(), field->GetValueTypeName()).ConvertToUTF8()},
                            {"step", field->GetStep()},
                            {"choices", choices},
                            {"nonEditable", field->IsNonEditable()},
                            {"tweaker", field->GetTweakerClass().Str()},
                            {"noColor", field->GetNoColorState()},
                            {"dimension", SizeText(field->GetDimension()).ConvertToUTF8()},
                            {"labelDimension", SizeText(field->GetLabelDimension()).ConvertToUTF8()},
                            {"shortHelp", field->GetShortHelp().ConvertToUTF8()},
                            {"longHelp", field->GetLongHelp().ConvertToUTF8()},
                            {"title", field->GetTitle().ConvertToUTF8()},
                            {"refusal", field->GetRefusal().ConvertToUTF8()}};
    if (std::optional<ShownMagnitude> magnitude = MagnitudeOf(*field)) {
      entry["minimum"] = magnitude->minimum.ConvertToUTF8();
      entry["maximum"] = magnitude->maximum.ConvertToUTF8();
      entry["step"] = magnitude->step;
      entry["unit"] = magnitude->unit.ConvertToUTF8();
    }
    if (std::optional<double> number = NumberOf(*field))
      entry["number"] = KELCAfrFormItemCheck::PlainNumber(*number).ConvertToUTF8();
    fields.push_back(std::move(entry));
  }
}
