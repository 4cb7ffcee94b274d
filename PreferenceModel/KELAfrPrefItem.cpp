//===- KELAfrPrefItem.cpp - The model node of one preference item ---------===//
#include "KELAfrPrefItem.h"

#include "AfrIDefaultProfileValues.h"
#include "KELAfrCatalogTexts.h"
#include "KELAfrLock.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrPageRegistry.h"
#include "KELAfrPrefItemGroup.h"
#include "KELAfrRepositoryKind.h"
#include "KELApplicationFrame.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferenceControl.h"
#include "KELCAfrPreferencePage.h"
#include "KELIAfrPageManagerServices.h"
#include "KELMsgCatalog.h"
#include "KELObjectModel.h"
#include "KELPlatformQueries.h"
#include "KELSYPClassDescriber.h"
#include "KELSYPIntrospectionAdapter.h"
#include "KELSYPMetaClassBuilder.h"
#include "KELSYPMetaClassRegistry.h"
#include "KELVidTextUtilities.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Models one preference and builds its control. GenericRepCreation climbs to the page, binds the
// repositories, instantiates the template that holds lock and control form, creates the control
// for the setting's data type and lets the lock read the setting. From then on value, unit,
// refresh and reset go through _control, and a further build only refreshes it. An item with its
// own repository switches the page to that repository for a while, so every such switch has to be
// paired with a switch back. ReleaseTemplate undoes the build.
KEL_IMPLEMENT_CLASS(KELAfrPrefItem, KELAfrModelRoot, "AfrPreferences")

namespace {
using Item = KELAfrPrefItem;

// Counts the builds of all items in the process and is not lowered when an item goes, so the
// instance names made from it do not repeat.
int &ItemCounter() {
  static int counter = 0;
  return counter;
}

// Control types whose value text is set twice after a build, so that the
// chooser widgets show the value they were given before their view existed.
constexpr const char *kChooserTypes[] = {"FileChooser",          "FolderChooser", "ImageCombo", "PushButton",
                                         "EditorWithPushButton", "PLMChooser",    "ImageViewer"};

// Name is the setting's name here, not the node's plain one. ValueChanged holds no state and reads
// as 1 whenever it is asked; FinishView announces it together with ControlValue.
void DescribeItem(KELSYPMetaClass &meta) {
  KELSYPClassDescriber<Item>(meta)
      .Property("Resource", "KELString", &Item::GetResourceFile, &Item::SetResource)
      .Property("UserDefinedCtr", "KELString", &Item::GetControlType, &Item::SetControlType)
      .Property("MoreInfo", "KELString", &Item::GetMoreInfo, &Item::SetMoreInfo)
      .Property("IconName", "KELString", &Item::GetIconName, &Item::SetIconName)
      .Property("Lock", "bool", &Item::GetWithLock, &Item::SetWithLock)
      .Property("WithoutLockAndIcon", "bool", &Item::GetWithoutLockAndIcon, &Item::SetWithoutLockAndIcon)
      .Property("WithoutLockOnlyIcon", "bool", &Item::GetWithoutLockOnlyIcon, &Item::SetWithoutLockOnlyIcon)
      .Property("Align", "bool", &Item::GetAlign, &Item::SetAlign)
      .Property("Visibility", "bool", &Item::GetItemVisibility, &Item::SetItemVisibility)
      .Property("EnableFlag", "bool", &Item::GetEnableFlag, &Item::SetEnableFlag)
      .Property("Indent", "int", &Item::GetIndent, &Item::SetIndent)
      .ReadOnly("ValueChanged", "bool", [](Item &) { return 1; })
      .ReadOnly("ChangeAfterLoad", "bool", &Item::GetChangeAfterLoad)
      .Property("UnitRange", "int", &Item::GetUnitRange, &Item::SetUnitRange)
      .Property("Name", "KELUnicodeString", &Item::GetSettingName, &Item::SetSettingName)
      .Property("RepositoryName", "KELUnicodeString", &Item::GetRepositoryName, &Item::SetRepositoryName)
      .Property("ControlValue", "KELUnicodeString", &Item::GetControlValue, &Item::SetControlValue)
      .Property("Unit", "KELUnicodeString", &Item::GetUnit, &Item::SetUnit);
}

// An empty catalog name gives an empty resource without any lookup.
KELString ResourceOf(const KELString &catalog, const KELString &key) {
  return catalog.IsEmpty() ? KELString() : KELAfrMessageLookup::GetResource(catalog, key);
}

// The resource `name` + `suffix` of `catalog`, through the texts `page` keeps
// while it builds (one fetch of the catalog for the whole page).
KELString ResourceOf(KELCAfrPreferencePage *page, const KELString &catalog, const KELString &name,
                     std::string_view suffix) {
  if (catalog.IsEmpty())
    return KELString();
  // Without a page, or when the page keeps no texts for this catalog, the lookup below fetches the
  // resource directly, so callers need not care whether a build is running.
  if (std::shared_ptr<const KELAfrCatalogTexts> texts = page ? page->GetBuildTexts(catalog) : nullptr)
    return texts->ResourceOf(name.View(), suffix);
  return KELAfrMessageLookup::GetResource(catalog, name + suffix);
}
} // namespace

