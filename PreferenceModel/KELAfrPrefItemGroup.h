//===- KELAfrPrefItemGroup.h - The model node of an item group ---*- C++ -*-===//
#pragma once

#include "KELAfrModelRoot.h"
#include "KELAfrPrefPageChild.h"
#include "KELISYPPresenter.h"
#include "KELListVal.h"
#include "KELSYPEventArgs.h"
#include "KELSettingRepository.h"
#include "KELSmartPtr.h"
#include "KELSysSettingRepository.h"

class KELAfrLock;
class KELObjectModel;

/// A titled frame of a preference page around items, nested groups and
/// more-options sections, laid out vertically or horizontally, with or
/// without a border. A group may name a default repository for the items
/// inside it, and may carry a group lock: one lock indicator, bound to the
/// setting named like the group, whose toggle locks or unlocks every visible
/// setting of the group at once (nested groups with a lock of their own keep
/// theirs).
///
/// Layout and representation type (the A2X mode adds the suffix "A2X"):
///
///   setter      condition     representation
///   Align >= 1  border != 0   "Horizontal"
///   Align >= 1  border == 0   "HorizontalWithoutBorder"
///   Border <= 0 align != 0    "HorizontalWithoutBorder"
///   Border <= 0 align == 0    "WithoutBorder"
///
/// Any other value is only stored. A new group is "Undef" ("UndefA2X").
class KELAfrPrefItemGroup : public KELAfrModelRoot, public KELISYPPresenter, public KELAfrPrefPageChild {
  KEL_DECLARE_CLASS(KELAfrPrefItemGroup)
public:
  /// Its title is the message "<name>.Title" of its resource file.
  bool TakesTitleFromCatalog() const override { return true; }
  /// The widest label a horizontal group gives a column.
  static constexpr int kMaximumLabelWidth = 300;

  KELAfrPrefItemGroup();

  /// An empty resource file is ignored.
  void SetResource(const KELString &resourceFile);
  int GetAlign() const { return _align; }
  void SetAlign(int align);
  int GetBorder() const { return _border; }
  void SetBorder(int border);
  bool GetWithLock() const { return _withLock; }
  /// Announces "Lock" when it changed.
  void SetWithLock(bool withLock);
  const KELUnicodeString &GetRepositoryName() const { return _repositoryName; }
  void SetRepositoryName(const KELUnicodeString &name) { _repositoryName = name; }
  const KELUnicodeString &GetIconName() const { return _iconName; }
  /// Announces "IconName" when it changed.
  void SetIconName(const KELUnicodeString &iconName);

  // The group lock's state as the group's view shows it; the values of a
  // group without a lock object are those of an unlocked, unusable lock.
  int GetEnableWidget() const;
  int GetMode() const;
  /// Whether the group's controls may be edited.
  int GetContainerSensitivity() const;
  int GetActivationWidget() const;
  /// Toggles the group lock; when the lock is usable, every setting of the
  /// group (CollectItemNames) is locked (non-zero) or unlocked (0) too.
  void SetActivationWidget(int activation);
  KELUnicodeString GetToolTip() const;
  KELUnicodeString GetNormalIcon() const;
  /// The group lock, or null while the group has none.
  KELAfrLock *GetGroupLock() const { return _groupLock.Get(); }
  KELSettingRepository *GetSettingRepository() const { return _settingRepository.Get(); }
  KELSysSettingRepository *GetSysSettingRepository() const { return _sysSettingRepository.Get(); }

  /// With "Lock", binds the group lock to its repository first; a group
  /// asked again asks its children again, so that items shown before their
  /// page was expanded build their controls.
  KELBaseUnknown *GenericRepCreation(KELBaseUnknown *container) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

  KELBaseUnknown *GetPresentedView() const override { return _presentedView.Get(); }
  void SetPresentedView(KELBaseUnknown *view) override;

  // Passes of the page and the containers.
  void LookUpIcon() override;
  void AlignLabels() override;
  void FinishView() override;
  void RefreshFromRepository() override;
  void ResetToAdminValue() override;
  /// Matches when a child does, or, with a border, when the title holds
  /// `text` (then the whole group shows, unmarked). A group without a match
  /// whose title does not hold the text hides itself.
  bool MatchSearchText(const KELUnicodeString &text) override;
  void ClearSearch(const KELUnicodeString &text) override;
  /// The user leaves the search result for the tree node the group names.
  void ComeOutOfSearchContextCB(KELSYPEventArgs &args);
  /// Raises entry k of `widths` to the capped label width of the k-th item
  /// among the children (appending entries as needed); nested containers
  /// align their own labels.
  void CollectColumnWidths(KELListVal<int> &widths);
  /// Appends the setting names of the visible items among the children,
  /// descending into child groups that have no lock of their own.
  void CollectItemNames(KELListValKELUnicodeString &names) const;

  /// Writes the group's entry into the search index file being written, then its children's.
  void WriteSearchIndexEntries();

  static void Register(KELObjectModel &model);

protected:
  ~KELAfrPrefItemGroup() override;

private:
  bool IsHorizontalWithoutBorder() const { return _align != 0 && _border == 0; }
  void SetLayoutRepresentation(const char *layout);
  void ForEachChild(void (KELAfrPrefPageChild::*pass)());
  void BindLockRepositories();
  void CreateGroupLock();
  void LockGroupSettings(int activation);

  KELUnicodeString _repositoryName;
  KELUnicodeString _iconName;
  KELSmartPtr<KELBaseUnknown> _presentedView;
  int _border = 1;
  int _align = 0;
  KELSmartPtr<KELAfrLock> _groupLock;
  KELUnicodeString _unlockedIcon = "CheckUnlock";
  bool _withLock = false;
  bool _visibilityBeforeSearch = true;
  KELSmartPtr<KELSettingRepository> _settingRepository;
  KELSmartPtr<KELSysSettingRepository> _sysSettingRepository;
};
