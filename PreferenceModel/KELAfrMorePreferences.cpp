//===- KELAfrMorePreferences.cpp - A collapsible more-options section -----===//
#include "KELAfrMorePreferences.h"

#include "KELAfrMessageLookup.h"
#include "KELAfrPrefItem.h"
#include "KELAfrPrefItemGroup.h"
#include "KELCAfrViewTemplate.h"
#include "KELISYPCollection.h"
#include "KELISYPIntrospectable.h"
#include "KELObjectModel.h"
#include "KELSYPClassDescriber.h"
#include "KELSYPIntrospectionAdapter.h"
#include "KELSYPMetaClassBuilder.h"
#include "KELSYPMetaClassRegistry.h"
#include "KELVidCtlButton.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <vector>

// Folds and unfolds the children of a section. A click reaches MoreButtonClickCB, which takes the
// button's check state, shows or hides the frame and announces tool tip and label; views read them
// back through GetMoreTooltip and GetMoreLabel. The state is held twice: _expanded drives the
// frame and the snapshot, while _showExpandedOnce makes the getters answer with the expanded texts
// until the label has been read once. GenericRepCreation sets up the frame for the children's
// views, and the page's passes reach groups and items through ForEachChild.
KEL_IMPLEMENT_CLASS(KELAfrMorePreferences, KELAfrModelRoot, "AfrPreferences")

namespace {
using Section = KELAfrMorePreferences;

constexpr const char *kWindowCatalog = "MePreferences";

// EnableFlag is written through SetSectionEnableFlag instead of the inherited setter, so that
// disabling a section by property also puts its label back to the collapsed one.
void DescribeSection(KELSYPMetaClass &meta) {
  KELSYPClassDescriber<Section>(meta)
      .Property("Name", "KELString", &Section::GetName, &Section::SetName)
      .Collection("Items")
      .Property("Visibility", "bool", &Section::GetVisibility, &Section::SetVisibility)
      .Property("EnableFlag", "bool", &Section::GetEnableFlag, &Section::SetSectionEnableFlag)
      .Property("MoreLabel", "KELUnicodeString", &Section::GetMoreLabel, &Section::SetMoreLabel)
      .Property("MoreTooltip", "KELUnicodeString", &Section::GetMoreTooltip, &Section::SetMoreTooltip)
      .Handler("MoreButtonClickCB", &Section::MoreButtonClickCB);
}

// The message `key` of the section's own catalog, or `fallback` when the
// section has no catalog or the catalog has no such message.
KELUnicodeString OwnMessage(const KELString &catalog, const KELString &key, const KELUnicodeString &fallback) {
  return catalog.IsEmpty() ? fallback : KELAfrMessageLookup::Get(catalog, key, fallback);
}

bool IsSection(const KELAfrModelBase &node) { return dynamic_cast<const KELAfrMorePreferences *>(&node) != nullptr; }

// The groups and items among the children; nested sections are not walked.
KELAfrPrefPageChild *AsGroupOrItem(KELAfrModelBase *node) {
  if (auto *item = dynamic_cast<KELAfrPrefItem *>(node))
    return item;
  return dynamic_cast<KELAfrPrefItemGroup *>(node);
}
} // namespace

KELAfrMorePreferences::KELAfrMorePreferences() {
  SetRepresentationType("Undef");
  SetVisibility(true);
}

void KELAfrMorePreferences::Register(KELObjectModel &model) {
  model.RegisterFactory("KELAfrMorePreferences",
                        []() -> KELBaseUnknown * { return static_cast<KELSYPObject *>(new KELAfrMorePreferences()); });
  model.RegisterImplementation<KELAfrMorePreferences, KELISYPCollection>("KELAfrMorePreferences");
  model.RegisterImplementation<KELAfrMorePreferences, KELISYPPresenter>("KELAfrMorePreferences");
  // The section's introspection extension: its class description, read and
  // written through the platform's property adapter.
  model.RegisterAdapter(
      "KELAfrMorePreferences", KELISYPIntrospectable::InterfaceName, [](KELBaseUnknown *object) -> KELBaseUnknown * {
        // The answer is null both for an object that is no section and for a section whose class
        // description is not registered.
        auto *section = dynamic_cast<KELAfrMorePreferences *>(object);
        const KELSYPMetaClass *meta = section ? KELSYPMetaClassRegistry::Get().FindForObject(object) : nullptr;
        return meta ? new KELSYPIntrospectionAdapter(section, meta) : nullptr;
      });
  KELSYPMetaClassBuilder::Register(model, "KELAfrMorePreferences", "KELAfrModelRoot", DescribeSection);
}

