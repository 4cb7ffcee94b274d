//===- KELAfrTitledOptions.h - Titled options of text and place-holder choices -*- C++ -*-===//
#pragma once

#include "KELICAfrComponent.h"
#include "KELListVal.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <vector>

class KELCAfrFormItem;
class KELCAfrFormItemField;

/// The fields that show the titled options (KELAfrChoiceOptions) of a combo
/// or radio group of the text and place-holder controls, and the reading of
/// the changes they report.
class KELAfrTitledOptions {
public:
  /// Adds the single label field "Label" that tells the page author the
  /// options are missing.
  static void AddMismatchLabel(KELCAfrFormItem &formItem);

  /// Gives a combo field its titles as choices.
  static void SetComboChoices(KELCAfrFormItemField &field, const KELListValKELUnicodeString &titles,
                              bool nonEditable);

  /// What the radio form items need to know about their control.
  struct RadioLayout {
    KELString name;
    int labelWidth = 60;
    bool indent = false;
    bool labelClick = false;
  };
  /// Creates one form item "RadioControl" + v per option index v in `form`,
  /// the option of `selected` checked.
  static void BuildRadioItems(KELICAfrComponent &form, const RadioLayout &layout, const std::vector<int> &indices,
                              int selected);
  /// The option's value field: "Radio_" + option key, or the option key with
  /// the label click switch.
  static KELString RadioFieldName(const KELString &name, int option, bool labelClick);
  /// The option index named by the field of a radio event; -1 when the event
  /// names none.
  static int OptionFromEvent(const KELString &event, const KELString &name);
  /// The checked flag of a radio change (a boxed int or text), or -1.
  static int FlagOf(KELBaseUnknown *value);
};
