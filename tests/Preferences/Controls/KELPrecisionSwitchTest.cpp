//===- KELPrecisionSwitchTest.cpp - Reals shown with nine decimals ---------===//
#include "KELControlsTestInstallation.h"

#include "KELBoxingOfdouble.h"
#include "KELPlatformQueries.h"
#include "KELScopedFeatureSwitches.h"

// With the precision switch at 1, real settings show nine decimals, both when a control is built
// on a stored double and when a float control takes a new value and reloads it.
TEST(KELPrecisionSwitch, RealsAreShownWithNineDecimals) {
  KELScopedFeatureSwitches precision{{"PrefFloatingPointPrecision", 1}};
  ASSERT_TRUE(IsNewRecordVersion("PrefFloatingPointPrecision", 1)) << "the test runs with the switch on";
  KELControlsTestInstallation installation;
  installation.Store("Tolerance", 2.5);
  auto control = installation.Build("double", "Tolerance", "<double/>");
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("2.500000000"));

  auto scale = installation.Build("float", "Scale", "<float/>");
  KELUnicodeString status;
  auto tenth = KELSmartPtr<KELBaseUnknown>::Adopt(new KELBoxingOfdouble(0.1));
  scale->OnValueChanged("Scale", tenth.Get(), "ValueChanged", status);
  // The float nearest 0.1 is about 0.10000000149, so nine decimals show the 1 that a double would
  // not. The same text after the refresh shows that the stored value agrees with the one shown.
  EXPECT_EQ(scale->GetValueText(), KELUnicodeString("0.100000001"));
  scale->RefreshFromSetting();
  EXPECT_EQ(scale->GetValueText(), KELUnicodeString("0.100000001"));
}
