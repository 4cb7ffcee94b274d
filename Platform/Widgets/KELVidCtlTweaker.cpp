//===- KELVidCtlTweaker.cpp - Base of the field tweakers ------------------===//
#include "KELVidCtlTweaker.h"

#include "KELVidTweakerKinds.h"

#include <nlohmann/json.hpp>

// Holds a field's value as text and reports the user's changes to it. Program and user values both
// pass through NormalizeValue, but only ChangeByUser goes on to OnValueChanged. Derived tweakers
// hook in through the virtual methods, and the run-time class comes from the kind when there is
// one.
const KELMetaObject *KELVidCtlTweaker::ClassMetaObject() {
  static const KELMetaObject meta("KELVidCtlTweaker", KELVidCtl::ClassMetaObject(), "VisualizationBase");
  return &meta;
}

const KELMetaObject *KELVidCtlTweaker::GetMetaObject() const { return KindMetaObjectOr(ClassMetaObject()); }

const KELMetaObject *KELVidCtlTweaker::KindMetaObjectOr(const KELMetaObject *familyMeta) const {
  return _kind ? KELVidTweakerKinds::GetMetaObject(*_kind) : familyMeta;
}

KELVidCtlTweaker::KELVidCtlTweaker(KELString name, const KELVidTweakerKind *kind)
    : KELVidCtl(std::move(name)), _kind(kind) {}

HRESULT KELVidCtlTweaker::SetValueText(const KELUnicodeString &text) {
  KELUnicodeString value = text;
  // Works on a copy, so a refused text leaves the stored value untouched.
  HRESULT status = NormalizeValue(value);
  if (SUCCEEDED(status))
    _value = value;
  return status;
}

void KELVidCtlTweaker::Build() {
  if (_built)
    return;
  // Set before any content is made, so a Build call made from within BuildContent returns at once.
  _built = true;
  // A descendant already named "Container" is used as it is, so no second one is added.
  if (!FindDescendant(ContainerName)) {
    auto container = KELSmartPtr<KELVidWidget>::Adopt(new KELVidWidget(ContainerName));
    AddChild(container.Get());
  }
  BuildContent();
}

HRESULT KELVidCtlTweaker::NormalizeValue(KELUnicodeString &) const { return S_OK; }

void KELVidCtlTweaker::BuildContent() {}

void KELVidCtlTweaker::OnValueChanged(const KELUnicodeString &newValue) {
  if (_changeCallback) {
    // Calls a copy, so a callback may replace itself through SetChangeCallback without destroying
    // the function that is running.
    ChangeCallback callback = _changeCallback;
    callback(*this, newValue);
  }
  DispatchCallbacks(ValueChangedEvent, newValue);
}

HRESULT KELVidCtlTweaker::ChangeByUser(const KELUnicodeString &value) {
  KELUnicodeString normalized = value;
  HRESULT status = NormalizeValue(normalized);
  if (FAILED(status))
    return status;
  // Compares the normalised form: input that normalises to the stored value succeeds without a
  // report. The value is stored first, so listeners already read the new one.
  if (normalized != _value) {
    _value = normalized;
    OnValueChanged(normalized);
  }
  return S_OK;
}

HRESULT KELVidCtlTweaker::OnUserInput(const KELString &eventId, const KELUnicodeString &value) {
  if (eventId != ValueChangedEvent)
    return S_FALSE;
  return ChangeByUser(value);
}

void KELVidCtlTweaker::WriteValueSnapshot(nlohmann::json &out) const { out["value"] = _value.ConvertToUTF8(); }

void KELVidCtlTweaker::WriteOwnSnapshot(nlohmann::json &out) const {
  KELVidCtl::WriteOwnSnapshot(out);
  out["fieldName"] = _fieldName.Str();
  WriteValueSnapshot(out);
  nlohmann::json choices = nlohmann::json::array();
  for (const auto &choice : _choices)
    choices.push_back(choice.ConvertToUTF8());
  out["choices"] = std::move(choices);
}
