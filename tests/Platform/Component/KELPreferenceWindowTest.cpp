//===- KELPreferenceWindowTest.cpp - The Preferences window files ---------===//
#include "KELCAfrComponentServices.h"
#include "KELCAfrEventSeam.h"
#include "KELCAfrVariablesServices.h"
#include "KELCAfrToolbar.h"
#include "KELCAfrWindow.h"
#include "KELComponentTestModels.h"
#include "KELICAfrList.h"
#include "KELICAfrWindow.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

namespace {
using Services = KELCAfrComponentServices;

std::string SampleComponentFolder() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return (std::filesystem::path(data ? data : ".") / "../../../sample/resources/CAfrComponents").lexically_normal().string();
}

const char *kMainTree = "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree1/MainPreferences";
const char *kAllTree = "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree2/AllPreferences";

/// Collects the names of the components of a snapshot, depth first.
void CollectNames(const nlohmann::json &component, std::vector<std::string> &names) {
  names.push_back(component["name"]);
  for (const auto &child : component["children"])
    CollectNames(child, names);
}

class KELPreferenceWindow : public testing::TestWithParam<const char *> {
protected:
  void SetUp() override {
    KELRegisterTestModels();
    Services::SetComponentDirectories({KELString(SampleComponentFolder())});
  }
  void TearDown() override {
    Services::KELCAfrDeleteComponent("pPreferenceContainer");
    Services::KELCAfrDeleteComponent("InstanceName1");
    KELCAfrVariablesServices::DeleteGlobalVariable("$MePreferenceNewTreeFormat");
    Services::SetComponentDirectories({});
  }
  KELSmartPtr<KELICAfrComponent> MakeWindow() {
    KELICAfrComponent *window = nullptr;
    HRESULT status = Services::KELCAfrInstantiateComponent(GetParam(), "KELCAfrWindowDialog", "pPreferenceContainer", &window);
    EXPECT_EQ(status, S_OK) << Services::GetLastError();
    return KELSmartPtr<KELICAfrComponent>::Adopt(window);
  }
};

TEST_P(KELPreferenceWindow, HoldsTheChainsOfTheTreesThePageContainerAndTheToolbar) {
  KELSmartPtr<KELICAfrComponent> window = MakeWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->GetComponentClass(), "KELCAfrWindowDialog");
  ASSERT_TRUE(KELQueryInterface<KELICAfrWindow>(window.Get())) << "the window offers the window interface";
  for (const char *chain : {kMainTree, kAllTree, "FormHorizontal/MainForm/PreferenceContainer",
                            "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees", "Toolbar",
                            "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree1/MainPreferences/General/Display",
                            "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree1/MainPreferences/General2/SearchPreferences"})
    EXPECT_TRUE(KELCAfrEventSeam::FindByChain(window.Get(), chain)) << chain;
  EXPECT_FALSE(KELCAfrEventSeam::FindByChain(window.Get(), "FormVertical")) << "the search layout is off";

  KELSmartPtr<KELICAfrComponent> main = KELCAfrEventSeam::FindByChain(window.Get(), kMainTree);
  EXPECT_EQ(main->GetComponentClass(), "KELCAfrTree");
  KELAfrModelBase *tab = main->GetParentComponent()->GetModel();
  ASSERT_NE(tab, nullptr) << "a tab page's model names the tab";
  EXPECT_EQ(tab->GetName(), "MyPreferencesTree1");
  EXPECT_EQ(KELCAfrEventSeam::FindByChain(window.Get(), kAllTree)->GetParentComponent()->GetModel()->GetName(),
            "MyPreferencesTree2");
  ASSERT_NE(main->GetModel(), nullptr);
  EXPECT_EQ(main->GetModel()->GetName(), "MainPreferences");
  EXPECT_TRUE(KELQueryInterface<KELICAfrList>(main.Get()));
  KELSYPValue proxy;
  EXPECT_EQ(main->GetProperty("MdlCompletionProxy", proxy), S_OK) << "trees offer a filter proxy place";

  auto *toolbar = dynamic_cast<KELCAfrToolbar *>(KELCAfrEventSeam::FindByChain(window.Get(), "Toolbar").Get());
  ASSERT_NE(toolbar, nullptr);
  for (const char *button : {"Apply", "Ok", "Close", "Reset", "Dump"})
    EXPECT_TRUE(toolbar->GetButtons().Locate(button)) << button;
}

