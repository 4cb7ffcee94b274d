//===- KELCAfrStringControl.h - The control of a text setting ---*- C++ -*-===//
#pragma once

#include "KELCAfrPreferenceControl.h"

#include <vector>

/// Shows a "string" setting (form item "StringControl" + Name): a text
/// field, short or multi-line editor, password field, file, folder or object
/// chooser, editor with a push button, push button, font list, check box, or
/// a combo or radio group over the titled options of the setting. A setting
/// whose metadata "size" is "*" or above 2 is a text array, which shows no
/// field and ignores every value operation.
///
/// Texts read from the repository show their environment references
/// ("${NAME}") expanded, unless the item keeps them (KELAfrEnvironmentReferences).
/// A text the user leaves equal to the expanded default is written as the
/// default itself, so that the repository keeps the reference.
///
/// The metadata "enum" values are the allowed values: the texts stored for
/// the options (or paired by position with the display texts). With the
/// metadata attribute Unicode="false" the setting is read and written as
/// 8-bit text.
///
/// A password is never given out: its value text, which the item's
/// "ControlValue", its scripts and the page dumps read, is a fixed mask of
/// eight asterisks (empty when no password is set).
class KELCAfrStringControl : public KELCAfrPreferenceControl {
  KEL_DECLARE_CLASS(KELCAfrStringControl)
public:
  enum class Kind {
    TextField,
    ShortText,
    MultiLineText,
    Password,
    File,
    Folder,
    EditorWithButton,
    ObjectChooser,
    PushButton,
    FontCombo,
    CheckBox,
    Combo,
    Radio,
    TextArray,
  };
  static constexpr const char *PasswordMask = "********";

  explicit KELCAfrStringControl(const Arguments &arguments);

  HRESULT BuildControl() override;
  HRESULT LoadFromSetting() override;
  HRESULT RefreshFromSetting() override;
  HRESULT OnValueChanged(const KELUnicodeString &name, KELBaseUnknown *value, const KELString &event,
                         KELUnicodeString &status) override;
  HRESULT SetValueText(const KELUnicodeString &text) override;
  /// The value text; for a password its mask.
  KELUnicodeString GetValueText() const override;
  KELListValKELUnicodeString GetValueTexts() const override;

  Kind GetKind() const { return _kind; }
  /// 0 when the metadata says the text is not Unicode.
  int GetUnicodeFlag() const { return _unicode; }
  const KELListValKELUnicodeString &GetAllowedValues() const { return _allowedValues; }
  /// The default as written, before runtime values and the stored setting.
  const KELUnicodeString &GetDefaultText() const { return _defaultText; }

protected:
  ~KELCAfrStringControl() override = default;

private:
  struct FieldKind;
  static const FieldKind *FieldKindOf(Kind kind);

  /// Reads "size", "Unicode", "enum" and the default elements; true when
  /// "size" makes a text array.
  bool ReadTextMetadata();
  Kind ChooseKind(bool sizeMakesArray) const;
  void ReadDefaultText();
  /// The runtime value when there is one, else the default.
  KELUnicodeString ShownDefault() const;
  KELUnicodeString Expanded(const KELUnicodeString &text) const;

  void BuildField(KELCAfrFormItem &formItem, const FieldKind &kind);
  void BuildPushButton(KELCAfrFormItem &formItem);
  void BuildCheckBox(KELCAfrFormItem &formItem);
  void BuildOptions(KELCAfrFormItem &formItem);
  /// The option (0-based position) the default selects, else the first.
  int DefaultPosition(const KELUnicodeString &defaultText, bool namesTitle) const;
  /// The position of the option whose title or allowed value is `text`, or -1.
  int PositionOfText(const KELUnicodeString &text) const;
  int PositionOfIndex(int optionIndex) const;
  /// The text stored for the option at `position`.
  KELUnicodeString StoredTextAt(int position) const;
  bool IsChoice() const { return _kind == Kind::Combo || _kind == Kind::Radio; }
  /// The option index text of a text read from the repository, else `fallback`.
  KELUnicodeString OptionTextOf(const KELUnicodeString &read, const KELUnicodeString &fallback) const;

  /// Reads the setting over `text`; true when it was read and differs.
  bool ReadText(KELUnicodeString &text) const;
  void WriteText(const KELUnicodeString &text);

  HRESULT ChangeCombo(KELBaseUnknown *value, KELUnicodeString &status);
  HRESULT ChangeComboToFreeText(const KELUnicodeString &text, KELUnicodeString &status);
  /// Whether the combo keeps a typed text that names none of its options.
  bool TakesFreeText() const;
  void OpenComboToFreeText(KELCAfrFormItem &formItem, const KELUnicodeString *stored);
  HRESULT ChangeRadio(KELBaseUnknown *value, const KELString &event, KELUnicodeString &status);
  HRESULT ChangeCheckBox(KELBaseUnknown *value, KELUnicodeString &status);
  HRESULT ChangeText(KELBaseUnknown *value, KELUnicodeString &status);

  std::vector<int> _optionIndices;
  /// The display texts: metadata defaults, then the option titles.
  KELListValKELUnicodeString _valueTexts;
  KELUnicodeString _defaultText;
  int _unicode = 1;
  KELListValKELUnicodeString _allowedValues;
  Kind _kind = Kind::TextField;
  bool _defaultFromMetadata = false;
};
