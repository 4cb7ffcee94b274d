//===- KELVidCtlButton.h - Push, check and radio buttons --------*- C++ -*-===//
#pragma once

#include "KELVidCtl.h"

/// A button showing its "Text" property: a push button, a check button (a
/// click toggles its check state) or a radio button (a click checks it and
/// unchecks the other radio buttons of the same parent and group).
///
/// User input: "Click"; "SetCheckState" with "0" or "1" (check and radio
/// buttons). Reported events: "CheckStateChanged" (value "0" or "1", on each
/// button whose state a user action changed, the clicked one last), then
/// "Click".
class KELVidCtlButton : public KELVidCtl {
  KEL_DECLARE_CLASS(KELVidCtlButton)
public:
  enum class Type { Push, Check, Radio };

  static constexpr const char *ClickEvent = "Click";
  static constexpr const char *SetCheckStateEvent = "SetCheckState";
  static constexpr const char *CheckStateChangedEvent = "CheckStateChanged";

  explicit KELVidCtlButton(KELString name = KELString(), Type type = Type::Push);
  KELVidCtlButton(KELVidWidget *parent, KELString name, Type type = Type::Push);

  void SetType(Type type) { _type = type; }
  /// A push button whose "Checkable" property is "1" (as a view template
  /// sets it) is a check button.
  Type GetType() const;

  /// 1 when checked, 0 otherwise. Setting it from the program reports nothing
  /// and leaves the other radio buttons alone.
  int GetCheckState() const { return _checked ? 1 : 0; }
  void SetCheckState(int state) { _checked = state != 0; }

  /// Radio buttons of one parent exclude each other within one group name.
  void SetRadioGroup(const KELString &group) { _radioGroup = group; }
  const KELString &GetRadioGroup() const { return _radioGroup; }

protected:
  ~KELVidCtlButton() override = default;
  HRESULT OnUserInput(const KELString &eventId, const KELUnicodeString &value) override;
  KELVidDimension GetContentSize() const override;
  void WriteOwnSnapshot(nlohmann::json &out) const override;

private:
  /// Changes the state as the user did; returns the radio buttons it unchecked.
  std::vector<KELSmartPtr<KELVidCtlButton>> ApplyUserState(bool checked);
  void ReportStateChanges(const std::vector<KELSmartPtr<KELVidCtlButton>> &unchecked, bool changed);

  Type _type;
  bool _checked = false;
  KELString _radioGroup;
};
