//===- KELAfrPrefItem.h - The model node of one preference item -*- C++ -*-===//
#pragma once

#include "KELAfrModelRoot.h"
#include "KELAfrPrefPageChild.h"
#include "KELAfrRepository.h"
#include "KELICAfrComponent.h"
#include "KELISYPPresenter.h"
#include "KELSmartPtr.h"
#include "KELXMLDOMNode.h"

#include <optional>

class KELCAfrFormItem;
class KELCAfrFormItemField;
class KELCAfrPreferenceControl;
class KELCAfrPreferencePage;
class KELObjectModel;

/// One preference item: one setting of a repository, shown by a typed
/// control in a small form that may carry a lock indicator. When its page is
/// expanded the item instantiates its control template, finds its setting's
/// data type in the page's settings metadata and builds the control of that
/// type, handing it the repositories and the metadata node. It answers the
/// page's icon, label, refresh and reset passes.
///
/// An item without a repository name of its own takes that of the nearest
/// enclosing group, else its page's; one whose repository differs from the
/// page's opens it and registers it as touched, so that Apply and Cancel
/// reach it.
class KELAfrPrefItem : public KELAfrModelRoot, public KELISYPPresenter, public KELAfrPrefPageChild {
  KEL_DECLARE_CLASS(KELAfrPrefItem)
public:
  /// Its title is the message "<name>.Title" of its resource file.
  bool TakesTitleFromCatalog() const override { return true; }
  KELAfrPrefItem();

  // Properties of the class description.
  void SetResource(const KELString &resourceFile);
  const KELString &GetControlType() const { return _controlType; }
  void SetControlType(const KELString &type) { _controlType = type; }
  const KELString &GetMoreInfo() const { return _moreInfo; }
  void SetMoreInfo(const KELString &moreInfo) { _moreInfo = moreInfo; }
  const KELString &GetIconName() const { return _iconName; }
  void SetIconName(const KELString &iconName);
  bool GetWithLock() const { return _withLock; }
  void SetWithLock(bool withLock);
  bool GetWithoutLockAndIcon() const { return _withoutLockAndIcon; }
  void SetWithoutLockAndIcon(bool flag) { _withoutLockAndIcon = flag; }
  bool GetWithoutLockOnlyIcon() const { return _withoutLockOnlyIcon; }
  void SetWithoutLockOnlyIcon(bool flag) { _withoutLockOnlyIcon = flag; }
  bool GetAlign() const { return _align; }
  void SetAlign(bool align);
  int GetItemVisibility() const { return _visibility; }
  /// Keeps the base node visible and announces on every call.
  void SetItemVisibility(int visibility);
  int GetIndent() const { return _indent; }
  void SetIndent(int indent) { _indent = indent; }
  int GetChangeAfterLoad() const { return _changeAfterLoad; }
  void SetChangeAfterLoad(int flag) { _changeAfterLoad = flag; }
  int GetUnitRange() const { return _unitRange; }
  void SetUnitRange(int range);
  const KELUnicodeString &GetSettingName() const { return _settingName; }
  /// Also renames the base node.
  void SetSettingName(const KELUnicodeString &name);
  const KELUnicodeString &GetRepositoryName() const { return _repositoryName; }
  void SetRepositoryName(const KELUnicodeString &name) { _repositoryName = name; }
  /// The control's value text; empty without a control.
  KELUnicodeString GetControlValue() const;
  /// Shows `text` in the control when it differs from its value text.
  void SetControlValue(const KELUnicodeString &text);
  KELUnicodeString GetUnit() const;
  void SetUnit(const KELUnicodeString &unit);

  /// Builds the control form and the control the first time while the page
  /// is expanded; later calls refresh the shown value.
  KELBaseUnknown *GenericRepCreation(KELBaseUnknown *container) override;
  void GenericRepDeletion() override;

  KELBaseUnknown *GetPresentedView() const override { return _presentedView.Get(); }
  void SetPresentedView(KELBaseUnknown *view) override;