KELAfrPrefItem::KELAfrPrefItem() {
  SetRepresentationType("Undef");
  Announce("Visibility");
}

// The template instance is registered by name with the component services, so dropping the members
// would not remove it; it has to be deleted explicitly.
KELAfrPrefItem::~KELAfrPrefItem() { ReleaseTemplate(); }

void KELAfrPrefItem::Register(KELObjectModel &model) {
  model.RegisterFactory("KELAfrPrefItem",
                        []() -> KELBaseUnknown * { return static_cast<KELSYPObject *>(new KELAfrPrefItem()); });
  model.RegisterImplementation<KELAfrPrefItem, KELISYPPresenter>("KELAfrPrefItem");
  // The item's introspection extension: its class description, read and
  // written through the platform's property adapter.
  model.RegisterAdapter(
      "KELAfrPrefItem", KELISYPIntrospectable::InterfaceName, [](KELBaseUnknown *object) -> KELBaseUnknown * {
        // An object of another class and an item without a registered class description both get
        // null instead of an adapter.
        auto *item = dynamic_cast<KELAfrPrefItem *>(object);
        const KELSYPMetaClass *meta = item ? KELSYPMetaClassRegistry::Get().FindForObject(object) : nullptr;
        return meta ? new KELSYPIntrospectionAdapter(item, meta) : nullptr;
      });
  KELSYPMetaClassBuilder::Register(model, "KELAfrPrefItem", "KELAfrModelRoot", DescribeItem);
}

int KELAfrPrefItem::GetItemCounter() { return ItemCounter(); }

// An empty name is ignored, so a resource file set earlier stays in force.
void KELAfrPrefItem::SetResource(const KELString &resourceFile) {
  if (!resourceFile.IsEmpty())
    SetResourceFile(resourceFile);
}

// An icon named before the lock exists is only stored here; InstantiateTemplate passes it on.
// Clearing the name does not reach the lock.
void KELAfrPrefItem::SetIconName(const KELString &iconName) {
  SetAndAnnounce(_iconName, iconName, "IconName");
  // An icon named after the view exists reaches the lock already made.
  if (auto *lock = dynamic_cast<KELAfrLock *>(_lock); lock && !_iconName.IsEmpty())
    lock->SetControlIcon(KELUnicodeString(_iconName));
}

void KELAfrPrefItem::SetWithLock(bool withLock) { SetAndAnnounce(_withLock, withLock, "Lock"); }

void KELAfrPrefItem::SetAlign(bool align) { SetAndAnnounce(_align, align, "Align"); }

// The value is kept in the item's own field while the node itself is set visible whatever the
// value. The notice goes out even when nothing changed.
void KELAfrPrefItem::SetItemVisibility(int visibility) {
  _visibility = visibility;
  KELAfrModelRoot::SetVisibility(true);
  Announce("Visibility");
}

void KELAfrPrefItem::SetUnitRange(int range) {
  SetAndAnnounce(_unitRange, range, "UnitRange");
  if (_control)
    _control->SetUnitRange(range);
}

// Keeps the Unicode setting name and the node's plain name in step. Two different Unicode names
// can convert to the same plain one; SetName is skipped then, so the change is announced here.
void KELAfrPrefItem::SetSettingName(const KELUnicodeString &name) {
  if (name == _settingName)
    return;
  _settingName = name;
  KELString baseName = name.ConvertToChar();
  if (baseName != GetName())
    SetName(baseName);
  else
    Announce("Name");
}

