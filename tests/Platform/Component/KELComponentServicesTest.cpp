//===- KELComponentServicesTest.cpp - Instantiating component files -------===//
#include "KELAfrPathComponent.h"
#include "KELCAfrComponent.h"
#include "KELCAfrComponentFile.h"
#include "KELCAfrComponentFileShelf.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrEventSeam.h"
#include "KELCAfrVariablesServices.h"
#include "KELComponentTestModels.h"
#include "KELObjectModel.h"
#include "KELSYPMetaClass.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {
using Services = KELCAfrComponentServices;

// Displaysettings is the form most tests build. Its section has one plain child and two that
// depend on $TestResetMode: one is built when the variable is on, the other when it is "0".
// Override names Sectioned as its class and gives it another model. Keep the count of 7 unique in
// this text, since a test swaps that value to tell two files apart.
const char *kSectionFile = R"(<?xml version="1.0"?>
<CAfrComponents>
  <Class Name="Displaysettings">
    <Component Class="KELCAfrForm" Name="DisplayForm">
      <Component Class="KELCAfrComponent" Name="Top" Model="KELTestSection">
        <Property Name="Title" Value="Display"/>
        <Property Name="Count" Value="7"/>
        <Property Name="Ratio" Value="0.5"/>
        <Component Class="KELCAfrComponent" Name="Child" Model="KELTestSection"/>
        <Component Class="KELCAfrComponent" Name="OnlyInReset" Model="KELTestSection" IfVariable="$TestResetMode"/>
        <Component Class="KELCAfrComponent" Name="OnlyOnScreen" Model="KELTestSection" IfVariable="$TestResetMode" IfValue="0"/>
      </Component>
    </Component>
  </Class>
  <Class Name="Sectioned">
    <Component Class="KELCAfrComponent" Name="Base" Model="KELAfrModelRoot">
      <Component Class="KELCAfrComponent" Name="Inner" Model="KELTestSection"/>
    </Component>
  </Class>
  <Class Name="Override">
    <Component Class="Sectioned" Name="Over" Model="KELTestSection">
      <Property Name="Count" Value="3"/>
    </Component>
  </Class>
</CAfrComponents>
)";

// A class made of another class, models of their own, a model given to the
// other class's root, typed properties, a hidden child, trees with their
// default models, a form item and a view template with bindings and events.
const char *kRepeatedFile = R"(<?xml version="1.0"?>
<CAfrComponents>
  <Class Name="Pane">
    <Component Class="KELCAfrForm" Name="Pane">
      <Property Name="RepresentationType" Value="Horizontal"/>
      <Component Class="KELCAfrComponent" Name="Lock" Model="KELTestSection"><Property Name="Count" Value="2"/></Component>
      <Component Class="KELCAfrForm" Name="ControlFrom"/>
    </Component>
  </Class>
  <Class Name="Repeated">
    <Component Class="Pane" Name="Outer" Model="KELTestSection">
      <Property Name="Title" Value="Colours"/>
      <Property Name="Count" Value="7"/>
      <Property Name="Ratio" Value="0.25"/>
      <Property Name="Flag" Value="1" Target="Component"/>
      <Property Name="Note" Value="kept as text" Target="Component"/>
      <Component Class="KELCAfrComponent" Name="Hidden" Model="KELTestSection"><Property Name="Visible" Value="0"/></Component>
      <Component Class="KELCAfrTree" Name="Nodes"><Component Class="KELCAfrTree" Name="Leaf"/></Component>
      <Component Class="KELCAfrFormItem" Name="Item"/>
    </Component>
  </Class>
  <ViewTemplate Model="KELTestSection" Representation="Undef">
    <Widget Class="KELVidFraFrame">
      <Widget Class="KELVidGPLabel" Name="SectionTitle"><Bind Property="Text" Source="Title"/></Widget>
      <Widget Class="KELVidGPLabel" Name="SectionCount"><Bind Property="Text" Source="Count"/></Widget>
    </Widget>
    <On Event="Cleared" Handler="ResetCB"/>
  </ViewTemplate>
</CAfrComponents>
)";

// The registry of instances, the component folders, the parsed files and the global variables are
// static and shared by the whole process, so the fixture sets up what a test needs and puts it all
// back afterwards. Each test has its own temporary directory.
class KELComponentServices : public testing::Test {
protected:
  void SetUp() override {
    KELRegisterTestModels();
    Services::SetComponentDirectories({KELString(_dir.Path().string())});
    _dir.Write("Pages/Display.xml", kSectionFile);
    _dir.Write("Pages/Repeated.xml", kRepeatedFile);
  }
  // Deletes the names the tests commonly use; a name that was not made only gives a failure
  // status, which is ignored. Tests that use other instance names must delete them themselves, or
  // the instances stay registered for the next test.
  void TearDown() override {
    for (const char *instance : {"DisplayComID", "SecondComID", "FirstComID", "BadComID", "Again"})
      Services::KELCAfrDeleteComponent(instance);
    Services::SetComponentDirectories({});
    Services::ForgetParsedFiles();
    // A variable left behind would change which elements the next test gets, because "not created"
    // is one of the states tested.
    KELCAfrVariablesServices::DeleteGlobalVariable("$TestResetMode");
  }

  /// Instantiates and returns the component, or null; output is kept quiet.
  KELSmartPtr<KELICAfrComponent> Make(const char *file, const char *className, const char *instance,
                                      HRESULT *status = nullptr) {
    KELICAfrComponent *made = nullptr;
    // Error messages go to standard output, so capturing it keeps the test log quiet and gives the
    // tests the text to check. The capture must end before the return, as a second one can't begin
    // while it is open.
    testing::internal::CaptureStdout();
    HRESULT result = Services::KELCAfrInstantiateComponent(file, className, instance, &made);
    _printed = testing::internal::GetCapturedStdout();
    if (status)
      *status = result;
    // The reference handed out becomes the caller's. The registry keeps the instance as well, so
    // dropping the result does not delete it.
    return KELSmartPtr<KELICAfrComponent>::Adopt(made);
  }

  // Null when the component is null, has no model or has a model of another type. The pointer is
  // borrowed: the component must keep its model for as long as it is used.
  static KELTestSection *SectionOf(const KELSmartPtr<KELICAfrComponent> &component) {
    return component ? dynamic_cast<KELTestSection *>(component->GetModel()) : nullptr;
  }

