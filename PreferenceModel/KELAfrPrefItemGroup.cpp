//===- KELAfrPrefItemGroup.cpp - The model node of an item group ----------===//
#include "KELAfrPrefItemGroup.h"

#include "KELAfrLock.h"
#include "KELAfrMessageLookup.h"
#include "KELAfrMorePreferences.h"
#include "KELAfrPrefItem.h"
#include "KELAfrRepositoryKind.h"
#include "KELCAfrPreferencePage.h"
#include "KELISYPCollection.h"
#include "KELObjectModel.h"
#include "KELPlatformQueries.h"
#include "KELSYPClassDescriber.h"
#include "KELSYPMetaClassBuilder.h"
#include "KELSettingInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

// Models a titled group of preference items that lays out its children, lines up their labels and
// can carry one lock for their settings. When a locking group builds its view, it first binds a
// settings repository and sets up its lock there, so that the lock properties have their values
// before the base class builds the view. A change of the activation widget then goes to the lock
// and on to the repository entries of the items below. The icon, finish, refresh and reset passes
// are handed down to the children, while label alignment measures first and assigns widths
// afterwards.
KEL_IMPLEMENT_CLASS(KELAfrPrefItemGroup, KELAfrModelRoot, "AfrPreferences")

namespace {
using Group = KELAfrPrefItemGroup;

// The names given here are the strings that Announce uses further down, so a renamed property,
// including one with an unusual spelling such as "ContainerSencitivity", must change in both
// places. The read-only entries without a setter are computed from the group's lock.
void DescribeGroup(KELSYPMetaClass &meta) {
  KELSYPClassDescriber<Group>(meta)
      .Property("Name", "KELString", &Group::GetName, &Group::SetName)
      .Property("Resource", "KELString", &Group::GetResourceFile, &Group::SetResource)
      .Collection("Items")
      .Property("Align", "int", &Group::GetAlign, &Group::SetAlign)
      .Property("Border", "int", &Group::GetBorder, &Group::SetBorder)
      .Property("Visibility", "bool", &Group::GetVisibility, &Group::SetVisibility)
      .Property("EnableFlag", "bool", &Group::GetEnableFlag, &Group::SetEnableFlag)
      .ReadOnly("EnableWidget", "int", &Group::GetEnableWidget)
      .ReadOnly("Mode", "int", &Group::GetMode)
      .ReadOnly("ContainerSencitivity", "int", &Group::GetContainerSensitivity)
      .Property("ActivationWidget", "int", &Group::GetActivationWidget, &Group::SetActivationWidget)
      .Property("Lock", "bool", &Group::GetWithLock, &Group::SetWithLock)
      .Property("Title", "KELUnicodeString", &Group::GetTitle, &Group::SetTitle)
      .Property("RepositoryName", "KELUnicodeString", &Group::GetRepositoryName, &Group::SetRepositoryName)
      .Property("IconName", "KELUnicodeString", &Group::GetIconName, &Group::SetIconName)
      .ReadOnly("ToolTip", "KELUnicodeString", &Group::GetToolTip)
      .ReadOnly("NormalIcon", "KELUnicodeString", &Group::GetNormalIcon)
      .Handler("ComeOutOfSearchContextCB", &Group::ComeOutOfSearchContextCB);
}

// The children a container walk visits, told apart by class.
KELAfrPrefPageChild *AsPageChild(KELAfrModelBase *node) {
  // Each cast target converts to KELAfrPrefPageChild on its own, so a new kind of child must be
  // added here before the passes reach it; a node of another class gives null and is passed over.
  if (auto *item = dynamic_cast<KELAfrPrefItem *>(node))
    return item;
  if (auto *group = dynamic_cast<KELAfrPrefItemGroup *>(node))
    return group;
  return dynamic_cast<KELAfrMorePreferences *>(node);
}

// Both flags are needed: an item hidden through SetItemVisibility keeps its base node visible, so
// the base flag alone would count it as shown.
bool IsShownItem(const KELAfrPrefItem &item) { return item.GetVisibility() && item.GetItemVisibility(); }

KELSmartPtr<KELSettingRepository> OpenOlderKind(const KELUnicodeString &name) {
  return KELSmartPtr<KELSettingRepository>::Adopt(
      KELSettingRepository::GetRepository(name.ConvertToChar(), 0, 1, nullptr));
}

KELSmartPtr<KELSysSettingRepository> OpenNewerKind(const KELUnicodeString &name) {
  return KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository(name.ConvertToChar(), 0));
}
} // namespace

