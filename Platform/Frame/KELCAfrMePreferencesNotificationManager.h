//===- KELCAfrMePreferencesNotificationManager.h - Preference events -*- C++ -*-===//
#pragma once

#include "KELCommand.h"

class KELObjectModel;

/// The publisher of the Preferences window's settings events: the panel
/// sends them when the user applies, saves (OK), cancels or resets, and
/// older editors embedded in pages subscribe to follow the window. One per
/// process, made at first use.
///
/// Each event is a notification class registered by name (RegisterClasses);
/// the accessors below give the names, with which subscribers call
/// AddCallback on this manager.
class KELCAfrMePreferencesNotificationManager : public KELCommand {
  KEL_DECLARE_CLASS(KELCAfrMePreferencesNotificationManager)
public:
  /// The process's manager, made at first call.
  static KELCAfrMePreferencesNotificationManager *GetPreferencesNotificationManager();
  /// Ends the process's manager: its subscribers hear nothing more and the
  /// next GetPreferencesNotificationManager() makes a new one.
  static void DestroyPreferencesNotificationManager();

  static KELString SETTINGS_RESET();
  static KELString SETTINGS_SAVED();
  static KELString SETTINGS_APPLIED();
  static KELString SETTINGS_CANCLED();

  /// Sends the event `eventName` (one of the four names) with a notice of
  /// its class; returns how many callbacks ran, or -1 for an unknown name.
  int SendNotification(const KELString &eventName);

  /// Registers the four notification classes with the object model.
  static void RegisterClasses(KELObjectModel &model);

private:
  KELCAfrMePreferencesNotificationManager();
  ~KELCAfrMePreferencesNotificationManager() override;
};
