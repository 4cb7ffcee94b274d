//===- KELAfrPrefPageStateToggle.h - The strip above the pages: search field and expand buttons -*- C++ -*-===//
#pragma once

#include "KELAfrModelRoot.h"
#include "KELISYPPresenter.h"
#include "KELSYPEventArgs.h"
#include "KELUnicodeString.h"

class KELObjectModel;

/// The model of the strip above the page container: the search field, the
/// expand-all and collapse-all buttons and the link to the search
/// preferences. A search runs when the user finishes editing the field;
/// emptying the field ends it at once. The button titles and the field's
/// placeholder come from the catalog "MePreferences".
///
/// At most one strip exists at a time; Current() reaches it, so that
/// leaving a result from a page or a group can empty the field.
class KELAfrPrefPageStateToggle : public KELAfrModelRoot, public KELISYPPresenter {
  KEL_DECLARE_CLASS(KELAfrPrefPageStateToggle)
public:
  KELAfrPrefPageStateToggle();

  /// The strip that exists, or null.
  static KELAfrPrefPageStateToggle *Current() { return _Current; }

  bool GetSearchAvailability() const { return true; }
  const KELUnicodeString &GetExpandTitle() const { return _ExpandTitle; }
  const KELUnicodeString &GetCollapseTitle() const { return _CollapseTitle; }
  const KELUnicodeString &GetSearchText() const { return _SearchText; }
  /// Stores the text and announces "SearchText".
  void SetSearchText(const KELUnicodeString &text);
  /// The placeholder, looked up in the catalog at the first read that finds it empty.
  const KELUnicodeString &GetPlaceHolderText();
  /// Stores the text and announces "PlaceHolderText".
  void SetPlaceHolderText(const KELUnicodeString &text);

  void ExpandAllButtonClickCB(KELSYPEventArgs &args);
  void CollapseAllButtonClickCB(KELSYPEventArgs &args);
  /// Searches the field's text.
  void OnEditorEditingFinished(KELSYPEventArgs &args);
  /// An emptied field ends the search; other edits wait for the end of editing.
  void OnTextChange(KELSYPEventArgs &args);
  /// Prepares the completion of the search field.
  void OnGetFocus(KELSYPEventArgs &args);
  /// Empties the field and opens the search preferences page.
  void OnOpenSearchPreferences(KELSYPEventArgs &args);

  KELBaseUnknown *GetPresentedView() const override { return _Presenter.Get(); }
  void SetPresentedView(KELBaseUnknown *view) override;

  static void Register(KELObjectModel &model);

protected:
  ~KELAfrPrefPageStateToggle() override;

private:
  static KELAfrPrefPageStateToggle *_Current;

  KELSmartPtr<KELBaseUnknown> _Presenter;
  KELUnicodeString _ExpandTitle;
  KELUnicodeString _CollapseTitle;
  KELUnicodeString _SearchText;
  KELUnicodeString _PlaceHolderText;
};
