//===- KELSearchIndexGenerationTest.cpp - The manager writes the index of every page -===//
#include "KELIndexGenerationInstallation.h"

#include "KELAfrPageRegistry.h"
#include "KELAfrSearchIndexFingerprint.h"
#include "KELAfrSearchIndexGeneration.h"
#include "KELCAfrPreferencePage.h"
#include "KELInteractiveApplication.h"
#include "KELNotificationWindow.h"
#include "KELSmartPtr.h"
#include "KELSysSettingRepository.h"

#include <optional>
#include <vector>

namespace {
using Manager = KELCAfrPreferencesManager;

// The item LineWidth shows, and is indexed under, its catalog's title "Width of lines".
const std::string kToolRecord =
    "SystemPath=MainPreferences/General/1_Tool.xml@#@PageName=Tool#PageTitle=tooloptions@#@"
    "GroupName=LineGroup#GroupTitle=linetype@#@ItemName=LineWidth#ItemTitle=widthoflines@#@"
    "GroupName=LineMore#GroupTitle=line type@#@ItemName=DashLength#ItemTitle=dashlength@#@\n";
// One file gives two records with the same path, told apart by PageName. Neither page has group or
// item entries.
const std::string kPairRecords =
    "SystemPath=MainPreferences/General/Display/Pair.xml@#@PageName=FirstOfPair#PageTitle=firstofpair@#@\n"
    "SystemPath=MainPreferences/General/Display/Pair.xml@#@PageName=SecondOfPair#PageTitle=secondofpair@#@\n";
// This record has no newline at its end, so it can only stand last in the expected text.
const std::string kHollowRecord = "SystemPath=MainPreferences/General2/Hollow.xml@#@";

/// The main application, interactive, with notification windows answered as the test says.
class Application {
public:
  // The hook keeps `this` to record each window as "title: message", so the object must stay where
  // it was made. Every window gets the same answer.
  explicit Application(int answer) {
    _application = KELSmartPtr<KELInteractiveApplication>::Adopt(new KELInteractiveApplication("index-test"));
    KELApplication::SetMainApplication(_application.Get());
    _application->SetNotificationAnswerHook([this, answer](const KELNotificationWindow &window) {
      shown.push_back(window.GetTitle().ConvertToUTF8() + ": " + window.GetMessage().ConvertToUTF8());
      return answer;
    });
  }
  // Takes the application out of its global place before the member holding it is released, so no
  // later test finds a dead main application.
  ~Application() { KELApplication::SetMainApplication(nullptr); }
  std::vector<std::string> shown;

private:
  KELSmartPtr<KELInteractiveApplication> _application;
};

// Gives no value when the repository or the attribute is missing, which keeps "never written"
// apart from a stored 0.
std::optional<int> GenerationInProgress() {
  auto options = KELSmartPtr<KELSysSettingRepository>::Adopt(
      KELSysSettingRepository::GetRepository("PreferencesSearchOptions", 0));
  int value = -1;
  if (!options || !options->ReadAttr("IndexGenerationInProgress", &value))
    return std::nullopt;
  return value;
}

// The value is saved as well as written, so that it is there for a repository object obtained
// later. A failed assertion leaves only this function; the calling test goes on.
void SetGenerationInProgress(int value) {
  auto options = KELSmartPtr<KELSysSettingRepository>::Adopt(
      KELSysSettingRepository::GetRepository("PreferencesSearchOptions", 0));
  ASSERT_TRUE(options);
  options->WriteAttr("IndexGenerationInProgress", &value, 1);
  options->SaveRepository();
}
} // namespace

TEST_F(KELIndexGenerationTest, EveryPageOfBothTreesIsWrittenOnceWithItsEntries) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager, nullptr);
  std::vector<std::string> nodes;
  // The first callback is told the path of each node, the second each page as it is indexed.
  // Either may be left empty.
  manager->SetIndexObserver({[&](const KELString &node) { nodes.push_back(node.Str()); }, {}});
  manager->BuildIndex();

  EXPECT_EQ(Read(IndexPath()), kToolRecord + kPairRecords + kHollowRecord)
      << "the page of the other tree has the same base name, hence the same identifier, and is written once; a "
         "file of two pages writes two records; an item group without children writes its path alone";
  EXPECT_FALSE(std::filesystem::exists(TemporaryPath()));
  EXPECT_EQ(nodes.front(), "MainPreferences");
  // The node is visited even though its page adds no record, so the nodes seen are not the same as
  // the records written.
  EXPECT_NE(std::find(nodes.begin(), nodes.end(), "AllPreferences\\Infrastructure"), nodes.end());
  EXPECT_EQ(Manager::GetFileHandle(), 0u) << "the file is given back";
  EXPECT_FALSE(manager->IsIndexLoaded());
}