KELAfrPrefItemGroup::KELAfrPrefItemGroup() {
  // This layout holds until SetAlign or SetBorder picks another one.
  SetRepresentationType(isA2X() ? "UndefA2X" : "Undef");
  SetPoint(KELMathPoint2Df{200.0f, 180.0f});
  SetVisibility(true);
}

KELAfrPrefItemGroup::~KELAfrPrefItemGroup() = default;

void KELAfrPrefItemGroup::Register(KELObjectModel &model) {
  // The cast to KELSYPObject fixes the base through which the KELBaseUnknown pointer is reached,
  // as the class has several bases.
  model.RegisterFactory("KELAfrPrefItemGroup",
                        []() -> KELBaseUnknown * { return static_cast<KELSYPObject *>(new KELAfrPrefItemGroup()); });
  model.RegisterImplementation<KELAfrPrefItemGroup, KELISYPCollection>("KELAfrPrefItemGroup");
  KELSYPMetaClassBuilder::Register(model, "KELAfrPrefItemGroup", "KELAfrModelRoot", DescribeGroup);
}

void KELAfrPrefItemGroup::SetResource(const KELString &resourceFile) {
  // An empty name is ignored, so a catalog set earlier stays in place.
  if (!resourceFile.IsEmpty())
    SetResourceFile(resourceFile);
}

// Maps a layout to its platform variant: "Horizontal" stays as it is, or becomes "HorizontalA2X"
// where isA2X() holds.
void KELAfrPrefItemGroup::SetLayoutRepresentation(const char *layout) {
  KELString type(layout);
  if (isA2X())
    type += "A2X";
  SetRepresentationType(type);
}

void KELAfrPrefItemGroup::SetAlign(int align) {
  _align = align;
  // The layout depends on both align and border, and each setter reads the other's stored value,
  // so the two may arrive in either order. With Align 1 and Border 0, whichever setter runs last
  // chooses "HorizontalWithoutBorder".
  if (align >= 1)
    SetLayoutRepresentation(_border != 0 ? "Horizontal" : "HorizontalWithoutBorder");
}

void KELAfrPrefItemGroup::SetBorder(int border) {
  _border = border;
  // A positive border is only stored; the layout stays as it was until SetAlign reads the new
  // value.
  if (border <= 0)
    SetLayoutRepresentation(_align != 0 ? "HorizontalWithoutBorder" : "WithoutBorder");
}

void KELAfrPrefItemGroup::SetWithLock(bool withLock) { SetAndAnnounce(_withLock, withLock, "Lock"); }

void KELAfrPrefItemGroup::SetIconName(const KELUnicodeString &iconName) {
  SetAndAnnounce(_iconName, iconName, "IconName");
}

void KELAfrPrefItemGroup::SetPresentedView(KELBaseUnknown *view) {
  if (view != _presentedView.Get())
    _presentedView = KELSmartPtr<KELBaseUnknown>(view);
}

// This getter and the ones below answer from the lock. Without one they give neutral values, such
// as mode 1 and sensitivity 1, so they can be read before the lock exists or when none could be
// made.
int KELAfrPrefItemGroup::GetEnableWidget() const { return _groupLock ? _groupLock->GetEnableWidget() : 0; }

int KELAfrPrefItemGroup::GetMode() const { return _groupLock ? _groupLock->GetMode() : 1; }

int KELAfrPrefItemGroup::GetContainerSensitivity() const { return _groupLock ? _groupLock->GetEditable() : 1; }

int KELAfrPrefItemGroup::GetActivationWidget() const { return _groupLock ? _groupLock->GetActivationWidget() : 0; }

KELUnicodeString KELAfrPrefItemGroup::GetToolTip() const {
  return _groupLock ? _groupLock->GetToolTip() : KELUnicodeString();
}

KELUnicodeString KELAfrPrefItemGroup::GetNormalIcon() const {
  return _groupLock ? _groupLock->GetNormalIcon() : _unlockedIcon;
}

void KELAfrPrefItemGroup::SetActivationWidget(int activation) {
  if (_groupLock)
    _groupLock->SetActivationWidget(activation);
  // The settings follow only when the group has a lock whose widget is enabled; otherwise just the
  // announcements below are made. Those come last so that a listener reading the properties back
  // finds the new state.
  if (_withLock && _groupLock && _groupLock->GetEnableWidget() != 0)
    LockGroupSettings(activation);
  Announce("NormalIcon");
  Announce("ActivationWidget");
  Announce("ContainerSencitivity");
}