KELUnicodeString KELAfrPrefItem::GetControlValue() const {
  return _control ? _control->GetValueText() : KELUnicodeString();
}

KELUnicodeString KELAfrPrefItem::GetUnit() const { return _control ? _control->GetUnit() : KELUnicodeString(); }

// The unit lives in the control, so one set before the control is built is dropped without a
// notice.
void KELAfrPrefItem::SetUnit(const KELUnicodeString &unit) {
  if (!_control)
    return;
  _control->SetUnit(unit);
  Announce("Unit");
}

void KELAfrPrefItem::SetPresentedView(KELBaseUnknown *view) {
  if (view != _presentedView.Get())
    _presentedView = KELSmartPtr<KELBaseUnknown>(view);
}

// The checks run from weakest to strongest and a later one overrides: with both _withLock and
// _withoutLockOnlyIcon set, the template is "ControlWithoutLockOnlyIcon".
KELString KELAfrPrefItem::GetTemplateName() const {
  KELString name = "ControlWithoutLock";
  if (_withLock)
    name = "ControlWithLock";
  if (_withoutLockAndIcon)
    name = "ControlWithoutLockAndIcon";
  if (_withoutLockOnlyIcon)
    name = "ControlWithoutLockOnlyIcon";
  return name;
}

// Gives null while the item is not below a page. Unlike TakeRepositoryNameOnTheWayUp it changes
// nothing, so it may be called at any time.
KELCAfrPreferencePage *KELAfrPrefItem::FindPage() const {
  for (KELAfrModelBase *node = GetParent(); node; node = node->GetParent())
    if (auto *page = dynamic_cast<KELCAfrPreferencePage *>(node))
      return page;
  return nullptr;
}

// An item without a repository name takes that of the nearest enclosing group that has one; its
// own name wins over any group's. The name stays with the item, and ResetToAdminValue relies on it
// later. Groups above the page are not asked.
KELCAfrPreferencePage *KELAfrPrefItem::TakeRepositoryNameOnTheWayUp() {
  for (KELAfrModelBase *node = GetParent(); node; node = node->GetParent()) {
    if (auto *page = dynamic_cast<KELCAfrPreferencePage *>(node))
      return page;
    if (auto *group = dynamic_cast<KELAfrPrefItemGroup *>(node); group && _repositoryName.IsEmpty())
      _repositoryName = group->GetRepositoryName();
  }
  return nullptr;
}

KELBaseUnknown *KELAfrPrefItem::GenericRepCreation(KELBaseUnknown *container) {
  // A live control is kept and refreshed; building again would instantiate a second template under
  // a new name and lose track of the first.
  if (_control) {
    if (!IsHiddenPlaceHolder())
      _control->RefreshFromSetting();
    KELBaseUnknown *view = KELAfrModelRoot::GenericRepCreation(container);
    RefreshChooser();
    return view;
  }
  // Raised before the template is made, since InstantiateTemplate forms the instance name from the
  // new count.
  ++ItemCounter();
  KELCAfrPreferencePage *page = TakeRepositoryNameOnTheWayUp();
  _pageExpanded = page && page->GetExpandFlag();
  // Below a page that is not expanded neither repositories nor template are set up. As _control
  // stays null, a later call with the page expanded does the full build.
  if (!_pageExpanded)
    return KELAfrModelRoot::GenericRepCreation(container);
  BindRepositories(*page);
  if (InstantiateTemplate()) {
    if (!ResourceOf(page, GetResourceFile(), GetName(), ".OnUpdateValidation").IsEmpty())
      _hasUpdateValidation = 1;
    KELXMLDOMNode node;
    KELString dataType = FindDataType(*page, node);
    BuildControl(*page, dataType, node);
    if (!_updateInputs.IsEmpty())
      SetControlValue(KELUnicodeString(_updateInputs));
  }
  // BindRepositories left the page switched to the item's repository, because FindDataType and
  // BuildControl read the setting through the page. Only now may the page return to its own name
  // and metadata; without this the items built next would read the wrong settings.
  if (_ownRepository) {
    page->SetRepositoryName(_pageRepositoryName);
    page->LoadSettingsMetadata();
  }
  // The base makes the item's view, which ShowTemplateInView needs, so this order must stay.
  KELBaseUnknown *view = KELAfrModelRoot::GenericRepCreation(container);
  ShowTemplateInView();
  RefreshChooser();
  return view;
}