namespace {
struct WatchedNode {
  std::string node;
  int visited, total;
  bool operator==(const WatchedNode &) const = default;
};
// Watch is a free function and has nowhere to keep state, so its calls are gathered here. The
// vector outlives a test and has to be cleared before use.
std::vector<WatchedNode> watched;
void Watch(const char *node, int visited, int total) { watched.push_back({node, visited, total}); }
} // namespace

// The observer and the watcher follow the same run, so one list checks the other. With n nodes the
// watcher gets n + 1 calls, from {first node, 1, n} to {"", n, n}.
TEST_F(KELIndexGenerationTest, TheWatcherIsToldEachNodeOfBothTreesCountedAndTheEnd) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager, nullptr);
  std::vector<std::string> nodes;
  manager->SetIndexObserver({[&](const KELString &node) { nodes.push_back(node.Str()); }, {}});
  watched.clear();
  KELAfrWatchIndexGeneration(&Watch);
  // Answers yes to the confirmation, without which GenerateSearchIndexFile would not start the
  // run.
  Application application(KELNotificationWindow::AnswerPositive);
  GenerateSearchIndexFile();
  KELAfrWatchIndexGeneration(nullptr);
  // The observer must go before the second BuildIndex below. Otherwise nodes would grow with that
  // run, and comparing watched with nodes.size() + 1 would no longer mean anything. It also refers
  // to a local vector.
  manager->SetIndexObserver({});

  ASSERT_EQ(watched.size(), nodes.size() + 1) << "each node, then the end";
  const int total = static_cast<int>(nodes.size());
  for (int i = 0; i < total; ++i)
    EXPECT_EQ(watched[i], (WatchedNode{nodes[i], i + 1, total})) << "the nodes counted before the first is visited";
  EXPECT_EQ(watched.back(), (WatchedNode{"", total, total}));
  manager->BuildIndex();
  EXPECT_EQ(watched.size(), nodes.size() + 1) << "nobody is told once the watcher is taken away";
}

TEST_F(KELIndexGenerationTest, WritingTheIndexGivesThePagesShownTheirExpandStatesBack) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager, nullptr);
  // A form of two pages, the second expanded by the user.
  manager->SetActivePath("MainPreferences\\General\\Display");
  // Looks the form up afresh on each call, because BuildIndex replaces it and page pointers kept
  // from before would no longer be valid. A missing form gives an empty list, which the size
  // assertions catch before an element is used.
  auto pairPages = [] {
    KELSmartPtr<KELICAfrComponent> form = KELCAfrComponentServices::KELCAfrGetComponent("PairComID");
    return form ? Manager::PageModelsOf(form.Get()) : std::vector<KELCAfrPreferencePage *>{};
  };
  ASSERT_EQ(pairPages().size(), 2u);
  pairPages()[1]->SetExpandFlag(true);
  manager->BuildIndex();
  ASSERT_EQ(pairPages().size(), 2u) << "the form shown is made anew";
  EXPECT_TRUE(pairPages()[1]->GetExpandFlag()) << "its second page is expanded as the user left it";
}

TEST_F(KELIndexGenerationTest, PagesBuiltForTheIndexAreNotVisitedAndTheActivePageIsShownAgain) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager, nullptr);
  const KELListValKELString before = manager->GetPageInstances();
  ASSERT_EQ(before.Size(), 1);
  int indexed = 0, visited = 0, expanded = 0;
  // Runs while the page still exists, which is the only time its state can be read: the pages
  // built for the index are gone when BuildIndex returns.
  manager->SetIndexObserver({{}, [&](const KELString &, KELCAfrPreferencePage &page) {
                               ++indexed;
                               visited += KELAfrPageRegistry::IsVisited(&page);
                               expanded += page.GetExpandFlag();
                             }});
  manager->BuildIndex();

  // The three are Tool and the two pages of Pair.xml. The other Tool page shares an identifier
  // with the first and is not indexed, and Hollow has no page to offer.
  EXPECT_EQ(indexed, 3);
  EXPECT_EQ(expanded, 3) << "every page is built and expanded before it writes its entries";
  EXPECT_EQ(visited, 0) << "pages expanded while indexing are not visited";
  ASSERT_EQ(manager->GetPageInstances().Size(), 1) << "the indexed pages are gone, the active one is back";
  // The list counts from 1, so [1] is its first and here its only entry.
  EXPECT_EQ(manager->GetPageInstances()[1], before[1]);
  EXPECT_TRUE(KELCAfrComponentServices::KELCAfrGetComponent(before[1]));
  // The form of Pair.xml was built only for the index, so it must not stay registered afterwards.
  EXPECT_TRUE(KELCAfrComponentServices::KELCAfrGetComponent("PairComID") == nullptr);
}

