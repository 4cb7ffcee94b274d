//===- KELModelA2XTest.cpp - Item groups in the A2X mode ------------------===//
#include "KELModelTestSupport.h"
#include "KELObjectModel.h"
#include "KELPlatformQueries.h"

#include <cstdlib>
#include <functional>

namespace {
// The mode is read once per process; this executable sets it before anything
// asks.
class KELModelA2XTest : public KELModelTest {
protected:
  void SetUp() override {
    // The last argument makes setenv replace a value already present in the environment.
    setenv("KELA2XMode", "1", 1);
    // Fails when the mode was read before this point. The assertion returns from here, so the base
    // set-up is then skipped.
    ASSERT_TRUE(isA2X());
    KELModelTest::SetUp();
  }
};

TEST_F(KELModelA2XTest, GroupRepresentationsCarryTheA2XSuffix) {
  struct Case {
    std::function<void(KELAfrPrefItemGroup &)> layout;
    const char *representation;
  };
  const Case cases[] = {
      {[](KELAfrPrefItemGroup &) {}, "UndefA2X"},
      {[](KELAfrPrefItemGroup &g) { g.SetAlign(1); }, "HorizontalA2X"},
      {[](KELAfrPrefItemGroup &g) { g.SetAlign(1), g.SetBorder(0); }, "HorizontalWithoutBorderA2X"},
      {[](KELAfrPrefItemGroup &g) { g.SetBorder(0), g.SetAlign(1); }, "HorizontalWithoutBorderA2X"},
      {[](KELAfrPrefItemGroup &g) { g.SetBorder(0); }, "WithoutBorderA2X"},
  };
  // The third and fourth rows set the same two values in opposite order and expect one name, so
  // the name depends on the final state and not on which setter ran last.
  for (const Case &c : cases) {
    // Each row needs a new group, or the alignment and border of an earlier row would carry over.
    KELSmartPtr<KELBaseUnknown> made = KELObjectModel::Get().CreateInstance("KELAfrPrefItemGroup");
    auto *group = dynamic_cast<KELAfrPrefItemGroup *>(made.Get());
    ASSERT_NE(group, nullptr);
    c.layout(*group);
    EXPECT_EQ(group->GetRepresentationType(), c.representation);
  }
}
} // namespace