  KELTempDir _dir;
  std::string _printed;
};

TEST_F(KELComponentServices, InstantiatesFindsDeletesAndInstantiatesAgain) {
  KELSmartPtr<KELICAfrComponent> form = Make("Pages/Display.xml", "Displaysettings", "DisplayComID");
  ASSERT_TRUE(form) << _printed;
  EXPECT_EQ(form->GetComponentName(), "DisplayComID") << "the root takes the instance name";
  // The registry gives back the same object and not a copy.
  EXPECT_EQ(Services::KELCAfrGetComponent("DisplayComID"), form);

  KELSmartPtr<KELICAfrComponent> top = form->FindChild("Top");
  KELTestSection *section = SectionOf(top);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->GetName(), "Top") << "a model is named after its element";
  EXPECT_EQ(section->GetTitle(), KELUnicodeString("Display"));
  EXPECT_EQ(section->GetCount(), 7);
  EXPECT_DOUBLE_EQ(section->ratio, 0.5);
  KELSmartPtr<KELICAfrComponent> child = top->FindChild("Child");
  ASSERT_TRUE(child);
  // The models form a tree of their own that follows the components, here from the section of Top
  // to that of Child.
  EXPECT_EQ(child->GetModel()->GetParent(), section) << "a child's model is a child of the parent's model";
  EXPECT_EQ(section->GetChildElement("Child"), child->GetModel());

  // The root remembers where it came from. The file is given back as it was asked for, relative to
  // the component folders, so that it can be passed on to make another instance.
  KELSYPValue origin;
  ASSERT_EQ(form->GetProperty("PathComponent", origin), S_OK);
  auto *path = dynamic_cast<KELAfrPathComponent *>(origin.GetObject());
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->GetTemplateName(), "Displaysettings");
  EXPECT_EQ(path->GetXMLFile(), "Pages/Display.xml");

  // The name is still taken, so the second attempt must fail, and the message must say which name
  // was the cause.
  HRESULT status = S_OK;
  EXPECT_FALSE(Make("Pages/Display.xml", "Displaysettings", "DisplayComID", &status)) << "instance names are unique";
  EXPECT_LT(status, 0);
  EXPECT_NE(_printed.find("DisplayComID"), std::string::npos);

  EXPECT_EQ(Services::KELCAfrDeleteComponent("DisplayComID"), S_OK);
  EXPECT_FALSE(Services::KELCAfrGetComponent("DisplayComID"));
  // The second deletion finds nothing under the name and reports it instead of passing silently.
  EXPECT_EQ(Services::KELCAfrDeleteComponent("DisplayComID"), E_FAIL);
  // Deleting only takes the instance out of the registry as far as a holder can tell: form still
  // owns the tree, with the same model below it.
  EXPECT_EQ(SectionOf(form->FindChild("Top")), section) << "a holder's reference keeps the deleted component whole";

  KELSmartPtr<KELICAfrComponent> again = Make("Pages/Display.xml", "Displaysettings", "DisplayComID");
  ASSERT_TRUE(again) << _printed;
  // The old form is still held here, so a new object cannot reuse its address and the comparison
  // is meaningful.
  EXPECT_NE(again, form);
  EXPECT_NE(SectionOf(again->FindChild("Top")), section) << "each instance has its own models";
}

TEST_F(KELComponentServices, ListsTheInstancesThatBeginWithANameInNameOrder) {
  // Made out of order, with one name that is shorter than the beginning asked for and one that
  // shares nothing with it; both must be left out.
  const std::vector<std::string> made = {"Listed2", "Listed10", "ListedX", "List", "Other"};
  for (const std::string &instance : made)
    ASSERT_TRUE(Make("Pages/Display.xml", "Displaysettings", instance.c_str())) << _printed;
  // The order is that of the characters and not of the numbers: "Listed10" comes before "Listed2"
  // because '1' is less than '2', and the letter X follows the digits.
  EXPECT_EQ(Services::GetInstanceNames("Listed"), (std::vector<KELString>{"Listed10", "Listed2", "ListedX"}));
  EXPECT_EQ(Services::GetInstanceNames("Listed1"), std::vector<KELString>{"Listed10"});
  // "Listee" would stand between "ListedX" and "Other". A search that took the next name in order
  // without checking how it begins would wrongly return "Other".
  EXPECT_TRUE(Services::GetInstanceNames("Listee").empty());
  Services::KELCAfrDeleteComponent("Listed10");
  EXPECT_EQ(Services::GetInstanceNames("Listed"), (std::vector<KELString>{"Listed2", "ListedX"}))
      << "a deleted instance is not listed";
  // These names are not among those the fixture deletes, so they are removed here.
  for (const std::string &instance : made)
    Services::KELCAfrDeleteComponent(KELString(instance));
}

TEST_F(KELComponentServices, APathComponentMakesATwinAndClearingEmptiesAComponent) {
  KELSmartPtr<KELICAfrComponent> form = Make("Pages/Display.xml", "Displaysettings", "DisplayComID");
  ASSERT_TRUE(form) << _printed;
  KELSYPValue origin;
  ASSERT_EQ(form->GetProperty("PathComponent", origin), S_OK);
  auto *path = dynamic_cast<KELAfrPathComponent *>(origin.GetObject());
  ASSERT_NE(path, nullptr);
  // The origin of the first instance is enough to build a second one; only the instance name has
  // to differ.
  KELSmartPtr<KELICAfrComponent> twin =
      Make(path->GetXMLFile().ConvertToChar(), path->GetTemplateName().ConvertToChar(), "SecondComID");
  ASSERT_TRUE(twin) << _printed;
  EXPECT_EQ(SectionOf(twin->FindChild("Top"))->GetCount(), 7);

  KELSmartPtr<KELICAfrComponent> top = form->FindChild("Top");
  // Child and OnlyOnScreen. The variable has not been created and reads as "0", so OnlyInReset was
  // left out.
  ASSERT_EQ(top->GetChildren().size(), 2u);
  top->ClearContent();
  EXPECT_TRUE(top->GetChildren().empty());
  EXPECT_FALSE(top->FindChild("Child"));
  // The local pointer keeps the component alive after its parent lets go of it, so it can still be
  // examined and used as a parent below.
  EXPECT_EQ(form->RemoveChild(top.Get()), S_OK);
  EXPECT_EQ(top->GetParentComponent(), nullptr);
  EXPECT_EQ(form->RemoveChild(top.Get()), E_FAIL) << "only a child can be removed";
  EXPECT_EQ(form->AddChild(form.Get()), E_INVALIDARG) << "a component cannot hold itself";
  // Top has no parent any more, so the former parent may now go below it. Adding Top back to the
  // form would then close a ring, top to form to top, which is what the next line checks.
  ASSERT_EQ(top->AddChild(form.Get()), S_OK);
  EXPECT_EQ(form->AddChild(top.Get()), E_INVALIDARG) << "nor its own ancestor";
}

