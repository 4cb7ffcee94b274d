//===- KELCAfrPreferencesControllerExport.cpp - Export of preference values to a macro file -===//
#include "KELCAfrPreferencesController.h"

#include "KELAfrMorePreferences.h"
#include "KELAfrPrefItem.h"
#include "KELAfrPrefItemGroup.h"
#include "KELAfrPreferencePaths.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesManager.h"
#include "KELICAfrComponent.h"
#include "KELIUserSettings.h"
#include "KELUserSettingsManager.h"
#include "KELVidFraDialog.h"

#include <cstdio>
#include <deque>

namespace {
namespace Paths = KELAfrPreferencePaths;
using Services = KELCAfrComponentServices;

// Null when no manager exists yet; callers then skip the work that needs one.
KELCAfrPreferencesManager *ExistingManager() {
  return KELCAfrPreferencesManager::HasManager() ? KELCAfrPreferencesManager::GetPreferencesManager() : nullptr;
}

// Null for a missing component, and also for one whose model is absent or of another type, so
// callers need a single test.
KELCAfrPreferencePage *PageModelOf(const KELICAfrComponent *component) {
  return component ? dynamic_cast<KELCAfrPreferencePage *>(component->GetModel()) : nullptr;
}

// The page a component shows: its own model, else its first element that
// holds a page, else the element of the page container named `identifier`.
KELCAfrPreferencePage *FindExportedPage(KELICAfrComponent *component, const KELString &identifier) {
  // The component's own page wins over its children's, and `identifier` is used only when neither
  // holds a page.
  if (KELCAfrPreferencePage *page = PageModelOf(component))
    return page;
  if (component)
    for (const auto &element : component->GetChildren())
      if (KELCAfrPreferencePage *page = PageModelOf(element.Get()))
        return page;
  KELCAfrPreferencesManager *manager = ExistingManager();
  KELICAfrComponent *container = manager ? manager->GetPageContainer() : nullptr;
  return container ? PageModelOf(container->FindChild(identifier).Get()) : nullptr;
}

// The settings of the page's items and their repositories, the page's
// direct items first, then those of each group and section in the order
// they were met.
void CollectSettings(KELCAfrPreferencePage &page, KELListValKELString &names, KELListValKELString &repositories) {
  // The queue starts with the page itself and is walked breadth first: a group met among the
  // children waits until the container at the front is finished. Entry i of `names` belongs to
  // entry i of `repositories`, so both lists must grow together.
  std::deque<KELAfrModelBase *> containers{&page};
  while (!containers.empty()) {
    for (const auto &child : containers.front()->GetChildren()) {
      if (dynamic_cast<KELAfrMorePreferences *>(child.Get()) || dynamic_cast<KELAfrPrefItemGroup *>(child.Get())) {
        // Adding at the back of a deque leaves the reference to its front element valid, so the
        // walk over that container's children can go on.
        containers.push_back(child.Get());
      } else if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get())) {
        names.Append(item->GetSettingName().ConvertToChar());
        const KELUnicodeString &own = item->GetRepositoryName();
        // An item that names no repository of its own belongs to the page's repository.
        repositories.Append((own.IsEmpty() ? page.GetRepositoryName() : own).ConvertToChar());
      }
    }
    containers.pop_front();
  }
}
} // namespace

void KELCAfrPreferencesController::ExportPage(KELICAfrComponent *component, const KELString &identifier) {
  KELCAfrPreferencePage *page = FindExportedPage(component, identifier);
  if (!page)
    return;
  KELListValKELString names, repositories;
  CollectSettings(*page, names, repositories);
  // The page's path is flattened into one file name, so that no separator is left to be read as a
  // folder: "A/B/3_X.xml" becomes "A-B-3_X".
  KELString fileName = Paths::WithoutXmlExtension(page->GetPageFilePath().ConvertToChar());
  fileName.ReplaceAll("\\", "-");
  fileName.ReplaceAll("/", "-");
  KELUserSettingsManager *editors = KELUserSettingsManager::GetEditorManager(KELIUserSettings::InterfaceName);
  if (!editors)
    return;
  const KELUnicodeString file(fileName);
  if (SUCCEEDED(editors->DumpSettings(names, names.Size(), repositories, file)))
    // The host shows what the library reports on standard error: the user learns where the file went.
    std::fprintf(stderr, "The values of %d settings of \"%s\" were exported to %s\n", names.Size(),
                 page->GetPageFilePath().ConvertToUTF8().c_str(), editors->GetMacroFilePath(file).ConvertToChar());
}