void KELAfrPrefItemGroup::LockGroupSettings(int activation) {
  KELListValKELUnicodeString names;
  CollectItemNames(names);
  for (const KELUnicodeString &name : names) {
    KELSettingInfo info;
    KELString setting = name.ConvertToChar();
    // At most one kind of repository is used, the older one first. With neither bound there is
    // nothing to lock for any name, so the loop ends at once.
    if (_settingRepository)
      _settingRepository->GetInfo(setting, &info);
    else if (_sysSettingRepository)
      _sysSettingRepository->GetInfo(setting, &info);
    else
      return;
    // The store refuses a user, or a setting a higher level locks; such a
    // setting keeps its state while the others follow the group.
    if (activation)
      info.Lock();
    else
      info.Unlock();
  }
}

// Appends to `names` without clearing it, which lets the recursion gather nested groups into one
// list.
void KELAfrPrefItemGroup::CollectItemNames(KELListValKELUnicodeString &names) const {
  for (const auto &child : GetChildren()) {
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get())) {
      if (IsShownItem(*item))
        names.Append(item->GetSettingName());
    } else if (auto *group = dynamic_cast<KELAfrPrefItemGroup *>(child.Get())) {
      // A nested group with its own lock governs its own items, so its names stay out of this
      // group's list.
      if (!group->GetWithLock())
        group->CollectItemNames(names);
    }
  }
}

KELBaseUnknown *KELAfrPrefItemGroup::GenericRepCreation(KELBaseUnknown *container) {
  // The lock needs a repository to read from, so binding comes before creation, and both come
  // before the base class builds the view.
  if (_withLock) {
    BindLockRepositories();
    CreateGroupLock();
  }
  // Read before the base call, since that call may create the view and the difference would be
  // lost.
  bool viewExisted = GetModelView() != nullptr;
  KELBaseUnknown *view = KELAfrModelRoot::GenericRepCreation(container);
  // Only a repeated call on an existing view passes the creation on to the children here. The loop
  // runs over a copy, whose smart pointers hold the children even if a call changes the child
  // list.
  if (viewExisted && GetModelView())
    for (const auto &child : std::vector<KELSmartPtr<KELAfrModelBase>>(GetChildren()))
      child->GenericRepCreation(GetModelView());
  return view;
}

// Finds the repository the lock works on: the group's own name, else that of the nearest enclosing
// group that has one, else the repositories the page already holds. For an unnamed group inside a
// group named "A", the walk stops at "A" and opens it without reaching the page.
void KELAfrPrefItemGroup::BindLockRepositories() {
  KELUnicodeString name = _repositoryName;
  for (KELAfrModelBase *node = GetParent(); node && name.IsEmpty(); node = node->GetParent()) {
    if (auto *group = dynamic_cast<KELAfrPrefItemGroup *>(node)) {
      name = group->GetRepositoryName();
    } else if (auto *page = dynamic_cast<KELCAfrPreferencePage *>(node)) {
      _settingRepository = KELSmartPtr<KELSettingRepository>(page->GetSettingRepository());
      _sysSettingRepository = KELSmartPtr<KELSysSettingRepository>(page->GetSysSettingRepository());
      return;
    }
  }
  // Reached without a name only when the walk ran out of parents without meeting a page; the
  // repository pointers then stay as they were.
  if (name.IsEmpty())
    return;
  if (KELAfrRepositoryKind::IsNewRepoAPI())
    _sysSettingRepository = OpenNewerKind(name);
  else
    _settingRepository = OpenOlderKind(name);
}

// The group's lock is read from the repository as a setting of its own, under the group's name.
void KELAfrPrefItemGroup::CreateGroupLock() {
  KELSettingInfo info;
  if (_settingRepository)
    _settingRepository->GetInfo(GetName(), &info);
  else if (_sysSettingRepository)
    _sysSettingRepository->GetInfo(GetName(), &info);
  char lock = 0;
  // Only the success of the read counts here, not the value. On failure no lock is created, and
  // the getters keep their neutral values if none existed before.
  if (FAILED(info.GetLock(lock))) {
    if (KELDevelopmentStage(0))
      std::printf("\n Warning: Group Lock: Issue in reading lock information for '%s'!!", GetName().ConvertToChar());
    return;
  }
  // A later call keeps the lock object and only initialises it again from the repository.
  if (!_groupLock)
    _groupLock = KELSmartPtr<KELAfrLock>::Adopt(new KELAfrLock());
  _groupLock->InitLock(KELUnicodeString(GetName()), _settingRepository.Get(), _sysSettingRepository.Get(), nullptr);
  for (const char *property : {"Mode", "ActivationWidget", "NormalIcon", "EnableWidget", "ContainerSencitivity"})
    Announce(property);
}