// Leaves the page switched: the caller has to note the page's name beforehand and afterwards set
// it again and reload the metadata. The metadata is loaded before the file name is asked for. An
// empty name or "Error" gives an empty repository, which callers must expect.
KELAfrRepository KELAfrPrefItem::SwitchPageToOwnRepository(KELCAfrPreferencePage &page) {
  page.SetRepositoryName(_repositoryName);
  page.LoadSettingsMetadata();
  KELString name = KELAfrRepositoryKind::IsNewRepoAPI() ? _repositoryName.ConvertToChar()
                                                        : page.GetRepositoryFileName(_repositoryName);
  if (name.IsEmpty() || name == "Error")
    return KELAfrRepository();
  return KELAfrRepository::Open(name);
}

void KELAfrPrefItem::BindRepositories(KELCAfrPreferencePage &page) {
  // The page resolves its own repositories before its name is switched, so
  // that it never caches the item's.
  KELAfrRepository pageUser(page.GetSettingRepository());
  KELAfrRepository pageSystem(page.GetSysSettingRepository());
  // Handles from an earlier build are dropped first, so that the fallbacks at the end fill what
  // this build leaves empty.
  _userRepository = KELAfrRepository();
  _systemRepository = KELAfrRepository();
  _ownRepositoryMissing = false;
  // Names that differ only in case count as the page's own repository, and then no switch takes
  // place.
  if (!_repositoryName.IsEmpty() && !_repositoryName.IsEqualIgnoringCase(page.GetRepositoryName())) {
    _ownRepository = true;
    _pageRepositoryName = page.GetRepositoryName();
    KELAfrRepository opened = SwitchPageToOwnRepository(page);
    // An item whose own repository cannot be opened has none: the page's
    // repository never stands in for it.
    _ownRepositoryMissing = !opened;
    // Leaving here keeps both handles empty and skips the fallbacks below; BuildControl then shows
    // a message in place of a control.
    if (_ownRepositoryMissing)
      return;
    (opened.IsNewKind() ? _systemRepository : _userRepository) = opened;
    // One of the two handles is empty here and RegisterTouched ignores it. The other is held in
    // the registry, so that Apply, OK and Cancel reach it too.
    KELAfrPageRegistry::RegisterTouched(_userRepository);
    KELAfrPageRegistry::RegisterTouched(_systemRepository);
  }
  if (!_userRepository)
    _userRepository = pageUser;
  if (!_systemRepository)
    _systemRepository = pageSystem;
}

bool KELAfrPrefItem::InstantiateTemplate() {
  // The count makes the name unique: when the counter stands at 3, the instance is
  // "InstanceName3". Only this name is kept, and GetTemplateInstance and ReleaseTemplate find the
  // instance by it.
  _instanceName = "InstanceName" + KELString(std::to_string(ItemCounter()));
  KELString file = isA2X() ? "PreferenceWindow.xml" : "PreferenceWindow_A2X.xml";
  KELICAfrComponent *made = nullptr;
  if (FAILED(KELCAfrComponentServices::KELCAfrInstantiateComponent(file, GetTemplateName(), _instanceName, &made)) ||
      !made) {
    // An empty name means that there is no instance, so it must not survive a failed creation.
    _instanceName = KELString();
    return false;
  }
  KELSmartPtr<KELICAfrComponent> instance = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  instance->SetComponentName(_settingName.ConvertToChar() + "CtrlFormHorizontal");
  // The item is the model of its control form: the form's events reach the
  // item, and the panel controller finds the item from the form's model.
  instance->SetModel(this);
  if (KELIAfrPageManagerServices *manager = KELIAfrPageManagerServices::GetCurrent())
    instance->SetController(manager->GetPanelController());
  // Not every template need have a child "L" with a lock model. _lock then stays null, and the
  // casts to KELAfrLock give null for it, so the lock steps are skipped.
  if (KELSmartPtr<KELICAfrComponent> lock = instance->FindChild("L"))
    if (KELAfrModelBase *model = lock->GetModel(); model && model->IsAKindOf("KELAfrLock"))
      _lock = model;
  if (auto *lock = dynamic_cast<KELAfrLock *>(_lock); lock && !_iconName.IsEmpty())
    lock->SetControlIcon(KELUnicodeString(_iconName));
  _controlForm = instance->FindChild("ControlFrom");
  if (_controlForm && _align) {
    _controlForm->SetProperty("RepresentationType",
                              KELSYPValue::String(isA2X() ? "AfrHorizontal" : "AfrHorizontal_A2X"));
    // The form was created with its former representation type and is reloaded to take up the new
    // one.
    _controlForm->ReloadForm();
  }
  return true;
}

