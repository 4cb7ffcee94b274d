//===- KELVidCtlTweaker.h - Base of the field tweakers ----------*- C++ -*-===//
#pragma once

#include "KELVidCtl.h"
#include "KELVidTweakerKind.h"

#include <functional>

/// A tweaker shows one field of a form item: it holds the field's name, its
/// value as text and, for choices, the option texts, and reports a user
/// change of the value through its change callback. The binding is generic:
/// whoever owns the field sets the value text and listens to the callback.
///
/// A tweaker builds its content once (Build): a child "Container" that holds
/// what the tweaker shows, then the family's own content. Its owner calls
/// Build() once the tweaker has its name and its place in the view.
///
/// User input: "ValueChanged" with the new value text; a value the tweaker
/// cannot take gives E_INVALIDARG and changes nothing. Reported: the change
/// callback and the event "ValueChanged", with the value as stored, when
/// the value changed.
class KELVidCtlTweaker : public KELVidCtl {
  KEL_DECLARE_CLASS(KELVidCtlTweaker)
public:
  using ChangeCallback = std::function<void(KELVidCtlTweaker &tweaker, const KELUnicodeString &newValue)>;

  static constexpr const char *ValueChangedEvent = "ValueChanged";
  static constexpr const char *ContainerName = "Container";

  /// `kind` names the tweaker class the tweaker is made for (null: the family itself).
  explicit KELVidCtlTweaker(KELString name = KELString(), const KELVidTweakerKind *kind = nullptr);

  const KELVidTweakerKind *GetKind() const { return _kind; }

  void SetFieldName(const KELString &fieldName) { _fieldName = fieldName; }
  const KELString &GetFieldName() const { return _fieldName; }

  /// Sets the value from the program (nothing is reported). A text the
  /// tweaker cannot take gives E_INVALIDARG and keeps the value.
  HRESULT SetValueText(const KELUnicodeString &text);
  const KELUnicodeString &GetValueText() const { return _value; }

  void SetChoices(const KELListValKELUnicodeString &choices) { _choices = choices; }
  const KELListValKELUnicodeString &GetChoices() const { return _choices; }

  void SetChangeCallback(ChangeCallback callback) { _changeCallback = std::move(callback); }

  /// Builds the content once; later calls do nothing.
  void Build();
  bool IsBuilt() const { return _built; }

protected:
  ~KELVidCtlTweaker() override = default;

  /// Brings `value` to the tweaker's stored form; E_INVALIDARG when it
  /// cannot be taken. The base takes any text.
  virtual HRESULT NormalizeValue(KELUnicodeString &value) const;
  /// Builds the family's content below the "Container" child.
  virtual void BuildContent();
  /// Reports a user change: the change callback, then the "ValueChanged" event.
  virtual void OnValueChanged(const KELUnicodeString &newValue);

  HRESULT OnUserInput(const KELString &eventId, const KELUnicodeString &value) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;
  /// Writes the value; a family that hides it writes something else.
  virtual void WriteValueSnapshot(nlohmann::json &out) const;

  /// Stores a value the user gave (after normalising) and reports it when it
  /// changed; returns the normalising status.
  HRESULT ChangeByUser(const KELUnicodeString &value);
  /// Stores a value without normalising or reporting.
  void StoreValue(const KELUnicodeString &value) { _value = value; }
  /// The kind's run-time class, or `familyMeta` for a tweaker made without kind.
  const KELMetaObject *KindMetaObjectOr(const KELMetaObject *familyMeta) const;

private:
  const KELVidTweakerKind *_kind;
  KELString _fieldName;
  KELUnicodeString _value;
  KELListValKELUnicodeString _choices;
  ChangeCallback _changeCallback;
  bool _built = false;
};
