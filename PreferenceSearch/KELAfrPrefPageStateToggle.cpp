//===- KELAfrPrefPageStateToggle.cpp - The strip above the pages: search field and expand buttons -===//
#include "KELAfrPrefPageStateToggle.h"

#include "KELCAfrPreferencesManager.h"
#include "KELISYPIntrospectable.h"
#include "KELMsgCatalog.h"
#include "KELObjectModel.h"
#include "KELSYPClassDescriber.h"
#include "KELSYPIntrospectionAdapter.h"
#include "KELSYPMetaClassBuilder.h"
#include "KELSYPMetaClassRegistry.h"
#include "KELVidCtlLineEditor.h"
#include "KELVidWidget.h"

// Holds the search text and turns the strip's events into calls on the preferences manager. Typing
// stores the text, finishing the edit searches for it, and the two buttons expand or collapse the
// pages. Each of these calls goes through ExistingManager, so without a manager the event has no
// effect beyond the stored text. `_Current` points to the strip made last, whose text is emptied
// when the search preferences are opened.
KEL_IMPLEMENT_CLASS(KELAfrPrefPageStateToggle, KELAfrModelRoot, "AfrProperties")

KELAfrPrefPageStateToggle *KELAfrPrefPageStateToggle::_Current = nullptr;

namespace {
using Toggle = KELAfrPrefPageStateToggle;

constexpr const char *kWindowCatalog = "MePreferences";
constexpr const char *kEditorName = "Preference_SearchEditor";

void DescribeToggle(KELSYPMetaClass &meta) {
  KELSYPClassDescriber<Toggle>(meta)
      .ReadOnly("SearchAvailability", "bool", &Toggle::GetSearchAvailability)
      .ReadOnly("ExpandTitle", "KELUnicodeString", &Toggle::GetExpandTitle)
      .ReadOnly("CollapseTitle", "KELUnicodeString", &Toggle::GetCollapseTitle)
      .Property("SearchText", "KELUnicodeString", &Toggle::GetSearchText, &Toggle::SetSearchText)
      .Property("PlaceHolderText", "KELUnicodeString", &Toggle::GetPlaceHolderText, &Toggle::SetPlaceHolderText)
      .Handler("ExpandAllButtonClickCB", &Toggle::ExpandAllButtonClickCB)
      .Handler("CollapseAllButtonClickCB", &Toggle::CollapseAllButtonClickCB)
      .Handler("OnEditorEditingFinished", &Toggle::OnEditorEditingFinished)
      .Handler("OnTextChange", &Toggle::OnTextChange)
      .Handler("OnGetFocus", &Toggle::OnGetFocus)
      .Handler("OnOpenSearchPreferences", &Toggle::OnOpenSearchPreferences);
}

KELUnicodeString WindowMessage(const char *key) {
  return KELMsgCatalog::BuildMessage(kWindowCatalog, key, nullptr, 0, KELUnicodeString());
}

/// The manager, without making one.
KELCAfrPreferencesManager *ExistingManager() {
  return KELCAfrPreferencesManager::HasManager() ? KELCAfrPreferencesManager::GetPreferencesManager() : nullptr;
}

// The result list is local and dropped on return: the call is made for what the manager itself
// does with the search.
void Search(KELUnicodeString text) {
  if (KELCAfrPreferencesManager *manager = ExistingManager()) {
    KELListValKELUnicodeString results;
    manager->SearchIndex(text, results);
  }
}
} // namespace

KELBaseUnknown *fctCreateKELAfrPrefPageStateToggleSYPMetaClassBuilder() {
  return new KELSYPMetaClassBuilder("KELAfrPrefPageStateToggle", "KELAfrModelRoot", DescribeToggle);
}

KELAfrPrefPageStateToggle::KELAfrPrefPageStateToggle()
    : _ExpandTitle(WindowMessage("ExpandAllButton.Title")), _CollapseTitle(WindowMessage("CollapseAllButton.Title")) {
  SetRepresentationType("Undef");
  SetVisibility(true);
  // The newest strip takes over from an earlier one that may still exist.
  _Current = this;
}

KELAfrPrefPageStateToggle::~KELAfrPrefPageStateToggle() {
  // Only the current strip withdraws itself. If A is made, then B, and A is destroyed, `_Current`
  // still points to B; without the test it would become null while B lives.
  if (_Current == this)
    _Current = nullptr;
}

