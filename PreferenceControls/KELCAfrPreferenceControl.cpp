//===- KELCAfrPreferenceControl.cpp - The typed control of an item --------===//
#include "KELCAfrPreferenceControl.h"

#include "KELAfrCatalogTexts.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrMetadataNames.h"
#include "KELAfrModelBase.h"
#include "KELAfrNumberText.h"
#include "KELCAfrBooleanControl.h"
#include "KELCAfrDoubleControl.h"
#include "KELCAfrFloatControl.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrIntControl.h"
#include "KELCAfrMePreferencesECMASUniverse.h"
#include "KELCAfrPlaceHolderControl.h"
#include "KELCAfrShortControl.h"
#include "KELCAfrStringControl.h"
#include "KELCAfrUIntControl.h"
#include "KELIAfrControlPage.h"
#include "KELPlatformQueries.h"
#include "KELXMLDOMNamedNodeMap.h"

#include <algorithm>
#include <cstdio>
#include <string>

// Creates the control class that fits a data type and gives these controls a common base for
// repositories, catalog texts, help and script values. A table maps the type name to its class,
// and the constructor copies the arguments and takes missing repositories from the page. Derived
// controls then read defaults and ranges through the catalog and metadata helpers, and script
// values through FindScriptFunction. Commit, Rollback, reset and writing share one rule: the user
// repository is used if there is one, otherwise the system repository.
KEL_IMPLEMENT_CLASS(KELCAfrPreferenceControl, KELBaseUnknown, "AfrPreferenceControls")

namespace {
using Maker = KELCAfrPreferenceControl *(*)(const KELCAfrPreferenceControl::Arguments &);

// The table needs a plain function pointer, and C++ gives no address of a constructor, so this
// wrapper stands in. The caller has to take ownership of the new object.
template <typename Control> KELCAfrPreferenceControl *Make(const KELCAfrPreferenceControl::Arguments &arguments) {
  return new Control(arguments);
}

/// One control class per data type.
struct DataTypeRow {
  const char *dataType;
  const char *className;
  Maker make;
};
// Class name and maker share a row, so ClassNameForDataType and CreateForDataType cannot disagree.
// Supporting a further data type takes one more row.
constexpr DataTypeRow kDataTypes[] = {
    {"boolean", "KELCAfrBooleanControl", Make<KELCAfrBooleanControl>},
    {"int", "KELCAfrIntControl", Make<KELCAfrIntControl>},
    {"short", "KELCAfrShortControl", Make<KELCAfrShortControl>},
    {"uint", "KELCAfrUIntControl", Make<KELCAfrUIntControl>},
    {"float", "KELCAfrFloatControl", Make<KELCAfrFloatControl>},
    {"double", "KELCAfrDoubleControl", Make<KELCAfrDoubleControl>},
    {"string", "KELCAfrStringControl", Make<KELCAfrStringControl>},
    {"PlaceHolderControl", "KELCAfrPlaceHolderControl", Make<KELCAfrPlaceHolderControl>},
};

// Upper and lower case do not matter, so "Int" finds the "int" row. An unknown type gives null,
// which both callers check.
const DataTypeRow *FindDataType(const KELString &dataType) {
  for (const DataTypeRow &row : kDataTypes)
    if (dataType.IsEqualIgnoringCase(row.dataType))
      return &row;
  return nullptr;
}

/// The node classes whose resource file a control's texts come from.
constexpr const char *kResourceNodeClasses[] = {"KELAfrPrefItem", "KELCAfrPreferencePage", "KELAfrPrefItemGroup",
                                                "KELAfrMorePreferences"};

// One flag is shared by all controls and is false until the first control is constructed. Being
// local to the function, it is initialised on first use, whatever the start order of other static
// objects.
bool &NonEditableComboFlag() {
  static bool flag = false;
  return flag;
}

bool &LabelClickFlag() {
  static bool flag = false;
  return flag;
}

/// A radio catalog may give any option count; options past this bound are
/// never looked for, so that a wrong count cannot keep the page from opening.
constexpr long long kMostRadioOptions = 10000;

} // namespace

