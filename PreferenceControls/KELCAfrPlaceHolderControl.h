//===- KELCAfrPlaceHolderControl.h - The control of an item without a setting -*- C++ -*-===//
#pragma once

#include "KELAfrControlDispatch.h"
#include "KELCAfrPreferenceControl.h"

#include <optional>
#include <vector>

/// The control of an item whose more info holds "PlaceHolderControl": it has
/// no setting and never touches a repository. Its value comes from the
/// messages and resources of the setting name and from the item's script
/// functions ("RuntimeValues"), and a change only updates the value text the
/// item's scripts read. It shows any of the common representations, an
/// image viewer, an embedded legacy option page, or a custom tweaker named by
/// Name + ".Tweaker".
///
/// A custom tweaker is given its class only when the approval list
/// (KELAfrTweakerApproval) names it: an unapproved class shows the approval
/// notice and a plain field, so nothing ever asks for that class or the
/// library that would provide it.
class KELCAfrPlaceHolderControl : public KELCAfrPreferenceControl {
  KEL_DECLARE_CLASS(KELCAfrPlaceHolderControl)
public:
  explicit KELCAfrPlaceHolderControl(const Arguments &arguments);

  HRESULT BuildControl() override;
  HRESULT LoadFromSetting() override;
  HRESULT RefreshFromSetting() override;
  HRESULT OnValueChanged(const KELUnicodeString &name, KELBaseUnknown *value, const KELString &event,
                         KELUnicodeString &status) override;
  HRESULT SetValueText(const KELUnicodeString &text) override;

  KELAfrControlDispatch::Path GetBuildPath() const { return _path; }
  /// The stored value of each option of a combo, radio group or image combo.
  const std::vector<int> &GetOptionValues() const { return _optionIndices; }

protected:
  ~KELCAfrPlaceHolderControl() override = default;

private:
  using Builder = void (KELCAfrPlaceHolderControl::*)(KELCAfrFormItem &);
  struct PathBuilder {
    KELAfrControlDispatch::Path path;
    Builder build;
  };
  static const PathBuilder *BuilderOf(KELAfrControlDispatch::Path path);

  KELString Name() const { return _settingName.ConvertToChar(); }
  KELString TextsCatalog() const;
  /// The message Name + ".Default" of the resource file, or nothing.
  std::optional<KELUnicodeString> DefaultMessage() const;
  /// The ".Init" runtime value with "RuntimeValues", else an empty text.
  KELUnicodeString RuntimeValue() const;
  void SetSizes(KELCAfrFormItem &formItem, const KELString &field, float labelHeight, bool nameDimension,
                const KELMathPoint2Df &fieldSize) const;
  /// Adds the value field `field` holding `boxed` and makes it the value field.
  void AddValueField(KELCAfrFormItem &formItem, const KELString &field, const KELString &type, KELBaseUnknown *boxed);
  int PositionOfValue(int value) const;

  void BuildMagnitude(KELCAfrFormItem &formItem);
  void BuildCombo(KELCAfrFormItem &formItem);
  void BuildSpinner(KELCAfrFormItem &formItem);
  void BuildSlider(KELCAfrFormItem &formItem);
  void BuildLabel(KELCAfrFormItem &formItem);
  void BuildRadio(KELCAfrFormItem &formItem);
  void BuildColour(KELCAfrFormItem &formItem);
  void BuildCheckBox(KELCAfrFormItem &formItem);
  void BuildLineType(KELCAfrFormItem &formItem);
  void BuildText(KELCAfrFormItem &formItem);
  void BuildFile(KELCAfrFormItem &formItem);
  void BuildCustomTweaker(KELCAfrFormItem &formItem);
  void BuildImageCombo(KELCAfrFormItem &formItem);
  void BuildPushButton(KELCAfrFormItem &formItem);
  void BuildEditorWithButton(KELCAfrFormItem &formItem);
  void BuildImageViewer(KELCAfrFormItem &formItem);
  void BuildLegacyOptionPage(KELCAfrFormItem &formItem);

  /// The new value text of a change; false when the change selects nothing.
  bool TextOfChange(KELBaseUnknown *value, const KELString &event, KELUnicodeString &text) const;
  void ShowLineType(const KELUnicodeString &text);
  void ShowImageChoice(const KELUnicodeString &text);
  void ShowRadioOption(const KELUnicodeString &text);

  std::vector<int> _optionIndices;
  KELAfrControlDispatch::Path _path = KELAfrControlDispatch::Path::None;
  KELString _lineTypeVariant;
};