// Gives null before a template was made and after it was released.
KELSmartPtr<KELICAfrComponent> KELAfrPrefItem::GetTemplateInstance() const {
  return _instanceName.IsEmpty() ? KELSmartPtr<KELICAfrComponent>()
                                 : KELCAfrComponentServices::KELCAfrGetComponent(_instanceName);
}

KELString KELAfrPrefItem::FindDataType(KELCAfrPreferencePage &page, KELXMLDOMNode &node) const {
  KELString dataType;
  if (IsPlaceHolder()) {
    // The setting name doubles as the mark for a missing message: if it comes back unchanged, no
    // type was given and "PlaceHolderControl" is used. A placeholder leaves `node` as it was,
    // since it has no entry in the page's metadata to look up.
    KELUnicodeString fallback = _settingName;
    KELUnicodeString message = KELAfrMessageLookup::Get(GetResourceFile(), GetName() + ".DataType", fallback);
    dataType = message == fallback ? KELString("PlaceHolderControl") : message.ConvertToChar();
  } else {
    node = page.FindSettingNode(_settingName, dataType);
  }
  // A "urn" setting, in any letter case, gets the same control as a string.
  if (dataType.IsEqualIgnoringCase("urn"))
    dataType = "string";
  return dataType;
}

void KELAfrPrefItem::BuildControl(KELCAfrPreferencePage &page, const KELString &dataType, const KELXMLDOMNode &node) {
  if (!_controlForm)
    return;
  if (_ownRepositoryMissing) {
    // Neither read nor written: the control form says why and takes no change.
    ShowUnsupported(KELUnicodeString("The settings \"") + _repositoryName +
                    KELUnicodeString("\" cannot be opened: their metadata names no file."));
    _controlForm->SetProperty("EnableFlag", KELSYPValue::Int(0));
    return;
  }
  KELCAfrPreferenceControl::Arguments arguments{_controlForm.Get(),
                                                _settingName,
                                                &page,
                                                node,
                                                _userRepository.GetSettingRepository(),
                                                _systemRepository.GetSysSettingRepository(),
                                                _controlType,
                                                _moreInfo,
                                                _labelWidth,
                                                _indent};
  // Null means that no control fits. An empty data type then stands for a setting that was not
  // found, any other for a type without a control, and the label shown below tells the two apart.
  _control = KELCAfrPreferenceControl::CreateForDataType(dataType, arguments);
  if (_control) {
    _control->BuildControl();
    // The lock reads the setting's administrator lock once the control exists,
    // so that it can make the control read-only.
    if (auto *lock = dynamic_cast<KELAfrLock *>(_lock)) {
      // As soon as the item has one repository, both arguments come from the item, even if one of
      // them is null; the page's pair is used only when the item has neither. The two sources are
      // not mixed.
      bool ownRepository = arguments.userRepository || arguments.systemRepository;
      lock->InitLock(_settingName, ownRepository ? arguments.userRepository : page.GetSettingRepository(),
                     ownRepository ? arguments.systemRepository : page.GetSysSettingRepository(), _controlForm.Get());
    }
  } else if (dataType.IsEmpty())
    ShowUnsupported(KELUnicodeString("**** No Attribute with name -> ") + _settingName);
  else
    ShowUnsupported(KELUnicodeString("**** " + dataType + "**** Not supported"));
}

// Puts `label` into the control form as an item of its own, so the problem shows up in the place
// of the control. Needs _controlForm, which BuildControl has checked; if the child cannot be
// created, nothing is shown.
void KELAfrPrefItem::ShowUnsupported(const KELUnicodeString &label) {
  KELICAfrComponent *made = nullptr;
  if (FAILED(_controlForm->CreateChild("KELAfrFormItem", "Item9999999", nullptr, &made)) || !made)
    return;
  KELSmartPtr<KELICAfrComponent> formItem = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  formItem->SetProperty("Label", KELSYPValue::Unicode(label));
}