// The name is a string literal from the table, so the caller may keep the pointer and must not
// free it. Null means an unknown type.
const char *KELCAfrPreferenceControl::ClassNameForDataType(const KELString &dataType) {
  const DataTypeRow *row = FindDataType(dataType);
  return row ? row->className : nullptr;
}

// An unknown data type gives an empty pointer, which the caller must test. Otherwise Adopt takes
// over the new object.
KELSmartPtr<KELCAfrPreferenceControl> KELCAfrPreferenceControl::CreateForDataType(const KELString &dataType,
                                                                                  const Arguments &arguments) {
  const DataTypeRow *row = FindDataType(dataType);
  if (!row || !row->make)
    return {};
  return KELSmartPtr<KELCAfrPreferenceControl>::Adopt(row->make(arguments));
}

KELCAfrPreferenceControl::KELCAfrPreferenceControl(const Arguments &arguments)
    : _controlForm(arguments.controlForm), _settingName(arguments.settingName), _page(arguments.page),
      _metadataNode(arguments.metadataNode), _userRepository(arguments.userRepository),
      _systemRepository(arguments.systemRepository), _representationType(arguments.representationType),
      _moreInfo(arguments.moreInfo), _indent(arguments.indent), _labelWidth(arguments.labelWidth),
      _magnitude(arguments.settingName, arguments.moreInfo) {
  CompleteRepositories();
  // Both switches are read again with each new control, and because they are shared, the latest
  // reading holds for the existing controls too.
  NonEditableComboFlag() = IsNewRecordVersion("MePref_Non_Editable_Combo", 1) != 0;
  LabelClickFlag() = IsNewRecordVersion("MePref_RadioButton_CheckButton_label_click", 1) != 0;
}

KELCAfrPreferenceControl::~KELCAfrPreferenceControl() = default;

bool KELCAfrPreferenceControl::NonEditableCombo() { return NonEditableComboFlag(); }

bool KELCAfrPreferenceControl::LabelClickSwitch() { return LabelClickFlag(); }

// Fills gaps only: a repository given in the arguments is kept. Commit, Rollback, reset and
// writing call it again, so a repository the page provides after construction is still picked up.
void KELCAfrPreferenceControl::CompleteRepositories() {
  if (!_page)
    return;
  if (!_userRepository)
    _userRepository = _page->GetSettingRepository();
  if (!_systemRepository)
    _systemRepository = _page->GetSysSettingRepository();
}

HRESULT KELCAfrPreferenceControl::RefreshFromSetting() { return S_OK; }

// Exactly one repository is committed. A failure of the user repository is returned as it is and
// does not lead to the system repository; with neither, the result is E_FAIL.
HRESULT KELCAfrPreferenceControl::Commit() {
  CompleteRepositories();
  if (_userRepository)
    return _userRepository->Commit(0);
  return _systemRepository ? _systemRepository->Commit(0) : E_FAIL;
}

HRESULT KELCAfrPreferenceControl::Rollback() {
  CompleteRepositories();
  if (_userRepository)
    return _userRepository->Rollback();
  return _systemRepository ? _systemRepository->Rollback() : E_FAIL;
}

HRESULT KELCAfrPreferenceControl::ResetToAdminValues() {
  CompleteRepositories();
  if (_userRepository)
    return _userRepository->ResetToAdminValues();
  return _systemRepository ? _systemRepository->ResetToAdminValues(nullptr, 0) : E_FAIL;
}

// The flag decides the type of the string handed to the repository: the address of a
// KELUnicodeString or of a converted KELString. The converted copy is local, so its address is
// valid only during the call.
HRESULT KELCAfrPreferenceControl::WriteSettingText(const KELUnicodeString &text, bool unicode) {
  CompleteRepositories();
  if (unicode) {
    if (_userRepository)
      return _userRepository->WriteSetting(Name(), &text);
    return _systemRepository ? _systemRepository->WriteAttr(Name(), &text) : E_FAIL;
  }
  KELString narrow = text.ConvertToChar();
  if (_userRepository)
    return _userRepository->WriteSetting(Name(), &narrow);
  return _systemRepository ? _systemRepository->WriteAttr(Name(), &narrow) : E_FAIL;
}

