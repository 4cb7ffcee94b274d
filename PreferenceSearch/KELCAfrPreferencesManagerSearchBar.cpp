//===- KELCAfrPreferencesManagerSearchBar.cpp - The strip above the pages -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrPreferenceSwitch.h"
#include "KELCAfrComponentServices.h"
#include "KELICAfrComponent.h"

namespace {
// Puts the toggle strip into the window and opens the page of search preferences. The strip is
// made from the window file and hung under a host component, whose place in the layout depends on
// a switch.
constexpr const char *kToggleInstance = "MyToggleButton";
} // namespace

void KELCAfrPreferencesManager::AddExpandCollapseOptions() {
  if (!_Window)
    return;
  // The chain is split at "/" and followed from the window by component names; if it leads
  // nowhere, no strip is made.
  const KELString chain = KELAfrSwitchOn("MEPREFERENCES_SEARCH") ? "FormVertical/FormHorizontal1/Search"
                                                                 : "FormHorizontal/MainForm/PreferenceContainer";
  KELICAfrComponent *found = nullptr;
  GetComponentFromName(_Window.Get(), chain.Split('/'), 1, &found);
  auto host = KELSmartPtr<KELICAfrComponent>::Adopt(found);
  if (!host)
    return;
  KELICAfrComponent *made = nullptr;
  if (SUCCEEDED(KELCAfrComponentServices::KELCAfrInstantiateComponent(ChooseWindowFile(), "KELAfrPrefPageStateToggle",
                                                                      kToggleInstance, &made)) &&
      made) {
    auto toggle = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    toggle->SetVisibility(true);
    host->AddChild(toggle.Get());
  }
  // The host is shown even when the toggle could not be made.
  host->SetVisibility(true);
}

void KELCAfrPreferencesManager::ShowSearchPreferencesPage() {
  SetSelected("MainPreferences\\General2\\SearchPreferences");
}