// Walks a copy of the child list, so a pass may add or remove children without invalidating the
// loop. Nested groups are reached because they run the same pass on their own children.
void KELAfrPrefItemGroup::ForEachChild(void (KELAfrPrefPageChild::*pass)()) {
  for (const auto &child : std::vector<KELSmartPtr<KELAfrModelBase>>(GetChildren()))
    if (KELAfrPrefPageChild *visited = AsPageChild(child.Get()))
      (visited->*pass)();
}

void KELAfrPrefItemGroup::LookUpIcon() {
  const KELString &catalog = GetResourceFile();
  if (!catalog.IsEmpty()) {
    KELString icon = KELAfrMessageLookup::GetResource(catalog, GetName() + ".Icon");
    // Without a catalog entry, an icon name set earlier is kept.
    if (!icon.IsEmpty())
      SetIconName(KELUnicodeString(icon));
  }
  ForEachChild(&KELAfrPrefPageChild::LookUpIcon);
}

void KELAfrPrefItemGroup::FinishView() { ForEachChild(&KELAfrPrefPageChild::FinishView); }

void KELAfrPrefItemGroup::RefreshFromRepository() { ForEachChild(&KELAfrPrefPageChild::RefreshFromRepository); }

void KELAfrPrefItemGroup::ResetToAdminValue() { ForEachChild(&KELAfrPrefPageChild::ResetToAdminValue); }

// Works in two passes, since a width is final only after all children are measured. Borderless
// horizontal groups are treated as rows of a table: their items share widths by column, while the
// direct items share the single `width`.
void KELAfrPrefItemGroup::AlignLabels() {
  int width = 1;
  KELListVal<int> columns;
  std::vector<KELSmartPtr<KELAfrModelBase>> children = GetChildren();
  for (auto &child : children) {
    if (auto *section = dynamic_cast<KELAfrMorePreferences *>(child.Get())) {
      section->AlignLabels();
    } else if (auto *group = dynamic_cast<KELAfrPrefItemGroup *>(child.Get())) {
      if (group->IsHorizontalWithoutBorder())
        group->CollectColumnWidths(columns);
      else if (group->GetAlign() == 0)
        group->AlignLabels();
    } else if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get())) {
      // With _align 0 the widest label decides: widths of 30, 90 and 50 give 90 for each direct
      // item.
      if (_align == 0)
        width = std::max(width, item->GetLabelWidth());
      else if (_border != 0)
        width = item->GetLabelWidth();
      else if (width < kMaximumLabelWidth)
        width = std::max(width, std::min(item->GetLabelWidth(), kMaximumLabelWidth));
    }
  }
  for (auto &child : children) {
    if (auto *group = dynamic_cast<KELAfrPrefItemGroup *>(child.Get())) {
      if (!group->IsHorizontalWithoutBorder())
        continue;
      int position = 0;
      // Only items advance `position`, just as in CollectColumnWidths, so both agree on the column
      // numbers. The size test keeps the index within the 1-based list.
      for (const auto &grandChild : group->GetChildren())
        if (auto *item = dynamic_cast<KELAfrPrefItem *>(grandChild.Get()); item && ++position <= columns.Size())
          item->SetLabelWidth(columns[position]);
    } else if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get())) {
      item->SetLabelWidth(width);
    }
  }
}

// Merges one row into the column widths shared by all rows. If every label is below
// kMaximumLabelWidth, a row of 40 and 70 followed by a row of 55, 30 and 20 leaves 55, 70 and 20.
void KELAfrPrefItemGroup::CollectColumnWidths(KELListVal<int> &widths) {
  int position = 0;
  for (const auto &child : std::vector<KELSmartPtr<KELAfrModelBase>>(GetChildren())) {
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get())) {
      int width = std::min(item->GetLabelWidth(), kMaximumLabelWidth);
      // `position` is raised before the comparison, so the first item is column 1; a row longer
      // than those before it appends a new column.
      if (++position > widths.Size())
        widths.Append(width);
      else
        widths[position] = std::max(widths[position], width);
    } else if (KELAfrPrefPageChild *container = AsPageChild(child.Get())) {
      container->AlignLabels();
    }
  }
}

void KELAfrPrefItemGroup::WriteOwnSnapshot(nlohmann::json &out) const {
  out["border"] = _border;
  out["align"] = _align;
  out["withLock"] = _withLock;
  // The "lock" entry exists only for a group that has a lock object, so `withLock` can be true
  // without it.
  if (!_groupLock)
    return;
  nlohmann::json &lock = out["lock"];
  _groupLock->WriteOwnSnapshot(lock);
  lock["visibility"] = _groupLock->GetVisibility();
}