// Another implementation of the component interface: a tree of the
// framework's components holds none of it.
class ForeignComponent : public KELICAfrComponent {
public:
  // The members answer with the emptiest result their signatures allow. The test passes the object
  // to AddChild and RemoveChild only to see it refused, so nothing here needs to behave like a
  // working component.
  const KELString &GetComponentName() const override { return _name; }
  void SetComponentName(const KELString &name) override { _name = name; }
  const KELString &GetComponentClass() const override { return _name; }
  KELICAfrComponent *GetParentComponent() const override { return nullptr; }
  KELSmartPtr<KELICAfrComponent> FindChild(const KELString &) const override { return {}; }
  HRESULT CreateChild(const KELString &, const KELString &, const KELAfrPropertyBundle *,
                      KELICAfrComponent **) override {
    return E_NOTIMPL;
  }
  HRESULT AddChild(KELICAfrComponent *) override { return E_NOTIMPL; }
  HRESULT RemoveChild(KELICAfrComponent *) override { return E_NOTIMPL; }
  std::vector<KELSmartPtr<KELICAfrComponent>> GetChildren() const override { return {}; }
  void SetVisibility(bool) override {}
  bool GetVisibility() const override { return true; }
  KELAfrModelBase *GetModel() const override { return nullptr; }
  KELAfrModelBase *GetNearestModel() const override { return nullptr; }
  void SetModel(KELAfrModelBase *) override {}
  void SetController(KELICAfrComponentController *) override {}
  KELICAfrComponentController *GetController() const override { return nullptr; }
  HRESULT GetProperty(const KELString &, KELSYPValue &) const override { return E_FAIL; }
  HRESULT SetProperty(const KELString &, const KELSYPValue &) override { return E_FAIL; }
  void RefreshView() override {}
  void ClearContent() override {}
  HRESULT ReloadForm() override { return S_FALSE; }
  KELSmartPtr<KELVidWidget> GetView() const override { return {}; }
  HRESULT FireEvent(const KELString &, const KELListValKELString &, const KELSYPValue &) override { return S_FALSE; }
  void WriteSnapshot(nlohmann::json &) const override {}
  void WriteShownSnapshot(nlohmann::json &) const override {}

private:
  KELString _name = "Foreign";
};

TEST_F(KELComponentServices, ChildrenAreComponentsOfTheFrameworkOfAnyComponentClass) {
  KELString error;
  // Components are made directly by class name here, without a file or the registry, so no
  // instance is left to delete.
  KELSmartPtr<KELCAfrComponent> top = KELCAfrComponent::CreateOfClass("KELCAfrComponent", error);
  ASSERT_TRUE(top) << error.Str();
  for (const char *componentClass : {"KELCAfrForm", "KELCAfrFormItem", "KELCAfrTree", "KELCAfrWindow"}) {
    KELSmartPtr<KELCAfrComponent> child = KELCAfrComponent::CreateOfClass(componentClass, error);
    ASSERT_TRUE(child) << error.Str();
    ASSERT_EQ(top->AddChild(child.Get()), S_OK) << componentClass;
    EXPECT_EQ(child->GetParentComponent(), top.Get()) << componentClass;
    // A new child goes to the end of the list, which fixes the indexes used below.
    EXPECT_EQ(top->Children().back(), child) << componentClass;
  }
  // The loop added the form at 0, the form item at 1, the tree at 2 and the window at 3. Taking
  // out a middle one checks that the others stay: four less one leaves three.
  KELSmartPtr<KELCAfrComponent> tree = top->Children()[2];
  EXPECT_EQ(top->RemoveChild(tree.Get()), S_OK);
  EXPECT_EQ(tree->GetParentComponent(), nullptr);
  EXPECT_EQ(top->Children().size(), 3u);

  auto foreign = KELSmartPtr<ForeignComponent>::Adopt(new ForeignComponent());
  // A foreign child is an invalid argument, while a foreign component to remove is simply not
  // found among the children, hence the two different statuses. Null is treated the same way
  // below.
  EXPECT_EQ(top->AddChild(foreign.Get()), E_INVALIDARG) << "another implementation is no child";
  EXPECT_EQ(top->RemoveChild(foreign.Get()), E_FAIL);
  EXPECT_EQ(top->AddChild(nullptr), E_INVALIDARG);
  EXPECT_EQ(top->RemoveChild(nullptr), E_FAIL);
  // Still the three left by the removal: the refused calls changed nothing.
  EXPECT_EQ(top->Children().size(), 3u);
}

// A model whose construction changes the instance registry, as a model
// constructor instantiating its own parts may: it deletes the instance
// named `deleted` and instantiates `made` from the same file.
class RegistryChanger : public KELTestSection {
public:
  // Runs in the middle of instantiating the component that has this model, so the registry changes
  // after the outer call has begun and before it has finished. Anything the outer call remembered
  // about its place in the registry may be outdated by then.
  RegistryChanger() {
    // With nothing to delete the name is empty and the status is ignored.
    Services::KELCAfrDeleteComponent(deleted);
    // The reference handed out is released at once. The registry's own keeps the inner instance
    // alive, which is why it appears in the expected lists.
    KELICAfrComponent *inner = nullptr;
    if (!made.IsEmpty() &&
        SUCCEEDED(Services::KELCAfrInstantiateComponent("Pages/Display.xml", "Displaysettings", made, &inner)))
      inner->Release();
  }
  // Static because the factory builds the model without arguments. The test sets both just before
  // the instantiation that is to use them and empties them afterwards, as any later model of this
  // class would repeat the change.
  static inline KELString deleted;
  static inline KELString made;
};

