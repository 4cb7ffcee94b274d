//===- KELIUserSettings.h - The interface of older settings editors -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"

class KELEditorPage;

/// An older settings editor: an option page that builds its own widgets and
/// moves its settings itself. The window that hosts it calls, in this order
/// of the interface:
class KELIUserSettings : public virtual KELBaseUnknown {
public:
  static constexpr const char *InterfaceName = "KELIUserSettings";

  /// Builds the editor's widgets into `page`.
  virtual HRESULT BuildEditor(KELEditorPage *page) = 0;
  /// Shows the settings in the widgets; `origin` 0 shows the working values.
  virtual HRESULT LoadSettings(int origin) = 0;
  /// Writes the widgets' values to the settings; `mode` 0 also saves them.
  virtual HRESULT ApplySettings(int mode) = 0;
  /// Undoes the changes since the last apply; `mode` 0 also reloads the widgets.
  virtual HRESULT CancelSettings(int mode) = 0;
  /// The hosting window closes: the editor lets go of its page.
  virtual HRESULT CloseEditor() = 0;
  /// Resets the editor's settings to their administrator values.
  virtual HRESULT ResetSettings() = 0;

protected:
  ~KELIUserSettings() override = default;
};
