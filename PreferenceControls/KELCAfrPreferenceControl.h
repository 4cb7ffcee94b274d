//===- KELCAfrPreferenceControl.h - The typed control of an item -*- C++ -*-===//
#pragma once

#include "KELAfrMagnitudeField.h"
#include "KELBaseUnknown.h"
#include "KELICAfrComponent.h"
#include "KELIKnwParm.h"
#include "KELIKnwUnit.h"
#include "KELListVal.h"
#include "KELMathPoint2Df.h"
#include "KELSettingRepository.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELSysSettingRepository.h"
#include "KELUnicodeString.h"
#include "KELVidRGBA.h"
#include "KELXMLDOMNode.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class KELAfrCatalogTexts;
class KELCAfrFormItem;
class KELIAfrControlPage;

/// The control that shows one preference item's setting. It owns no widget:
/// it creates one form item in the item's control form ("ControlFrom"),
/// adds a label field and value fields to it, reads the setting into them,
/// writes the setting as soon as the form reports a change, and answers
/// refresh, reset and value-text requests. The item picks the class from the
/// setting's data type (CreateForDataType); inside the class the item's
/// representation type ("UserDefinedCtr") picks the fields.
///
/// A control keeps its form item and fields only by name and finds them
/// again for every operation, so a form rebuilt without them leaves the
/// control changing its value text alone.
class KELCAfrPreferenceControl : public KELBaseUnknown {
  KEL_DECLARE_CLASS(KELCAfrPreferenceControl)
public:
  /// What the item hands its control, in the order the item gives it.
  struct Arguments {
    KELICAfrComponent *controlForm = nullptr;
    KELUnicodeString settingName;
    KELIAfrControlPage *page = nullptr;
    KELXMLDOMNode metadataNode;
    KELSettingRepository *userRepository = nullptr;
    KELSysSettingRepository *systemRepository = nullptr;
    KELString representationType;
    KELString moreInfo;
    int labelWidth = 60;
    int indent = 0;
  };

  /// The control class for a setting's data type (compared ignoring case),
  /// or null for a type no control shows.
  static const char *ClassNameForDataType(const KELString &dataType);
  /// A new control for `dataType`, not built yet; null when no control of
  /// that type can be made in this library.
  static KELSmartPtr<KELCAfrPreferenceControl> CreateForDataType(const KELString &dataType, const Arguments &arguments);

  /// Builds the form item and its fields and shows the initial value. Once.
  virtual HRESULT BuildControl() = 0;
  /// Reads the setting into the control's default and shows it (after a reset).
  virtual HRESULT LoadFromSetting() = 0;
  /// Reads the setting again and shows it when its text differs from the
  /// value text; nothing before a value was shown.
  virtual HRESULT RefreshFromSetting();
  virtual HRESULT Commit();
  virtual HRESULT Rollback();
  /// Resets the whole repository of the control to its administrator values.
  virtual HRESULT ResetToAdminValues();
  /// The form reported a new `value` (a boxed value, or the knowledge
  /// parameter of a magnitude field). With `status` "OnlyUnboxNew" the new
  /// value text is returned in `status` and nothing is written; otherwise
  /// the setting is written and the value text follows.
  virtual HRESULT OnValueChanged(const KELUnicodeString &name, KELBaseUnknown *value, const KELString &event,
                                 KELUnicodeString &status);
  /// Shows `text` in the value field; the value text becomes `text`.
  virtual HRESULT SetValueText(const KELUnicodeString &text);
  virtual KELUnicodeString GetValueText() const;
  /// The display texts of the choices of an enumerated control; empty for
  /// a control without choices.
  virtual KELListValKELUnicodeString GetValueTexts() const;

  /// The name of the unit a magnitude field shows, empty without one.
  KELUnicodeString GetUnit() const;
  /// Shows the magnitude field in the unit of that name (ignoring case); an
  /// unknown name changes nothing.
  void SetUnit(const KELUnicodeString &name);
  /// Shows the magnitude field in the user's unit of `range` (1 to 6).
  void SetUnitRange(int range);

  const KELUnicodeString &GetSettingName() const { return _settingName; }
  const KELString &GetRepresentationType() const { return _representationType; }
  const KELString &GetFormItemName() const { return _formItemName; }
  const KELString &GetValueFieldName() const { return _valueFieldName; }
  const KELUnicodeString &GetStorageType() const { return _storageType; }
  bool IsStorageUnitOverridden() const { return _magnitude.IsStorageUnitOverridden(); }
  KELIKnwParm *GetParameter() const { return _magnitude.GetParameter(); }
  KELIKnwUnit *GetStorageUnit() const { return _magnitude.GetStorageUnit(); }

  /// The resource file of the control: the first non-empty resource file of
  /// the item, page, group or more-options node at or above the control
  /// form's model node; empty when there is none.
  KELString GetResourceFile() const;