TEST_F(KELComponentServices, AModelThatChangesTheRegistryWhileBuiltLeavesItWholeAndInOrder) {
  // Registers the class under the name that the Model attribute in the file uses, so the framework
  // builds it as it would any other model.
  KELObjectModel::Get().RegisterFactory("KELTestRegistryChanger",
                                        []() -> KELBaseUnknown * { return new RegistryChanger(); });
  _dir.Write("Pages/Changer.xml", R"(<?xml version="1.0"?>
<CAfrComponents><Class Name="Changer"><Component Class="KELCAfrComponent" Name="Top" Model="KELTestRegistryChanger"/></Class></CAfrComponents>
)");
  struct Case {
    const char *deleted;
    const char *made;
    std::vector<KELString> registry;
  };
  // The instance made is "B"; "C" follows it in the registry, "A" comes before.
  const Case cases[] = {
      {"C", "", {"A", "B"}},
      {"A", "", {"B", "C"}},
      {"C", "D", {"A", "B", "D"}},
      {"C", "Ba", {"A", "B", "Ba"}},
      {"", "Bb", {"A", "B", "Bb", "C"}},
      {"", "", {"A", "B", "C"}},
  };
  for (const Case &change : cases) {
    SCOPED_TRACE(std::string(change.deleted) + " deleted, " + change.made + " made");
    // Built anew for each row, since the row before emptied the registry.
    for (const char *instance : {"A", "C"})
      ASSERT_TRUE(Make("Pages/Display.xml", "Displaysettings", instance)) << _printed;
    RegistryChanger::deleted = change.deleted;
    RegistryChanger::made = change.made;
    // The returned pointer is dropped at once; only the registry's entry is examined from here on.
    EXPECT_TRUE(Make("Pages/Changer.xml", "Changer", "B")) << _printed;
    // Emptied before the checks, so that whatever is built later in the process leaves the
    // registry alone.
    RegistryChanger::deleted = RegistryChanger::made = KELString();
    const std::vector<KELString> &expected = change.registry;
    // An empty beginning matches every name, so this is the whole registry, in order. It also
    // requires that no earlier test has left an instance behind.
    EXPECT_EQ(Services::GetInstanceNames(""), expected);
    // The right names are not enough: each entry must also lead to the component of that name and
    // not to a neighbour's.
    for (const KELString &name : Services::GetInstanceNames(""))
      EXPECT_EQ(Services::KELCAfrGetComponent(name)->GetComponentName(), name);
    for (const KELString &name : Services::GetInstanceNames(""))
      Services::KELCAfrDeleteComponent(name);
  }
}

TEST_F(KELComponentServices, AnElementNamingAClassMayGiveItAnotherModel) {
  // The element in Override names the class Sectioned and adds a model of its own, so the tree has
  // the children of Sectioned below a section in place of the model root that the class gives.
  KELSmartPtr<KELICAfrComponent> made = Make("Pages/Display.xml", "Override", "DisplayComID");
  ASSERT_TRUE(made) << _printed;
  KELTestSection *section = SectionOf(made);
  ASSERT_NE(section, nullptr) << "the element's model replaces the class's";
  EXPECT_EQ(section->GetCount(), 3);
  // The instance name goes to the component, as for any root; the model keeps the name written in
  // the file.
  EXPECT_EQ(section->GetName(), "Over") << "the element names its new model";
  KELSmartPtr<KELICAfrComponent> inner = made->FindChild("Inner");
  ASSERT_TRUE(inner);
  // Inner comes from the class and not from the element, so its model must be moved below the
  // replacement or it would hang from a model no longer in use.
  EXPECT_EQ(inner->GetModel()->GetParent(), section) << "the children's models follow to the new model";
}

TEST_F(KELComponentServices, AModelGivenToAnInstanceGathersTheModelsBelowIt) {
  KELSmartPtr<KELICAfrComponent> form = Make("Pages/Display.xml", "Displaysettings", "DisplayComID");
  ASSERT_TRUE(form) << _printed;
  KELSmartPtr<KELICAfrComponent> top = form->FindChild("Top");
  // Models are linked through the nearest model above. The form has none, so the section of Top is
  // the root of its own model tree until the form is given one.
  ASSERT_EQ(top->GetModel()->GetParent(), nullptr) << "the form has no model to hold Top's";
  EXPECT_EQ(form->GetNearestModel(), nullptr);

  auto item = KELSmartPtr<KELTestSection>::Adopt(new KELTestSection());
  form->SetModel(item.Get());
  EXPECT_EQ(top->GetModel()->GetParent(), item.Get())
      << "an item attached to its template instance holds what is below";
  // Only the topmost models below the form are gathered; a model further down keeps the parent it
  // had.
  EXPECT_EQ(top->FindChild("Child")->GetModel()->GetParent(), top->GetModel());
  EXPECT_EQ(form->GetNearestModel(), item.Get());
  form->SetModel(nullptr);
  // The form is left without a model, and the one taken away must not go on holding children that
  // belong to the form.
  EXPECT_EQ(item->GetItemCount(), 0) << "nothing stays below a model taken away";
}

TEST_F(KELComponentServices, ElementsFollowTheirGlobalVariable) {
  // The first half depends on the variable not existing, so a value left by another test would be
  // noticed here.
  ASSERT_EQ(KELCAfrVariablesServices::IsExistingGlobalVariable("$TestResetMode"), 0);
  KELSmartPtr<KELICAfrComponent> first = Make("Pages/Display.xml", "Displaysettings", "FirstComID");
  ASSERT_TRUE(first) << _printed;
  // OnlyInReset has a variable but no value to compare with, so it needs the variable to be on.
  // OnlyOnScreen asks for "0" and is built, the opposite of its neighbour.
  EXPECT_FALSE(first->FindChild("Top")->FindChild("OnlyInReset")) << "a variable not created yet reads as \"0\"";
  EXPECT_TRUE(first->FindChild("Top")->FindChild("OnlyOnScreen"));

  ASSERT_EQ(KELCAfrVariablesServices::CreateGlobalVariable("$TestResetMode", "1"), S_OK);
  // The conditions are decided for each instantiation and not when the file is parsed: this second
  // instance uses the same parsed file and gets the other element.
  KELSmartPtr<KELICAfrComponent> second = Make("Pages/Display.xml", "Displaysettings", "SecondComID");
  ASSERT_TRUE(second) << _printed;
  KELSmartPtr<KELICAfrComponent> top = second->FindChild("Top");
  EXPECT_TRUE(top->FindChild("OnlyInReset"));
  EXPECT_FALSE(top->FindChild("OnlyOnScreen"));
  // The models of Child and OnlyInReset.
  EXPECT_EQ(SectionOf(top)->GetItemCount(), 2) << "the left-out element has no model either";
}

