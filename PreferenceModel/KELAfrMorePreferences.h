//===- KELAfrMorePreferences.h - A collapsible more-options section -*- C++ -*-===//
#pragma once

#include "KELAfrModelRoot.h"
#include "KELAfrPrefPageChild.h"
#include "KELISYPPresenter.h"
#include "KELSYPEventArgs.h"

class KELObjectModel;

/// A collapsible section of a preference page: a check button labelled
/// "More Options" while collapsed and "Less Options" while expanded folds and
/// unfolds the items, groups and sections below it. The labels and tool tips
/// come from the catalog "MePreferences", replaced by the section's own
/// catalog entries (keys: the section's name followed by ".UncheckState.Title",
/// ".CheckState.Title" and ".ShortHelp") where it has them.
///
/// The section's view holds the button's view and, below it, a frame
/// ("MoreOptionsItems") with the views of its children, shown only while the
/// section is expanded. The section forwards the page's passes to its groups
/// and items; a section nested inside it is hidden instead.
class KELAfrMorePreferences : public KELAfrModelRoot, public KELISYPPresenter, public KELAfrPrefPageChild {
  KEL_DECLARE_CLASS(KELAfrMorePreferences)
public:
  /// Its title is the message "<name>.Title" of its resource file.
  bool TakesTitleFromCatalog() const override { return true; }
  /// The name of the frame that holds the children's views.
  static constexpr const char *kItemsFrameName = "MoreOptionsItems";

  KELAfrMorePreferences();

  /// Disabling first sets the label to the collapsed one.
  void SetSectionEnableFlag(bool enabled);
  /// The collapsed label, or the expanded one on the first read after an
  /// expanding click. The labels are looked up at the first read.
  KELUnicodeString GetMoreLabel();
  /// Stores `label` in the label cache and announces "MoreLabel".
  void SetMoreLabel(const KELUnicodeString &label);
  /// The section's own short help, or the tool tip of the current state.
  KELUnicodeString GetMoreTooltip();
  /// Stores nothing; announces "MoreTooltip".
  void SetMoreTooltip(const KELUnicodeString &tooltip);
  /// The button was clicked: the section takes the button's check state,
  /// shows or hides its children and announces its tool tip and label.
  void MoreButtonClickCB(KELSYPEventArgs &args);
  /// The check state at the last click: 1 expanded, 0 collapsed.
  int GetExpanded() const { return _expanded; }

  /// Builds the section's view with the frame of its children; a section
  /// asked again asks its children again.
  KELBaseUnknown *GenericRepCreation(KELBaseUnknown *container) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;
  /// The frame holding the children's views, or null before the view exists.
  KELVidWidget *GetItemsFrame() const;

  KELBaseUnknown *GetPresentedView() const override { return _presentedView.Get(); }
  void SetPresentedView(KELBaseUnknown *view) override;

  // Passes of the page and the containers.
  void LookUpIcon() override;
  void AlignLabels() override;
  void FinishView() override;
  void RefreshFromRepository() override;
  void ResetToAdminValue() override;
  /// Matches when a child (nested sections too) does or when the title,
  /// blanks kept, holds `text`; hides itself otherwise. Highlights nothing itself.
  bool MatchSearchText(const KELUnicodeString &text) override;
  void ClearSearch(const KELUnicodeString &text) override;

  /// Writes the section's entry (its title keeps its blanks) into the search
  /// index file being written, then its children's, nested sections included.
  void WriteSearchIndexEntries();

  static void Register(KELObjectModel &model);

protected:
  ~KELAfrMorePreferences() override = default;

private:
  void LookUpLabels();
  void ShowItems();
  void ForEachChild(void (KELAfrPrefPageChild::*pass)());

  KELUnicodeString _collapsedLabel;
  KELUnicodeString _expandedLabel;
  KELUnicodeString _collapsedTooltip;
  KELUnicodeString _expandedTooltip;
  KELUnicodeString _labelCache;
  int _showExpandedOnce = 0;
  int _expanded = 0;
  int _visibilityBeforeSearch = 1;
  KELSmartPtr<KELBaseUnknown> _presentedView;
};
