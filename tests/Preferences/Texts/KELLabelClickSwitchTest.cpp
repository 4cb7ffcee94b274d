//===- KELLabelClickSwitchTest.cpp - Check boxes and radios with clickable labels ===//
#include "KELScopedFeatureSwitches.h"
#include "KELTextsTestInstallation.h"

/// Each test runs with the feature switch of clickable labels on.
class KELLabelClickSwitch : public testing::Test {
  // A new fixture object is made for each test, so the switch is in place before the test body
  // builds a control, and its scope ends with the test.
  KELScopedFeatureSwitches _labelClick{{"MePref_RadioButton_CheckButton_label_click", 1}};
};

TEST_F(KELLabelClickSwitch, ACheckBoxIsOneFieldNamedLikeTheSetting) {
  struct Case {
    const char *dataType;
    const char *metadata;
    const char *messages;
    const char *formItem;
  };
  // All three data types end in the same check box. The boolean starts at 1 through its metadata
  // default "true", the other two through the message default "1", and the form item's name
  // depends on the data type.
  const Case cases[] = {
      {"boolean", "<boolean><default><value>true</value></default></boolean>", "", "FlagElement"},
      {"string", "<string/>", "Flag.Default = \"1\";\n", "StringControlFlag"},
      {"PlaceHolderControl", "", "Flag.Default = \"1\";\n", "PlaceHolderControlFlag"},
  };
  for (const Case &c : cases) {
    KELTextsTestInstallation installation(c.messages);
    auto control = installation.Build(c.dataType, "Flag", c.metadata, "Bool");
    // The whole list is compared, so a separate label field or a "Boolean_" prefix would fail
    // here.
    EXPECT_EQ(installation.FormItem(c.formItem)->GetFieldNames(), (KELListValKELString{"Flag"})) << c.dataType;
    KELCAfrFormItemField *box = installation.Field(c.formItem, "Flag");
    ASSERT_TRUE(box) << c.dataType;
    EXPECT_EQ(box->GetRepresentation(), "CheckBox");
    EXPECT_EQ(box->GetDimension(), KELMathPoint2Df(120, 20));
    EXPECT_EQ(IntOf(box), 1) << c.dataType;
    EXPECT_EQ(control->GetValueFieldName(), "Flag");
  }
}

TEST_F(KELLabelClickSwitch, ARadioOptionIsOneFieldNamedLikeItsKey) {
  KELTextsTestInstallation installation("Mode0.Title = \"Alpha\";\nMode1.Title = \"Beta\";\n");
  auto control =
      installation.Build("string", "Mode", "<string><enum><value>A</value><value>B</value></enum></string>", "Radio");
  EXPECT_EQ(installation.FormItem("RadioControl1")->GetFieldNames(), (KELListValKELString{"Mode1"}));
  EXPECT_EQ(installation.Field("RadioControl1", "Mode1")->GetRepresentation(), "Radio");
  // The event name tells which option was clicked, the boxed 1 that it is now selected. Mode1 is
  // the second option, so the second enum value, "B", is stored.
  Change(*control, BoxInt(1).Get(), "Mode1");
  EXPECT_EQ(installation.StoredText("Mode"), "B");
  control->SetValueText("0");
  EXPECT_EQ(control->GetValueFieldName(), "Mode0");
}