TEST_P(KELPreferenceWindow, SnapshotListsTheTreesTheToolbarAndThePageContainer) {
  KELSmartPtr<KELICAfrComponent> window = MakeWindow();
  ASSERT_TRUE(window);
  KELQueryInterface<KELICAfrWindow>(window.Get())->Activate();
  nlohmann::json snapshot = nlohmann::json::parse(KELCAfrEventSeam::Snapshot(*window));
  std::vector<std::string> names;
  CollectNames(snapshot["component"], names);
  for (const char *name : {"pPreferenceContainer", "MainPreferences", "AllPreferences", "Toolbar", "PreferenceContainer"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_EQ(snapshot["component"]["implementation"], "KELCAfrWindow");
  EXPECT_TRUE(snapshot["component"]["window"]["active"].get<bool>());
  ASSERT_TRUE(snapshot["view"].is_object()) << "an active window has its views";
  EXPECT_EQ(snapshot["view"]["name"], "pPreferenceContainer");
  std::string views = snapshot["view"].dump();
  for (const char *text : {"\"Main Preferences\"", "\"All Preferences\"", "\"Apply\"", "\"Dump\""})
    EXPECT_NE(views.find(text), std::string::npos) << text << " is shown";
}

TEST_P(KELPreferenceWindow, TheTreeTabFollowsTheTreeFormat) {
  KELCAfrVariablesServices::CreateGlobalVariable("$MePreferenceNewTreeFormat", "1");
  KELSmartPtr<KELICAfrComponent> window = MakeWindow();
  ASSERT_TRUE(window);
  EXPECT_TRUE(KELCAfrEventSeam::FindByChain(window.Get(), std::string(kMainTree).append("/Profile").c_str()));
  KELSYPValue selectable;
  ASSERT_EQ(KELCAfrEventSeam::FindByChain(window.Get(), "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees")
                ->GetProperty("SelectableFlag", selectable),
            S_OK);
  Services::KELCAfrDeleteComponent("pPreferenceContainer");
  KELCAfrVariablesServices::SetGlobalVariable("$MePreferenceNewTreeFormat", "0");
  window = MakeWindow();
  EXPECT_FALSE(KELCAfrEventSeam::FindByChain(window.Get(), std::string(kMainTree).append("/Profile").c_str()));
}

TEST_P(KELPreferenceWindow, DeclaresTheTreeTabsAndTheControlTemplates) {
  for (const char *tab : {"KELAfrParentTreeTab", "KELAfrParentTreeTab_NewTree"}) {
    KELICAfrComponent *made = nullptr;
    ASSERT_EQ(Services::KELCAfrInstantiateComponent(GetParam(), tab, "pPrefParentTreeTab", &made), S_OK) << Services::GetLastError();
    auto component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    EXPECT_TRUE(KELCAfrEventSeam::FindByChain(component.Get(), "MyPreferencesTrees/MyPreferencesTree2/AllPreferences")) << tab;
    Services::KELCAfrDeleteComponent("pPrefParentTreeTab");
  }
  struct Template {
    const char *name;
    bool lockModel;
  };
  for (Template t : {Template{"ControlWithoutLock", false}, Template{"ControlWithLock", true},
                     Template{"ControlWithoutLockAndIcon", false}, Template{"ControlWithoutLockOnlyIcon", false}}) {
    KELICAfrComponent *made = nullptr;
    ASSERT_EQ(Services::KELCAfrInstantiateComponent(GetParam(), t.name, "InstanceName1", &made), S_OK) << Services::GetLastError();
    auto instance = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    KELSmartPtr<KELICAfrComponent> form = instance->FindChild("ControlFrom");
    ASSERT_TRUE(form) << t.name;
    EXPECT_EQ(form->SetProperty("RepresentationType", KELSYPValue::String("AfrHorizontal")), S_OK);
    KELSmartPtr<KELICAfrComponent> lock = instance->FindChild("L");
    EXPECT_EQ(lock && lock->GetModel(), t.lockModel) << t.name;
    Services::KELCAfrDeleteComponent("InstanceName1");
  }
}

TEST_P(KELPreferenceWindow, AlignedControlFormsTakeTheHorizontalTemplate) {
  KELICAfrComponent *made = nullptr;
  ASSERT_EQ(Services::KELCAfrInstantiateComponent(GetParam(), "ControlWithoutLockAndIcon", "InstanceName1", &made), S_OK);
  auto instance = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  instance->SetVisibility(true);
  KELSmartPtr<KELICAfrComponent> form = instance->FindChild("ControlFrom");
  for (const char *representation : {"AfrHorizontal", "AfrHorizontal_A2X"}) {
    form->SetProperty("RepresentationType", KELSYPValue::String(representation));
    ASSERT_EQ(form->ReloadForm(), S_OK);
    EXPECT_EQ(form->GetView()->GetProperty("ViewTemplate"), KELUnicodeString(std::string_view(std::string("KELCAfrForm/") + representation)));
    EXPECT_EQ(form->GetView()->GetProperty("Layout"), KELUnicodeString("Horizontal"));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, KELPreferenceWindow,
                         testing::Values("PreferenceWindow.xml", "PreferenceWindow_A2X.xml", "PreferenceWindow_Test.xml"),
                         [](const testing::TestParamInfo<const char *> &info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.')).erase(0, std::string("PreferenceWindow").size()).insert(0, "Window");
                         });
} // namespace