// What a reader of the window sees of a tree: its shown snapshot (components,
// models, views) and the value of every described property of every model.
nlohmann::json Described(KELICAfrComponent &root) {
  // The root is shown first, so that the snapshot also covers the views and not only the
  // components and models.
  root.SetVisibility(true);
  nlohmann::json described;
  KELCAfrEventSeam::WriteSnapshot(root, described["snapshot"]);
  // A std::function, because a lambda can't call itself through a variable declared with auto. It
  // captures by reference, so it must not outlive this call.
  std::function<void(KELICAfrComponent &, const std::string &)> walk = [&](KELICAfrComponent &component,
                                                                           const std::string &chain) {
    if (KELAfrModelBase *model = component.GetModel())
      if (auto introspectable = KELQueryInterface<KELISYPIntrospectable>(static_cast<KELSYPObject *>(model)))
        for (const KELString &name : introspectable->GetMetaClass()->GetAllPropertyNames()) {
          KELSYPValue value;
          // Properties that can't be read and those that hold an object are left out: what remains
          // is compared as text between trees built separately, where objects would differ by
          // identity.
          if (SUCCEEDED(introspectable->GetPropertyValue(name, value)) && !value.IsObject())
            described["models"][chain][name.Str()] = value.ToText().ConvertToUTF8();
        }
    // The key of a model is the chain of names from the root, such as "/Lock" for a direct child,
    // so two trees compare equal only if the models sit in the same places.
    for (const KELSmartPtr<KELICAfrComponent> &child : component.GetChildren())
      walk(*child, chain + "/" + child->GetComponentName().Str());
  };
  // The root is entered under an empty chain, without its own name.
  walk(root, "");
  return described;
}

// The first two instances of a class are built from the file, the second
// recording what its build did; the next ones are made from that. Each must
// be the tree a fresh build gives: the same components, properties, models,
// views, bindings and events.
TEST_F(KELComponentServices, AClassMadeAgainIsTheTreeAFreshBuildGives) {
  std::vector<nlohmann::json> made;
  // Rounds 0 and 1 are built from the file, rounds 2 and 3 from what round 1 recorded, and round 4
  // from the file again. The checks are the same in each, so a difference points to the way of
  // building.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    if (round == 4)
      Services::ForgetParsedFiles(); // the last is built from the file again
    KELSmartPtr<KELICAfrComponent> tree = Make("Pages/Repeated.xml", "Repeated", "Again");
    ASSERT_TRUE(tree) << _printed;
    // Described before the event below is fired, since its handler sets the count back to 0 and
    // would hide the value from the file.
    made.push_back(Described(*tree));
    KELTestSection *outer = SectionOf(tree);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->GetCount(), 7);
    EXPECT_EQ(outer->ratio, 0.25);
    // The model notes the current file in its constructor, so the file must be set as current even
    // when the tree is made from a recording.
    EXPECT_EQ(outer->fileAtConstruction, "Pages/Repeated.xml");
    // Hidden is switched off by a property in the file, which showing the root in Described must
    // not override.
    EXPECT_FALSE(tree->FindChild("Hidden")->GetVisibility());
    ASSERT_TRUE(tree->FindChild("Nodes")->GetModel()) << "a tree gets its default model";
    KELSYPValue flag;
    // Flag is written with the component as its target, so it is read from there and not from the
    // section.
    ASSERT_EQ(tree->GetProperty("Flag", flag), S_OK);
    EXPECT_TRUE(flag.IsInt()) << "a whole number written for the component is kept as one";
    // The view shows the bound properties and its events reach the model.
    KELSmartPtr<KELVidWidget> view = tree->GetView();
    ASSERT_TRUE(view);
    ASSERT_NE(view->FindDescendant("SectionTitle"), nullptr);
    EXPECT_EQ(view->FindDescendant("SectionTitle")->GetText(), KELUnicodeString("Colours"));
    // The status is S_FALSE although the view template routes the event to the model, so the
    // effect is checked on the count and not on the status.
    EXPECT_EQ(tree->FireEvent("Cleared", {}, KELSYPValue()), S_FALSE);
    EXPECT_EQ(outer->GetCount(), 0) << "the routed handler ran";
    // The label was bound when the view was built. Showing the new count proves that the binding
    // is live in this tree and not merely a copied text.
    EXPECT_EQ(view->FindDescendant("SectionCount")->GetText(), KELUnicodeString("0"));
    // The next round uses the same instance name, which must be free again.
    ASSERT_EQ(Services::KELCAfrDeleteComponent("Again"), S_OK);
  }
  // Everything is compared with round 0, the plain build from the file.
  for (std::size_t round = 1; round < made.size(); ++round)
    EXPECT_EQ(made[round], made[0]) << round;
  // Guards against comparing trees that are equally empty: this value has to come through the
  // class Pane, which Repeated names as its class.
  EXPECT_EQ(made[0]["models"]["/Lock"]["Count"], "2");
}

