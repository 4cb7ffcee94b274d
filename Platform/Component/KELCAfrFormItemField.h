//===- KELCAfrFormItemField.h - One field of a form item --------*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELMathPoint2Df.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <functional>
#include <vector>

/// A named field of a form item: its value type name ("int", "double",
/// "KELUnicodeString", "KELVidRGBA" or an object type such as "KELIKnwParm"),
/// its representation ("Label", "CheckBox", "bool", "Radio" ... or empty), a
/// boxed value, an optional minimum, maximum and step, a list of choices, and
/// the decorations the form item's behaviours set (tweaker class, sizes, help
/// texts, unit, no-colour state) and a title shown beside the field (a radio
/// option's text). A value of another box type than the field's value type
/// is refused.
class KELCAfrFormItemField {
public:
  KELCAfrFormItemField(KELString name, KELString valueType, KELString representation);

  const KELString &GetName() const { return _name; }
  const KELString &GetValueTypeName() const { return _valueType; }
  const KELString &GetRepresentation() const { return _representation; }

  /// E_INVALIDARG for a box of another type than the value type.
  HRESULT SetValue(KELBaseUnknown *boxed);
  KELBaseUnknown *GetValue() const { return _value.Get(); }
  /// Reads `text` as a value of the field's type (a number as the catalog
  /// language writes it or in the point form, the text, or a colour
  /// "r g b [a]"); E_INVALIDARG when it is not one.
  HRESULT SetValueFromText(const KELUnicodeString &text);
  /// The box `text` reads as in the field's type, or null when it is none;
  /// the field is not changed.
  KELSmartPtr<KELBaseUnknown> ReadValueText(const KELUnicodeString &text) const;
  /// The value as text in the same forms; empty without a value.
  KELUnicodeString GetValueText() const { return TextOf(_value.Get()); }
  /// `boxed` as text in those forms when it is a box of `valueType`; empty
  /// for no box, a box of another type or an object.
  static KELUnicodeString TextOfBox(KELBaseUnknown *boxed, const KELString &valueType);
  /// True when the value type is a box type ("int", "double",
  /// "KELUnicodeString", "KELVidRGBA"), whose value is never another object.
  bool HoldsBox() const;

  HRESULT SetMinimum(KELBaseUnknown *boxed);
  HRESULT SetMaximum(KELBaseUnknown *boxed);
  KELBaseUnknown *GetMinimum() const { return _minimum.Get(); }
  KELBaseUnknown *GetMaximum() const { return _maximum.Get(); }
  void SetStep(double step);
  double GetStep() const { return _step; }
  /// A real field that holds whole numbers only (an unsigned setting shown
  /// in a real spin box takes no fraction).
  void SetWholeNumbers(bool whole);
  bool HoldsWholeNumbers() const { return _valueType == "int" || _wholeNumbers; }
  /// Why the user's last change was refused; empty once a change is taken.
  void SetRefusal(const KELUnicodeString &reason);
  const KELUnicodeString &GetRefusal() const { return _refusal; }
  /// The choices (boxed texts) and whether the shown text may be edited.
  void SetChoices(const std::vector<KELSmartPtr<KELBaseUnknown>> &choices, bool nonEditable);
  const std::vector<KELSmartPtr<KELBaseUnknown>> &GetChoices() const { return _choices; }
  bool IsNonEditable() const { return _nonEditable; }
  /// A list whose text the user may edit while its owner keeps only the
  /// choices: a typed text that is none of them is refused.
  void SetTakesOnlyChoices(bool only);
  bool TakesOnlyChoices() const { return _nonEditable || _onlyChoices; }

  void SetTweakerClass(const KELString &className);
  const KELString &GetTweakerClass() const { return _tweakerClass; }
  void SetNoColorState(bool noColor);
  bool GetNoColorState() const { return _noColor; }
  void SetDimension(const KELMathPoint2Df &size);
  const KELMathPoint2Df &GetDimension() const { return _dimension; }
  void SetLabelDimension(const KELMathPoint2Df &size);
  const KELMathPoint2Df &GetLabelDimension() const { return _labelDimension; }
  void SetShortHelp(const KELUnicodeString &text);
  const KELUnicodeString &GetShortHelp() const { return _shortHelp; }
  void SetLongHelp(const KELUnicodeString &text);
  const KELUnicodeString &GetLongHelp() const { return _longHelp; }
  void SetUnit(KELBaseUnknown *unit);
  KELBaseUnknown *GetUnit() const { return _unit.Get(); }
  void SetTitle(const KELUnicodeString &text);
  const KELUnicodeString &GetTitle() const { return _title; }

  /// Called after every change, so that the form item's view follows.
  void SetChangeObserver(std::function<void(const KELCAfrFormItemField &)> observer) {
    _observer = std::move(observer);
  }

private:
  bool Fits(KELBaseUnknown *boxed) const;
  static KELUnicodeString TextOf(KELBaseUnknown *boxed);
  void Changed() const;

  KELString _name;
  KELString _valueType;
  KELString _representation;
  KELSmartPtr<KELBaseUnknown> _value;
  KELSmartPtr<KELBaseUnknown> _minimum;
  KELSmartPtr<KELBaseUnknown> _maximum;
  double _step = 0;
  bool _wholeNumbers = false;
  KELUnicodeString _refusal;
  std::vector<KELSmartPtr<KELBaseUnknown>> _choices;
  bool _nonEditable = false;
  bool _onlyChoices = false;
  KELString _tweakerClass;
  bool _noColor = false;
  KELMathPoint2Df _dimension;
  KELMathPoint2Df _labelDimension;
  KELUnicodeString _shortHelp;
  KELUnicodeString _longHelp;
  KELSmartPtr<KELBaseUnknown> _unit;
  KELUnicodeString _title;
  std::function<void(const KELCAfrFormItemField &)> _observer;
};
