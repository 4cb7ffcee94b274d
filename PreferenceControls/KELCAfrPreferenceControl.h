//===- KELCAfrPreferenceControl.h - The typed control of an item -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELICAfrComponent.h"
#include "KELIKnwParm.h"
#include "KELIKnwUnit.h"
#include "KELListVal.h"
#include "KELSettingRepository.h"
#include "KELSmartPtr.h"
#include "KELString.h"
#include "KELSysSettingRepository.h"
#include "KELUnicodeString.h"
#include "KELXMLDOMNode.h"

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
  static KELSmartPtr<KELCAfrPreferenceControl> CreateForDataType(const KELString &dataType,
                                                                 const Arguments &arguments);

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
  /// The display texts of the choices of an enumerated control.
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
  bool IsStorageUnitOverridden() const { return _storageUnitOverridden; }
  KELIKnwParm *GetParameter() const { return _parameter.Get(); }
  KELIKnwUnit *GetStorageUnit() const { return _storageUnit.Get(); }

  /// The resource file of the control: the first non-empty resource file of
  /// the item, page, group or more-options node at or above the control
  /// form's model node; empty when there is none.
  KELString GetResourceFile() const;

  /// The texts of the resource keys Name + ".Default", ".Min", ".Max",
  /// ".StepValue", ".MinFlag", ".MaxFlag", each from the resource catalog
  /// and, when empty there, from the message catalog; min, max and step are
  /// normalised number texts.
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

  /// Creates the form item `name` in the control form; null when it fails.
  KELSmartPtr<KELCAfrFormItem> CreateFormItem(const KELString &name);
  /// The control's form item found again by name, or null.
  KELSmartPtr<KELCAfrFormItem> FindFormItem() const;
  void AddIndentation(KELCAfrFormItem &formItem) const;
  /// Adds the label field named like the setting.
  void AddLabelField(KELCAfrFormItem &formItem) const;
  /// Sets the short and long help texts of the value and label fields.
  void ApplyHelpTexts();
  /// The text returned by the ".Init" script function, or `text` unchanged.
  void GetInitValue(KELUnicodeString &text) const;
  /// The texts returned by the ".InitCombo" script function, when any.
  void GetInitValues(KELListValKELUnicodeString &list) const;
  bool WantsRuntimeValues() const { return _moreInfo.Contains("RuntimeValues"); }
  bool HasMagnitude() const { return _moreInfo.Contains("Magnitude="); }

  /// Adds the label and value field of a spin box or slider with its range
  /// and step; `value` comes back clamped into the range that holds.
  void BuildSpinner(KELCAfrFormItem &formItem, const KELString &resourceFile, double &value, double min,
                    double max, double step, const KELString &valueType, const KELString &tweakerClass);
  /// The range of a magnitude field: bounds from the resource keys, else
  /// none when the metadata bounds are equal.
  struct MagnitudeRange {
    double min = 0;
    double max = 0;
    double step = 0;
    int minFlag = 1;
    int maxFlag = 1;
  };
  MagnitudeRange ReadMagnitudeRange(const KELString &resourceFile, double min, double max, double step) const;
  /// Adds the knowledge parameter field of a magnitude setting.
  void SetupMagnitude(KELCAfrFormItem *formItem, double value, const MagnitudeRange &range);
  /// The stored number for a knowledge parameter reported by the form.
  double ValueFromParameter(KELBaseUnknown *value) const;
  /// `value` as a knowledge parameter, or null.
  static KELSmartPtr<KELIKnwParm> ParameterOf(KELBaseUnknown *value);
  /// Sets the parameter from a stored number; false without a parameter.
  bool SetParameterFromStored(double stored);
  /// Sets the value field (when form item and field exist) to `boxed`.
  void SetFieldValue(KELBaseUnknown *boxed) const;

  /// Gives a control without repositories those of its page.
  void CompleteRepositories();
  /// Reads the setting into `values`; non-zero when read (else untouched).
  template <typename T> int ReadSettingValue(T *values, int count = 1) const {
    KELString name = _settingName.ConvertToChar();
    if (_userRepository)
      return _userRepository->ReadSetting(name, values, count);
    return _systemRepository ? _systemRepository->ReadAttr(name, values, count) : 0;
  }
  /// Writes the setting to the user repository, else the system one.
  template <typename T> HRESULT WriteSettingValue(const T *values, int count = 1) {
    KELString name = _settingName.ConvertToChar();
    if (_userRepository)
      return _userRepository->WriteSetting(name, values, count, 0);
    return _systemRepository ? _systemRepository->WriteAttr(name, values, count) : E_FAIL;
  }

  static bool NonEditableCombo();
  static bool LabelClickSwitch();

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
  bool _storageUnitOverridden = false;
  KELSmartPtr<KELIKnwParm> _parameter;
  KELSmartPtr<KELIKnwUnit> _storageUnit;
  KELListValKELUnicodeString _valueTexts;
  KELSmartPtr<KELIKnwUnit> _baseUnit;
  KELSmartPtr<KELIKnwUnit> _displayUnit;

private:
  void ApplyFieldHelp(KELCAfrFormItem &formItem, const KELString &field, const KELUnicodeString &shortHelp,
                      const KELUnicodeString &longHelp) const;
  void ApplyRadioHelpTexts(const KELString &catalog);
  /// The script function and library named by Name + `functionSuffix` and
  /// Name + ".LibName"; false (with the warning of the development stage)
  /// without a resource file or a function name.
  bool FindScriptFunction(const char *functionSuffix, KELString &resourceFile, KELString &library,
                          KELString &function) const;
  /// A resource bound: without its text the bound is off when the metadata
  /// bounds are equal; otherwise the text's number, and the flag's text when
  /// there is one.
  static void ApplyBound(const KELString &text, const KELString &flagText, bool boundsEqual, double &limit,
                         int &flag);
  KELString MagnitudeName() const;
};