// Of the files asked for once, only the last few are kept parsed; another is
// parsed again from the text first read. A class built after its file was put
// away, at its second build and then from what that build recorded, is the
// tree its first build gave, though the file on the disk has changed meanwhile.
TEST_F(KELComponentServices, AClassBuiltAfterItsFileWasPutAwayIsTheTreeItsFirstBuildGave) {
  auto putAway = [&](int round) {
    // One file more than the shelf keeps, so the file under test is pushed out even if it was the
    // last one used.
    for (std::size_t i = 0; i <= KELCAfrComponentFileShelf::KeptParsed; ++i) {
      // The round is part of the name because each file must be new to the shelf. One asked for
      // again is not counted among the new files and would push nothing out.
      const std::string name = "Other" + std::to_string(round) + "_" + std::to_string(i);
      const std::string file = "Pages/" + name + ".xml";
      _dir.Write(file, "<CAfrComponents><Class Name=\"" + name + "\"><Component Class=\"KELCAfrComponent\" Name=\"" +
                           name + "\" Model=\"KELTestSection\"/></Class></CAfrComponents>");
      // A fatal assertion in here leaves only the lambda; the test itself goes on to its next
      // round.
      ASSERT_TRUE(Make(file.c_str(), name.c_str(), "SecondComID")) << _printed;
      ASSERT_EQ(Services::KELCAfrDeleteComponent("SecondComID"), S_OK);
    }
  };
  std::vector<nlohmann::json> made;
  // Three rounds give three ways of building: the first build, the second that records, and the
  // third from the recording, each after the file has been put away.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    KELSmartPtr<KELICAfrComponent> tree = Make("Pages/Repeated.xml", "Repeated", "Again");
    ASSERT_TRUE(tree) << _printed;
    made.push_back(Described(*tree));
    ASSERT_EQ(Services::KELCAfrDeleteComponent("Again"), S_OK);
    // From here on the file on the disk has no class at all, so a later round that read it again
    // would fail to build instead of giving a slightly different tree.
    _dir.Write("Pages/Repeated.xml", "<CAfrComponents/>");
    putAway(round);
  }
  EXPECT_EQ(made[1], made[0]);
  EXPECT_EQ(made[2], made[0]);
  EXPECT_EQ(made[0]["models"]["/Lock"]["Count"], "2");
}

TEST_F(KELComponentServices, ReadsAFileOncePerProcess) {
  ASSERT_TRUE(Make("Pages/Display.xml", "Displaysettings", "FirstComID")) << _printed;
  // The class is gone from the disk, so a second instance can only come from the text already
  // read.
  _dir.Write("Pages/Display.xml", "<CAfrComponents/>");
  KELSmartPtr<KELICAfrComponent> second = Make("Pages/Display.xml", "Displaysettings", "SecondComID");
  EXPECT_TRUE(second) << "the templates read the first time are used again: " << _printed;

  // After this the same request must read the changed file, and fails because the class is no
  // longer there.
  Services::ForgetParsedFiles();
  HRESULT status = S_OK;
  EXPECT_FALSE(Make("Pages/Display.xml", "Displaysettings", "Again", &status));
  EXPECT_NE(_printed.find("unknown class \"Displaysettings\""), std::string::npos) << _printed;
}

TEST_F(KELComponentServices, ModelsSeeTheFileBeingInstantiated) {
  KELSmartPtr<KELICAfrComponent> form = Make("Pages/Display.xml", "Displaysettings", "DisplayComID");
  ASSERT_TRUE(form) << _printed;
  // The model notes the file while it is constructed, which is the only time it can be asked for:
  // after the instantiation nothing is current any more.
  EXPECT_EQ(SectionOf(form->FindChild("Top"))->fileAtConstruction, "Pages/Display.xml")
      << "the file as it was asked for, relative to the component folders";
  EXPECT_TRUE(Services::GetCurrentXMLFile().IsEmpty()) << "no file is current between instantiations";
}

TEST_F(KELComponentServices, ClassesOfTheObjectModelNeedNoTemplate) {
  // The file has no class of this name, so the name is looked up among the classes of the object
  // model. The component is made around a model of that class and reports the class name as its
  // own.
  KELSmartPtr<KELICAfrComponent> made = Make("Pages/Display.xml", "KELTestSection", "DisplayComID");
  ASSERT_TRUE(made) << _printed;
  EXPECT_EQ(made->GetComponentClass(), "KELTestSection");
  EXPECT_NE(SectionOf(made), nullptr);
}

TEST_F(KELComponentServices, BadFilesGiveMessagesNamingFileLineAndName) {
  // Made before the failures, to show at the end that they did not disturb an instance already
  // registered.
  ASSERT_TRUE(Make("Pages/Display.xml", "Displaysettings", "FirstComID")) << _printed;
  struct Case {
    const char *title;
    const char *content; // null: no file at all
    const char *className;
    std::vector<std::string> expected;
  };
  auto wrap = [](const char *inner) {
    return std::string("<CAfrComponents>\n  <Class Name=\"P\">\n") + inner + "\n  </Class>\n</CAfrComponents>\n";
  };
  const std::string unknownClass = wrap("    <Component Class=\"KELCAfrForm\" Name=\"F\">\n      <Component "
                                        "Class=\"KELNoSuchThing\" Name=\"X\"/>\n    </Component>");
  const std::string unknownProperty =
      wrap("    <Component Class=\"KELCAfrComponent\" Name=\"S\" Model=\"KELTestSection\">\n      <Property "
           "Name=\"Colour\" Value=\"red\"/>\n    </Component>");
  const std::string wrongType =
      wrap("    <Component Class=\"KELCAfrComponent\" Name=\"S\" Model=\"KELTestSection\">\n\n      <Property "
           "Name=\"Count\" Value=\"many\"/>\n    </Component>");
  const std::string readOnly = wrap("    <Component Class=\"KELCAfrComponent\" Name=\"S\" Model=\"KELTestSection\">\n  "
                                    "    <Property Name=\"Kind\" Value=\"x\"/>\n    </Component>");
  const std::string unknownModel = wrap("    <Component Class=\"KELCAfrComponent\" Name=\"S\" Model=\"KELNoModel\"/>");
  const std::string missingName =
      wrap("    <Component Class=\"KELCAfrComponent\" Name=\"S\">\n      <Property Value=\"1\"/>\n    </Component>");
  const Case cases[] = {
      {"missing file", nullptr, "P", {"Pages/Missing.xml", "not found"}},
      {"broken XML",
       "<CAfrComponents>\n  <Class Name=\"P\">\n    <Component Class=\"KELCAfrForm\"\n</CAfrComponents>",
       "P",
       {"Bad.xml:4:", "XML error"}},
      {"wrong root", "<Components/>", "P", {"Bad.xml:1", "<CAfrComponents>"}},
      {"unknown class", unknownClass.c_str(), "P", {"Bad.xml:4", "KELNoSuchThing"}},
      {"class not in file", unknownClass.c_str(), "Q", {"Bad.xml", "unknown class \"Q\""}},
      {"property the model lacks", unknownProperty.c_str(), "P", {"Bad.xml:4", "Colour", "KELTestSection"}},
      {"value of wrong type", wrongType.c_str(), "P", {"Bad.xml:5", "Count", "many", "int"}},
      {"read-only property", readOnly.c_str(), "P", {"Bad.xml:4", "Kind", "read only"}},
      {"unknown model class", unknownModel.c_str(), "P", {"Bad.xml:3", "KELNoModel"}},
      {"property without name", missingName.c_str(), "P", {"Bad.xml:4", "Name"}},
  };
  for (const Case &c : cases) {
    // The bad files share one path, so a text parsed in an earlier round would otherwise be used
    // again.
    Services::ForgetParsedFiles();
    std::string file = c.content ? "Pages/Bad.xml" : "Pages/Missing.xml";
    if (c.content)
      _dir.Write(file, c.content);
    HRESULT status = S_OK;
    KELSmartPtr<KELICAfrComponent> made = Make(file.c_str(), c.className, "BadComID", &status);
    EXPECT_FALSE(made) << c.title;
    EXPECT_LT(status, 0) << c.title;
    EXPECT_FALSE(Services::KELCAfrGetComponent("BadComID")) << c.title << ": nothing is registered";
    // The last error and the printed text must carry the same message, as a host may rely on
    // either.
    std::string message = Services::GetLastError().Str();
    EXPECT_NE(_printed.find(message), std::string::npos) << c.title << ": the message is printed";
    for (const std::string &part : c.expected)
      EXPECT_NE(message.find(part), std::string::npos) << c.title << ": \"" << message << "\" lacks \"" << part << "\"";
  }
  // Forgetting the parsed files in each round concerns the templates only; the registered instance
  // and its models are untouched.
  KELSmartPtr<KELICAfrComponent> earlier = Services::KELCAfrGetComponent("FirstComID");
  ASSERT_TRUE(earlier) << "what was instantiated before stays";
  EXPECT_EQ(SectionOf(earlier->FindChild("Top"))->GetCount(), 7);
  EXPECT_TRUE(Make("Pages/Display.xml", "Displaysettings", "SecondComID"))
      << "the framework stays usable: " << _printed;
}

