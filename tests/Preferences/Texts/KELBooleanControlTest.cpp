//===- KELBooleanControlTest.cpp - Check boxes of boolean settings --------===//
#include "KELTextsTestInstallation.h"

#include "KELCAfrBooleanControl.h"

namespace {
// The text goes into the XML as it is, without escaping, so it must not contain markup characters.
std::string BooleanWithDefault(const char *text) {
  return std::string("<boolean><default><value>") + text + "</value></default></boolean>";
}
} // namespace

TEST(KELCAfrBooleanControl, OnlyLowerOrCapitalisedTrueAndOneAreTrue) {
  struct Case {
    const char *messages;
    const char *metadataDefault;
    const char *shown;
  };
  // A text that is not recognised counts as false and does not fall back. In the last case the
  // message's "TRUE" replaces the metadata's "true" and shows 0.
  const Case cases[] = {
      {"", "true", "1"},
      {"", "True", "1"},
      {"", "1", "1"},
      {"", "TRUE", "0"},
      {"", "yes", "0"},
      {"", "false", "0"},
      {"Flag.Default = \"true\";\n", "false", "1"}, // a message default replaces the metadata's
      {"Flag.Default = \"TRUE\";\n", "true", "0"},
  };
  for (const Case &c : cases) {
    // Each case gets its own installation, so no value stored by an earlier one can hide the
    // default under test.
    KELTextsTestInstallation installation(c.messages);
    auto control = installation.Build("boolean", "Flag", BooleanWithDefault(c.metadataDefault));
    ASSERT_TRUE(control);
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.shown)) << c.messages << c.metadataDefault;
    // Subtracting '0' turns the expected digit into its number, so the field's int is checked
    // against the same column as the text.
    EXPECT_EQ(IntOf(installation.Field("FlagElement", "Boolean_Flag")), c.shown[0] - '0');
  }
}

TEST(KELCAfrBooleanControl, BuildsTheCheckBoxFieldsAndWritesChanges) {
  for (bool newKind : {true, false}) {
    KELTextsTestInstallation installation("", "", newKind);
    // Stored before the control is built and opposite to the default of false, so the 1 shown
    // below can only come from the setting.
    installation.Store("Flag", 1);
    auto control = installation.Build("boolean", "Flag", BooleanWithDefault("false"), "Combo", "", 1);
    EXPECT_EQ(control->GetFormItemName(), "FlagElement");
    EXPECT_EQ(control->GetValueFieldName(), "Boolean_Flag");
    EXPECT_EQ(installation.FormItem("FlagElement")->GetFieldNames(),
              (KELListValKELString{"Indentation", "Boolean_Flag", "Flag"}));
    KELCAfrFormItemField *box = installation.Field("FlagElement", "Boolean_Flag");
    EXPECT_EQ(box->GetValueTypeName(), "int");
    EXPECT_EQ(box->GetRepresentation(), "bool");
    EXPECT_EQ(installation.Field("FlagElement", "Flag")->GetLabelDimension(), KELMathPoint2Df(60, 20));
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("1"));

    KELUnicodeString status;
    // With "OnlyUnboxNew" the new value only comes back as text in status; the setting keeps its
    // 1. The plain Change below is the one that writes.
    Change(*control, BoxInt(0).Get(), "ValueChanged", "OnlyUnboxNew", &status);
    EXPECT_EQ(status, KELUnicodeString("0"));
    EXPECT_EQ(installation.Stored("Flag", -1), 1);

    Change(*control, BoxInt(0).Get());
    EXPECT_EQ(installation.Stored("Flag", -1), 0);
    EXPECT_EQ(control->GetValueText(), KELUnicodeString("0"));
    // The box must hold an int. A text is refused even when it reads as a valid digit.
    EXPECT_EQ(Change(*control, BoxText("1").Get()), E_INVALIDARG);

    // Changes the setting behind the control's back; the field follows only once
    // RefreshFromSetting is called.
    installation.Store("Flag", 1);
    control->RefreshFromSetting();
    EXPECT_EQ(IntOf(box), 1);
  }
}

// A stored 2 is neither 0 nor 1, so the default of true is shown instead. Building the control
// does not correct the setting, which still holds 2 afterwards.
TEST(KELCAfrBooleanControl, AStoredValueAboveOneShowsTheDefault) {
  KELTextsTestInstallation installation;
  installation.Store("Flag", 2);
  auto control = installation.Build("boolean", "Flag", BooleanWithDefault("true"));
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("1"));
  EXPECT_EQ(installation.Stored("Flag", -1), 2);
}

TEST(KELCAfrBooleanControl, WithoutMetadataContentOnlyHelpTextsAreApplied) {
  // An empty element and no metadata at all behave alike: no form item is made, the value text
  // stays empty, and a refresh does not change that.
  for (const char *metadata : {"<boolean/>", ""}) {
    KELTextsTestInstallation installation("Flag.ShortHelp = \"help\";\n");
    auto control = installation.Build("boolean", "Flag", metadata);
    EXPECT_EQ(installation.FormItem("FlagElement"), nullptr) << metadata;
    EXPECT_TRUE(control->GetValueText().IsEmpty());
    control->RefreshFromSetting();
    EXPECT_TRUE(control->GetValueText().IsEmpty());
  }
}

TEST(KELCAfrBooleanControl, TheStorageTypeChoosesUnsignedOrSignedValues) {
  struct Case {
    const char *attribute;
    const char *storageType;
    const char *fileType;
  };
  // Attribute name and value are both matched without regard to case. An unknown type such as
  // "long" leaves the storage type empty, and the value is then saved as a signed int.
  const Case cases[] = {
      {"StorageType=\"uint\"", "uint", "\"uint\""},
      {"storagetype=\"UINT\"", "uint", "\"uint\""},
      {"StorageType=\"Int\"", "int", "\"int\""},
      {"StorageType=\"long\"", "", "\"int\""},
      {"", "", "\"int\""},
  };
  for (const Case &c : cases) {
    KELTextsTestInstallation installation;
    std::string metadata = std::string("<boolean ") + c.attribute + "><default><value>1</value></default></boolean>";
    auto control = installation.Build("boolean", "Flag", metadata);
    EXPECT_EQ(control->GetStorageType(), KELUnicodeString(c.storageType)) << c.attribute;
    // Moves away from the default of 1, so that there is a written value for the repository to
    // save.
    Change(*control, BoxInt(0).Get());
    ASSERT_EQ(installation.page.system->SaveRepository(), S_OK);
    std::string file = installation.Folder().Read("user/TxtRepo.json");
    // The quotes are part of the text searched for. Without them, int would also be found inside
    // uint and the signed cases could not fail.
    EXPECT_NE(file.find(c.fileType), std::string::npos) << c.attribute << "\n" << file;
  }
}