TEST_F(KELIndexGenerationTest, WithoutAnIndexFolderNothingIsWrittenAndTheActivePageIsStillShown) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager, nullptr);
  setenv("KELUserSettingPath", "", 1);
  // The environment's answers are kept once read, so without this the folder set by the fixture
  // would still be used.
  KELEnvironment::ForgetKeptValues();
  manager->BuildIndex();
  // IndexFolder() asks the fixture's own temporary folder and not the variable, so it still names
  // the place where the index would have gone.
  EXPECT_TRUE(std::filesystem::is_empty(IndexFolder()));
  EXPECT_EQ(manager->GetPageInstances().Size(), 1);
}

TEST_F(KELIndexGenerationTest, DecliningTheConfirmationLeavesBothFiles) {
  ASSERT_NE(BuiltManager(), nullptr);
  // Both files get a recognisable content, so that a deletion or a rewrite before the answer would
  // show.
  Write(IndexPath(), "old index");
  Write(TemporaryPath(), "old temporary");
  Application application(KELNotificationWindow::AnswerNegative);
  GenerateSearchIndexFile();
  EXPECT_EQ(Read(IndexPath()), "old index");
  EXPECT_EQ(Read(TemporaryPath()), "old temporary");
  ASSERT_EQ(application.shown.size(), 1u);
  EXPECT_EQ(application.shown.front(), "Confirmation: Rebuild the search index?");
  EXPECT_FALSE(Manager::GetPreferencesManager()->GetIsIndexGenerationStarted());
}

TEST_F(KELIndexGenerationTest, ConfirmedGenerationReplacesTheFilesAndTellsItsEnd) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager, nullptr);
  Write(IndexPath(), "old index");
  Write(TemporaryPath(), "old temporary");
  // Starts from 1, so the 0 expected at the end can only have been written by the run itself.
  SetGenerationInProgress(1);
  Application application(KELNotificationWindow::AnswerPositive);
  GenerateSearchIndexFile();
  EXPECT_EQ(Read(IndexPath()), kToolRecord + kPairRecords + kHollowRecord);
  EXPECT_FALSE(std::filesystem::exists(TemporaryPath()));
  EXPECT_EQ(application.shown, (std::vector<std::string>{"Confirmation: Rebuild the search index?",
                                                         "Information: The search index is up to date."}));
  EXPECT_EQ(GenerationInProgress(), 0);
  // The manager's started flag stays set after a finished run, unlike the stored
  // IndexGenerationInProgress, which is back at 0.
  EXPECT_TRUE(manager->GetIsIndexGenerationStarted());
}

// No Application is made here, so there is nobody to ask for confirmation. The call reports an
// internal error and leaves the existing index alone.
TEST_F(KELIndexGenerationTest, WithoutAnInteractiveApplicationNothingIsGenerated) {
  ASSERT_NE(BuiltManager(), nullptr);
  Write(IndexPath(), "old index");
  testing::internal::CaptureStderr();
  GenerateSearchIndexFile();
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("Internal error in KELCAfrPreferencesManager"), std::string::npos) << error;
  EXPECT_EQ(Read(IndexPath()), "old index");
}

TEST_F(KELIndexGenerationTest, AnIndexIsStaleOnceAPageFileOrCatalogChanges) {
  // The test edits page files and catalogs, so it works on a copy and leaves the shared fixture as
  // it was.
  KELTempDir copy;
  std::filesystem::copy(FixtureFolder(), copy.Path(), std::filesystem::copy_options::recursive);
  // Has to come before the manager is built, so that its pages and catalogs are read from the
  // copy.
  UseInstallation(copy.Path().string());
  Manager *manager = BuiltManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(KELAfrSearchIndexFingerprint::IsStale(IndexPath())) << "no index yet";
  manager->BuildIndex();
  ASSERT_TRUE(std::filesystem::exists(IndexPath() + ".fingerprint"));
  EXPECT_FALSE(KELAfrSearchIndexFingerprint::IsStale(IndexPath()));
  // Answers the same question for the current index, as 0 or 1 and without being given a path.
  EXPECT_EQ(KELAfrIsSearchIndexStale(), 0);

  const std::string page = (copy.Path() / "CAfrComponents/MainPreferences/General/1_Tool.xml").string();
  const std::string original = Read(page);
  Write(page, original + "<!-- edited -->\n");
  EXPECT_TRUE(KELAfrSearchIndexFingerprint::IsStale(IndexPath())) << "a page file changed";
  // Puts back the same bytes at a later time. The index counts as fresh again, though nothing was
  // regenerated.
  Write(page, original);
  EXPECT_FALSE(KELAfrSearchIndexFingerprint::IsStale(IndexPath())) << "the content counts, not the time";

  Write((copy.Path() / "msgcatalog/English/Added.KELNls").string(), "Added.Title = \"Added\";\n");
  EXPECT_TRUE(KELAfrSearchIndexFingerprint::IsStale(IndexPath())) << "a catalog was added";
  EXPECT_EQ(KELAfrIsSearchIndexStale(), 1);
  manager->BuildIndex();
  EXPECT_FALSE(KELAfrSearchIndexFingerprint::IsStale(IndexPath())) << "regenerated";

  // The index file itself is still there and up to date, but without the stored fingerprint there
  // is nothing to compare, so it counts as stale.
  std::filesystem::remove(IndexPath() + ".fingerprint");
  EXPECT_TRUE(KELAfrSearchIndexFingerprint::IsStale(IndexPath())) << "an index without its fingerprint";
}