void KELAfrPrefItem::ShowTemplateInView() {
  // The instance shows the item's view; its children's views go into it.
  if (KELSmartPtr<KELICAfrComponent> instance = GetTemplateInstance(); instance && GetModelView())
    instance->RefreshView();
}

void KELAfrPrefItem::RefreshChooser() {
  if (!_control)
    return;
  if (std::none_of(std::begin(kChooserTypes), std::end(kChooserTypes),
                   [this](const char *type) { return _controlType == type; }))
    return;
  KELUnicodeString shown = _control->GetValueText();
  // The text in between makes the second call a change of value, although the control ends with
  // the text it had.
  _control->SetValueText("##*##");
  _control->SetValueText(shown);
}

// The item lets go of everything it took from the template before the instance is deleted; _lock
// is a plain pointer and would dangle otherwise. The name is emptied before the delete call, so a
// repeated call, such as the destructor's after GenericRepDeletion, finds nothing left to delete.
void KELAfrPrefItem::ReleaseTemplate() {
  _presentedView.Reset();
  _control.Reset();
  _lock = nullptr;
  _controlForm.Reset();
  if (!_instanceName.IsEmpty()) {
    KELString instanceName = std::exchange(_instanceName, KELString());
    KELCAfrComponentServices::KELCAfrDeleteComponent(instanceName);
  }
}

void KELAfrPrefItem::GenericRepDeletion() {
  // The base removes the view first, while the template instance shown in it still exists.
  KELAfrModelRoot::GenericRepDeletion();
  ReleaseTemplate();
}

// Without an ".Icon" resource the icon name set before stays.
void KELAfrPrefItem::LookUpIcon() {
  KELString icon = ResourceOf(FindPage(), GetResourceFile(), GetName(), ".Icon");
  if (!icon.IsEmpty())
    SetIconName(icon);
}

void KELAfrPrefItem::FinishView() {
  Announce("ControlValue");
  Announce("ValueChanged");
}

void KELAfrPrefItem::RefreshFromRepository() {
  if (_control && !IsHiddenPlaceHolder())
    _control->RefreshFromSetting();
}

KELListValKELUnicodeString KELAfrPrefItem::GetValueTexts() const {
  return _control ? _control->GetValueTexts() : KELListValKELUnicodeString();
}

KELListValKELUnicodeString KELAfrPrefItem::OptionTitles() const { return OptionTitlesOf(GetResourceFile()); }

KELListValKELUnicodeString KELAfrPrefItem::OptionTitlesOf(const KELString &catalog) const {
  KELListValKELUnicodeString titles;
  KELMsgCatalog messages;
  // Loading only tests that the catalog exists; the titles themselves are fetched through
  // KELAfrMessageLookup.
  if (!messages.LoadMsgCatalog(catalog)) {
    std::printf("File '%s' not found \n", catalog.ConvertToChar());
    return titles;
  }
  // The count may be given as a resource or as a message. With neither it becomes "0", and text
  // that is no number converts to 0 as well; both mean that no count is known.
  KELString countText = ResourceOf(catalog, GetName() + ".MaxIndex");
  if (countText.IsEmpty())
    countText = KELAfrMessageLookup::Get(catalog, GetName() + ".MaxIndex", "0").ConvertToChar();
  long count = std::strtol(countText.ConvertToChar(), nullptr, 10);
  // Without a count the options run up to the first one that has no title;
  // the bound keeps a catalog of numbered titles from running away.
  constexpr long kMostOptions = 10000;
  long last = count > 0 ? std::min(count, kMostOptions) : kMostOptions;
  // The bound is included because MaxIndex names the last index: "2" asks for the titles 0, 1 and
  // 2.
  for (long i = 0; i <= last; ++i) {
    KELString key = GetName() + KELString::Format("%ld", i) + ".Title";
    std::optional<KELUnicodeString> title = KELAfrMessageLookup::Find(catalog, key);
    if (!title && count <= 0)
      break;
    // With a count, a missing title is kept as an empty entry so that positions match option
    // numbers: titles for 0 and 2 only still give three entries.
    titles.Append(title.value_or(KELUnicodeString()));
  }
  return titles;
}

