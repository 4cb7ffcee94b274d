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
  KELListValKELUnicodeString GetValueTexts() const override { return _valueTexts; }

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

  /// The message Name + ".Default" of the resource file, or nothing.
  std::optional<KELUnicodeString> DefaultMessage() const;
  int PositionOfValue(int value) const;

  /// A spin box's or slider's value with its step and the bounds that hold.
  template <typename Number> struct Bounded {
    Number min;
    Number max;
    Number step;
    Number value;
    bool minOn;
    bool maxOn;
  };
  /// Moves the value onto the bound it passes; with crossed bounds, one
  /// that still lies outside becomes 1.
  template <typename Number> static void ClampIntoBounds(Bounded<Number> &number);
  /// The label and the value field `field` ("double" or "int") with its
  /// bounds, step and tweaker; the value text shows the value.
  template <typename Number>
  void AddBoundedField(KELCAfrFormItem &formItem, const KELString &field, const Bounded<Number> &number,
                       const char *tweakerClass);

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
  /// The titles of a combo's options.
  KELListValKELUnicodeString _valueTexts;
  KELAfrControlDispatch::Path _path = KELAfrControlDispatch::Path::None;
  KELString _lineTypeVariant;
};
