//===- KELCAfrFormItem.h - A form item component ----------------*- C++ -*-===//
#pragma once

#include "KELCAfrComponent.h"
#include "KELCAfrFormItemField.h"
#include "KELICAfrFormItemBehaviors.h"

#include <memory>

/// A form item: a component holding named fields in the order they were
/// added, each shown by one widget of the item's view. A "ValueChanged"
/// event names the field in its first item id and carries the new value (a
/// box of the field's type, or a text read as one); the field takes it and
/// the controller receives the field's name as property id and the boxed
/// value. The form item answers for the field's tweaker as the tweaker
/// would: a chooser that reports positions from one passes the field's
/// index + 1 on, and a colour the user picks ends the no-colour state.
///
/// A change is checked against the field first (KELCAfrFormItemCheck): a
/// refused one gives E_INVALIDARG, leaves the field's value as it was, and
/// its reason is the field's refusal and the item's "Refusal" property until
/// a change is taken; the controller hears nothing of it.
class KELCAfrFormItem : public KELCAfrComponent, public KELICAfrFormItemBehaviors {
  KEL_DECLARE_CLASS(KELCAfrFormItem)
public:
  explicit KELCAfrFormItem(KELString componentClass = "KELCAfrFormItem")
      : KELCAfrComponent(std::move(componentClass)) {}

  /// Adds a field; null when a field of that name exists already or the
  /// initial value does not fit the value type.
  KELCAfrFormItemField *AddField(const KELString &name, const KELString &valueType, const KELString &representation,
                                 KELBaseUnknown *initialValue);
  KELCAfrFormItemField *FindField(const KELString &name) const;
  /// True when the field `name` is shown by a masked tweaker (a password).
  bool IsMaskedField(const KELString &name) const;
  KELListValKELString GetFieldNames() const;
  /// The property naming why the last change was refused (empty after one taken).
  static constexpr const char *RefusalProperty = "Refusal";
  HRESULT GetProperty(const KELString &name, KELSYPValue &out) const override;
  /// The text shown beside a field (a radio option's title).
  HRESULT SetFieldTitle(const KELString &field, const KELUnicodeString &title);

  HRESULT SetNoColorState(const KELString &field, unsigned char noColor) override;
  HRESULT SetTweakerClass(const KELString &field, const KELString &className) override;
  HRESULT SetFieldDimension(const KELString &field, const KELMathPoint2Df &size) override;
  HRESULT SetFieldLabelDimension(const KELString &field, const KELMathPoint2Df &size) override;
  HRESULT SetShortHelp(const KELString &field, const KELUnicodeString &text) override;
  HRESULT SetLongHelp(const KELString &field, const KELUnicodeString &text) override;
  HRESULT SetUnit(const KELString &field, KELBaseUnknown *unit) override;

protected:
  ~KELCAfrFormItem() override = default;
  HRESULT PrepareEvent(KELCAfrComponentControllerArg &arg) override;
  void DecorateView(KELVidWidget &view) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  template <typename Change> HRESULT ChangeField(const KELString &name, Change change) {
    KELCAfrFormItemField *field = FindField(name);
    if (!field)
      return E_FAIL;
    change(*field);
    return S_OK;
  }
  void ShowField(const KELCAfrFormItemField &field);

  std::vector<std::unique_ptr<KELCAfrFormItemField>> _fields;
  KELUnicodeString _refusal;
};
