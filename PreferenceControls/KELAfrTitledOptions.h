//===- KELAfrTitledOptions.h - The fields of choice controls ----*- C++ -*-===//
#pragma once

#include "KELICAfrComponent.h"
#include "KELListVal.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <vector>

class KELCAfrFormItem;
class KELCAfrFormItemField;

/// The fields that show the options (KELAfrChoiceOptions) of a combo, a
/// radio group or an image combo of the integer, text and place-holder
/// controls, the no-colour state of their colour fields, and the reading of
/// the combo and radio changes they report.
class KELAfrTitledOptions {
public:
  /// Adds the single label field "Label" that tells the page author the
  /// options are missing.
  static void AddMismatchLabel(KELCAfrFormItem &formItem);

  /// Gives a field its choices: the titles of a combo, the image names of
  /// an image combo.
  static void SetChoiceTexts(KELCAfrFormItemField &field, const KELListValKELUnicodeString &texts, bool nonEditable);

  /// Sets the no-colour state of the colour field `field` when the setting
  /// `name` is remembered as unset: the resource Name + ".NoColorFlag" of
  /// `resourceFile`, read over by the setting resourceFile + "_" + Name of
  /// the repository "UnsetColorButtonSetting", is not 0. Nothing happens
  /// when that repository does not open. Callers ask only for black.
  static void ApplyNoColourState(KELCAfrFormItem &formItem, const KELString &field, const KELString &resourceFile,
                                 const KELString &name);

  /// What the radio form items need to know about their control.
  struct RadioLayout {
    KELString name;
    int labelWidth = 60;
    bool indent = false;
    bool labelClick = false;
  };
  /// Creates one form item "RadioControl" + v per option index v in `form`,
  /// the option of `selected` checked. Entry i of `titles` is the title of
  /// option `indices[i]`; the option's field shows it beside its button.
  static void BuildRadioItems(KELICAfrComponent &form, const RadioLayout &layout, const std::vector<int> &indices,
                              const KELListValKELUnicodeString &titles, int selected);
  /// The option's value field: "Radio_" + option key, or the option key with
  /// the label click switch.
  static KELString RadioFieldName(const KELString &name, int option, bool labelClick);
  /// The option index named by the field of a radio event: the field name
  /// less "Radio_" + Name (when it holds "Radio_") or less Name must be a
  /// decimal index and nothing else; -1 when it is not.
  static int OptionFromEvent(const KELString &event, const KELString &name);
  /// The 0-based choice of a combo change: a boxed index, or a boxed title
  /// placed by `titles` (-1 for none); false for a value of another kind.
  static bool ChoiceOf(KELBaseUnknown *value, const KELListValKELUnicodeString &titles, int &index);
  /// The checked flag of a radio change (a boxed int or text), or -1.
  static int FlagOf(KELBaseUnknown *value);
};
