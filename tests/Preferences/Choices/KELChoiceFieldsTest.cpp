//===- KELChoiceFieldsTest.cpp - What the window draws of choice fields, and its events -===//
#include "KELChoicesTestInstallation.h"

#include "KELAfrTitledOptions.h"
#include "KELCAfrComponentControllerArg.h"
#include "KELCAfrEventSeam.h"
#include "KELICAfrComponentController.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {
// Checks what the form shows for choice settings (radio groups, combos, image combos, picture
// choosers, colours) and what a window event does to the stored setting. A control is built in a
// test installation from a data type, a setting name, XML and a representation; its fields are
// then read directly or changed by a JSON event. Such an event reaches the control only through
// the controller set by Forward, so the order is Build, Forward, Send. The checks keep three
// things apart: the value in the form field, the control's value text and the stored value.
const char *const kTitles013 = "Grid0.Title = \"Zero\";\nGrid1.Title = \"One\";\nGrid3.Title = \"Three\";\n"
                               "Grid.MaxIndex = \"3\";\n";

// Converts to UTF-8 so that the result compares with plain string literals. The field is
// dereferenced unchecked, so a caller asserts it first.
std::vector<std::string> ChoicesOf(const KELCAfrFormItemField *field) {
  std::vector<std::string> texts;
  for (const auto &choice : field->GetChoices())
    texts.push_back(TextOf(choice.Get()).ConvertToUTF8());
  return texts;
}

/// Hands every value change of the form to the control, as the item does.
class ForwardingController : public KELICAfrComponentController {
public:
  // Keeps a reference and no ownership, so no event may be dispatched once the control is gone.
  explicit ForwardingController(KELCAfrPreferenceControl &control) : _control(control) {}
  HRESULT OnComponentEvent(KELCAfrComponentControllerArg *arg) override {
    // Other events are answered with success and left uncounted, so `changes` counts value changes
    // alone.
    if (arg->GetEventID() != "ValueChanged")
      return S_OK;
    KELUnicodeString status;
    // Counted before the control decides, so a change that writes nothing counts too: a selection
    // and its deselection give 2.
    ++changes;
    // The property ID tells the control which field changed. Its result is returned unaltered, so
    // a refusal by the control is not hidden from the dispatcher.
    return _control.OnValueChanged(_control.GetSettingName(), arg->GetValue().GetObject(), arg->GetPropertyID(),
                                   status);
  }
  int changes = 0;

private:
  KELCAfrPreferenceControl &_control;
};

/// An installation whose form hands its events to the control built in it.
struct SeamInstallation : KELChoicesTestInstallation {
  using KELChoicesTestInstallation::KELChoicesTestInstallation;

  // Needs a built control, so it comes after Build and before the first Send. The returned pointer
  // is for reading `changes`; a test that does not count may drop it.
  KELSmartPtr<ForwardingController> Forward(KELCAfrPreferenceControl &control) {
    auto controller = KELSmartPtr<ForwardingController>::Adopt(new ForwardingController(control));
    holder->SetController(controller.Get());
    return controller;
  }

  /// Sends the window's event for `field` of the form item `formItem`.
  HRESULT Send(const char *formItem, const char *field, const nlohmann::json &value) {
    // The value keeps its JSON type: a radio button sends the number 1 or 0, a combo the title as
    // a string.
    nlohmann::json event = {{"component", std::string("ControlFrom/") + formItem},
                            {"event", "ValueChanged"},
                            {"items", {field}},
                            {"value", value}};
    KELString error;
    // A failed dispatch fails the test here, with the error text. A test that expects a refusal
    // therefore calls DispatchEvent itself.
    HRESULT status = KELCAfrEventSeam::DispatchEvent(holder.Get(), event.dump(), &error);
    EXPECT_TRUE(SUCCEEDED(status)) << error.Str();
    return status;
  }
};

// Both names come from the option number: 3 gives the field Radio_Grid3 in the form item
// RadioControl3. A missing field yields a text that matches no title, so the comparison fails
// legibly instead of dereferencing null.
KELUnicodeString TitleOf(KELChoicesTestInstallation &installation, int option) {
  KELString formItem = KELString::Format("RadioControl%d", option);
  KELCAfrFormItemField *field = installation.Field(formItem, KELString::Format("Radio_Grid%d", option));
  return field ? field->GetTitle() : KELUnicodeString("<no field>");
}
} // namespace

TEST(KELChoiceFields, EveryRadioOptionShowsItsTitleAndHelpBesideItsButton) {
  struct Case {
    const char *dataType;
    const char *xml;
  };
  // The same titles must appear whether the setting is a plain int, a string with an enum, or a
  // placeholder without XML. The enum has four values, so option 3 lies within it although option
  // 2 has no title.
  const Case cases[] = {
      {"int", "<int/>"},
      {"string", "<string><enum><value>a</value><value>b</value><value>c</value><value>d</value></enum></string>"},
      {"PlaceHolderControl", ""},
  };
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation(std::string(kTitles013) + "Grid3.ShortHelp = \"The third\";\n");
    auto control = installation.Build(c.dataType, "Grid", c.xml, "Radio");
    ASSERT_TRUE(control) << c.dataType;
    EXPECT_EQ(TitleOf(installation, 0), KELUnicodeString("Zero")) << c.dataType;
    EXPECT_EQ(TitleOf(installation, 1), KELUnicodeString("One")) << c.dataType;
    EXPECT_EQ(TitleOf(installation, 3), KELUnicodeString("Three")) << c.dataType;
    EXPECT_EQ(installation.Field("RadioControl3", "Radio_Grid3")->GetShortHelp(), KELUnicodeString("The third"));
    EXPECT_TRUE(TextOf(installation.Field("RadioControl3", "Grid3")->GetValue()).IsEmpty())
        << "the label field of the option stays empty";
  }
}