HRESULT KELCAfrPreferenceControl::OnValueChanged(const KELUnicodeString &, KELBaseUnknown *, const KELString &,
                                                 KELUnicodeString &) {
  return S_OK;
}

// The base has no field to update and just keeps the text; a control that shows its value has to
// override this.
HRESULT KELCAfrPreferenceControl::SetValueText(const KELUnicodeString &text) {
  _valueText = text;
  return S_OK;
}

KELUnicodeString KELCAfrPreferenceControl::GetValueText() const { return _valueText; }

KELListValKELUnicodeString KELCAfrPreferenceControl::GetValueTexts() const { return {}; }

bool KELCAfrPreferenceControl::AsksOnlyNewText(const KELUnicodeString &status) {
  return status == KELUnicodeString("OnlyUnboxNew");
}

// The wide parameter lets values of other integer types be compared without being cut down to int:
// 4294967297 does not match a stored 1. The result counts from 0, and -1 means not found.
int KELCAfrPreferenceControl::PositionIn(const std::vector<int> &values, long long value) {
  auto found = std::find(values.begin(), values.end(), value);
  return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

// Climbs twice: first through the parent components to one with a model, then from that model
// through its parents. The nearest suitable node with a file wins, so an item's own file comes
// before its page's.
KELString KELCAfrPreferenceControl::GetResourceFile() const {
  KELICAfrComponent *component = _controlForm.Get();
  while (component && !component->GetModel())
    component = component->GetParentComponent();
  for (KELAfrModelBase *node = component ? component->GetModel() : nullptr; node; node = node->GetParent()) {
    bool holdsTexts = std::any_of(std::begin(kResourceNodeClasses), std::end(kResourceNodeClasses),
                                  [node](const char *name) { return node->IsAKindOf(name); });
    // A node of the right class with an empty file name does not end the search; its parents are
    // still asked.
    if (holdsTexts && !node->GetResourceFile().IsEmpty())
      return node->GetResourceFile();
  }
  return KELString();
}

// The value is left untouched when no attribute has the name, so a caller can set its fallback
// beforehand.
void KELCAfrPreferenceControl::GetMetadataAttribute(const KELXMLDOMNode &node, const KELString &name,
                                                    KELUnicodeString &value) {
  KELXMLDOMNamedNodeMap attributes = node.GetAttributes();
  for (int i = 0; i < attributes.GetLength(); ++i) {
    KELXMLDOMNode attribute = attributes.Item(i);
    if (KELAfrMetadataNames::IsNamed(attribute, name.View())) {
      value = attribute.GetNodeValue();
      return;
    }
  }
}

// Child elements may come in any order, and if min, max or step is repeated, the last one counts.
KELCAfrPreferenceControl::MetadataValues KELCAfrPreferenceControl::ReadMetadataValues() const {
  using Names = KELAfrMetadataNames;
  MetadataValues values;
  for (KELXMLDOMNode child = _metadataNode.GetFirstChild(); child; child = child.GetNextSibling()) {
    if (child.GetNodeType() != KELXMLDOMNodeType::Element)
      continue;
    if (Names::IsNamed(child, "min"))
      values.min = Names::FirstChildText(child);
    else if (Names::IsNamed(child, "max"))
      values.max = Names::FirstChildText(child);
    else if (Names::IsNamed(child, "step"))
      values.step = Names::FirstChildText(child);
    else if (bool isDefault = Names::IsNamed(child, "default"); isDefault || Names::IsNamed(child, "enum")) {
      // Default values are collected in order, whereas enum values are merely counted: an enum
      // with three value elements adds 3 to enumCount.
      for (KELXMLDOMNode value = child.GetFirstChild(); value; value = value.GetNextSibling()) {
        if (!Names::IsElementNamed(value, "value"))
          continue;
        if (isDefault)
          values.defaults.Append(value.GetFirstChild().GetNodeValue());
        else
          ++values.enumCount;
      }
    }
  }
  return values;
}

KELString KELCAfrPreferenceControl::TextsCatalog() const {
  KELString catalog = GetResourceFile();
  if (catalog.IsEmpty() && _page)
    catalog = _page->GetPageResourceFile();
  return catalog;
}

// The page's shared texts save reading the same catalog again for each control. Without them, the
// catalog is opened for this call and freed with the last pointer to it.
std::shared_ptr<const KELAfrCatalogTexts> KELCAfrPreferenceControl::TextsOf(const KELString &catalog) const {
  if (_page)
    if (std::shared_ptr<const KELAfrCatalogTexts> shared = _page->GetBuildTexts(catalog))
      return shared;
  return std::make_shared<const KELAfrCatalogTexts>(catalog);
}

KELCAfrPreferenceControl::RangeKeys KELCAfrPreferenceControl::ReadRangeKeys(const KELString &resourceFile) const {
  // The keys of one file are remembered, so repeated calls during a build do not look them up
  // again. Asking for another file replaces them.
  if (_rangeKeys && _rangeKeys->first == resourceFile)
    return _rangeKeys->second;
  const std::string &name = _settingName.ConvertToUTF8();
  std::shared_ptr<const KELAfrCatalogTexts> texts = TextsOf(resourceFile);
  auto read = [&](std::string_view suffix) { return texts->ResourceOrMessageOf(name, suffix); };
  RangeKeys keys;
  keys.defaultText = read(".Default");
  // Bounds and step are normalised as number text; the default and the flags are returned as
  // found.
  keys.min = KELAfrNumberText::Normalise(read(".Min"));
  keys.max = KELAfrNumberText::Normalise(read(".Max"));
  keys.step = KELAfrNumberText::Normalise(read(".StepValue"));
  keys.minFlag = read(".MinFlag");
  keys.maxFlag = read(".MaxFlag");
  _rangeKeys.emplace(resourceFile, keys);
  return keys;
}

// The same help goes on the value field and on the label field named after the setting. An empty
// text is skipped, so it does not overwrite help that is already there.
void KELCAfrPreferenceControl::ApplyFieldHelp(KELCAfrFormItem &formItem, const KELString &field,
                                              const KELUnicodeString &shortHelp,
                                              const KELUnicodeString &longHelp) const {
  KELString label = _settingName.ConvertToChar();
  if (!shortHelp.IsEmpty()) {
    formItem.SetShortHelp(field, shortHelp);
    formItem.SetShortHelp(label, shortHelp);
  }
  if (!longHelp.IsEmpty()) {
    formItem.SetLongHelp(field, longHelp);
    formItem.SetLongHelp(label, longHelp);
  }
}

void KELCAfrPreferenceControl::ApplyHelpTexts() {
  std::shared_ptr<const KELAfrCatalogTexts> texts = TextsOf(TextsCatalog());
  // A radio group has a form item and help keys for each option, so the setting's single pair of
  // texts does not fit it.
  if (_representationType == "Radio") {
    ApplyRadioHelpTexts(*texts);
    return;
  }
  const std::string &name = _settingName.ConvertToUTF8();
  KELUnicodeString shortHelp = texts->MessageOf(name, ".ShortHelp");
  KELUnicodeString longHelp = texts->MessageOf(name, ".LongHelp");
  if (shortHelp.IsEmpty() && longHelp.IsEmpty())
    return;
  if (KELSmartPtr<KELCAfrFormItem> formItem = FindFormItem())
    ApplyFieldHelp(*formItem, _valueFieldName, shortHelp, longHelp);
}

// Option keys are the setting name plus a number, so "Mode" gives "Mode0", "Mode1" and so on. The
// numbers may have gaps, which is why a missing title does not end the search by itself.
void KELCAfrPreferenceControl::ApplyRadioHelpTexts(const KELAfrCatalogTexts &texts) {
  const std::string &name = _settingName.ConvertToUTF8();
  long long count = -1;
  for (long long i = 0; i <= kMostRadioOptions; ++i) {
    KELString key = name + std::to_string(i);
    if (texts.FindMessageOf(key.View(), ".Title")) {
      KELUnicodeString shortHelp = texts.MessageOf(key.View(), ".ShortHelp");
      KELUnicodeString longHelp = texts.MessageOf(key.View(), ".LongHelp");
      // A button that was not built gives a null form item and is passed over. The field name
      // depends on the label click switch: the bare key when it is on, otherwise the key after
      // "Radio_".
      KELSmartPtr<KELICAfrComponent> option =
          _controlForm ? _controlForm->FindChild("RadioControl" + KELString(std::to_string(i))) : nullptr;
      if (auto *formItem = dynamic_cast<KELCAfrFormItem *>(option.Get()))
        ApplyFieldHelp(*formItem, LabelClickSwitch() ? key : "Radio_" + key, shortHelp, longHelp);
      continue;
    }
    // The -1 marks a count not read yet, so ".MaxIndex" is looked up once, at the first gap. With
    // titles 0, 1 and 3 and a count of 3, number 2 is skipped, 3 gets its help, and 4 ends the
    // loop.
    if (count < 0) {
      KELString countText = texts.ResourceOrMessageOf(name, ".MaxIndex");
      count = 0;
      KELAfrNumberText::ReadInt64(countText, count);
    }
    if (i > count)
      return;
  }
}

// Success depends on the function name alone; the library may come back empty. The outputs are
// filled even when the result is false, so callers must test it before using them.
bool KELCAfrPreferenceControl::FindScriptFunction(const char *functionSuffix, KELString &resourceFile,
                                                  KELString &library, KELString &function) const {
  resourceFile = GetResourceFile();
  if (resourceFile.IsEmpty())
    return false;
  KELString name = _settingName.ConvertToChar();
  KELString functionKey = name + functionSuffix;
  KELString libraryKey = name + ".LibName";
  function = KELAfrMessageLookup::GetResource(resourceFile, functionKey);
  library = KELAfrMessageLookup::GetResource(resourceFile, libraryKey);
  if (!function.IsEmpty())
    return true;
  if (KELDevelopmentStage(0))
    std::printf("Warning: Function name with key: \" %s \" OR Library name with key: \"%s \"not found in "
                "resource File: '%s'\n",
                functionKey.ConvertToChar(), libraryKey.ConvertToChar(), resourceFile.ConvertToChar());
  return false;
}

// The text changes only when the script engine and a function key such as Name + ".Init" both
// exist. Callers rely on this by presetting an empty text or a marker.
void KELCAfrPreferenceControl::GetInitValue(KELUnicodeString &text) const {
  KELCAfrMePreferencesECMASUniverse *universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1);
  KELString resourceFile, library, function;
  if (universe && FindScriptFunction(".Init", resourceFile, library, function))
    text = universe->GetControlValueFromJS(library, resourceFile, function, KELUnicodeString());
}

KELUnicodeString KELCAfrPreferenceControl::RuntimeValue() const {
  KELUnicodeString text;
  if (WantsRuntimeValues())
    GetInitValue(text);
  return text;
}

// The list is replaced only by a result that has entries, so a script that returns nothing leaves
// the caller's list as it was.
void KELCAfrPreferenceControl::GetInitValues(KELListValKELUnicodeString &list) const {
  KELCAfrMePreferencesECMASUniverse *universe = KELCAfrMePreferencesECMASUniverse::GetMePreferencesUniverse(1);
  KELString resourceFile, library, function;
  if (!universe || !FindScriptFunction(".InitCombo", resourceFile, library, function))
    return;
  KELListValKELUnicodeString values =
      universe->GetControlValuesFromJS(library, resourceFile, function, KELUnicodeString());
  if (!values.IsEmpty())
    list = values;
}
