//===- KELAfrSearchOptionsTest.cpp - The options a search reads -----------===//
#include "KELAfrSearchOptions.h"

#include "KELSettingStore.h"
#include "KELSmartPtr.h"
#include "KELSysSettingRepository.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>

TEST(KELAfrSearchOptions, DecideFilteringAndPagesToExpand) {
  struct Case {
    const char *what;
    KELAfrSearchOptions options;
    KELAfrSearchSettings expected;
  };
  // No rule yields 7, so a 7 in a result means that the number of pages was left alone.
  const KELAfrSearchSettings before{false, 7};
  // Without a repository the settings come back as they were, before A2X is looked at. Otherwise
  // A2X gives 0 pages; expand option 0 or an unreadable one gives -1, no limit; option 1 gives the
  // stored number if the switch is on and the number readable, else 1. Any other option, such as
  // the 2 in the second row, keeps the old number.
  const Case cases[] = {
      {"no repository changes nothing, A2X included", {false, 1, 1, 5, true, true}, before},
      {"filtering needs 1", {true, 1, 2, std::nullopt, false, false}, {false, 7}},
      {"any other filtering value turns it off", {true, 2, 2, std::nullopt, false, false}, {true, 7}},
      {"unreadable filtering and expand options", {true, std::nullopt, std::nullopt, 5, false, false}, {true, -1}},
      {"expand option 0 has no limit", {true, 1, 0, 5, true, false}, {false, -1}},
      {"expand option 1 with the switch", {true, 1, 1, 5, true, false}, {false, 5}},
      {"expand option 1 without the switch", {true, 1, 1, 5, false, false}, {false, 1}},
      {"expand option 1, number unreadable", {true, 1, 1, std::nullopt, true, false}, {false, 1}},
      {"A2X expands none", {true, 1, 0, 5, true, true}, {false, 0}},
  };
  for (const Case &c : cases) {
    const KELAfrSearchSettings got = c.options.ApplyTo(before);
    EXPECT_EQ(got.treeFilteringOff, c.expected.treeFilteringOff) << c.what;
    EXPECT_EQ(got.pagesToExpand, c.expected.pagesToExpand) << c.what;
  }
}

TEST(KELAfrSearchOptions, ReadsTheAttributesOfTheRepository) {
  KELTempDir folder;
  // The store is pointed at a temporary folder first, so that the repository opened next holds
  // nothing but what this test writes.
  ASSERT_EQ(KELSettingStore::Configure((folder.Path() / "user").string(), {}), S_OK);
  auto repository = KELSmartPtr<KELSysSettingRepository>::Adopt(
      KELSysSettingRepository::GetRepository("PreferencesSearchOptions", 0));
  ASSERT_TRUE(repository);
  const int filtering = 1, expand = 1;
  repository->WriteAttr("TreeFiltering", &filtering, 1);
  repository->WriteAttr("PageExpandOptions", &expand, 1);
  const KELAfrSearchOptions options = KELAfrSearchOptions::ReadFrom(repository.Get());
  EXPECT_TRUE(options.repositoryExists);
  EXPECT_EQ(options.treeFiltering, 1);
  EXPECT_EQ(options.pageExpandOptions, 1);
  // This attribute was never written: a missing value is read as nullopt and not as 0, which
  // ApplyTo needs to fall back to one page.
  EXPECT_EQ(options.numberOfPagesToExpand, std::nullopt);
  EXPECT_FALSE(KELAfrSearchOptions::ReadFrom(nullptr).repositoryExists);
}