void KELAfrMorePreferences::SetSectionEnableFlag(bool enabled) {
  if (!enabled) {
    // A disabled section reads as collapsed, even right after an expanding
    // click that no view has read yet.
    LookUpLabels();
    _showExpandedOnce = 0;
    SetMoreLabel(_collapsedLabel);
  }
  SetEnableFlag(enabled);
}

// A non-empty _labelCache marks the labels as looked up, so the catalogs are asked once. Callers
// that announce a label run this first, since the two label fields are empty until then.
void KELAfrMorePreferences::LookUpLabels() {
  if (!_labelCache.IsEmpty())
    return;
  _collapsedLabel = KELAfrMessageLookup::Get(kWindowCatalog, "MoreOptions.UncheckState.Title", "More Options");
  _expandedLabel = KELAfrMessageLookup::Get(kWindowCatalog, "MoreOptions.CheckState.Title", "Less Options");
  const KELString &catalog = GetResourceFile();
  // The window's texts fetched above serve as fallbacks here, so a section that defines only one
  // of the two titles keeps the common text for the other.
  _collapsedLabel = OwnMessage(catalog, GetName() + ".UncheckState.Title", _collapsedLabel);
  _expandedLabel = OwnMessage(catalog, GetName() + ".CheckState.Title", _expandedLabel);
  _labelCache = _collapsedLabel;
}

// Reading has a side effect: the first read after an expanding click gives the expanded label and
// clears the flag, and a second read gives the collapsed one again.
KELUnicodeString KELAfrMorePreferences::GetMoreLabel() {
  LookUpLabels();
  if (_showExpandedOnce == 1) {
    _showExpandedOnce = 0;
    return _expandedLabel;
  }
  return _collapsedLabel;
}

void KELAfrMorePreferences::SetMoreLabel(const KELUnicodeString &label) {
  _labelCache = label;
  Announce("MoreLabel");
}

KELUnicodeString KELAfrMorePreferences::GetMoreTooltip() {
  const KELString &catalog = GetResourceFile();
  // The section's own short help covers both states, so it is stored as both tool tips and
  // returned whatever the flag says.
  std::optional<KELUnicodeString> own;
  if (!catalog.IsEmpty())
    own = KELAfrMessageLookup::Find(catalog, GetName() + ".ShortHelp");
  if (own) {
    _collapsedTooltip = *own;
    _expandedTooltip = *own;
    return *own;
  }
  _collapsedTooltip = KELAfrMessageLookup::Get(kWindowCatalog, "MoreOptions.UncheckState.ShortHelp", "More Options");
  _expandedTooltip = KELAfrMessageLookup::Get(kWindowCatalog, "MoreOptions.CheckState.ShortHelp", "Less Options");
  // Looks at the flag without clearing it; only a read of the label uses it up.
  return _showExpandedOnce == 1 ? _expandedTooltip : _collapsedTooltip;
}

void KELAfrMorePreferences::SetMoreTooltip(const KELUnicodeString &) { Announce("MoreTooltip"); }

void KELAfrMorePreferences::MoreButtonClickCB(KELSYPEventArgs &args) {
  // With a sender that is not a button the last known state stays, and the rest of the handler
  // shows that state again.
  if (auto *button = dynamic_cast<KELVidCtlButton *>(args.GetSender()))
    _expanded = button->GetCheckState();
  ShowItems();
  LookUpLabels();
  if (_expanded) {
    // Set before the notices, because a view that reads back on a notice gets its text by this
    // flag. The tool tip is announced before the label for the same reason: reading the label
    // clears the flag, and a tool tip read after that would be the collapsed one.
    _showExpandedOnce = 1;
    SetMoreTooltip(_expandedTooltip);
    SetMoreLabel(_expandedLabel);
  } else {
    // An expanded read that no view took must not outlive the collapse.
    _showExpandedOnce = 0;
    SetMoreTooltip(_collapsedTooltip);
    SetMoreLabel(_collapsedLabel);
  }
}

// Finds the frame by its name among the direct children of the view, so a frame that is renamed or
// moved deeper counts as missing and GenericRepCreation would make another.
KELVidWidget *KELAfrMorePreferences::GetItemsFrame() const {
  KELVidWidget *view = GetModelView();
  if (!view)
    return nullptr;
  for (const auto &child : view->GetChildren())
    if (child->GetName() == kItemsFrameName)
      return child.Get();
  return nullptr;
}

