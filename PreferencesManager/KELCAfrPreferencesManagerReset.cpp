//===- KELCAfrPreferencesManagerReset.cpp - The reset visit of a page directory -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrModelRoot.h"
#include "KELAfrPreferencePaths.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencePage.h"
#include "KELFileSystem.h"
#include "KELICAfrComponent.h"

namespace {
namespace Paths = KELAfrPreferencePaths;
using Services = KELCAfrComponentServices;

// A null component, or one whose model is not a preference page, is left alone.
void ResetRepositoryOf(const KELICAfrComponent *component) {
  if (auto *page = component ? dynamic_cast<KELCAfrPreferencePage *>(component->GetModel()) : nullptr)
    page->ResetPageRepository();
}
} // namespace

// Works on the _PageList already formed for the directory. The path must end in a separator, as
// ReadAllFilesRec passes it, because the file name is joined on directly. Without a page container
// nothing is reset.
void KELCAfrPreferencesManager::SetActivePathForIndexingAndReset(KELString path) {
  KELICAfrComponent *container = GetPageContainer();
  if (!container)
    return;
  for (const auto &element : container->GetChildren()) {
    element->SetVisibility(false);
    if (auto *model = dynamic_cast<KELAfrModelRoot *>(element->GetModel()))
      model->SetVisibility(false);
  }
  const KELString folders = GetCAfrComponentPath();
  // A copy, so the loop does not depend on _PageList staying unchanged while pages are made.
  const KELListValKELString pages = _PageList;
  for (const KELString &file : pages) {
    if (!file.Contains(".xml"))
      continue;
    KELString located = path + file;
    KELString found;
    if (FAILED(KELFindPath(located, folders, found)))
      located = "ADKPreferences\\" + file;
    KELString baseName = Paths::WithoutXmlExtension(file);
    TrimtoOrigionalName(baseName);
    const KELString identifier = PageComponentIdentifier(located, baseName);
    // A page already made is reset in place and kept; another is instantiated just for the reset
    // and deleted afterwards.
    if (_PageInstances.Locate(identifier)) {
      ResetRepositoryOf(Services::KELCAfrGetComponent(identifier).Get());
      continue;
    }
    KELICAfrComponent *made = nullptr;
    HRESULT status = Services::KELCAfrInstantiateComponent(located, PageComponentClass(baseName), identifier, &made);
    KELSmartPtr<KELICAfrComponent> instance = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    if (FAILED(status) || !instance)
      continue;
    ResetRepositoryOf(instance.Get());
    // The local reference is given up before the component is deleted by name.
    instance = nullptr;
    Services::KELCAfrDeleteComponent(identifier);
  }
  _OpenLastPage = false;
}