  // Passes of the page and the containers.
  void LookUpIcon() override;
  void AlignLabels() override {}
  void FinishView() override;
  void RefreshFromRepository() override;
  void ResetToAdminValue() override;
  /// Matches the title, the option titles of a "Radio" or "Combo" item or
  /// the texts of a custom control's view; hides the item when none holds
  /// `text`, else highlights the occurrences in its view.
  bool MatchSearchText(const KELUnicodeString &text) override;
  /// Clears the highlights and gives the item back its visibility from before the search.
  void ClearSearch(const KELUnicodeString &text) override;
  /// The title a search looks at: the item's title, or its catalog title
  /// when the title is only the setting name.
  KELUnicodeString GetSearchTitle() const;
  int GetLabelWidth() const;
  void SetLabelWidth(int width) { _labelWidth = width; }
  int GetAppliedLabelWidth() const { return _labelWidth; }

  /// The form reported a change of the control's field. Without a
  /// validation function the control writes the setting; with one the
  /// control only reads the new value, the function accepts it (returns it:
  /// the control writes), corrects it (returns another value: shown and
  /// written) or refuses it (returns an empty text, or is stopped: the old
  /// value is shown again, with the refusal's reason). Bound views
  /// are told, except for a change the control ignores.
  void OnValueChanged(KELBaseUnknown *source, const KELString &eventName);
  /// The text that `suffix` (Name + "." + suffix) names as a function of the
  /// item's script library, called with `arguments`; empty without a script
  /// engine, a resource file or a function name.
  KELUnicodeString CallScriptFunction(const KELListValKELUnicodeString &arguments, const KELString &suffix);
  /// The value texts of the items that the "InputValue:" references of
  /// `text` name on the item's page, in order; a name no item has adds nothing.
  KELListValKELUnicodeString ParseInputValueArguments(const KELString &text) const;
  /// The runtime values of the ".Init" (".InitCombo" for a combo) function;
  /// `values` stays as it is when the script yields none.
  void GetRuntimeValues(KELListValKELUnicodeString &values) const;
  /// True while a validation runs.
  bool IsValidating() const { return _validating; }
  /// Why the last value entered was refused, in the user-interface language;
  /// empty when it was taken.
  const KELUnicodeString &GetRefusal() const { return _refusal; }
  /// The control's value texts (the choices of an enumerated control).
  KELListValKELUnicodeString GetValueTexts() const;

  KELCAfrPreferenceControl *GetControl() const { return _control.Get(); }
  /// The template instance holding the control form, or null.
  KELSmartPtr<KELICAfrComponent> GetTemplateInstance() const;
  const KELString &GetInstanceName() const { return _instanceName; }
  /// The lock node found in the template, or null.
  KELAfrModelBase *GetLock() const { return _lock; }
  bool HasOwnRepository() const { return _ownRepository; }
  int HasUpdateValidation() const { return _hasUpdateValidation; }
  int GetPageExpanded() const { return _pageExpanded; }
  /// The template chosen from the lock and icon flags.
  KELString GetTemplateName() const;
  /// The enclosing page, or null.
  KELCAfrPreferencePage *FindPage() const;

  // Search index.
  /// Writes the item's entry into the search index file being written: its
  /// setting name and the title a search finds it by (none for a radio item
  /// without a resource file). A radio item or a custom control writes an
  /// entry with its label first.
  void WriteSearchIndexEntries();
  /// ";:" and the "Text" of each widget below the item's view, depth first.
  KELUnicodeString CollectViewTexts() const;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

