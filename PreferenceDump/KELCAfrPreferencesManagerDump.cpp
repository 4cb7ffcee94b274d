//===- KELCAfrPreferencesManagerDump.cpp - The command dump of the last expanded page -===//
#include "KELCAfrPreferencesManager.h"

#include "KELAfrODTFileNames.h"
#include "KELAfrPrefDumpModel.h"
#include "KELAfrPrefDumpWriter.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrPreferencePage.h"
#include "KELRecord.h"

void KELCAfrPreferencesManager::DumpPrefXMLDataToFile(const KELUnicodeString *fileName) {
  if (!fileName)
    return;
  const KELString path = KELAfrODTFileNames::CommandDump(fileName->ConvertToChar(), KELRecord::GetMain().GetMode());
  const KELString lastPath = KELCAfrPreferencePage::GetLastExpandedPagePath().ConvertToChar();
  // The page is looked for once the file is open; without one the file
  // holds the header and the footer only, and is closed either way.
  KELAfrPrefDumpWriter().WriteFile(
      path,
      [&lastPath] {
        std::vector<KELAfrPrefDumpPage> pages;
        if (lastPath.IsEmpty())
          return pages;
        KELSmartPtr<KELICAfrComponent> component = KELCAfrComponentServices::KELCAfrGetComponent(
            KELAfrPrefDumpModel::PageIdentifier(lastPath, IsPreferenceSearch()));
        for (KELCAfrPreferencePage *page : KELAfrPrefDumpModel::CommandPages(component.Get()))
          pages.push_back(KELAfrPrefDumpModel::Page(*page, lastPath));
        return pages;
      },
      KELAfrPrefDumpForm::Command);
}

void KELCAfrPreferencesManager::GetAllPrefItems(KELAfrModelBase *first, std::FILE *file) {
  if (!file)
    return;
  const KELString lines = KELAfrPrefDumpWriter().ItemsText(KELAfrPrefDumpModel::Nodes(first));
  std::fwrite(lines.View().data(), 1, lines.View().size(), file);
}