void KELAfrPrefPageStateToggle::Register(KELObjectModel &model) {
  model.RegisterFactory("KELAfrPrefPageStateToggle", []() -> KELBaseUnknown * {
    return static_cast<KELSYPObject *>(new KELAfrPrefPageStateToggle());
  });
  model.RegisterImplementation<KELAfrPrefPageStateToggle, KELISYPPresenter>("KELAfrPrefPageStateToggle");
  model.RegisterAdapter("KELAfrPrefPageStateToggle", KELISYPIntrospectable::InterfaceName,
                        [](KELBaseUnknown *object) -> KELBaseUnknown * {
                          auto *toggle = dynamic_cast<KELAfrPrefPageStateToggle *>(object);
                          const KELSYPMetaClass *meta =
                              toggle ? KELSYPMetaClassRegistry::Get().FindForObject(object) : nullptr;
                          // The result is null for an object of another class and for one whose
                          // class description is not registered, so callers of the adapter must
                          // expect null.
                          return meta ? new KELSYPIntrospectionAdapter(toggle, meta) : nullptr;
                        });
  model.RegisterFactory("KELAfrPrefPageStateToggleSYPMetaClassBuilder",
                        fctCreateKELAfrPrefPageStateToggleSYPMetaClassBuilder);
}

void KELAfrPrefPageStateToggle::SetSearchText(const KELUnicodeString &text) {
  _SearchText = text;
  // The event handlers below write `_SearchText` directly, so a text that came from the field is
  // not announced back.
  Announce("SearchText");
}

const KELUnicodeString &KELAfrPrefPageStateToggle::GetPlaceHolderText() {
  // The catalog is read at the first request, not in the constructor. An empty text counts as not
  // set: after SetPlaceHolderText with an empty text, the next call gives the catalog's message
  // again.
  if (_PlaceHolderText.IsEmpty())
    _PlaceHolderText = WindowMessage("PlaceHolderText");
  return _PlaceHolderText;
}

void KELAfrPrefPageStateToggle::SetPlaceHolderText(const KELUnicodeString &text) {
  _PlaceHolderText = text;
  Announce("PlaceHolderText");
}

void KELAfrPrefPageStateToggle::ExpandAllButtonClickCB(KELSYPEventArgs &) {
  if (KELCAfrPreferencesManager *manager = ExistingManager())
    manager->ExpandCollapseAllPages(1);
}

void KELAfrPrefPageStateToggle::CollapseAllButtonClickCB(KELSYPEventArgs &) {
  if (KELCAfrPreferencesManager *manager = ExistingManager())
    manager->ExpandCollapseAllPages(0);
}

void KELAfrPrefPageStateToggle::OnEditorEditingFinished(KELSYPEventArgs &args) {
  // The field's text comes with the event when no view binds the field.
  KELUnicodeString text;
  // An event without a text leaves the stored one in place, and that one is searched.
  if (args.GetValue().GetUnicode(text))
    _SearchText = text;
  Search(_SearchText);
}

void KELAfrPrefPageStateToggle::OnTextChange(KELSYPEventArgs &args) {
  KELUnicodeString text;
  if (args.GetValue().GetUnicode(text))
    _SearchText = text;
  // Only an emptied field acts at once. Typing "grid" just stores each text until editing is
  // finished, while deleting its last letter starts a search for the empty text.
  if (_SearchText.IsEmpty())
    Search(KELUnicodeString());
}

void KELAfrPrefPageStateToggle::OnGetFocus(KELSYPEventArgs &) {
  KELVidWidget *view = GetModelView();
  auto *editor = view ? dynamic_cast<KELVidCtlLineEditor *>(view->FindDescendant(kEditorName)) : nullptr;
  // One test covers a missing view, a missing editor and a descendant of another type, since
  // dynamic_cast gives null for the last two.
  if (!editor)
    return;
  editor->SetAutoCompleteMode(1);
  editor->SetAutocompleteSourceType(0);
}

void KELAfrPrefPageStateToggle::OnOpenSearchPreferences(KELSYPEventArgs &) {
  // The strip that is emptied is the current one, which need not be the one that received the
  // event. SetSearchText stores and announces the empty text but starts no search itself.
  if (_Current)
    _Current->SetSearchText(KELUnicodeString());
  if (KELCAfrPreferencesManager *manager = ExistingManager())
    manager->ShowSearchPreferencesPage();
}

void KELAfrPrefPageStateToggle::SetPresentedView(KELBaseUnknown *view) {
  // A view already held is left alone; null replaces the held view with an empty pointer.
  if (view != _Presenter.Get())
    _Presenter = KELSmartPtr<KELBaseUnknown>(view);
}
