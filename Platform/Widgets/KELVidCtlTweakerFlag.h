//===- KELVidCtlTweakerFlag.h - On/off field tweakers -----------*- C++ -*-===//
#pragma once

#include "KELVidCtlTweaker.h"

/// A tweaker showing an on/off field as a radio button: the value text is
/// "1" when selected, "0" otherwise. A "Click" selects it (a selected radio
/// button stays selected); "ValueChanged" takes "0" or "1". The owner of the
/// field group unselects the other options when told of a change.
class KELVidCtlTweakerFlag : public KELVidCtlTweaker {
  KEL_DECLARE_CLASS(KELVidCtlTweakerFlag)
public:
  static constexpr const char *ClickEvent = "Click";

  explicit KELVidCtlTweakerFlag(KELString name = KELString(), const KELVidTweakerKind *kind = nullptr);

  bool IsOn() const { return GetValueText() == KELUnicodeString("1"); }

protected:
  ~KELVidCtlTweakerFlag() override = default;
  HRESULT NormalizeValue(KELUnicodeString &value) const override;
  HRESULT OnUserInput(const KELString &eventId, const KELUnicodeString &value) override;
};
