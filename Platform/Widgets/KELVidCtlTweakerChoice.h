//===- KELVidCtlTweakerChoice.h - Graphic choice tweakers -------*- C++ -*-===//
#pragma once

#include "KELVidCtlTweaker.h"

/// A tweaker choosing one of a fixed number of options (line types, line
/// thicknesses, symbols, cursors, arrows, centre marks, images): the value
/// text is the index of the chosen option from 0 ("%d"). The option count
/// is the kind's, else the number of choice texts given; with neither, any
/// index of 0 or more is taken. A tweaker whose kind reports from one gives
/// its callback the option's position from 1 (the index + 1).
class KELVidCtlTweakerChoice : public KELVidCtlTweaker {
  KEL_DECLARE_CLASS(KELVidCtlTweakerChoice)
public:
  explicit KELVidCtlTweakerChoice(KELString name = KELString(), const KELVidTweakerKind *kind = nullptr);

  /// The number of options, 0 when not known.
  int GetChoiceCount() const;
  /// The chosen index (0 when the value is not a number).
  int GetChoiceIndex() const;

protected:
  ~KELVidCtlTweakerChoice() override = default;
  HRESULT NormalizeValue(KELUnicodeString &value) const override;
  void OnValueChanged(const KELUnicodeString &newValue) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;
};
