//===- KELCAfrMePreferencesNotificationManager.cpp - Preference events ----===//
#include "KELCAfrMePreferencesNotificationManager.h"

#include "KELNotification.h"
#include "KELObjectModel.h"

#include <array>

// Publishes the four settings events through one process-wide command. An event's name is also the
// name of its notification class, so SendNotification can create the notice from the name alone
// and then hand it to the dispatch inherited from KELCommand. RegisterClasses enters those classes
// in the object model and has to run before the first event is sent.
KEL_IMPLEMENT_CLASS(KELCAfrMePreferencesNotificationManager, KELCommand, "AfrProperties")

namespace {
constexpr const char *ClassPrefix = "KELCAfrMePreferencesNotificationManager";

// The event SETTINGS_SAVED, for example, becomes
// "KELCAfrMePreferencesNotificationManagerSETTINGS_SAVEDEvt".
KELString EventClassName(const char *event) { return KELString(ClassPrefix) + event + "Evt"; }

// RegisterClasses takes its names from here while the accessors repeat them, so a spelling,
// CANCLED included, must stay the same in both places.
constexpr std::array<const char *, 4> Events = {"SETTINGS_RESET", "SETTINGS_SAVED", "SETTINGS_APPLIED",
                                                "SETTINGS_CANCLED"};

KELCAfrMePreferencesNotificationManager *&Instance() {
  static KELCAfrMePreferencesNotificationManager *instance = nullptr;
  return instance;
}
} // namespace

KELCAfrMePreferencesNotificationManager::KELCAfrMePreferencesNotificationManager()
    : KELCommand(nullptr, "PreferencesNotificationManager") {}

KELCAfrMePreferencesNotificationManager::~KELCAfrMePreferencesNotificationManager() = default;

KELCAfrMePreferencesNotificationManager *KELCAfrMePreferencesNotificationManager::GetPreferencesNotificationManager() {
  KELCAfrMePreferencesNotificationManager *&instance = Instance();
  if (!instance)
    instance = new KELCAfrMePreferencesNotificationManager();
  return instance;
}

void KELCAfrMePreferencesNotificationManager::DestroyPreferencesNotificationManager() {
  // The shared pointer is cleared before the release, so code that runs during destruction and
  // asks for the manager gets a new one, not the dying one.
  KELCAfrMePreferencesNotificationManager *instance = std::exchange(Instance(), nullptr);
  if (instance)
    instance->Release();
}

KELString KELCAfrMePreferencesNotificationManager::SETTINGS_RESET() { return EventClassName("SETTINGS_RESET"); }
KELString KELCAfrMePreferencesNotificationManager::SETTINGS_SAVED() { return EventClassName("SETTINGS_SAVED"); }
KELString KELCAfrMePreferencesNotificationManager::SETTINGS_APPLIED() { return EventClassName("SETTINGS_APPLIED"); }
KELString KELCAfrMePreferencesNotificationManager::SETTINGS_CANCLED() { return EventClassName("SETTINGS_CANCLED"); }

int KELCAfrMePreferencesNotificationManager::SendNotification(const KELString &eventName) {
  KELSmartPtr<KELNotification> notice = KELNotification::Create(eventName.View());
  // The kind test refuses names of notification classes outside this family; -1 stays distinct
  // from 0, which means that nobody subscribed.
  if (!notice || !notice->IsAKindOf(ClassPrefix + std::string("Evt")))
    return -1;
  return DispatchCallbacks(eventName, notice.Get());
}

void KELCAfrMePreferencesNotificationManager::RegisterClasses(KELObjectModel &model) {
  const KELString base = KELString(ClassPrefix) + "Evt";
  // The common base goes in ahead of the four classes that name it as parent; SendNotification's
  // kind test relies on that parentage.
  KELNotification::RegisterClass(model, base, "KELNotification", "AfrProperties");
  for (const char *event : Events)
    KELNotification::RegisterClass(model, EventClassName(event), base, "AfrProperties");
}
