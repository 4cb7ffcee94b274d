//===- KELPreferenceWindowTest.cpp - The Preferences window files ---------===//
#include "KELBoxingOfint.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrEventSeam.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrToolbar.h"
#include "KELCAfrVariablesServices.h"
#include "KELCAfrWindow.h"
#include "KELComponentTestModels.h"
#include "KELICAfrList.h"
#include "KELICAfrWindow.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

namespace {
using Services = KELCAfrComponentServices;

// Checks the Preferences window built from each of three component files, in the layout without
// the search strip. The fixture registers the test models and points the services at the sample
// folder, which is found from KEL_TEST_DATA or else the current directory; MakeWindow then
// instantiates the file given as the test parameter. The tests look at the component tree, the
// JSON snapshot, the tree format switch and the control templates, and the last one sends an event
// through controller, model and view. Instances and variables are reached by name in shared
// services, so a name is deleted before it is used again.
std::string SampleComponentFolder() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return (std::filesystem::path(data ? data : ".") / "../../../sample/resources/CAfrComponents")
      .lexically_normal()
      .string();
}

// Chains leave out the window itself and begin with its direct child. In the search layout the
// same path has FormVertical in front, so these two constants fit only the plain layout.
const char *kMainTree =
    "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree1/MainPreferences";
const char *kAllTree =
    "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree2/AllPreferences";

/// Collects the names of the components of a snapshot, depth first.
void CollectNames(const nlohmann::json &component, std::vector<std::string> &names) {
  // The parent goes in before its children, so the window's own name comes first in the list.
  names.push_back(component["name"]);
  // The reference is const, so operator[] cannot add an absent key: each component in the snapshot
  // must carry both name and children, with an empty list for a leaf.
  for (const auto &child : component["children"])
    CollectNames(child, names);
}

// The parameter is the file name, so each TEST_P below runs once per file. The tests share the
// instance names pPreferenceContainer and InstanceName1, which the fixture clears afterwards.
class KELPreferenceWindow : public testing::TestWithParam<const char *> {
protected:
  void SetUp() override {
    KELRegisterTestModels();
    Services::SetComponentDirectories({KELString(SampleComponentFolder())});
  }
  // Runs after a failed ASSERT too, so an aborted test does not leave its instances, its tree
  // format variable or its directories to the next one. The results are ignored because many tests
  // never make InstanceName1 or have already deleted it.
  void TearDown() override {
    Services::KELCAfrDeleteComponent("pPreferenceContainer");
    Services::KELCAfrDeleteComponent("InstanceName1");
    KELCAfrVariablesServices::DeleteGlobalVariable("$MePreferenceNewTreeFormat");
    Services::SetComponentDirectories({});
  }
  // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. A
  // failure therefore comes back to the caller, which has to check the pointer with ASSERT_TRUE
  // before using it.
  KELSmartPtr<KELICAfrComponent> MakeWindow() {
    KELICAfrComponent *window = nullptr;
    HRESULT status =
        Services::KELCAfrInstantiateComponent(GetParam(), "KELCAfrWindowDialog", "pPreferenceContainer", &window);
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
                            "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree1/"
                            "MainPreferences/General/Display",
                            "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree1/"
                            "MainPreferences/General2/SearchPreferences"})
    EXPECT_TRUE(KELCAfrEventSeam::FindByChain(window.Get(), chain)) << chain;
  // The counterpart of the search layout test, where FormVertical must exist and a direct
  // FormHorizontal must not.
  EXPECT_FALSE(KELCAfrEventSeam::FindByChain(window.Get(), "FormVertical")) << "the search layout is off";

  KELSmartPtr<KELICAfrComponent> main = KELCAfrEventSeam::FindByChain(window.Get(), kMainTree);
  EXPECT_EQ(main->GetComponentClass(), "KELCAfrTree");
  // The tree's parent is its tab page, and the name is read from that page's model rather than
  // from the component.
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

  // The smart pointer returned by FindByChain ends with this statement, so the raw pointer depends
  // on the window, which is held until the end of the test, to keep the toolbar alive.
  auto *toolbar = dynamic_cast<KELCAfrToolbar *>(KELCAfrEventSeam::FindByChain(window.Get(), "Toolbar").Get());
  ASSERT_NE(toolbar, nullptr);
  for (const char *button : {"Apply", "Ok", "Close", "Reset", "Dump"})
    EXPECT_TRUE(toolbar->GetButtons().Locate(button)) << button;
}