  /// The texts of the resource keys Name + ".Default", ".Min", ".Max",
  /// ".StepValue", ".MinFlag", ".MaxFlag", each from the resource catalog
  /// and, when empty there, from the message catalog; min, max and step are
  /// normalised number texts. The keys of one catalog are read once per
  /// control (a control built reads them at several steps).
  struct RangeKeys {
    KELString defaultText;
    KELString min;
    KELString max;
    KELString step;
    KELString minFlag;
    KELString maxFlag;
  };
  RangeKeys ReadRangeKeys(const KELString &resourceFile) const;

  /// The value of the attribute `name` (ignoring case) of `node`; `value`
  /// stays as it is when there is none.
  static void GetMetadataAttribute(const KELXMLDOMNode &node, const KELString &name, KELUnicodeString &value);

protected:
  explicit KELCAfrPreferenceControl(const Arguments &arguments);
  ~KELCAfrPreferenceControl() override;

  /// The setting name as an 8-bit text, the prefix of every key and field.
  KELString Name() const { return _settingName.ConvertToChar(); }
  KELICAfrComponent *ControlForm() const { return _controlForm.Get(); }
  KELIAfrControlPage *Page() const { return _page; }
  const KELXMLDOMNode &MetadataNode() const { return _metadataNode; }
  const KELString &MoreInfo() const { return _moreInfo; }
  int LabelWidth() const { return _labelWidth; }
  /// Records the representation the control shows (GetRepresentationType).
  void SetRepresentationType(const KELString &type) { _representationType = type; }
  void SetStorageType(const KELUnicodeString &type) { _storageType = type; }
  /// The value text as the control holds it (a password's unmasked).
  const KELUnicodeString &ValueText() const { return _valueText; }
  /// Makes `text` the value text without showing it in a field.
  void RecordValueText(const KELUnicodeString &text) { _valueText = text; }

  /// The metadata elements of the setting: texts of the first child of
  /// "min", "max", "step", the "value" texts of "default" and the number of
  /// "value" children of "enum" (names compared ignoring case).
  struct MetadataValues {
    KELString min;
    KELString max;
    KELString step;
    KELListValKELUnicodeString defaults;
    int enumCount = 0;
  };
  MetadataValues ReadMetadataValues() const;
  /// The catalog of the option and help texts: the control's resource file,
  /// else the page's.
  KELString TextsCatalog() const;
  /// The texts of `catalog`: the page's while it builds, else fetched anew.
  std::shared_ptr<const KELAfrCatalogTexts> TextsOf(const KELString &catalog) const;

  /// Creates the form item `name` in the control form; null when it fails.
  KELSmartPtr<KELCAfrFormItem> CreateFormItem(const KELString &name);
  /// The control's form item found again by name, or null.
  KELSmartPtr<KELCAfrFormItem> FindFormItem() const;
  void AddIndentation(KELCAfrFormItem &formItem) const;
  /// Adds the label field named like the setting.
  void AddLabelField(KELCAfrFormItem &formItem) const;
  /// Adds the field `field` holding `boxed` and makes it the value field.
  void AddValueField(KELCAfrFormItem &formItem, const KELString &field, const KELString &type, KELBaseUnknown *boxed,
                     const KELString &representation = KELString());
  /// The label's width (the control's) and `labelHeight`, the label field's
  /// unit size when `nameDimension`, and the value field's `fieldSize`.
  void SetFieldSizes(KELCAfrFormItem &formItem, const KELString &field, float labelHeight, bool nameDimension,
                     const KELMathPoint2Df &fieldSize) const;
  /// The indentation, the label and the combo "ListOfUnicodeString" + Name
  /// over `texts`, showing the text at the 0-based `position`.
  void AddChoiceList(KELCAfrFormItem &formItem, const KELListValKELUnicodeString &texts, int position);
  /// The indentation and the check box fields showing `value`.
  void AddCheckBoxField(KELCAfrFormItem &formItem, int value);
  /// The colour picker after the indentation, then the label; answers the
  /// picker's field name.
  KELString AddColourField(KELCAfrFormItem &formItem, const KELVidRGBA &colour);
  /// One form item per option in the control form, `selected` checked.
  void BuildRadioOptions(const std::vector<int> &options, const KELListValKELUnicodeString &titles, int selected);
  /// Points the control at the form item and field of radio `option` and
  /// checks it.
  void SelectRadioOption(int option);
  /// Sets the value field (when form item and field exist) to `boxed`.
  void SetFieldValue(KELBaseUnknown *boxed) const;
  /// Sets the short and long help texts of the value and label fields.
  void ApplyHelpTexts();

