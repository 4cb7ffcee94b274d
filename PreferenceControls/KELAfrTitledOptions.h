//===- KELAfrTitledOptions.h - Titled options of text and place-holder choices -*- C++ -*-===//
#pragma once

#include "KELICAfrComponent.h"
#include "KELListVal.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <vector>

class KELCAfrFormItem;
class KELCAfrFormItemField;

/// The options of a combo or radio group of the text and place-holder
/// controls, and the fields that show them. Option i of the setting Name has
/// the option key Name followed by i; its title is the message
/// option key + ".Title". Name + ".MaxIndex" (resource, else message) gives
/// the highest index: with it, missing titles are skipped; without it (0 or
/// not a number) the options end at the first missing title.
class KELAfrTitledOptions {
public:
  static constexpr const char *MismatchText =
      "****Name mismatch in XML and Resource File or Entries not found**** ";

  /// Appends the titles and the option indices of `name` found in `catalog`.
  static void Enumerate(const KELString &catalog, const KELString &name, KELListValKELUnicodeString &titles,
                        std::vector<int> &indices);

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