TEST_P(KELPreferenceWindow, SnapshotListsTheTreesTheToolbarAndThePageContainer) {
  KELSmartPtr<KELICAfrComponent> window = MakeWindow();
  ASSERT_TRUE(window);
  // Has to come before the snapshot: the view part checked below is expected of an active window.
  KELQueryInterface<KELICAfrWindow>(window.Get())->Activate();
  nlohmann::json snapshot = nlohmann::json::parse(KELCAfrEventSeam::Snapshot(*window));
  std::vector<std::string> names;
  CollectNames(snapshot["component"], names);
  for (const char *name :
       {"pPreferenceContainer", "MainPreferences", "AllPreferences", "Toolbar", "PreferenceContainer"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // This is the implementing class, which differs from the component class KELCAfrWindowDialog
  // that the window was asked for with.
  EXPECT_EQ(snapshot["component"]["implementation"], "KELCAfrWindow");
  EXPECT_TRUE(snapshot["component"]["window"]["active"].get<bool>());
  ASSERT_TRUE(snapshot["view"].is_object()) << "an active window has its views";
  EXPECT_EQ(snapshot["view"]["name"], "pPreferenceContainer");
  std::string views = snapshot["view"].dump();
  // The quotation marks are part of the search text, so "Apply" matches only a complete JSON
  // string and not a longer label that contains the word.
  for (const char *text : {"\"Main Preferences\"", "\"All Preferences\"", "\"Apply\"", "\"Dump\""})
    EXPECT_NE(views.find(text), std::string::npos) << text << " is shown";
}

// Makes the window twice, with the variable at "1" and then at "0". The Profile entry under the
// main tree must exist the first time and be gone the second. The variable is set before each
// MakeWindow, since the choice of tree shows in the window that is made afterwards.
TEST_P(KELPreferenceWindow, TheTreeTabFollowsTheTreeFormat) {
  KELCAfrVariablesServices::CreateGlobalVariable("$MePreferenceNewTreeFormat", "1");
  KELSmartPtr<KELICAfrComponent> window = MakeWindow();
  ASSERT_TRUE(window);
  EXPECT_TRUE(KELCAfrEventSeam::FindByChain(window.Get(), std::string(kMainTree).append("/Profile").c_str()));
  // Only the successful read matters here; the value itself is not compared.
  KELSYPValue selectable;
  ASSERT_EQ(
      KELCAfrEventSeam::FindByChain(window.Get(), "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees")
          ->GetProperty("SelectableFlag", selectable),
      S_OK);
  // Frees the instance name for the second window. The variable window still refers to the first
  // one until the assignment below replaces it.
  Services::KELCAfrDeleteComponent("pPreferenceContainer");
  KELCAfrVariablesServices::SetGlobalVariable("$MePreferenceNewTreeFormat", "0");
  window = MakeWindow();
  EXPECT_FALSE(KELCAfrEventSeam::FindByChain(window.Get(), std::string(kMainTree).append("/Profile").c_str()));
}

TEST_P(KELPreferenceWindow, DeclaresTheTreeTabsAndTheControlTemplates) {
  // Both tab variants are made on their own, without a window, so the chain starts at
  // MyPreferencesTrees instead of FormHorizontal.
  for (const char *tab : {"KELAfrParentTreeTab", "KELAfrParentTreeTab_NewTree"}) {
    KELICAfrComponent *made = nullptr;
    ASSERT_EQ(Services::KELCAfrInstantiateComponent(GetParam(), tab, "pPrefParentTreeTab", &made), S_OK)
        << Services::GetLastError();
    auto component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    EXPECT_TRUE(KELCAfrEventSeam::FindByChain(component.Get(), "MyPreferencesTrees/MyPreferencesTree2/AllPreferences"))
        << tab;
    Services::KELCAfrDeleteComponent("pPrefParentTreeTab");
  }
  // Pairs a template name with whether its child L is expected to have a model.
  struct Template {
    const char *name;
    bool lockModel;
  };
  for (Template t : {Template{"ControlWithoutLock", false}, Template{"ControlWithLock", true},
                     Template{"ControlWithoutLockAndIcon", false}, Template{"ControlWithoutLockOnlyIcon", false}}) {
    KELICAfrComponent *made = nullptr;
    ASSERT_EQ(Services::KELCAfrInstantiateComponent(GetParam(), t.name, "InstanceName1", &made), S_OK)
        << Services::GetLastError();
    auto instance = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    KELSmartPtr<KELICAfrComponent> form = instance->FindChild("ControlFrom");
    ASSERT_TRUE(form) << t.name;
    EXPECT_EQ(form->SetProperty("RepresentationType", KELSYPValue::String("AfrHorizontal")), S_OK);
    KELSmartPtr<KELICAfrComponent> lock = instance->FindChild("L");
    // A template without L and one whose L has no model both give false. ControlWithLock needs the
    // child and its model, which KELRegisterTestModels makes possible by ensuring a factory for
    // KELAfrLock.
    EXPECT_EQ(lock && lock->GetModel(), t.lockModel) << t.name;
    // The next template uses the same instance name, so this one has to go first.
    Services::KELCAfrDeleteComponent("InstanceName1");
  }
}

// Switches one control form between two representations and reads the outcome from its view. The
// representation name becomes the last part of the view template name, while the layout stays
// horizontal for both.
TEST_P(KELPreferenceWindow, AlignedControlFormsTakeTheHorizontalTemplate) {
  KELICAfrComponent *made = nullptr;
  ASSERT_EQ(Services::KELCAfrInstantiateComponent(GetParam(), "ControlWithoutLockAndIcon", "InstanceName1", &made),
            S_OK);
  auto instance = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  instance->SetVisibility(true);
  KELSmartPtr<KELICAfrComponent> form = instance->FindChild("ControlFrom");
  for (const char *representation : {"AfrHorizontal", "AfrHorizontal_A2X"}) {
    form->SetProperty("RepresentationType", KELSYPValue::String(representation));
    // The form is reloaded after each change of the property, and the view is fetched again
    // afterwards instead of being kept from the earlier round.
    ASSERT_EQ(form->ReloadForm(), S_OK);
    // For AfrHorizontal_A2X the expected name is KELCAfrForm/AfrHorizontal_A2X.
    EXPECT_EQ(form->GetView()->GetProperty("ViewTemplate"),
              KELUnicodeString(std::string_view(std::string("KELCAfrForm/") + representation)));
    EXPECT_EQ(form->GetView()->GetProperty("Layout"), KELUnicodeString("Horizontal"));
  }
}

// A page with one item, whose view shows the item's Count.
const char *kPageFile = R"(<CAfrComponents>
  <Class Name="Displaysettings">
    <Component Class="KELCAfrForm" Name="DisplayForm">
      <Component Class="KELCAfrComponent" Name="Display" Model="KELTestSection">
        <Component Class="KELCAfrComponent" Name="LineWidth" Model="KELTestSection"/>
      </Component>
    </Component>
  </Class>
  <ViewTemplate Model="KELTestSection">
    <Widget Class="KELVidFraFrame"><Widget Class="KELVidGPLabel" Name="CountLabel"><Bind Property="Text" Source="Count"/></Widget></Widget>
  </ViewTemplate>
</CAfrComponents>
)";

/// Sets the Count of the item above the form item that reported a change.
class ItemController : public KELICAfrComponentController {
public:
  // Reacts only to ValueChanged with a boxed int and a KELTestSection as nearest model; anything
  // else is answered with S_OK and changes nothing. The component is used before the event is
  // checked, so each event sent here must carry one.
  HRESULT OnComponentEvent(KELCAfrComponentControllerArg *arg) override {
    // A dynamic_cast of a null pointer gives null, so a value without an object is caught by the
    // test below along with one of another type.
    auto *boxed = dynamic_cast<KELBoxingOfint *>(arg->GetValue().GetObject());
    auto *item = dynamic_cast<KELTestSection *>(arg->GetComponent()->GetNearestModel());
    if (arg->GetEventID() != "ValueChanged" || !boxed || !item)
      return S_OK;
    item->SetCount(boxed->GetValue());
    return S_OK;
  }
};

// Follows one edit all the way round: JSON event, form item, ItemController, SetCount, change
// notice, label text, snapshot. The page, the template instance and the form item must be in place
// under the window before the event is sent, because its chain runs through all of them.
TEST_P(KELPreferenceWindow, AnEventTravelsFromTheSeamToTheControllerAndBackToTheSnapshot) {
  KELTempDir pages;
  // The relative path is the same string that is later passed as the file name when the page is
  // instantiated.
  pages.Write("MainPreferences/General/Display.xml", kPageFile);
  // Replaces the list made by SetUp, so the sample folder is named again: the window comes from
  // there and the page from the temporary folder.
  Services::SetComponentDirectories({KELString(SampleComponentFolder()), KELString(pages.Path().string())});
  KELSmartPtr<KELICAfrComponent> window = MakeWindow();
  ASSERT_TRUE(window);
  // The temporary smart pointer gives up its reference at the end of this statement, so the test
  // counts on the window to keep the controller alive.
  window->SetController(KELSmartPtr<ItemController>::Adopt(new ItemController()).Get());
  KELQueryInterface<KELICAfrWindow>(window.Get())->Activate();

  // The page goes into the page container; its item gets a control template
  // with a form item in the control form.
  KELICAfrComponent *made = nullptr;
  ASSERT_EQ(Services::KELCAfrInstantiateComponent("MainPreferences/General/Display.xml", "Displaysettings",
                                                  "DisplayComID", &made),
            S_OK)
      << Services::GetLastError();
  auto page = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  KELCAfrEventSeam::FindByChain(window.Get(), "FormHorizontal/MainForm/PreferenceContainer")->AddChild(page.Get());
  KELSmartPtr<KELICAfrComponent> item = KELCAfrEventSeam::FindByChain(page.Get(), "Display/LineWidth");
  ASSERT_EQ(Services::KELCAfrInstantiateComponent(GetParam(), "ControlWithoutLockAndIcon", "InstanceName1", &made),
            S_OK);
  auto instance = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  // Changes the name used in chains and by FindChild. The services still know the instance as
  // InstanceName1, which is the name it is deleted by below.
  instance->SetComponentName("LineWidthCtrlFormHorizontal");
  // Template and item now share one model, so the section that ItemController finds above the form
  // item is the one whose Count the page shows.
  instance->SetModel(item->GetModel());
  item->AddChild(instance.Get());
  ASSERT_EQ(instance->FindChild("ControlFrom")->CreateChild("KELCAfrFormItem", "IntControlLineWidth", nullptr, &made),
            S_OK);
  auto formItem = KELSmartPtr<KELICAfrComponent>::Adopt(made);
  // The field starts with a boxed 0, the same type that ItemController looks for in the event
  // value.
  auto zero = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfint(0));
  ASSERT_NE(dynamic_cast<KELCAfrFormItem *>(formItem.Get())->AddField("SpinnerLineWidth", "int", "", zero.Get()),
            nullptr);

  // The window is named separately in the event, so the chain begins below it. It passes through
  // DisplayComID, the instance name of the page, and the template's new name.
  std::string chain = "FormHorizontal/MainForm/PreferenceContainer/DisplayComID/Display/LineWidth/"
                      "LineWidthCtrlFormHorizontal/ControlFrom/IntControlLineWidth";
  KELString error;
  ASSERT_EQ(
      KELCAfrEventSeam::DispatchEvent(nullptr,
                                      R"({"window": "pPreferenceContainer", "component": ")" + chain +
                                          R"(", "event": "ValueChanged", "items": ["SpinnerLineWidth"], "value": 4})",
                                      &error),
      S_OK)
      << error;
  // Count goes from 0 to 4, a real change. With 0 as the value SetCount would return early, and
  // the checks of the view below would have no notice to prove.
  EXPECT_EQ(dynamic_cast<KELTestSection *>(item->GetModel())->GetCount(), 4) << "the controller changed the model";

  nlohmann::json snapshot = nlohmann::json::parse(KELCAfrEventSeam::Snapshot(*window));
  std::string view = snapshot["view"].dump();
  std::size_t label = view.find("\"CountLabel\"");
  ASSERT_NE(label, std::string::npos) << "the item's view is in the window's view";
  std::string component = snapshot["component"].dump();
  EXPECT_NE(component.find("\"SpinnerLineWidth\""), std::string::npos);
  KELVidWidget *shown = item->GetView()->FindDescendant("CountLabel");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetText(), KELUnicodeString("4")) << "the change notice reached the view";
  EXPECT_NE(view.find("\"4\""), std::string::npos) << "and the snapshot shows it";

  // Remembered before the deletion, so that the check afterwards can tell the same parent widget
  // from a newly made one.
  KELVidWidget *holder = item->GetView()->GetParent();
  ASSERT_NE(holder, nullptr);
  // Deletes by the registered name, while the next check looks for the component by the name it
  // was given later.
  EXPECT_EQ(Services::KELCAfrDeleteComponent("InstanceName1"), S_OK);
  EXPECT_FALSE(item->FindChild("LineWidthCtrlFormHorizontal"));
  EXPECT_EQ(item->GetView()->GetParent(), holder) << "deleting the template instance leaves the item's view in place";
  EXPECT_FALSE(item->GetView()->FindDescendant("ControlFrom")) << "without the instance's widgets";
  // TearDown does not delete this name, so the test removes its page itself.
  Services::KELCAfrDeleteComponent("DisplayComID");
}

INSTANTIATE_TEST_SUITE_P(
    Files, KELPreferenceWindow,
    testing::Values("PreferenceWindow.xml", "PreferenceWindow_A2X.xml", "PreferenceWindow_Test.xml"),
    [](const testing::TestParamInfo<const char *> &info) {
      // gtest accepts only letters, digits and underscores in these names, and they must be
      // unique, so the extension is cut off at the dot. PreferenceWindow_A2X.xml becomes _A2X and
      // then Window_A2X; PreferenceWindow.xml leaves an empty rest and becomes Window.
      std::string name = info.param;
      return name.substr(0, name.find('.')).erase(0, std::string("PreferenceWindow").size()).insert(0, "Window");
    });
} // namespace