// The twin exists for this export alone and is deleted at the end; a component that was already
// there is exported in its place when no twin can be made, and is left standing.
void KELCAfrPreferencesController::ExportShownOrOffScreen(const KELString &identifier) {
  const KELString twin = CreateOffScreenInstance(identifier);
  KELSmartPtr<KELICAfrComponent> component = Services::KELCAfrGetComponent(twin.IsEmpty() ? identifier : twin);
  if (component)
    ExportPage(component.Get(), identifier);
  if (!twin.IsEmpty())
    Services::KELCAfrDeleteComponent(twin);
}

void KELCAfrPreferencesController::ExportAll(KELCAfrPreferencesManager &manager) {
  manager.ReadAllFiles();
  const KELListValKELString files = manager.GetAllPageFiles();
  for (const KELString &file : files) {
    // Page files whose path names neither tree are left out.
    if (!file.Contains(Paths::MainTree) && !file.Contains(Paths::AllTree))
      continue;
    KELString identifier = PageIdentifierOf(file);
    const KELString twin = CreateOffScreenInstance(identifier);
    if (!twin.IsEmpty())
      identifier = twin;
    // Three cases meet here. With a twin, `identifier` now names it and the lookup finds the twin;
    // without one, the lookup finds a component that already exists; failing both, the page is
    // instantiated from its file just for the export.
    if (KELSmartPtr<KELICAfrComponent> shown = Services::KELCAfrGetComponent(identifier)) {
      ExportPage(shown.Get(), identifier);
    } else {
      // For a file ending in "/3_Display.xml" the base name is "3_Display", then "Display" once
      // the prefix is trimmed, and the component class is derived from that.
      KELString baseName = Paths::WithoutXmlExtension(file.SubString(file.SearchLast("/") + 1));
      Paths::TrimPositionPrefix(baseName);
      SetDumpResetCondition(true);
      KELICAfrComponent *made = nullptr;
      HRESULT status = Services::KELCAfrInstantiateComponent(
          file, KELCAfrPreferencesManager::PageComponentClass(baseName), identifier, &made);
      // The condition is cleared before the status is looked at, so a failed instantiation does
      // not leave it set for pages made later.
      SetDumpResetCondition(false);
      // The smart pointer takes over the reference handed out through `made`, whatever the status,
      // so it is released on each path.
      KELSmartPtr<KELICAfrComponent> instance = KELSmartPtr<KELICAfrComponent>::Adopt(made);
      if (SUCCEEDED(status) && instance) {
        ExportPage(instance.Get(), identifier);
        // The local reference is given up before the component is deleted by name.
        instance = nullptr;
        Services::KELCAfrDeleteComponent(identifier);
      }
    }
    if (!twin.IsEmpty())
      Services::KELCAfrDeleteComponent(twin);
  }
  manager.SetActivePath(manager.GetActivePath());
}

// "DP" exports the page expanded last, "DN" the ".xml" entries listed at the active path and "DA"
// the pages of both trees. With another mode, or without a manager, nothing is exported, but the
// dialog still ends and the answer is S_OK.
HRESULT KELCAfrPreferencesController::DumpAccepted() {
  if (KELCAfrPreferencesManager *manager = ExistingManager()) {
    if (_DumpMode == KELUnicodeString("DP")) {
      const KELString current = KELCAfrPreferencePage::GetLastExpandedPagePath().ConvertToChar();
      if (!current.IsEmpty())
        ExportShownOrOffScreen(PageIdentifierOf(current));
    } else if (_DumpMode == KELUnicodeString("DN")) {
      // The active path is kept before the exports and set again after them.
      const KELString node = manager->GetActivePath();
      for (const KELString &file : manager->GetPageListAtPath(node))
        if (file.Contains(".xml"))
          ExportShownOrOffScreen(PageIdentifierOf(node + "/" + file));
      manager->SetActivePath(node);
    } else if (_DumpMode == KELUnicodeString("DA")) {
      ExportAll(*manager);
    }
  }
  KELSmartPtr<KELVidFraDialog> dialog = std::move(_DumpDialog);
  // This runs from the dialog's own accept button, so destruction is requested for later and does
  // not happen under the running callback.
  if (dialog)
    dialog->RequestDelayedDestruction();
  return S_OK;
}