// No representation is passed, so the enum alone makes the radio group. Mode0 has no title and
// falls back to its key, while Mode1 takes "Fast".
TEST(KELChoiceFields, RadioOptionsOfTheMetadataEnumAreTitledByTheirKeyWithoutATitle) {
  KELChoicesTestInstallation installation("Mode1.Title = \"Fast\";\n");
  installation.Build("int", "Mode", "<int><enum><value>a</value><value>b</value></enum></int>");
  EXPECT_EQ(installation.Field("RadioControl0", "Radio_Mode0")->GetTitle(), KELUnicodeString("Mode0"));
  EXPECT_EQ(installation.Field("RadioControl1", "Radio_Mode1")->GetTitle(), KELUnicodeString("Fast"));
}

TEST(KELChoiceFields, ARadioOptionIsReadOnlyFromTheExactNameOfItsField) {
  struct Case {
    const char *event;
    int option;
  };
  // The prefix Radio_ is optional, so "Grid12" gives 12, but the rest must be the setting name and
  // a plain number. "Radio_Grid03" is refused although 03 reads as 3, which leaves one spelling
  // per option. The result -1 means that the event names no option.
  const Case cases[] = {
      {"Radio_Grid3", 3}, {"Radio_Grid0", 0},   {"Grid12", 12},       {"Radio_Grid3x", -1}, {"Radio_Grid03", -1},
      {"Radio_Grid", -1}, {"Radio_Grid-1", -1}, {"Radio_Other3", -1}, {"xRadio_Grid3", -1}, {"", -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KELAfrTitledOptions::OptionFromEvent(c.event, "Grid"), c.option) << c.event;
}

// Images are listed up to the first option without a path. Grid2 has none, so I_Gap.png of Grid3
// is left out, and the store value 7 of Grid1 does not change the list.
TEST(KELChoiceFields, AnImageComboListsTheImageNamesOfItsOptions) {
  const char *resources = "Grid0.ImagePath = \"icons/I_Small.png\";\nGrid1.ImagePath = \"I_Large.png\";\n"
                          "Grid1.ImageStoreValue = \"7\";\nGrid3.ImagePath = \"I_Gap.png\";\n";
  struct Case {
    const char *dataType;
    const char *xml;
    const char *formItem;
  };
  const Case cases[] = {{"int", "<int/>", "IntControlGrid"}, {"PlaceHolderControl", "", "PlaceHolderControlGrid"}};
  for (const Case &c : cases) {
    KELChoicesTestInstallation installation("", resources);
    installation.Build(c.dataType, "Grid", c.xml, "ImageCombo");
    KELCAfrFormItemField *field = installation.Field(c.formItem, "ImageCombo_Grid");
    ASSERT_TRUE(field) << c.dataType;
    EXPECT_EQ(ChoicesOf(field), (std::vector<std::string>{"icons/I_Small.png", "I_Large.png"})) << c.dataType;
    EXPECT_TRUE(field->IsNonEditable());
    // The field holds a position in the list, so 0 stands for icons/I_Small.png.
    EXPECT_EQ(IntOf(field->GetValue()), 0);
  }
}

TEST(KELChoiceFields, ARadioClickThroughTheWindowWritesTheSelectionOnce) {
  SeamInstallation installation(kTitles013);
  installation.Store("Grid", 1);
  auto control = installation.Build("int", "Grid", "<int/>", "Radio");
  auto controller = installation.Forward(*control);

  // The window sends the new option's selection, then the old one's deselection.
  installation.Send("RadioControl3", "Radio_Grid3", 1);
  EXPECT_EQ(installation.Stored("Grid", -1), 3);
  // 42 is no option, so a write caused by the deselection could not go unnoticed.
  installation.Store("Grid", 42);
  installation.Send("RadioControl1", "Radio_Grid1", 0);
  EXPECT_EQ(installation.Stored("Grid", -1), 42) << "the deselection writes nothing";
  EXPECT_EQ(controller->changes, 2);
  // The control still tells 3, because the 42 went into the setting behind its back and nothing
  // refreshed the control.
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("3"));
  // Option 1 was stored before the build, so its flag has to be cleared when option 3 is selected.
  EXPECT_EQ(IntOf(installation.Field("RadioControl3", "Radio_Grid3")->GetValue()), 1);
  EXPECT_EQ(IntOf(installation.Field("RadioControl1", "Radio_Grid1")->GetValue()), 0);
}

