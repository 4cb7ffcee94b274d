//===- KELVidCtlTweakerNumber.h - Numeric field tweakers --------*- C++ -*-===//
#pragma once

#include "KELVidCtlTweaker.h"

/// A tweaker holding a number, shown as a spin box or a slider: an integer
/// (value text "%d") or a real (value text "%.15g"), with a minimum and a
/// maximum that each apply only when enabled, and a step. A value outside
/// an enabled bound is brought to that bound; an integer tweaker rounds to
/// the nearest integer. The value starts at 0 (or at the kind's lowest value).
///
/// User input besides "ValueChanged" (a number text): "StepUp" and
/// "StepDown" move the value by one step.
class KELVidCtlTweakerNumber : public KELVidCtlTweaker {
  KEL_DECLARE_CLASS(KELVidCtlTweakerNumber)
public:
  static constexpr const char *StepUpEvent = "StepUp";
  static constexpr const char *StepDownEvent = "StepDown";

  explicit KELVidCtlTweakerNumber(KELString name = KELString(), const KELVidTweakerKind *kind = nullptr);

  void SetInteger(bool integer);
  bool IsInteger() const { return _integer; }
  bool IsSlider() const { return _slider; }

  /// Enables a bound (the current value is brought inside it) or disables it.
  void SetMinimum(double minimum, bool enabled = true);
  void SetMaximum(double maximum, bool enabled = true);
  bool HasMinimum() const { return _minimumOn; }
  bool HasMaximum() const { return _maximumOn; }
  double GetMinimum() const { return _minimum; }
  double GetMaximum() const { return _maximum; }
  /// A step of 0 or less gives E_INVALIDARG and keeps the step.
  HRESULT SetStep(double step);
  double GetStep() const { return _step; }

  double GetValue() const;
  HRESULT SetValue(double value);

protected:
  ~KELVidCtlTweakerNumber() override = default;
  HRESULT NormalizeValue(KELUnicodeString &value) const override;
  HRESULT OnUserInput(const KELString &eventId, const KELUnicodeString &value) override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  double Fit(double value) const;
  KELUnicodeString Format(double value) const;
  void Refit();

  bool _integer = false;
  bool _slider = false;
  double _minimum = 0.0;
  double _maximum = 0.0;
  bool _minimumOn = false;
  bool _maximumOn = false;
  double _step = 1.0;
};