  /// The number of control forms built in this process.
  static int GetItemCounter();
  static void Register(KELObjectModel &model);

protected:
  ~KELAfrPrefItem() override;

private:
  bool IsPlaceHolder() const { return _moreInfo.Contains("PlaceHolderControl"); }
  bool IsHiddenPlaceHolder() const { return IsPlaceHolder() && !_visibility; }
  KELCAfrPreferencePage *TakeRepositoryNameOnTheWayUp();
  void BindRepositories(KELCAfrPreferencePage &page);
  /// Points the page at the item's repository (name and metadata) and opens
  /// it; the caller points the page back.
  KELAfrRepository SwitchPageToOwnRepository(KELCAfrPreferencePage &page);
  bool InstantiateTemplate();
  KELString FindDataType(KELCAfrPreferencePage &page, KELXMLDOMNode &node) const;
  void BuildControl(KELCAfrPreferencePage &page, const KELString &dataType, const KELXMLDOMNode &node);
  void ShowUnsupported(const KELUnicodeString &label);
  void ShowTemplateInView();
  void RefreshChooser();
  void ReleaseTemplate();
  void ApplyDefaultProfileValue(KELAfrRepository &repository);
  KELListValKELUnicodeString OptionTitles() const;
  /// The option titles of a radio item, from `catalog`.
  KELListValKELUnicodeString OptionTitlesOf(const KELString &catalog) const;
  /// The displayed title, or the catalog's Name + ".Title" when the title is only the setting name.
  KELUnicodeString DisplayedOrCatalogTitle() const;
  /// The item's resource file, else its page's.
  KELString TextsCatalog() const;
  /// The catalog's Name + ".Title" (of the item's catalog, else its page's), or `shown` when it has none.
  KELUnicodeString CatalogTitleOr(const KELUnicodeString &shown) const;
  std::optional<KELUnicodeString> SearchIndexTitle() const;
  bool IsIndexedBesideItsLabel() const;
  /// False when the control took no new value ("Ignore").
  bool ValidateChange(KELBaseUnknown *source, const KELString &eventName);
  /// Shows and writes a value the validation corrected, as the form would
  /// report it.
  void WriteCorrection(const KELString &eventName);
  /// The control's form item and value field, found again by name; null
  /// without them.
  KELCAfrFormItem *ValueFormItem() const;
  KELCAfrFormItemField *ValueField() const;
  /// True when the value field is masked (a password).
  bool IsMasked() const;
  /// Computes again the values of the items below `container` that are
  /// computed from other items.
  void UpdateDependentItems(KELAfrModelBase *container);
  void RefuseChange(const KELUnicodeString &entered, const KELUnicodeString &result, bool stopped);
  /// What the user is told of the last script call of the item when it
  /// failed: the message `key` (with "AtLine" added when the error has a
  /// line) of the window catalog, naming the item, `value`, the line and the
  /// library; nothing when the call ended well or no script ran.
  std::optional<KELUnicodeString> ScriptFailure(const char *key, const KELUnicodeString &value) const;

  KELString _controlType;
  KELUnicodeString _settingName;
  KELUnicodeString _repositoryName;
  bool _withLock = true;
  KELSmartPtr<KELCAfrPreferenceControl> _control;
  KELSmartPtr<KELBaseUnknown> _presentedView;
  bool _align = false;
  bool _ownRepository = false;
  bool _ownRepositoryMissing = false;
  KELUnicodeString _pageRepositoryName;
  KELString _moreInfo;
  int _indent = 0;
  KELString _instanceName;
  int _labelWidth = 60;
  KELString _iconName;
  KELAfrModelBase *_lock = nullptr;
  int _visibility = 1;
  int _changeAfterLoad = 0;
  int _hasUpdateValidation = 0;
  bool _validating = false;
  KELString _updateInputs;
  KELUnicodeString _refusal;
  KELString _scriptLibrary; // of the last script call that ran; empty when none did
  bool _withoutLockAndIcon = false;
  bool _withoutLockOnlyIcon = false;
  int _unitRange = 1;
  int _pageExpanded = 0;
  int _visibilityBeforeSearch = 1;
  // The template instance holds the item as its model, so the item finds the
  // instance by name rather than hold it.
  KELSmartPtr<KELICAfrComponent> _controlForm;
  KELAfrRepository _userRepository;
  KELAfrRepository _systemRepository;
};
