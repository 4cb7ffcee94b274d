//===- KELAfrContextualHelp.h - Help ids of the open windows ----*- C++ -*-===//
#pragma once

#include "KELListVal.h"
#include "KELStatus.h"
#include "KELUnicodeString.h"

#include <functional>

/// The contextual help ids of the windows that are open, most recent last.
/// A window adds its id when it opens and removes it when it closes; the
/// host shows the help of the current (most recently added) id when the
/// user asks for help. The same id may be added by several windows: each
/// add is matched by one remove.
class KELAfrContextualHelp {
public:
  /// Called after every change with the current id (empty when none).
  using Listener = std::function<void(const KELUnicodeString &currentId)>;

  static KELAfrContextualHelp &Get();

  /// Adds `helpId`; E_INVALIDARG for an empty id.
  HRESULT Add(const KELUnicodeString &helpId);
  /// Removes the most recent add of `helpId`; S_FALSE when it is not there.
  HRESULT Remove(const KELUnicodeString &helpId);

  /// The id the host shows now, or an empty text.
  KELUnicodeString GetCurrentHelpId() const;
  /// Every id added and not removed, oldest first.
  const KELListValKELUnicodeString &GetHelpIds() const { return _ids; }

  /// The host's listener (empty: none); returns the previous one.
  Listener SetListener(Listener listener);

private:
  KELAfrContextualHelp() = default;
  void Notify() const;

  KELListValKELUnicodeString _ids;
  Listener _listener;
};

/// Adds a window's help id to the contextual help.
HRESULT KELAfrAddContextualHelp(const KELUnicodeString &helpId);
/// Removes a window's help id from the contextual help.
HRESULT KELAfrRemoveContextualHelp(const KELUnicodeString &helpId);