TEST_F(KELComponentServices, FindsEachNameItsOwnFileAlongTheFoldersInUse) {
  std::string other = kSectionFile;
  // Replaces the nine characters of Value="7" with a text of the same length. It is the first
  // match in the file and belongs to the count of Top, so this copy differs in that number alone:
  // 9 in place of 7.
  other.replace(other.find("Value=\"7\""), 9, "Value=\"9\"");
  _dir.Write("Pages/Other.xml", other);
  KELSmartPtr<KELICAfrComponent> display = Make("Pages/Display.xml", "Displaysettings", "FirstComID");
  KELSmartPtr<KELICAfrComponent> second = Make("Pages/Other.xml", "Displaysettings", "SecondComID");
  ASSERT_TRUE(display && second) << _printed;
  EXPECT_EQ(SectionOf(display->FindChild("Top"))->GetCount(), 7);
  // Both files have a class of the same name, so the files must be kept apart by where they were
  // found and not by the class asked for.
  EXPECT_EQ(SectionOf(second->FindChild("Top"))->GetCount(), 9) << "a name found before does not stand for another";

  // Other folders: the same name is looked for along them, not taken from before.
  KELTempDir elsewhere;
  elsewhere.Write("Pages/Display.xml", other);
  // The parsed files are not forgotten here. The count of 9 below therefore shows that the same
  // relative name led to the file in the new folder, and not to the one parsed earlier.
  Services::SetComponentDirectories({KELString(elsewhere.Path().string())});
  KELSmartPtr<KELICAfrComponent> moved = Make("Pages/Display.xml", "Displaysettings", "DisplayComID");
  ASSERT_TRUE(moved) << _printed;
  EXPECT_EQ(SectionOf(moved->FindChild("Top"))->GetCount(), 9);
}

TEST_F(KELComponentServices, AMissingFileIsReportedAtEachAttemptAndFoundOnceWritten) {
  // Two attempts, because the second must report the failure with the same message and not stay
  // silent about a name already known to be missing.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    HRESULT status = S_OK;
    EXPECT_FALSE(Make("Pages/Later.xml", "Displaysettings", "BadComID", &status)) << attempt;
    EXPECT_LT(status, 0) << attempt;
    EXPECT_NE(_printed.find("\"Pages/Later.xml\" is not found"), std::string::npos) << attempt << ": " << _printed;
  }
  // The instance name is free although two attempts used it, since a failed instantiation
  // registers nothing.
  _dir.Write("Pages/Later.xml", kSectionFile);
  EXPECT_TRUE(Make("Pages/Later.xml", "Displaysettings", "BadComID"))
      << "a name not found is looked for again: " << _printed;
}

TEST_F(KELComponentServices, FindsFilesOnlyInsideTheComponentFolders) {
  _dir.Write("Outside.xml", kSectionFile);
  EXPECT_FALSE(Services::FindComponentFile("Pages/Display.xml").IsEmpty());
  EXPECT_FALSE(Services::FindComponentFile("Pages\\Display.xml").IsEmpty()) << "backslashes separate folders too";
  // The file exists at that place, and even inside the component folder, so the empty answer comes
  // from the climbing step in the name and not from a missing file.
  EXPECT_TRUE(Services::FindComponentFile("Pages/../Outside.xml").IsEmpty()) << "a relative name may not climb";
  EXPECT_TRUE(Services::FindComponentFile("").IsEmpty());
  KELString absolute = KELString((_dir.Path() / "Outside.xml").string());
  // A full path is returned as given, without a search along the folders.
  EXPECT_EQ(Services::FindComponentFile(absolute), absolute) << "a host may name a file by its full path";
}

