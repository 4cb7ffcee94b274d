//===- KELApplicationFrame.h - The frame of the application -----*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSmartPtr.h"

#include <functional>

class AfrIDefaultProfileValues;
class KELFrmContext;
class KELIFrameSettings;
class KELViewer;

/// The frame of the interactive application: one per process. It shows the
/// busy cursor, keeps the selected and current viewers and the current
/// frame context, and offers the frame-wide services by interface query:
/// "AfrIDefaultProfileValues" (the installation's default profile, when it
/// has one) and "KELIFrameSettings" (the settings access in use).
class KELApplicationFrame : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELApplicationFrame)
public:
  /// Told whenever the busy cursor is shown or hidden.
  using BusyCursorListener = std::function<void(bool busy)>;

  static KELApplicationFrame *GetFrame();

  /// Shows (non-zero) or hides (0) the busy cursor; the application's idle
  /// step hides it too, once the work that showed it is done.
  void SetBusyCursor(int busy);
  bool IsBusyCursorShown() const { return _busy; }
  BusyCursorListener SetBusyCursorListener(BusyCursorListener listener);

  /// Viewers are not held: a viewer that goes is forgotten (ForgetViewer).
  void SetSelectedViewer(KELViewer *viewer) { _selectedViewer = viewer; }
  KELViewer *GetSelectedViewer() const { return _selectedViewer; }
  void SetCurrentViewer(KELViewer *viewer) { _currentViewer = viewer; }
  KELViewer *GetCurrentViewer() const { return _currentViewer; }
  void ForgetViewer(const KELViewer *viewer);

  /// The frame context in use; the frame holds it until the next one.
  void SetCurrentFrmContext(KELFrmContext *context);
  KELFrmContext *GetCurrentFrmContext() const { return _frmContext.Get(); }

  /// Replaces the default profile values (null: read the installation's
  /// default profile again at the next query).
  void SetDefaultProfileValues(AfrIDefaultProfileValues *values);
  /// Sets the settings access (null: the settings store's, the default).
  void SetSettings(KELIFrameSettings *settings);
  /// The settings access in use, never null.
  KELIFrameSettings *GetSettings();

  HRESULT QueryInterface(std::string_view interfaceName, KELBaseUnknown **object) override;

private:
  KELApplicationFrame();
  ~KELApplicationFrame() override;
  AfrIDefaultProfileValues *DefaultProfileValues();

  bool _busy = false;
  BusyCursorListener _busyListener;
  KELViewer *_selectedViewer = nullptr;
  KELViewer *_currentViewer = nullptr;
  KELSmartPtr<KELFrmContext> _frmContext;
  KELSmartPtr<AfrIDefaultProfileValues> _defaultValues;
  bool _defaultValuesRead = false;
  KELSmartPtr<KELIFrameSettings> _settings;
};
