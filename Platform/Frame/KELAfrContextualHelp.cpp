//===- KELAfrContextualHelp.cpp - Help ids of the open windows ------------===//
#include "KELAfrContextualHelp.h"

// Keeps the help ids in the order they were added, duplicates included, and passes the last one to
// a single listener after each change. The two free functions work on the same process-wide
// object.
KELAfrContextualHelp &KELAfrContextualHelp::Get() {
  static KELAfrContextualHelp *help = new KELAfrContextualHelp();
  return *help;
}

HRESULT KELAfrContextualHelp::Add(const KELUnicodeString &helpId) {
  if (helpId.IsEmpty())
    return E_INVALIDARG;
  _ids.Append(helpId);
  Notify();
  return S_OK;
}

HRESULT KELAfrContextualHelp::Remove(const KELUnicodeString &helpId) {
  // Searches from the end so that the newest duplicate goes: with A, B, A, removing A takes
  // position 3 and B becomes current.
  for (int i = _ids.Size(); i >= 1; --i)
    if (_ids[i] == helpId) {
      _ids.RemovePosition(i);
      Notify();
      return S_OK;
    }
  return S_FALSE;
}

KELUnicodeString KELAfrContextualHelp::GetCurrentHelpId() const {
  return _ids.IsEmpty() ? KELUnicodeString() : _ids[_ids.Size()];
}

KELAfrContextualHelp::Listener KELAfrContextualHelp::SetListener(Listener listener) {
  // The new listener is first called at the next change, not here.
  std::swap(listener, _listener);
  return listener;
}

void KELAfrContextualHelp::Notify() const {
  if (_listener)
    _listener(GetCurrentHelpId());
}

HRESULT KELAfrAddContextualHelp(const KELUnicodeString &helpId) { return KELAfrContextualHelp::Get().Add(helpId); }

HRESULT KELAfrRemoveContextualHelp(const KELUnicodeString &helpId) {
  return KELAfrContextualHelp::Get().Remove(helpId);
}