TEST(KELCAfrVariablesServices, CreateKeepsAnExistingValue) {
  // Variables belong to the process and not to a fixture, so the test uses a name of its own and
  // deletes it at the end.
  const char *name = "$TestVariable";
  EXPECT_EQ(KELCAfrVariablesServices::SetGlobalVariable(name, "1"), E_FAIL) << "only existing variables are set";
  ASSERT_EQ(KELCAfrVariablesServices::CreateGlobalVariable(name, "1"), S_OK);
  // Creating a variable that exists fails and leaves the value alone, as the read below shows with
  // "1" still there. Changing a value is left to SetGlobalVariable, which in turn creates nothing.
  EXPECT_EQ(KELCAfrVariablesServices::CreateGlobalVariable(name, "0"), E_FAIL);
  KELString value;
  ASSERT_EQ(KELCAfrVariablesServices::GetGlobalVariable(name, value), S_OK);
  EXPECT_EQ(value, "1");
  EXPECT_EQ(KELCAfrVariablesServices::SetGlobalVariable(name, "0"), S_OK);
  KELCAfrVariablesServices::GetGlobalVariable(name, value);
  EXPECT_EQ(value, "0");
  EXPECT_EQ(KELCAfrVariablesServices::IsExistingGlobalVariable(name), 1);
  EXPECT_EQ(KELCAfrVariablesServices::DeleteGlobalVariable(name), S_OK);
  EXPECT_EQ(KELCAfrVariablesServices::IsExistingGlobalVariable(name), 0);
}
} // namespace

TEST_F(KELComponentServices, AFifoInPlaceOfAComponentFileIsRefusedWithoutWaiting) {
  KELTempDir fifoDir;
  const std::string fifo = (fifoDir.Path() / "Piped.CATCAfr").string();
  // The pipe has no writer, and opening one for reading normally waits until there is one. The
  // file type must therefore be checked without a waiting open, or the test would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  KELString error;
  // Calls the file class directly, without the services and their folders, so the message compared
  // below is the loader's own.
  EXPECT_EQ(KELCAfrComponentFile::Load(fifo, error), nullptr);
  EXPECT_EQ(error, KELString("Component file \"" + fifo +
                             "\" cannot be opened: it is not a regular file (a FIFO, device or socket is never read)"));
}

TEST_F(KELComponentServices, AConditionValueNoVariableHoldsIsReportedAndTheRestIsBuilt) {
  _dir.Write(
      "Pages/Conditions.xml",
      "<CAfrComponents>\n  <Class Name=\"P\">\n    <Component Class=\"KELCAfrForm\" Name=\"F\">\n"
      "      <Component Class=\"KELCAfrComponent\" Name=\"Never\" IfVariable=\"$TestResetMode\" IfValue=\"NaN\"/>\n"
      "      <Component Class=\"KELCAfrComponent\" Name=\"Off\" IfVariable=\"$TestResetMode\" IfValue=\"0\"/>\n"
      "      <Component Class=\"KELCAfrComponent\" Name=\"Plain\" IfValue=\"x\"/>\n"
      "    </Component>\n  </Class>\n</CAfrComponents>\n");
  // The warning goes to standard error, while Make captures standard output; the two captures are
  // separate and may overlap.
  testing::internal::CaptureStderr();
  KELSmartPtr<KELICAfrComponent> form = Make("Pages/Conditions.xml", "P", "DisplayComID");
  const std::string shown = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(form) << _printed;
  EXPECT_FALSE(form->FindChild("Never"));
  // The variable does not exist and reads as "0", so this condition holds, and the warning about
  // its neighbour did not stop the rest of the file.
  EXPECT_TRUE(form->FindChild("Off"));
  // Compared as a whole and not searched, so a second line, for example about the value "x" of
  // Plain, would fail the test.
  EXPECT_EQ(shown, _dir.Path().string() +
                       "/Pages/Conditions.xml:4:8: the condition value \"NaN\" is neither \"0\" nor \"1\": the element "
                       "<Component> is never shown\n")
      << "one line, for the condition alone: a value without a variable or switch is no condition";
}

// A refresh walks only what is shown, yet nothing hidden is left without a
// view or out of place: a child made below a hidden component gets its view,
// a hidden view moved away comes back, and showing brings the children along.
TEST_F(KELComponentServices, ARefreshLeavesNothingHiddenWithoutAViewOrOutOfPlace) {
  KELSmartPtr<KELICAfrComponent> form = Make("Pages/Display.xml", "Displaysettings", "DisplayComID");
  ASSERT_TRUE(form) << _printed;
  KELSmartPtr<KELICAfrComponent> top = form->FindChild("Top");
  KELSmartPtr<KELICAfrComponent> child = top ? top->FindChild("Child") : nullptr;
  ASSERT_TRUE(child);
  // Hidden through its model before the form is first shown, so no view has been made for it while
  // it was visible.
  SectionOf(top)->SetVisibility(false);
  form->SetVisibility(true);

  KELSmartPtr<KELVidWidget> formView = form->GetView(), topView = top->GetView(), childView = child->GetView();
  ASSERT_TRUE(formView && topView && childView) << "the children of a hidden component get their views too";
  EXPECT_EQ(topView->GetParent(), formView.Get());
  EXPECT_EQ(childView->GetParent(), topView.Get());
  EXPECT_FALSE(topView->IsVisible());

  // Takes the view out behind the component's back. The local pointer keeps it alive meanwhile, so
  // the refresh can put back the same view.
  formView->RemoveChild(topView.Get());
  form->RefreshView();
  EXPECT_EQ(topView->GetParent(), formView.Get()) << "a hidden view taken out of its container is put back";
  EXPECT_FALSE(topView->IsVisible());

  // Called while the parent is hidden as well, so the child has a reason of its own to stay hidden
  // once the parent is shown.
  child->SetVisibility(false);
  EXPECT_FALSE(childView->IsVisible());
  // Top was hidden through its model, so the model is made visible before the component is shown.
  SectionOf(top)->SetVisibility(true);
  top->SetVisibility(true);
  EXPECT_TRUE(topView->IsVisible());
  EXPECT_FALSE(childView->IsVisible()) << "a child hidden by its own flag stays hidden";
  // The same two steps for the child, first the model and then the component, now below a parent
  // that is already visible.
  SectionOf(child)->SetVisibility(true);
  child->SetVisibility(true);
  EXPECT_TRUE(childView->IsVisible());
  // Showing and hiding left the view in its container, so no refresh is needed to bring it back.
  EXPECT_EQ(childView->GetParent(), topView.Get());
}
