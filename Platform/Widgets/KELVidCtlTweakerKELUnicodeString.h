//===- KELVidCtlTweakerKELUnicodeString.h - Text field tweakers -*- C++ -*-===//
#pragma once

#include "KELVidCtlTweaker.h"

/// A tweaker holding a text value: a one-line or multi-line editor, a
/// password editor (its value never appears in a snapshot), a file, folder
/// or object chooser (the front end picks, the value is what was picked),
/// a read-only viewer, a push button, an editor with a button, or a font
/// list whose value must be one of its choices.
///
/// User input besides "ValueChanged" (refused by read-only tweakers): "Click"
/// on a tweaker with a button reports the current value as a change (the
/// callback and "ValueChanged") without altering it.
class KELVidCtlTweakerKELUnicodeString : public KELVidCtlTweaker {
  KEL_DECLARE_CLASS(KELVidCtlTweakerKELUnicodeString)
public:
  static constexpr const char *ClickEvent = "Click";

  explicit KELVidCtlTweakerKELUnicodeString(KELString name = KELString(), const KELVidTweakerKind *kind = nullptr);

  bool HasTrait(KELVidTweakerKind::TextTrait trait) const { return (_traits & trait) != 0; }
  /// Adds or removes a trait (a tweaker made for a named class starts with the class's traits).
  void SetTrait(KELVidTweakerKind::TextTrait trait, bool on);
  const char *GetChooser() const { return _chooser; }

protected:
  ~KELVidCtlTweakerKELUnicodeString() override = default;
  HRESULT NormalizeValue(KELUnicodeString &value) const override;
  HRESULT OnUserInput(const KELString &eventId, const KELUnicodeString &value) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;
  void WriteValueSnapshot(nlohmann::json &out) const override;

private:
  int _traits = 0;
  const char *_chooser = "";
};
