//===- KELPrefsFrameControlIndexTest.cpp - Items' control forms beside the window -===//
#include "KELPrefsFrameControlIndex.h"

#include "KELCAfrComponentServices.h"
#include "KELICAfrComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
// Without KEL_TEST_DATA the path is relative to the working directory:
// ./fixtures/ControlIndex.xml.
std::string Fixture() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return (std::filesystem::path(data ? data : ".") / "fixtures" / "ControlIndex.xml").string();
}

// A failure is recorded but does not end the test here, so callers assert the returned pointer
// before they use it.
KELSmartPtr<KELICAfrComponent> Instantiate(const char *className, const char *instance) {
  KELICAfrComponent *made = nullptr;
  EXPECT_GE(KELCAfrComponentServices::KELCAfrInstantiateComponent(Fixture(), className, instance, &made), 0)
      << KELCAfrComponentServices::GetLastError();
  return KELSmartPtr<KELICAfrComponent>::Adopt(made);
}
} // namespace

TEST(KELPrefsFrameControlIndexTest, AControlInstanceIsTiedToTheItemWhoseModelItShares) {
  auto window = Instantiate("IndexWindow", "IndexTestWindow");
  ASSERT_TRUE(window);
  KELSmartPtr<KELICAfrComponent> pages = window->FindChild("Pages");
  ASSERT_TRUE(pages);
  KELSmartPtr<KELICAfrComponent> itemComponent = pages->FindChild("Item");
  ASSERT_TRUE(itemComponent && itemComponent->GetModel());

  // Numbers with a gap, as when the instances of a page that went are gone.
  auto control = Instantiate("ControlTemplate", "InstanceName40");
  // This instance comes from the same template but is not given the item's model, so the name and
  // class alone must not make it a control.
  auto stranger = Instantiate("ControlTemplate", "InstanceName2");
  ASSERT_TRUE(control && stranger);
  // The shared model is the one thing that ties the control to the item; neither name mentions the
  // other.
  control->SetModel(itemComponent->GetModel());
  KELSmartPtr<KELICAfrComponent> form = control->FindChild("ControlFrom");
  ASSERT_TRUE(form);
  // This child is added to the live instance, so finding it in the entry shows that the control's
  // present content was collected.
  ASSERT_GE(form->CreateChild("KELCAfrFormItem", "IntControlWidth", nullptr, nullptr), 0);

  KELPrefsFrameControlIndex index;
  nlohmann::json controls = index.Collect(*window);
  ASSERT_EQ(controls.size(), 1u) << controls.dump();
  // The key is the chain of names below the window, without the window's own name.
  const nlohmann::json &entry = controls["Pages/Item"];
  EXPECT_EQ(entry["instance"], "InstanceName40");
  const nlohmann::json &controlForm = entry["component"]["children"][0];
  EXPECT_EQ(controlForm["name"], "ControlFrom");
  EXPECT_EQ(controlForm["children"][0]["name"], "IntControlWidth");
  EXPECT_TRUE(controlForm["children"][0].contains("fields"));
  EXPECT_TRUE(index.IsControlInstance("InstanceName40"));
  EXPECT_FALSE(index.IsControlInstance("InstanceName2")) << "an instance of no item of the window is not a control";
  EXPECT_FALSE(index.IsControlInstance("IndexTestWindow"));

  // The index learns of the deletion through the next Collect(), so that call comes before
  // IsControlInstance() is asked again.
  KELCAfrComponentServices::KELCAfrDeleteComponent("InstanceName40");
  EXPECT_TRUE(index.Collect(*window).empty());
  EXPECT_FALSE(index.IsControlInstance("InstanceName40")) << "a control that went is forgotten";
  // Instances are found by name across tests, and the next test makes an IndexTestWindow again, so
  // these are removed by name.
  for (const char *instance : {"InstanceName2", "IndexTestWindow"})
    KELCAfrComponentServices::KELCAfrDeleteComponent(instance);
}

// Item numbers are counted for every item built, so on a large installation
// the window's controls carry numbers far apart; a name that is no item's
// number is no control, and of two controls of one item the newer one counts.
TEST(KELPrefsFrameControlIndexTest, FindsControlsWhateverTheirNumbers) {
  auto window = Instantiate("IndexWindow", "IndexTestWindow");
  ASSERT_TRUE(window);
  KELSmartPtr<KELICAfrComponent> item = window->FindChild("Pages")->FindChild("Item");
  ASSERT_TRUE(item && item->GetModel());
  // Three numbers of different lengths, one of them far from the others, and a name that ends in
  // no number.
  const char *const instances[] = {"InstanceName9", "InstanceName10", "InstanceName250000", "InstanceNameX"};
  for (const char *instance : instances)
    ASSERT_TRUE(Instantiate("ControlTemplate", instance));
  // Looks the instance up by name and gives it the item's model, which makes it a candidate for
  // that item.
  auto tie = [&](const char *instance) {
    KELCAfrComponentServices::KELCAfrGetComponent(instance)->SetModel(item->GetModel());
  };

  KELPrefsFrameControlIndex index;
  tie("InstanceName250000");
  tie("InstanceNameX");
  nlohmann::json controls = index.Collect(*window);
  EXPECT_EQ(controls["Pages/Item"]["instance"], "InstanceName250000") << controls.dump();
  EXPECT_FALSE(index.IsControlInstance("InstanceNameX"));
  KELCAfrComponentServices::KELCAfrDeleteComponent("InstanceName250000");

  // The higher number is tied first, so taking the last one tied would give the wrong answer. So
  // would comparing texts: "InstanceName9" sorts after "InstanceName10" because '9' is greater
  // than '1'.
  tie("InstanceName10");
  tie("InstanceName9");
  controls = index.Collect(*window);
  EXPECT_EQ(controls["Pages/Item"]["instance"], "InstanceName10") << "numbers compare as numbers, not as texts";
  // The older control loses the item's entry but is still known as a control.
  EXPECT_TRUE(index.IsControlInstance("InstanceName9"));
  for (const char *instance : instances)
    KELCAfrComponentServices::KELCAfrDeleteComponent(instance);
  KELCAfrComponentServices::KELCAfrDeleteComponent("IndexTestWindow");
}