TEST_F(KELIndexGenerationTest, TheFirstSearchWritesAStaleIndexAgainBeforeItSearches) {
  KELTempDir copy;
  std::filesystem::copy(FixtureFolder(), copy.Path(), std::filesystem::copy_options::recursive);
  UseInstallation(copy.Path().string());
  Manager *manager = BuiltManager();
  ASSERT_NE(manager, nullptr);
  manager->BuildIndex();
  const std::string page = (copy.Path() / "CAfrComponents/MainPreferences/General/1_Tool.xml").string();
  // An XML comment changes the file's content but none of its titles, so the index goes stale
  // while a search for "tool" still has the same entries to find.
  Write(page, Read(page) + "<!-- edited -->\n");
  ASSERT_TRUE(KELAfrSearchIndexFingerprint::IsStale(IndexPath()));

  KELUnicodeString text("tool");
  KELListValKELUnicodeString results;
  manager->SearchIndex(text, results);
  EXPECT_FALSE(KELAfrSearchIndexFingerprint::IsStale(IndexPath())) << "written again before the search";
  EXPECT_GT(results.Size(), 0) << "and the search answers from it";

  // Makes the index stale a second time with the same manager. The second search must leave it so,
  // which shows that the check is not made for every search.
  Write(page, Read(page) + "<!-- edited again -->\n");
  KELUnicodeString again("tool2");
  manager->SearchIndex(again, results);
  EXPECT_TRUE(KELAfrSearchIndexFingerprint::IsStale(IndexPath())) << "checked once per window, at its first search";
}

TEST_F(KELIndexGenerationTest, TheCheckFindsEveryShownTitleOrListsIt) {
  ASSERT_NE(BuiltManager(), nullptr);
  std::vector<std::string> reported;
  // The callback is a lambda without captures, so it reaches the list through a static pointer,
  // which needs no capture. The list is local, and the pointer is cleared at the end so as not to
  // outlive it.
  static std::vector<std::string> *sink = nullptr;
  sink = &reported;
  EXPECT_EQ(KELAfrCheckSearchIndex(nullptr, [](const char *line) { sink->push_back(line); }), 0);
  EXPECT_TRUE(reported.empty());

  KELTempDir copy;
  std::filesystem::copy(FixtureFolder(), copy.Path(), std::filesystem::copy_options::recursive);
  // The group shows its catalog title, not the one of the page file, and is found by it; the section
  // below it, with the file's title, is then found by nothing.
  Write((copy.Path() / "msgcatalog/English/IndexPages.KELNls").string(), "LineGroup.Title = \"Strokes\";\n");
  const std::string page = (copy.Path() / "CAfrComponents/MainPreferences/General/1_Tool.xml").string();
  std::string text = Read(page);
  // Replacing zero characters inserts the Resource property just before the group's title. The
  // title has to be in the file exactly as written here: if it were not found, replace would
  // throw.
  text.replace(text.find("<Property Name=\"Title\" Value=\"Line Type\"/>"), 0,
               "<Property Name=\"Resource\" Value=\"IndexPages\"/>");
  Write(page, text);
  // The first manager was built on the shared fixture. It has to go before the installation is
  // switched, so that BuiltManager makes a new one that reads the copy.
  Manager::DestroyManager(0);
  UseInstallation(copy.Path().string());
  ASSERT_NE(BuiltManager(), nullptr);
  // The result matches the number of titles not found: 0 with nothing reported before, 1 with a
  // single line now.
  EXPECT_EQ(KELAfrCheckSearchIndex(nullptr, [](const char *line) { sink->push_back(line); }), 1);
  EXPECT_EQ(reported, (std::vector<std::string>{"MainPreferences/General/1_Tool.xml: Line Type"}))
      << "the section keeps the blanks of its title, which a search text never has, and was found only "
         "through the group's title";
  sink = nullptr;
}