KELBaseUnknown *KELAfrMorePreferences::GenericRepCreation(KELBaseUnknown *container) {
  // Must be noted before the base call, which may create the view: the loop below treats children
  // of a fresh view differently from those of an existing one.
  bool viewExisted = GetModelView() != nullptr;
  KELBaseUnknown *view = KELAfrModelRoot::GenericRepCreation(container);
  KELVidWidget *own = GetModelView();
  if (!own)
    return view;
  KELVidWidget *frame = GetItemsFrame();
  if (!frame) {
    KELSmartPtr<KELVidWidget> made = KELCAfrViewTemplate::MakeWidgetOfClass("KELVidFraFrame");
    made->SetName(kItemsFrameName);
    made->SetProperty("Layout", "Vertical");
    made->SetProperty("Border", "0");
    own->AddChild(made.Get());
    frame = made.Get();
  }
  // Walks a copy of the child list, which stays valid and keeps the children alive if building a
  // view changes the original. The smart pointer on the child's view likewise holds it between
  // leaving the section's view and entering the frame. A view whose parent is not the section's
  // own view stays where it is.
  for (const auto &child : std::vector<KELSmartPtr<KELAfrModelBase>>(GetChildren())) {
    if (viewExisted) {
      child->GenericRepCreation(frame);
    } else if (KELSmartPtr<KELVidWidget> childView(child->GetModelView()); childView && childView->GetParent() == own) {
      // The base built the children's views into the section's own view.
      own->RemoveChild(childView.Get());
      frame->AddChild(childView.Get());
    }
  }
  // A new frame takes on the current state here, so a section that was never clicked starts with
  // its children hidden.
  ShowItems();
  return view;
}

void KELAfrMorePreferences::ShowItems() {
  if (KELVidWidget *frame = GetItemsFrame())
    frame->SetVisible(_expanded != 0);
}

void KELAfrMorePreferences::SetPresentedView(KELBaseUnknown *view) {
  if (view != _presentedView.Get())
    _presentedView = KELSmartPtr<KELBaseUnknown>(view);
}

// Runs one pass over a copy of the child list. A nested section does not get the pass but is
// hidden by it, so any of the passes forwarded here is enough to hide it; children that are
// neither group nor item are skipped.
void KELAfrMorePreferences::ForEachChild(void (KELAfrPrefPageChild::*pass)()) {
  for (const auto &child : std::vector<KELSmartPtr<KELAfrModelBase>>(GetChildren())) {
    if (IsSection(*child))
      child->SetVisibility(false);
    else if (KELAfrPrefPageChild *visited = AsGroupOrItem(child.Get()))
      (visited->*pass)();
  }
}

void KELAfrMorePreferences::LookUpIcon() { ForEachChild(&KELAfrPrefPageChild::LookUpIcon); }

void KELAfrMorePreferences::FinishView() { ForEachChild(&KELAfrPrefPageChild::FinishView); }

void KELAfrMorePreferences::RefreshFromRepository() { ForEachChild(&KELAfrPrefPageChild::RefreshFromRepository); }

void KELAfrMorePreferences::ResetToAdminValue() { ForEachChild(&KELAfrPrefPageChild::ResetToAdminValue); }

// Works in two rounds, because the widest label is known only after all items were asked: items of
// widths 40 and 65 both end up with 65. Nested sections and groups align their own items and do
// not add to this width.
void KELAfrMorePreferences::AlignLabels() {
  int width = 1;
  std::vector<KELSmartPtr<KELAfrModelBase>> children = GetChildren();
  for (auto &child : children) {
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get()))
      width = std::max(width, item->GetLabelWidth());
    else if (auto *section = dynamic_cast<KELAfrMorePreferences *>(child.Get()))
      section->AlignLabels();
    else if (auto *group = dynamic_cast<KELAfrPrefItemGroup *>(child.Get()))
      group->AlignLabels();
  }
  for (auto &child : children)
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get()))
      item->SetLabelWidth(width);
}

// Chooses the texts by _expanded and reads the fields directly, since calling GetMoreLabel would
// use up the expanded read meant for the view. Texts not looked up yet come out empty.
void KELAfrMorePreferences::WriteOwnSnapshot(nlohmann::json &out) const {
  out["expanded"] = _expanded;
  out["moreLabel"] = (_expanded ? _expandedLabel : _collapsedLabel).ConvertToUTF8();
  out["moreTooltip"] = (_expanded ? _expandedTooltip : _collapsedTooltip).ConvertToUTF8();
}
