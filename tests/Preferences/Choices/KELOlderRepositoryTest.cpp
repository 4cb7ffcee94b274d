//===- KELOlderRepositoryTest.cpp - Choices under the older repository kind -===//
#include "KELChoicesTestInstallation.h"

#include "KELAfrRepositoryKind.h"

// Under the older repository kind, a line type text beyond the chooser's seven values keeps its
// own position, 12 at 11, while a reported position is still stored one higher, 2 as 3.
TEST(KELCAfrIntControl, UnderTheOlderKindALineTypeValueTextIsShownAsItComes) {
  ASSERT_EQ(KELAfrRepositoryKind::IsNewRepoAPI(), 0);
  KELChoicesTestInstallation installation("", "", false);
  auto control = installation.Build("int", "Pen", "<int/>", "LineType");
  control->SetValueText("12");
  EXPECT_EQ(IntOf(installation.Field("IntControlPen", "LineType_Pen")->GetValue()), 11);
  EXPECT_EQ(control->GetValueText(), KELUnicodeString("12"));

  Report(*control, BoxInt(2).Get(), "LineType_Pen");
  EXPECT_EQ(installation.Stored("Pen", -1), 3);
}
