//===- KELAfrLightDocumentEntry.cpp - The light document for hosts that load the library -===//
#include "AfrMePreferenceLightDocument.h"
#include "KELInteractiveApplication.h"

/// A new light document of the main interactive application; the caller
/// holds its one reference. Null without an interactive application.
extern "C" __attribute__((visibility("default"))) KELDlgDocument *KELAfrPreferencesOpenLightDocument() {
  KELInteractiveApplication *application = KELInteractiveApplication::GetMainInteractiveApplication();
  return application ? new AfrMePreferenceLightDocument(application) : nullptr;
}
