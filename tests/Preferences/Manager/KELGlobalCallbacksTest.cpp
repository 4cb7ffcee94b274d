//===- KELGlobalCallbacksTest.cpp - Functions of other modules run for their nodes -===//
#include "KELLibraries.h"
#include "KELManagerTestInstallation.h"

#include <fstream>
#include <sstream>

namespace {
/// The manager with the catalog "MePreferences" of fixtures/callbacks, the
/// module KELCallbackTestModule on the library path and its log in a
/// folder of the test's own.
class KELGlobalCallbacksTest : public KELManagerTest {
protected:
  // The base runs first, so the catalog folders set here are the ones in force. Catalog, search
  // path and log variable are all ready before the manager is made.
  void SetUp() override {
    KELManagerTest::SetUp();
    UseCatalogFolders(Fixture("callbacks/msgcatalog"));
    KELLibraries::ConfigureSearchPath(KEL_CALLBACK_MODULE_DIR);
    log = folder.Path() / "callbacks.log";
    setenv("KEL_CALLBACK_LOG", log.c_str(), 1);
    manager = KELCAfrPreferencesManager::GetPreferencesManager();
    ASSERT_NE(manager, nullptr);
  }
  // Without the log variable the module's functions write nothing, so a function that runs later
  // leaves no line behind.
  void TearDown() override {
    unsetenv("KEL_CALLBACK_LOG");
    KELLibraries::ConfigureSearchPath("");
    KELManagerTest::TearDown();
  }

  // What the module logged since the last call.
  std::string Logged() {
    // If nothing ran there is no log file: the stream then yields an empty text and the removal
    // does nothing. The module opens the file for appending on each call, so it comes back when
    // needed.
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(log);
    return text.str();
  }
  // Selects the nodes in turn; what was printed on standard output.
  std::string Select(std::initializer_list<const char *> names) {
    testing::internal::CaptureStdout();
    for (const char *name : names)
      manager->AddGlobalCallbacks(name);
    return testing::internal::GetCapturedStdout();
  }
  std::string Teardown() {
    testing::internal::CaptureStdout();
    KELCAfrPreferencesManager::DestroyManager(0);
    return testing::internal::GetCapturedStdout();
  }

  KELTempDir folder;
  std::filesystem::path log;
  KELCAfrPreferencesManager *manager = nullptr;
};

// The lines are compared exactly, including the space before the line break.
const std::string kAddRan = "'KELTestAdd' From 'KELCallbackTestModule' \n";
const std::string kRemoveRan = "'KELTestRemove' From 'KELCallbackTestModule' \n";

// The remove functions are queued once per selection, without merging repeats: Node, RemoveOnly,
// Node, Node gives remove, remove only, remove, remove.
TEST_F(KELGlobalCallbacksTest, EachSelectionRunsTheCallbackAndTheTeardownItsRemoveFunctionsInOrder) {
  EXPECT_EQ(Select({"Node", "RemoveOnly", "Node", "Node"}), kAddRan + kAddRan + kAddRan);
  EXPECT_EQ(Logged(), "add\nadd\nadd\n") << "a remove function without a callback calls nothing now";
  EXPECT_EQ(Teardown(), kRemoveRan + "'KELTestRemoveOnly' From 'KELCallbackTestModule' \n" + kRemoveRan + kRemoveRan);
  EXPECT_EQ(Logged(), "remove\nremove only\nremove\nremove\n");

  KELCAfrPreferencesManager::GetPreferencesManager();
  EXPECT_EQ(Teardown(), "") << "the teardown forgot what it ran";
}

// MissingRemove runs its callback now and reports its missing function at the teardown. MissingAdd
// reports at once, yet its remove function is still queued and runs later. In both phases the
// remaining nodes are handled after the failure.
TEST_F(KELGlobalCallbacksTest, AFunctionThatIsNotFoundPrintsItsLineAndStopsNothingElse) {
  EXPECT_EQ(Select({"MissingRemove", "MissingAdd", "Node"}),
            "'KELTestAddOther' From 'KELCallbackTestModule' \n"
            "\n Entry ' KELNoSuchFunction' not found in 'KELCallbackTestModule' \n" +
                kAddRan);
  EXPECT_EQ(Logged(), "add other\nadd\n");
  EXPECT_EQ(Teardown(), "\n Entry ' KELNoSuchFunction' not found in 'KELCallbackTestModule' \n"
                        "'KELTestRemoveOnly' From 'KELCallbackTestModule' \n" +
                            kRemoveRan);
  EXPECT_EQ(Logged(), "remove only\nremove\n");
}

// The empty log is checked besides the output, because a function could run without its line being
// printed.
TEST_F(KELGlobalCallbacksTest, NodesWithoutANameOrALibraryRunNothing) {
  EXPECT_EQ(Select({"", "NoLibrary", "NoEntries"}), "");
  EXPECT_EQ(Teardown(), "");
  EXPECT_EQ(Logged(), "");
}

// The first name points at the real module but contains a folder, and the second is a bare name
// outside the configured path. Standard output gets the usual line for both, while the reasons go
// to standard error; the empty log shows that KELTestAdd did not run.
TEST_F(KELGlobalCallbacksTest, ALibraryOutsideTheLibraryPathIsNotLoaded) {
  testing::internal::CaptureStderr();
  std::string printed = Select({"OutsidePath", "SystemLibrary"});
  std::string reasons = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "\n Entry ' KELTestAdd' not found in '../KELCallbackTestModule' \n"
                     "\n Entry ' __cxa_bad_cast' not found in 'libstdc++.so.6' \n");
  EXPECT_NE(reasons.find("bare name"), std::string::npos) << reasons;
  EXPECT_NE(reasons.find("library \"libstdc++.so.6\" not found on the library path"), std::string::npos) << reasons;
  EXPECT_EQ(Logged(), "");
}
} // namespace
