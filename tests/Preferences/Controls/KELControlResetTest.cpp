//===- KELControlResetTest.cpp - A setting reset away shows the control's default -===//
#include "KELControlsTestInstallation.h"

namespace {
// The user's value goes from the repository, as Reset All takes it away
// when no administrator value stands behind it.
void ResetSetting(KELControlsTestInstallation &installation, const char *setting) {
  const char *names[] = {setting};
  // The installation holds one of two repository kinds. The cast to the shared base gives both
  // branches of the conditional a common pointer type.
  KELSettingRepositoryBase *repository = installation.page.system
                                             ? static_cast<KELSettingRepositoryBase *>(installation.page.system.Get())
                                             : installation.page.user.Get();
  // A failed ASSERT leaves this helper but not the test that called it, so the test runs on and
  // may report further failures.
  ASSERT_EQ(repository->ResetToAdminValues(names, 1), S_OK);
}

// The default text is expected twice, before anything is stored and after the reset; the user's
// text is expected in between.
struct ResetCase {
  const char *dataType;
  const char *metadata;
  const char *representation;
  const char *defaultShown;
  const char *userShown;
};

// Store passes the address of its argument to the repository, so the C++ type of each literal
// matters: 44 goes in as an int, 2.5 as a double, and a boolean as the int 0.
void StoreUserValue(KELControlsTestInstallation &installation, const ResetCase &c) {
  const std::string type = c.dataType;
  if (type == "int")
    installation.Store("Value", 44);
  else if (type == "double")
    installation.Store("Value", 2.5);
  else if (type == "boolean")
    installation.Store("Value", 0);
  else
    installation.StoreText("Value", "typed by the user");
}
} // namespace

// For the "int" row the control shows 40, then 44 once the user's value is loaded, and must return
// to 40 after the reset. Keeping 44 would mean that a failed read had left the old value in place.
TEST(KELControlReset, ASettingThatHoldsNothingAnyMoreShowsTheDefaultNotTheValueShownBefore) {
  const ResetCase cases[] = {
      {"int", "<int><min>0</min><max>100</max><default><value>40</value></default></int>", "Spinner", "40", "44"},
      {"double", "<double><min>0</min><max>10</max><default><value>1.5</value></default></double>", "Spinner", "1.5",
       "2.5"},
      {"boolean", "<boolean><default><value>true</value></default></boolean>", "Undef", "1", "0"},
      {"string", "<string><default><value>standard</value></default></string>", "Undef", "standard",
       "typed by the user"},
  };
  for (const ResetCase &c : cases) {
    // A new installation for each row, because the rows share the setting name "Value" with
    // different data types.
    KELControlsTestInstallation installation;
    auto control = installation.Build(c.dataType, "Value", c.metadata, c.representation);
    ASSERT_TRUE(control) << c.dataType;
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.defaultShown)) << c.dataType << ": a fresh start";
    StoreUserValue(installation, c);
    // The value was written straight to the repository, so the control has to be told to read it
    // again.
    control->LoadFromSetting();
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.userShown)) << c.dataType;
    ResetSetting(installation, "Value");
    control->LoadFromSetting();
    EXPECT_EQ(control->GetValueText(), KELUnicodeString(c.defaultShown)) << c.dataType << ": after the reset";
  }
}
