//===- KELPreferenceWindowSearchLayoutTest.cpp - The window with the search strip -===//
#include "KELCAfrComponentServices.h"
#include "KELCAfrEventSeam.h"
#include "KELComponentTestModels.h"
#include "KELPlatformQueries.h"
#include "KELScopedFeatureSwitches.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
using Services = KELCAfrComponentServices;

// Makes the window from each of the three preference files with the search switch on and checks
// that the body and the search host both sit under FormVertical. The switch object lives to the
// end of the test, so it covers all three windows. The files are found relative to KEL_TEST_DATA,
// or to the current directory if that is unset. Each window gets the same instance name, so it is
// deleted before the next file is read.
TEST(KELPreferenceWindowSearchLayout, PutsTheBodyAndTheSearchHostInFormVertical) {
  KELScopedFeatureSwitches search{{"MEPREFERENCES_SEARCH", 1}};
  // Confirms that the switch took effect; otherwise the chains below would fail for a reason that
  // has nothing to do with the files.
  ASSERT_NE(IsNewRecordVersion("MEPREFERENCES_SEARCH", 1), 0);
  KELRegisterTestModels();
  const char *data = std::getenv("KEL_TEST_DATA");
  Services::SetComponentDirectories(
      {KELString((std::filesystem::path(data ? data : ".") / "../../../sample/resources/CAfrComponents")
                     .lexically_normal()
                     .string())});
  for (const char *file : {"PreferenceWindow.xml", "PreferenceWindow_A2X.xml", "PreferenceWindow_Test.xml"}) {
    KELICAfrComponent *made = nullptr;
    ASSERT_EQ(Services::KELCAfrInstantiateComponent(file, "KELCAfrWindowDialog", "pPreferenceContainer", &made), S_OK)
        << Services::GetLastError();
    auto window = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    for (const char *chain :
         {"FormVertical/FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree1/"
          "MainPreferences",
          "FormVertical/FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree2/"
          "AllPreferences",
          "FormVertical/FormHorizontal/MainForm/PreferenceContainer", "FormVertical/FormHorizontal1/Search",
          "FormVertical/FormHorizontal/TreeFrom", "FormVertical/Toolbar"})
      EXPECT_TRUE(KELCAfrEventSeam::FindByChain(window.Get(), chain)) << file << ": " << chain;
    // A chain starts directly below the window, so FormHorizontal, now one level down inside
    // FormVertical, must not be found by its bare name.
    EXPECT_FALSE(KELCAfrEventSeam::FindByChain(window.Get(), "FormHorizontal")) << file;
    Services::KELCAfrDeleteComponent("pPreferenceContainer");
  }
}
} // namespace