// Measures the title and, for "Radio", the option titles too, then adds a margin of 5: a title 80
// wide with a widest option of 95 gives 100. Without a resource file the item answers 0 and so
// does not widen its neighbours' labels.
int KELAfrPrefItem::GetLabelWidth() const {
  if (GetResourceFile().IsEmpty())
    return 0;
  int width = static_cast<int>(KELVidTextUtilities::GetDefaultStringSize(GetTitle()).x);
  if (_controlType == "Radio")
    for (const KELUnicodeString &title : OptionTitles())
      width = std::max(width, static_cast<int>(KELVidTextUtilities::GetDefaultStringSize(title).x));
  return width + 5;
}

void KELAfrPrefItem::ResetToAdminValue() {
  KELCAfrPreferencePage *page = FindPage();
  if (!page)
    return;
  // A built item resets the repository its control was bound to, chosen by the kind of API in use;
  // an item that was not built falls back to the page's.
  KELAfrRepository repository =
      _control ? (KELAfrRepositoryKind::IsNewRepoAPI() ? _systemRepository : _userRepository) : page->GetRepository();
  // Named variable on purpose: `names` points into this string, which has to live until the resets
  // below are done.
  std::string setting = _settingName.ConvertToUTF8();
  const char *names[] = {setting.c_str()};
  KELAfrRepository own;
  if (!_repositoryName.IsEmpty() && !page->GetRepositoryName().IsEqualIgnoringCase(_repositoryName)) {
    // Noted before the switch, which overwrites it, so the page can be put back at the end of this
    // branch.
    KELUnicodeString pageName = page->GetRepositoryName();
    own = SwitchPageToOwnRepository(*page);
    own.ResetToAdminValues(names, 1);
    own.SaveRepository();
    ApplyDefaultProfileValue(own);
    page->SetRepositoryName(pageName);
    page->LoadSettingsMetadata();
  } else {
    repository.ResetToAdminValues(names, 1);
    ApplyDefaultProfileValue(repository);
  }
  // Loaded after the repository has its final value, default profile included, so the control and
  // the notice below carry the reset value.
  if (_control)
    _control->LoadFromSetting();
  Announce("ControlValue");
  own.SaveRepository();
}

// Writes the application's default for this setting over the administrator value just restored.
// Nothing happens for a repository without a system part, without an application frame, or when no
// default is found.
void KELAfrPrefItem::ApplyDefaultProfileValue(KELAfrRepository &repository) {
  KELSysSettingRepository *system = repository.GetSysSettingRepository();
  KELApplicationFrame *frame = KELApplicationFrame::GetFrame();
  if (!system || !frame)
    return;
  KELSmartPtr<AfrIDefaultProfileValues> defaults = KELQueryInterface<AfrIDefaultProfileValues>(frame);
  KELString setting = _settingName.ConvertToChar();
  KELProfileValue value;
  // The key is the repository's name directly followed by the setting's, with no separator. Any
  // result other than S_OK, other success codes included, counts as having no default.
  if (!defaults || defaults->GetDefaultValue(system->GetName() + setting, value) != S_OK)
    return;
  // The list type held by the variant selects the write call at compile time; an empty variant or
  // an empty list writes nothing.
  std::visit(
      [&](const auto &list) {
        using List = std::decay_t<decltype(list)>;
        if constexpr (!std::is_same_v<List, std::monostate>) {
          if (list.IsEmpty())
            return;
          if constexpr (std::is_same_v<List, KELListVal<unsigned int>>) {
            // One number, or a colour of three.
            std::vector<unsigned int> numbers(list.begin(), list.end());
            // At most three numbers are written: a list of five gives 3, a list of two gives 2.
            int count = numbers.size() == 1 ? 1 : static_cast<int>(std::min<std::size_t>(numbers.size(), 3));
            system->WriteAttr(setting, numbers.data(), count);
          } else if constexpr (std::is_same_v<List, KELListValKELUnicodeString>) {
            system->WriteAttr(setting, &list[1]);
          } else {
            system->WriteAttr(setting, &list[1], 1);
          }
        }
      },
      value);
  // Returning from the visitor ends only the visitor, so the repository is saved even when an
  // empty list wrote nothing.
  repository.SaveRepository();
}