  /// The text returned by the ".Init" script function, or `text` unchanged.
  void GetInitValue(KELUnicodeString &text) const;
  /// The texts returned by the ".InitCombo" script function, when any.
  void GetInitValues(KELListValKELUnicodeString &list) const;
  bool WantsRuntimeValues() const { return _moreInfo.Contains("RuntimeValues"); }
  /// The ".Init" runtime value when more info asks for runtime values, else
  /// an empty text.
  KELUnicodeString RuntimeValue() const;

  /// Adds the label and value field of a spin box or slider with its range
  /// and step; `value` comes back clamped into the range that holds.
  void BuildSpinner(KELCAfrFormItem &formItem, const KELString &resourceFile, double &value, double min, double max,
                    double step, const KELString &valueType, const KELString &tweakerClass);
  /// The range of a magnitude field: bounds from the resource keys, else
  /// none when the metadata bounds are equal.
  using MagnitudeRange = KELAfrMagnitudeField::Range;
  MagnitudeRange ReadMagnitudeRange(const KELString &resourceFile, double min, double max, double step) const;
  /// Adds the knowledge parameter field of a magnitude setting showing the
  /// stored `value`.
  void SetupMagnitude(KELCAfrFormItem *formItem, double value, const MagnitudeRange &range);
  /// Whether the control shows a knowledge parameter.
  bool ShowsMagnitude() const { return _magnitude.GetParameter() != nullptr; }
  /// Sets the parameter from a stored number and shows it in the field.
  void ShowStoredMagnitude(double stored);
  /// The stored number for a knowledge parameter reported by the form.
  double ValueFromParameter(KELBaseUnknown *value) const { return _magnitude.StoredValueOf(value); }

  /// Gives a control without repositories those of its page.
  void CompleteRepositories();
  bool HasSystemRepository() const { return _systemRepository != nullptr; }
  /// Reads the setting into `values`; non-zero when read (else untouched).
  template <typename T> int ReadSettingValue(T *values, int count = 1) const {
    KELString name = Name();
    if (_userRepository)
      return _userRepository->ReadSetting(name, values, count);
    return _systemRepository ? _systemRepository->ReadAttr(name, values, count) : 0;
  }
  /// Writes the setting to the user repository, else the system one.
  template <typename T> HRESULT WriteSettingValue(const T *values, int count = 1) {
    KELString name = Name();
    if (_userRepository)
      return _userRepository->WriteSetting(name, values, count, 0);
    return _systemRepository ? _systemRepository->WriteAttr(name, values, count) : E_FAIL;
  }
  /// Writes a text setting (8-bit unless `unicode`), completing the
  /// repositories first.
  HRESULT WriteSettingText(const KELUnicodeString &text, bool unicode);

  static bool NonEditableCombo();
  static bool LabelClickSwitch();
  /// Whether a change asks only for the new value text ("OnlyUnboxNew").
  static bool AsksOnlyNewText(const KELUnicodeString &status);
  /// The 0-based position of `value` in `values`, or -1.
  static int PositionIn(const std::vector<int> &values, long long value);

private:
  void ApplyFieldHelp(KELCAfrFormItem &formItem, const KELString &field, const KELUnicodeString &shortHelp,
                      const KELUnicodeString &longHelp) const;
  void ApplyRadioHelpTexts(const KELAfrCatalogTexts &texts);
  /// The script function and library named by Name + `functionSuffix` and
  /// Name + ".LibName"; false (with the warning of the development stage)
  /// without a resource file or a function name.
  bool FindScriptFunction(const char *functionSuffix, KELString &resourceFile, KELString &library,
                          KELString &function) const;
  /// A resource bound: without its text the bound is off when the metadata
  /// bounds are equal; otherwise the text's number, and the flag's text when
  /// there is one.
  static void ApplyBound(const KELString &text, const KELString &flagText, bool boundsEqual, double &limit, int &flag);
  /// The unit named by the resource key Name + ".OverrideStorageUnit",
  /// without blanks.
  KELString OverrideStorageUnit() const;
  /// The label and parameter field of a made magnitude, with its range.
  void AddMagnitudeField(KELCAfrFormItem &formItem, const MagnitudeRange &range);

  KELSmartPtr<KELICAfrComponent> _controlForm;
  KELUnicodeString _settingName;
  KELUnicodeString _valueText;
  KELUnicodeString _storageType;
  KELIAfrControlPage *_page = nullptr;
  KELXMLDOMNode _metadataNode;
  KELSmartPtr<KELSettingRepository> _userRepository;
  KELSmartPtr<KELSysSettingRepository> _systemRepository;
  KELString _representationType;
  KELString _moreInfo;
  int _indent = 0;
  KELString _formItemName;
  KELString _valueFieldName;
  int _labelWidth = 60;
  KELAfrMagnitudeField _magnitude;
  /// The range keys read last, with the catalog they were read from.
  mutable std::optional<std::pair<KELString, RangeKeys>> _rangeKeys;
};