TEST(KELChoiceFields, AComboTakesTheChosenTitleFromTheWindow) {
  SeamInstallation installation(kTitles013);
  auto control = installation.Build("int", "Grid", "<int/>", "Combo");
  installation.Forward(*control);
  // "Three" is at position 2 of the list but belongs to option 3, so storing the position would
  // fail here.
  installation.Send("IntControlGrid", "ListOfUnicodeStringGrid", "Three");
  EXPECT_EQ(installation.Stored("Grid", -1), 3);
  // Built by hand because Send expects success, and this event has to be refused.
  nlohmann::json typed = {{"component", "ControlFrom/IntControlGrid"},
                          {"event", "ValueChanged"},
                          {"items", {"ListOfUnicodeStringGrid"}},
                          {"value", "typed, no title"}};
  EXPECT_EQ(KELCAfrEventSeam::DispatchEvent(installation.holder.Get(), typed.dump()), E_INVALIDARG)
      << "a text that names no option is refused";
  EXPECT_EQ(installation.Stored("Grid", -1), 3) << "a text that names no option is not written";
}

TEST(KELChoiceFields, PictureChoosersStoreTheValueOfThePictureChosenInTheWindow) {
  // The window sends the 0-based picture index; the second line thickness
  // chooser reports positions from one, which its control stores as they come.
  struct Case {
    const char *representation;
    const char *field;
    int index;
    int stored;
  };
  // The first four rows store one more than the index, so picture 2 of LineType becomes 3.
  // CursorType and ArrowType store the index itself.
  const Case cases[] = {
      {"LineType", "LineType_Pen", 2, 3},
      {"LineThickness", "LineThickness_Pen", 4, 5},
      {"LineThicknessV2", "LineThickness_Pen", 4, 5},
      {"SymbolType", "SymbolType_Pen", 0, 1},
      {"CursorType", "CursorType_Pen", 9, 9},
      {"ArrowType", "ArrowType_Pen", 3, 3},
  };
  for (const Case &c : cases) {
    SeamInstallation installation;
    auto control = installation.Build("int", "Pen", "<int/>", c.representation);
    installation.Forward(*control);
    installation.Send("IntControlPen", c.field, c.index);
    EXPECT_EQ(installation.Stored("Pen", -1), c.stored) << c.representation;
    EXPECT_EQ(IntOf(installation.Field("IntControlPen", c.field)->GetValue()), c.index)
        << c.representation << ": the field shows the picture chosen";
    // Now the way back: the stored 3 of LineType must lead to index 2 again. A control that took
    // the text for an index would move the field to 3.
    control->SetValueText(KELUnicodeString(KELString::Format("%d", c.stored)));
    EXPECT_EQ(IntOf(installation.Field("IntControlPen", c.field)->GetValue()), c.index)
        << c.representation << ": showing the stored value shows the same picture";
  }
}

TEST(KELChoiceFields, AColourChosenInTheWindowIsStoredAndEndsTheNoColourState) {
  SeamInstallation installation;
  // The four default values make this a colour of four components, shown in a ColorPicker_ field
  // without any representation being named.
  auto control = installation.Build("int", "Pen",
                                    "<int><default><value>0</value><value>0</value><value>0</value>"
                                    "<value>255</value></default></int>");
  installation.Forward(*control);
  KELCAfrFormItem *formItem = installation.FormItem("IntControlPen");
  // Set beforehand, so that the check after the event proves that choosing a colour cleared it.
  formItem->SetNoColorState("ColorPicker_Pen", 1);
  installation.Send("IntControlPen", "ColorPicker_Pen", "10 20 30 128");
  // Filled with -1, so a component that is not read back shows up in the comparison.
  int stored[4] = {-1, -1, -1, -1};
  installation.page.system->ReadAttr("Pen", stored, 4);
  EXPECT_EQ(std::vector<int>(stored, stored + 4), (std::vector<int>{10, 20, 30, 128}));
  EXPECT_FALSE(formItem->FindField("ColorPicker_Pen")->GetNoColorState());
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("10 20 30 128"));
}

TEST(KELChoiceFields, TheSnapshotGivesEachFieldItsTitle) {
  KELChoicesTestInstallation installation(kTitles013);
  installation.Build("int", "Grid", "<int/>", "Radio");
  nlohmann::json snapshot;
  KELCAfrEventSeam::WriteSnapshot(*installation.holder, snapshot);
  std::vector<std::string> titles;
  // A std::function, since the lambda has to call itself for the children. A component's own
  // fields are visited before its children, which yields the titles in option order.
  std::function<void(const nlohmann::json &)> walk = [&](const nlohmann::json &component) {
    // The empty array stands in when a component has no fields. Only names that begin with Radio_
    // are taken, which skips the label fields such as Grid0.
    for (const auto &field : component.value("fields", nlohmann::json::array()))
      if (field["name"].get<std::string>().rfind("Radio_", 0) == 0)
        titles.push_back(field["title"]);
    for (const auto &child : component.value("children", nlohmann::json::array()))
      walk(child);
  };
  walk(snapshot["component"]);
  EXPECT_EQ(titles, (std::vector<std::string>{"Zero", "One", "Three"}));
}
