//===- KELApplicationFrame.cpp - The frame of the application -------------===//
#include "KELApplicationFrame.h"

#include "AfrIDefaultProfileValues.h"
#include "KELFrameStoreSettings.h"
#include "KELFrmContext.h"
#include "KELIFrameSettings.h"
#include "KELPAfrProfileServices.h"

// Holds the state shared by the whole frame and answers interface queries for its two services.
// Both services are created or read on first use unless a setter supplied them earlier. Viewers
// are kept as plain pointers, while the context, default values and settings are held by
// reference.
KEL_IMPLEMENT_CLASS(KELApplicationFrame, KELBaseUnknown, "System")

KELApplicationFrame::KELApplicationFrame() = default;

KELApplicationFrame::~KELApplicationFrame() = default;

KELApplicationFrame *KELApplicationFrame::GetFrame() {
  static KELApplicationFrame *frame = new KELApplicationFrame();
  return frame;
}

void KELApplicationFrame::SetBusyCursor(int busy) {
  const bool shown = busy != 0;
  // Calls are not counted: 1, 1, 0 notifies the listener twice and leaves the cursor hidden.
  if (shown == _busy)
    return;
  _busy = shown;
  if (_busyListener)
    _busyListener(_busy);
}

KELApplicationFrame::BusyCursorListener KELApplicationFrame::SetBusyCursorListener(BusyCursorListener listener) {
  std::swap(listener, _busyListener);
  return listener;
}

void KELApplicationFrame::ForgetViewer(const KELViewer *viewer) {
  if (_selectedViewer == viewer)
    _selectedViewer = nullptr;
  if (_currentViewer == viewer)
    _currentViewer = nullptr;
}

void KELApplicationFrame::SetCurrentFrmContext(KELFrmContext *context) { _frmContext = context; }

void KELApplicationFrame::SetDefaultProfileValues(AfrIDefaultProfileValues *values) {
  _defaultValues = values;
  // Null clears the flag as well, so the next query reads the installation's profile again.
  _defaultValuesRead = values != nullptr;
}

void KELApplicationFrame::SetSettings(KELIFrameSettings *settings) { _settings = settings; }

KELIFrameSettings *KELApplicationFrame::GetSettings() {
  // Adopt takes over the new object's first reference without adding another.
  if (!_settings)
    _settings = KELSmartPtr<KELIFrameSettings>::Adopt(new KELFrameStoreSettings());
  return _settings.Get();
}

AfrIDefaultProfileValues *KELApplicationFrame::DefaultProfileValues() {
  // The separate flag records that a read took place, so a null result is not read again at every
  // query.
  if (!_defaultValuesRead) {
    _defaultValues = KELPAfrProfileServices::ReadDefaultProfileValues();
    _defaultValuesRead = true;
  }
  return _defaultValues.Get();
}

HRESULT KELApplicationFrame::QueryInterface(std::string_view interfaceName, KELBaseUnknown **object) {
  if (!object)
    return E_POINTER;
  KELBaseUnknown *offered = nullptr;
  if (interfaceName == AfrIDefaultProfileValues::InterfaceName)
    offered = DefaultProfileValues();
  else if (interfaceName == KELIFrameSettings::InterfaceName)
    offered = GetSettings();
  else
    return KELBaseUnknown::QueryInterface(interfaceName, object);
  *object = offered;
  // By now *object is null, so a caller never keeps a stale pointer when there is no default
  // profile.
  if (!offered)
    return E_NOINTERFACE;
  offered->AddRef();
  return S_OK;
}
