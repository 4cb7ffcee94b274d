//===- KELVidCtlTweakerColor.h - Colour field tweakers ----------*- C++ -*-===//
#pragma once

#include "KELVidCtlTweaker.h"
#include "KELVidRGBA.h"

/// A tweaker choosing a colour: the value text is "r g b a" (each 0 to 255).
/// A user value of three or four numbers is taken (alpha 255 when absent);
/// any other text is refused. The no-colour state shows that the setting
/// holds no colour at all. The value starts at opaque black.
class KELVidCtlTweakerColor : public KELVidCtlTweaker {
  KEL_DECLARE_CLASS(KELVidCtlTweakerColor)
public:
  explicit KELVidCtlTweakerColor(KELString name = KELString(), const KELVidTweakerKind *kind = nullptr);

  KELVidRGBA GetColor() const;
  void SetColor(const KELVidRGBA &color) { StoreValue(KELUnicodeString(color.ToText())); }

  void SetNoColorState(bool noColor) { _noColor = noColor; }
  bool GetNoColorState() const { return _noColor; }

protected:
  ~KELVidCtlTweakerColor() override = default;
  HRESULT NormalizeValue(KELUnicodeString &value) const override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  bool _noColor = false;
};
