//===- KELSampleInstallationTest.cpp - Consistency of the sample installation -===//
//
// The installation under sample/ is what the demo opens and what end-to-end
// runs use, so its pages, catalogs, metadata and administrator level must agree
// with each other and with what the platform reads. Each test walks the whole
// installation and names every file and key at fault.
//
//===----------------------------------------------------------------------===//
#include "KELAfrLock.h"
#include "KELAfrPrefItem.h"
#include "KELAfrPrefItemGroup.h"
#include "KELAfrPreferencesRegistration.h"
#include "KELAfrSettingsMetadata.h"
#include "KELCAfrComponentServices.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrFormItemField.h"
#include "KELCAfrPreferencePage.h"
#include "KELCatalogCache.h"
#include "KELCatalogFile.h"
#include "KELCatalogPath.h"
#include "KELICAfrComponent.h"
#include "KELIKnwMagnitude.h"
#include "KELIKnwUnit.h"
#include "KELKnwGlobalFunctions.h"
#include "KELKnwParmDictionary.h"
#include "KELSYPValue.h"
#include "KELSettingInfo.h"
#include "KELSettingStore.h"
#include "KELSysSettingRepository.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// These are both the language names given to the catalog path and the folder names below the
// message catalogs. English is the reference: its titles must equal those written in the page
// files, and its key sets are what the other two languages are compared with.
const char *const kLanguages[] = {"English", "French", "German"};
// The order matters, because TreeCatalogOf picks the first entry for paths starting with
// MainPreferences and the second for the rest.
const char *const kTreeCatalogs[] = {"KELCMainPreferencesTree", "KELCAllPreferencesTree"};

// KEL_TEST_DATA, or the current directory when it is unset, is the starting point; two levels up
// and into sample gives the root. With /src/tests/data the result is /src/sample. The path is
// simplified as text, so the folder need not exist at this point.
fs::path SampleRoot() {
  const char *data = std::getenv("KEL_TEST_DATA");
  return (fs::path(data ? data : ".") / "../../sample").lexically_normal();
}
// The application's preference content; the frame's own resources (the window
// file among them) are in the second folder.
fs::path Components() { return SampleRoot() / "application/resources/CAfrComponents"; }
fs::path FrameComponents() { return SampleRoot() / "resources/CAfrComponents"; }
fs::path Catalogs() { return SampleRoot() / "application/resources/msgcatalog"; }
fs::path Metadata() { return SampleRoot() / "application/resources/SettingsMetadata"; }

// A file that can't be opened reads as an empty string. Callers that need to tell the two apart
// check that the file exists first, or let the parser or the search in the text fail.
std::string ReadFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lambda takes an unsigned char because tolower is undefined for negative values, which plain
// char can hold for bytes outside ASCII. Upper does the same for toupper.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// A page's base name: the file name without ".xml" and without a position
// prefix of one or two digits and "_".
std::string BaseName(const std::string &fileName) {
  // Four characters are cut off without a look at them, so callers must pass a name ending in
  // ".xml", as the paths from PageFiles do.
  std::string base = fileName.substr(0, fileName.size() - 4);
  // "1_Performance" matches with one digit and gives "Performance"; "12_Fonts" matches with two
  // and gives "Fonts". The size check asks for at least one character after the underscore, so
  // "1_" stays whole, and so does "123_Fonts" with its three digits.
  for (std::size_t digits : {1u, 2u})
    if (base.size() > digits + 1 && base[digits] == '_' &&
        std::all_of(base.begin(), base.begin() + digits, [](unsigned char c) { return std::isdigit(c); }))
      return base.substr(digits + 1);
  return base;
}

// One KELAfrPrefItem as written in the page file. CollectItems fills it by position, so the order
// of the fields here must match the order of the values there.
struct Item {
  std::string name;
  std::string title;
  std::string repository; // the item's, else its nearest group's, else the page's
  std::string control;
  std::string moreInfo;

  // Searches for the marker anywhere in the text, since MoreInfo can hold several entries, as
  // MagnitudeName also assumes.
  bool IsPlaceHolder() const { return moreInfo.find("PlaceHolderControl") != std::string::npos; }
};

// An item group or a more-options section of a page.
struct Container {
  std::string model;
  std::string name;
  std::string title;
  std::string resource;
};

// What the tests expect of a page, read straight from its XML and without the platform's own
// reader, so that the two can be compared.
struct Page {
  fs::path relative; // below the component folder
  std::string className;
  std::string name;
  std::string title;
  std::string resource;
  std::string repository;
  // Counts just the components directly below the page, while items and containers are gathered
  // from all depths. It is compared with the number of children of the page's model.
  std::size_t directChildren = 0;
  std::vector<Item> items;
  std::vector<Container> containers;
};

// Looks at the component's own Property children and not deeper, so a nested item's title is never
// taken for its group's. The first match wins, and a missing property gives the same empty string
// as an empty one.
std::string Property(const pugi::xml_node &component, const char *name) {
  for (pugi::xml_node property : component.children("Property"))
    if (std::string(property.attribute("Name").value()) == name)
      return property.attribute("Value").value();
  return {};
}

// Walks the component tree depth first and flattens it into the page. The repository passed down
// is the one an item falls back to: on a page with repository A, an item without its own inside a
// group naming B gets B, and an item beside that group gets A.
void CollectItems(const pugi::xml_node &container, const std::string &repository, Page &page) {
  for (pugi::xml_node child : container.children("Component")) {
    std::string model = child.attribute("Model").value();
    std::string own = Property(child, "RepositoryName");
    if (model == "KELAfrPrefItem") {
      page.items.push_back({Property(child, "Name"), Property(child, "Title"), own.empty() ? repository : own,
                            Property(child, "UserDefinedCtr"), Property(child, "MoreInfo")});
      // An item is a leaf for this walk; components nested in it are not collected.
      // CollectModelItems stops at items too, so the two counts can be compared.
      continue;
    }
    page.containers.push_back({model, Property(child, "Name"), Property(child, "Title"), Property(child, "Resource")});
    // A group's own repository replaces the inherited one for everything below it. For a section
    // of another model the inherited repository goes on, even if the section names one itself.
    CollectItems(child, model == "KELAfrPrefItemGroup" && !own.empty() ? own : repository, page);
  }
}

// Gives nothing and fills the problem text when the file does not parse or lacks the expected
// class or page; on success the problem text is left as it was. Whether that is a failure is up to
// the caller.
std::optional<Page> ReadPage(const fs::path &relative, std::string &problem) {
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_file((Components() / relative).c_str());
  if (!parsed) {
    problem = relative.string() + ": " + parsed.description();
    return std::nullopt;
  }
  Page page;
  page.relative = relative;
  // The class name follows from the file name: 1_Performance.xml must declare the class
  // Performancesettings.
  page.className = BaseName(relative.filename().string()) + "settings";
  // pugixml passes null nodes on without failing, so a missing root element, a missing class and a
  // class without a page all end at the single check of the query's result below.
  pugi::xml_node root =
      document.child("CAfrComponents").find_child_by_attribute("Class", "Name", page.className.c_str());
  pugi::xpath_node found = root.select_node(".//Component[@Model='KELCAfrPreferencePage']");
  if (!found) {
    problem = relative.string() + ": no class " + page.className + " holding a KELCAfrPreferencePage";
    return std::nullopt;
  }
  pugi::xml_node node = found.node();
  page.name = node.attribute("Name").value();
  page.title = Property(node, "Title");
  page.resource = Property(node, "Resource");
  page.repository = Property(node, "RepositoryName");
  page.directChildren =
      static_cast<std::size_t>(std::distance(node.children("Component").begin(), node.children("Component").end()));
  CollectItems(node, page.repository, page);
  return page;
}

// Returns paths relative to the component folder, which is the form the platform is given when it
// instantiates a page.
std::vector<fs::path> PageFiles() {
  std::vector<fs::path> files;
  for (const fs::directory_entry &entry : fs::recursive_directory_iterator(Components())) {
    fs::path relative = fs::relative(entry.path(), Components());
    if (entry.is_regular_file() && entry.path().extension() == ".xml")
      files.push_back(relative);
  }
  // Directory iteration has no defined order; sorting makes the tests visit pages, and report
  // faults, in the same order on each machine.
  std::sort(files.begin(), files.end());
  return files;
}

// A page that can't be read adds a failure to the running test and is left out, so the remaining
// pages are still checked. The files are read again on each call, which is why tests that loop
// over languages fetch the pages once before the loop.
std::vector<Page> Pages() {
  std::vector<Page> pages;
  for (const fs::path &file : PageFiles()) {
    std::string problem;
    if (std::optional<Page> page = ReadPage(file, problem))
      pages.push_back(*page);
    else
      ADD_FAILURE() << problem;
  }
  return pages;
}

std::string JoinedProblems(const KELCatalogFile &file) {
  std::string all;
  for (const KELString &problem : file.Problems())
    all += problem.Str() + "\n";
  return all;
}

// A catalog as read by the platform for one language.
class CatalogLanguage {
public:
  // The configuration is shared by the whole process, not held in this object. Keep one object
  // alive at a time: a second one would switch the language for both, and the first destructor to
  // run would drop the configuration.
  explicit CatalogLanguage(const char *language) {
    KELCatalogPath::Configure(KELString(Catalogs().string()), language);
  }
  ~CatalogLanguage() { KELCatalogPath::ForgetConfiguration(); }

  // Static because the lookup goes through the shared configuration, so an object must be alive
  // around the call to fix the language. The error text is dropped; callers see a missing entry as
  // an empty optional, which differs from an entry whose text is empty.
  static std::optional<std::string> Message(const std::string &catalog, const std::string &key) {
    std::string error;
    return KELCatalogCache::Lookup(KELString(catalog), KELCatalogKind::Message, KELString(key), error);
  }
  static std::optional<std::string> Resource(const std::string &catalog, const std::string &key) {
    std::string error;
    return KELCatalogCache::Lookup(KELString(catalog), KELCatalogKind::Resource, KELString(key), error);
  }
};

// Returns bare file names without their folder, so that the sets of two language folders can be
// compared directly. Subfolders are not entered.
std::set<std::string> CatalogFileNames(const fs::path &folder, const char *extension) {
  std::set<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == extension)
      names.insert(entry.path().filename().string());
  return names;
}

KELCatalogFile ParseCatalog(const fs::path &path) { return KELCatalogFile::Parse(ReadFile(path), path.string()); }

// Collecting into a set drops the order, so two languages may list the same keys in a different
// sequence and still compare equal.
std::set<std::string> Keys(const fs::path &path) {
  KELCatalogFile file = ParseCatalog(path);
  return {file.Keys().begin(), file.Keys().end()};
}

bool IsNumericType(const std::string &type) {
  return type == "int" || type == "short" || type == "uint" || type == "float" || type == "double";
}

std::optional<double> Number(const std::string &text) {
  // Needed because strtod on an empty text returns 0 and leaves the end pointer at the terminator,
  // which would pass the check below as the number zero.
  if (text.empty())
    return std::nullopt;
  char *end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // The whole text has to be used up: "5" gives 5, while "5 mm" stops at the space and gives
  // nothing.
  if (*end != '\0')
    return std::nullopt;
  return value;
}

// Takes the word after "Magnitude=" up to the next space, in upper case: "Magnitude=Length Other"
// gives "LENGTH". Without the marker the result is empty, which callers read as an item without a
// magnitude.
std::string MagnitudeName(const std::string &moreInfo) {
  std::size_t at = moreInfo.find("Magnitude=");
  if (at == std::string::npos)
    return {};
  std::size_t start = at + std::string("Magnitude=").size();
  // When no space follows, find returns npos. Subtracting the start still leaves a count far
  // larger than the rest of the text, so substr takes everything to the end.
  return Upper(moreInfo.substr(start, moreInfo.find(' ', start) - start));
}

// The tree nodes that the window files declare, with their tree paths.
std::set<std::string> DeclaredNodePaths() {
  std::set<std::string> paths;
  for (const char *file : {"PreferenceWindow.xml", "PreferenceWindow_A2X.xml", "PreferenceWindow_Test.xml"}) {
    pugi::xml_document document;
    if (!document.load_file((FrameComponents() / file).c_str())) {
      ADD_FAILURE() << file << " does not parse";
      continue;
    }
    for (pugi::xpath_node tree : document.select_nodes("//Component[@Class='KELCAfrTree']")) {
      std::string path;
      // Climbs from the node to its outermost tree component and puts each name in front of the
      // path so far. General inside MainPreferences first gives "General", then
      // "MainPreferences\General". The first parent of another class ends the climb. Nested nodes
      // are matched by the query on their own, so each level gets its own path.
      for (pugi::xml_node node = tree.node(); node && std::string(node.attribute("Class").value()) == "KELCAfrTree";
           node = node.parent())
        path = node.attribute("Name").value() + (path.empty() ? "" : "\\" + path);
      paths.insert(path);
    }
  }
  return paths;
}

// The node paths that hold page directories, below the tree folders.
std::set<std::string> DirectoryNodePaths() {
  // A folder on the component path stands for a tree node, even if no window file declares it.
  std::set<std::string> paths;
  for (const char *tree : {"MainPreferences", "AllPreferences"}) {
    // The recursive iterator doesn't report the folder it starts in, so the tree's root is added
    // by hand.
    paths.insert(tree);
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(Components() / tree))
      if (entry.is_directory()) {
        std::string path = fs::relative(entry.path(), Components()).string();
        // Backslashes give these paths the same form as those from DeclaredNodePaths, so the two
        // sets can be merged without duplicates.
        std::replace(path.begin(), path.end(), '/', '\\');
        paths.insert(path);
      }
  }
  return paths;
}

// Empty names at the start or in the middle are kept, as the location test relies on: a doubled
// backslash gives an empty name between its neighbours. A backslash at the very end adds nothing,
// because getline has no characters left to read.
std::vector<std::string> SplitPath(const std::string &path) {
  std::vector<std::string> names;
  std::stringstream stream(path);
  for (std::string name; std::getline(stream, name, '\\');)
    names.push_back(name);
  return names;
}

// Looks at the start of the path alone, so any path that does not begin with MainPreferences is
// looked up in the catalog of the other tree.
const char *TreeCatalogOf(const std::string &path) {
  return path.starts_with("MainPreferences") ? kTreeCatalogs[0] : kTreeCatalogs[1];
}

std::vector<Page> AddOnPages() {
  std::vector<Page> pages;
  for (const Page &page : Pages())
    if (page.relative.parent_path() == "ADKPreferences")
      pages.push_back(page);
  return pages;
}

// Gives each test the sample's component folders and an empty user folder. Directories, catalog
// path and setting store are process-wide, so whatever a test changes in them has to be undone in
// TearDown.
class KELSampleInstallationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Script libraries are found below the installation root.
    setenv("KELInstallationRoot", SampleRoot().c_str(), 1);
    KELAfrPreferencesRegisterClasses();
    // The application's folder comes first and the frame's second. Relative page paths such as
    // those from PageFiles are resolved through this list.
    KELCAfrComponentServices::SetComponentDirectories(
        {KELString(Components().string()), KELString(FrameComponents().string())});
    ASSERT_EQ(KELSettingStore::Configure(userFolder.Path().string(), {}), S_OK);
  }
  void TearDown() override {
    KELCAfrComponentServices::SetComponentDirectories({});
    KELCatalogPath::ForgetConfiguration();
    // Configures the store once more without administrator levels, because some tests add the
    // sample's level; without this it would stay in force beyond the test. The user folder still
    // exists here, since members are destroyed after TearDown.
    KELSettingStore::Configure(userFolder.Path().string(), {});
  }

  KELTempDir userFolder;
};

// --- Page files ------------------------------------------------------------

TEST_F(KELSampleInstallationTest, EveryPageFileInstantiatesAsAPreferencePage) {
  std::vector<Page> pages = Pages();
  // Keeps the test from passing on an empty or wrongly located component folder, where the loop
  // would check nothing.
  ASSERT_GE(pages.size(), 12u);
  int instance = 0;
  for (const Page &page : pages) {
    SCOPED_TRACE(page.relative.string());
    // The counter gives each instance its own name, SamplePage1, SamplePage2 and so on, which is
    // also the name it is deleted by.
    KELString name = KELString::Format("SamplePage%d", ++instance);
    KELICAfrComponent *made = nullptr;
    HRESULT status = KELCAfrComponentServices::KELCAfrInstantiateComponent(KELString(page.relative.string()),
                                                                           KELString(page.className), name, &made);
    ASSERT_EQ(status, S_OK) << KELCAfrComponentServices::GetLastError().Str();
    // Adopt takes over the reference returned through the raw pointer, so the smart pointer
    // releases it without an extra count.
    auto component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    ASSERT_TRUE(component);
    auto *model = dynamic_cast<KELCAfrPreferencePage *>(component->GetModel());
    ASSERT_NE(model, nullptr) << "the class's root holds the page model";
    EXPECT_EQ(model->GetRepositoryName().ConvertToUTF8(), page.repository);
    EXPECT_EQ(model->GetResourceFile().Str(), page.resource);
    // The model's children are compared with the components counted in the XML, which catches a
    // component that the platform dropped without reporting an error.
    EXPECT_EQ(model->GetChildren().size(), page.directChildren)
        << "every item, group and section is a child of the page";
    // The test gives up its own reference first, then has the services delete the component by
    // name. The model pointer must not be used from here on.
    component.Reset();
    EXPECT_EQ(KELCAfrComponentServices::KELCAfrDeleteComponent(name), S_OK);
  }
}

TEST_F(KELSampleInstallationTest, PagesNameTheirCatalogRepositoryAndTitleAndAreNamedOnce) {
  std::map<std::string, std::string> pageByName, fileByBaseName;
  for (const Page &page : Pages()) {
    SCOPED_TRACE(page.relative.string());
    EXPECT_FALSE(page.title.empty());
    EXPECT_FALSE(page.resource.empty());
    EXPECT_FALSE(page.repository.empty());
    EXPECT_FALSE(page.items.empty()) << "a page shows at least one setting";
    // When the name is taken, emplace changes nothing and returns the entry already there, so the
    // message can name the other page that uses it.
    auto [byName, newName] = pageByName.emplace(page.name, page.relative.string());
    EXPECT_TRUE(newName) << "page name " << page.name << " is also used by " << byName->second;
    // The class name is built from the base name, so 1_Fonts.xml and 2_Fonts.xml would both
    // declare Fontssettings, even in different folders.
    auto [byBase, newBase] =
        fileByBaseName.emplace(BaseName(page.relative.filename().string()), page.relative.string());
    EXPECT_TRUE(newBase) << "the page class is also declared by " << byBase->second;
    std::set<std::string> settings;
    for (const Item &item : page.items) {
      EXPECT_FALSE(item.name.empty());
      EXPECT_FALSE(item.title.empty()) << item.name;
      // Names are lowered first, so two settings that differ only in case count as the same one
      // shown twice.
      EXPECT_TRUE(settings.insert(Lower(item.name)).second) << item.name << " is shown twice on the page";
    }
  }
}

// --- Catalogs --------------------------------------------------------------

TEST_F(KELSampleInstallationTest, EveryCatalogParsesWithoutProblems) {
  std::vector<fs::path> files;
  // The walk is recursive because message catalogs lie in the language folders below this one.
  for (const fs::directory_entry &entry : fs::recursive_directory_iterator(Catalogs()))
    if (entry.path().extension() == ".KELNls" || entry.path().extension() == ".KELRsc")
      files.push_back(entry.path());
  ASSERT_FALSE(files.empty());
  for (const fs::path &file : files) {
    KELCatalogFile catalog = ParseCatalog(file);
    EXPECT_TRUE(catalog.Problems().IsEmpty()) << JoinedProblems(catalog);
    EXPECT_FALSE(catalog.Keys().empty()) << file;
  }
}

TEST_F(KELSampleInstallationTest, EveryMessageCatalogHasTheSameKeysInEachLanguage) {
  EXPECT_TRUE(CatalogFileNames(Catalogs(), ".KELNls").empty())
      << "messages live in the language folders, so that no language falls back to another's texts";
  std::set<std::string> english = CatalogFileNames(Catalogs() / "English", ".KELNls");
  ASSERT_FALSE(english.empty());
  for (const char *language : {"French", "German"}) {
    SCOPED_TRACE(language);
    EXPECT_EQ(CatalogFileNames(Catalogs() / language, ".KELNls"), english);
    for (const std::string &catalog : english) {
      // A missing catalog has already been reported by the comparison of the file names; parsing
      // it would add a second, misleading failure about its keys.
      if (!fs::exists(Catalogs() / language / catalog))
        continue;
      // Comparing whole sets finds a key missing in the translation as well as one that English
      // doesn't have.
      EXPECT_EQ(Keys(Catalogs() / language / catalog), Keys(Catalogs() / "English" / catalog)) << catalog;
    }
  }
}

TEST_F(KELSampleInstallationTest, EveryPageAndItemHasItsTextsInEachLanguage) {
  std::vector<Page> pages = Pages();
  for (const char *language : kLanguages) {
    CatalogLanguage catalogs(language);
    for (const Page &page : pages) {
      SCOPED_TRACE(std::string(language) + " " + page.relative.string());
      std::optional<std::string> pageTitle = CatalogLanguage::Message(page.resource, page.name + ".Title");
      // Stops the test, since the title is dereferenced below and a missing page title usually
      // means the whole catalog was not found.
      ASSERT_TRUE(pageTitle) << page.resource << " has no " << page.name << ".Title";
      EXPECT_FALSE(pageTitle->empty());
      if (std::string(language) == "English") {
        EXPECT_EQ(*pageTitle, page.title) << "the page file shows the English title";
      }
      for (const Item &item : page.items) {
        for (const char *suffix : {".Title", ".ShortHelp", ".LongHelp"}) {
          std::optional<std::string> text = CatalogLanguage::Message(page.resource, item.name + suffix);
          EXPECT_TRUE(text && !text->empty()) << item.name << suffix;
        }
        // Radio items state the number of their options in the resource catalog, so their option
        // titles are checked here; radio groups that come from metadata bounds are covered by
        // EnumRadioOptions in the next test.
        if (item.control != "Radio")
          continue;
        std::optional<std::string> last = CatalogLanguage::Resource(page.resource, item.name + ".MaxIndex");
        ASSERT_TRUE(last && Number(*last)) << item.name << ".MaxIndex";
        // MaxIndex is the last index and not a count, so the loop includes it: for an item Mode
        // with MaxIndex 2, the titles Mode0.Title, Mode1.Title and Mode2.Title must exist.
        for (int option = 0; option <= static_cast<int>(*Number(*last)); ++option)
          EXPECT_TRUE(CatalogLanguage::Message(page.resource, item.name + std::to_string(option) + ".Title"))
              << "option " << option << " of " << item.name;
      }
    }
  }
}

// The number of "enum" values of a setting whose metadata bounds are equal,
// which makes it a radio group over those values; 0 for any other setting.
int EnumRadioOptions(const std::string &repository, const std::string &setting) {
  // A repository without a readable metadata file counts as having no options; that the file
  // exists is checked by the metadata test.
  pugi::xml_document document;
  if (!document.load_file((Metadata() / (repository + ".xml")).c_str()))
    return 0;
  pugi::xml_node attribute =
      document.document_element().find_child_by_attribute("s:attribute", "name", setting.c_str());
  for (pugi::xml_node type : attribute.children()) {
    // Skips text, comments and elements without both bounds, such as a role, until it reaches the
    // data type element that holds the range.
    if (type.type() != pugi::node_element || !type.child("min") || !type.child("max"))
      continue;
    // The bounds are compared as text here. With min 1, max 1 and three enum values the result is
    // 3, so the caller asks for the titles of options 0 to 2; with min 1 and max 5 it is 0 and the
    // caller's loop does not run.
    if (std::string(type.child_value("min")) != type.child_value("max"))
      return 0;
    return static_cast<int>(
        std::distance(type.child("enum").children("value").begin(), type.child("enum").children("value").end()));
  }
  return 0;
}

// The message keys a place-holder item reads besides its title and help texts,
// by representation.
const std::map<std::string, std::vector<const char *>> kPlaceHolderMessages = {
    {"Combo", {".Default"}},       {"Radio", {".Default"}},
    {"Bool", {".Default"}},        {"ColorCombo", {".Default"}},
    {"LineType", {".Default"}},    {"Label", {".Default"}},
    {"TextEdt", {".Default"}},     {"TextEditor", {".Default"}},
    {"FileChooser", {".Default"}}, {"Slider", {".Min", ".Max", ".StepValue", ".Default"}},
};

TEST_F(KELSampleInstallationTest, EveryGroupSectionChoiceAndPlaceHolderHasItsTextsInEachLanguage) {
  std::vector<Page> pages = Pages();
  for (const char *language : kLanguages) {
    CatalogLanguage catalogs(language);
    for (const Page &page : pages) {
      std::string where = std::string(language) + " " + page.relative.string() + ": ";
      for (const Container &container : page.containers) {
        // A container may name its own resource catalog, which then takes the place of the page's
        // for all its texts.
        std::string catalog = container.resource.empty() ? page.resource : container.resource;
        if (container.model == "KELAfrPrefItemGroup") {
          std::optional<std::string> title = CatalogLanguage::Message(catalog, container.name + ".Title");
          EXPECT_TRUE(title && !title->empty()) << where << catalog << " has no " << container.name << ".Title";
          if (title && std::string(language) == "English") {
            EXPECT_EQ(*title, container.title)
                << where << "the page file shows the English title of " << container.name;
          }
          // Only a group has a plain title. Any other container is treated as a more-options
          // section, which needs one text for each of its two states and a short help.
          continue;
        }
        for (const char *suffix : {".UncheckState.Title", ".CheckState.Title", ".ShortHelp"})
          EXPECT_TRUE(CatalogLanguage::Message(catalog, container.name + suffix))
              << where << catalog << " has no " << container.name << suffix;
      }
      for (const Item &item : page.items) {
        if (std::string(language) == "English") {
          // A missing text is compared as an empty one, so it fails against the item's title
          // without dereferencing an empty optional.
          EXPECT_EQ(CatalogLanguage::Message(page.resource, item.name + ".Title").value_or(""), item.title)
              << where << "the page file shows the English title of " << item.name;
        }
        // Combos marked RuntimeValues are left out because their options need not be in the
        // catalog. For the others the first option's title is required; how many follow is not
        // checked.
        if (item.control == "Combo" && item.moreInfo.find("RuntimeValues") == std::string::npos) {
          EXPECT_TRUE(CatalogLanguage::Message(page.resource, item.name + "0.Title"))
              << where << page.resource << " has no first option " << item.name << "0.Title";
        }
        for (int option = 0; option < EnumRadioOptions(item.repository, item.name); ++option)
          EXPECT_TRUE(CatalogLanguage::Message(page.resource, item.name + std::to_string(option) + ".Title"))
              << where << page.resource << " has no title of option " << option << " of " << item.name;
        auto keys = kPlaceHolderMessages.find(item.control);
        // The extra texts matter for place-holder items whose control is in the table; for any
        // other item the loop ends here.
        if (!item.IsPlaceHolder() || keys == kPlaceHolderMessages.end())
          continue;
        for (const char *suffix : keys->second)
          EXPECT_TRUE(CatalogLanguage::Message(page.resource, item.name + suffix))
              << where << page.resource << " has no " << item.name << suffix;
      }
    }
  }
}

TEST_F(KELSampleInstallationTest, ResourceNumbersOfNumericSettingsAreNumbers) {
  CatalogLanguage catalogs("English");
  for (const Page &page : Pages())
    for (const Item &item : page.items) {
      // Each of these entries is optional, but one that exists must be a number from its first to
      // its last character.
      for (const char *suffix : {".Default", ".Min", ".Max", ".StepValue", ".MinFlag", ".MaxFlag"}) {
        // An image viewer's default is the file name of its image.
        if (item.control == "ImageViewer" && std::string(suffix) == ".Default")
          continue;
        std::optional<std::string> text = CatalogLanguage::Resource(page.resource, item.name + suffix);
        if (text) {
          EXPECT_TRUE(Number(*text)) << page.resource << ": " << item.name << suffix << " = \"" << *text << "\"";
        }
      }
      // A bound's flag is read only with the bound it qualifies.
      for (const char *bound : {".Min", ".Max"}) {
        bool hasFlag = CatalogLanguage::Resource(page.resource, item.name + bound + "Flag").has_value();
        bool hasBound = CatalogLanguage::Resource(page.resource, item.name + bound).has_value();
        // Reads as "a flag implies its bound": an item with .MinFlag and no .Min fails, while a
        // bound without a flag is fine.
        EXPECT_TRUE(!hasFlag || hasBound) << page.resource << ": " << item.name << bound << "Flag without " << bound;
      }
    }
}

TEST_F(KELSampleInstallationTest, ScriptFunctionsNamedByItemsAreDeclaredInTheirLibraries) {
  CatalogLanguage catalogs("English");
  int functions = 0;
  for (const Page &page : Pages())
    for (const Item &item : page.items) {
      // One library serves all the script functions of an item, so it is looked up once, and it is
      // required only when at least one function is named.
      std::optional<std::string> library = CatalogLanguage::Resource(page.resource, item.name + ".LibName");
      for (const char *suffix : {".Init", ".InitCombo", ".OnUpdate", ".OnUpdateValidation"}) {
        std::optional<std::string> function = CatalogLanguage::Resource(page.resource, item.name + suffix);
        if (!function)
          continue;
        ++functions;
        SCOPED_TRACE(page.resource + ": " + item.name + suffix);
        ASSERT_TRUE(library) << "a script function needs " << item.name << ".LibName";
        fs::path file = SampleRoot() / "resources/scripts" / (*library + ".js");
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        // A plain search in the text and not a JavaScript parse: the library must contain
        // "function Name(" with one space before the name and none after it. A function assigned
        // to a variable would not be found.
        EXPECT_NE(ReadFile(file).find("function " + *function + "("), std::string::npos) << *function << " in " << file;
      }
    }
  // Without this the test would also pass if no item named a function, for example after the
  // suffixes were renamed.
  EXPECT_GT(functions, 0);
}

// --- Settings metadata -----------------------------------------------------

TEST_F(KELSampleInstallationTest, EveryItemsSettingIsDescribedInItsRepositorysMetadata) {
  // Configured directly and not through a CatalogLanguage object, so it is TearDown that drops the
  // configuration again.
  KELCatalogPath::Configure(KELString(Catalogs().string()), "English");
  const std::set<std::string> dataTypes = {"int", "short", "uint", "float", "double", "boolean", "string", "urn"};
  for (const Page &page : Pages())
    for (const Item &item : page.items) {
      SCOPED_TRACE(page.relative.string() + ": " + item.name + " of " + item.repository);
      KELAfrSettingsMetadata metadata;
      metadata.Load(KELUnicodeString(item.repository.c_str()));
      ASSERT_TRUE(metadata.HasDocument()) << "no metadata file " << item.repository << ".xml";
      KELString dataType;
      // The data type comes back through the second argument, which is why it is checked only
      // after the search for the node.
      KELXMLDOMNode node = metadata.FindSettingNode(KELUnicodeString(item.name.c_str()), dataType);
      // The check is turned round for place-holders: the file of their repository must exist, but
      // it must not describe them.
      if (item.IsPlaceHolder()) {
        EXPECT_TRUE(node.IsNull()) << "a place-holder item keeps no setting, so the metadata names none";
        continue;
      }
      EXPECT_FALSE(node.IsNull()) << "the setting is not in the metadata";
      EXPECT_TRUE(dataTypes.count(dataType.Str())) << "data type \"" << dataType.Str() << "\"";
      // A magnitude gives a number its unit, so a boolean or string setting that names one is an
      // error in either the page or the metadata.
      if (!MagnitudeName(item.moreInfo).empty()) {
        EXPECT_TRUE(IsNumericType(dataType.Str())) << "a magnitude needs a number";
      }
    }
}

TEST_F(KELSampleInstallationTest, NumericRangesHoldTheirDefaultsAndSteps) {
  for (const fs::directory_entry &entry : fs::directory_iterator(Metadata())) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_file(entry.path().c_str());
    ASSERT_TRUE(parsed) << entry.path() << ": " << parsed.description();
    pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.attribute("xmlns:s").value(), KELAfrSettingsMetadata::Namespace) << entry.path();
    for (pugi::xml_node attribute : root.children("s:attribute")) {
      pugi::xml_node type = attribute.first_child();
      // The data type is the first element that is neither a role nor a detailed role; white space
      // and comments between the elements are stepped over as well. An attribute with nothing else
      // in it ends with a null node and fails below.
      while (type && (type.type() != pugi::node_element || std::string(type.name()) == "role" ||
                      std::string(type.name()) == "detailedRole"))
        type = type.next_sibling();
      std::string where = entry.path().filename().string() + ": " + attribute.attribute("name").value();
      ASSERT_TRUE(type) << where << " has no data type";
      if (!IsNumericType(type.name()))
        continue;
      // A missing child has an empty value in pugixml, for which Number gives nothing, so absent
      // entries need no separate check here.
      std::optional<double> min = Number(type.child_value("min")), max = Number(type.child_value("max")),
                            step = Number(type.child_value("step"));
      if (!type.child("min") && !type.child("max"))
        continue; // a choice among titled options
      // Reached when at least one bound is present, so a range with just one bound, or with a
      // bound that isn't a number, fails here.
      ASSERT_TRUE(min && max) << where;
      if (*min == *max) {
        // Equal bounds make a radio group over the "enum" values.
        EXPECT_GE(
            std::distance(type.child("enum").children("value").begin(), type.child("enum").children("value").end()), 2)
            << where << ": equal bounds without the values to choose from";
        continue;
      }
      EXPECT_LT(*min, *max) << where;
      if (step) {
        // The step must be positive and fit into the range at least once: for 0 to 10 a step of 10
        // passes, while 0 and 11 fail.
        EXPECT_TRUE(*step > 0 && *step <= *max - *min) << where << " step " << *step;
      }
      // A setting may have several default values, and each one has to lie within the bounds, both
      // ends included.
      for (pugi::xml_node value : type.child("default").children("value")) {
        std::optional<double> number = Number(value.child_value());
        EXPECT_TRUE(number && *number >= *min && *number <= *max) << where << " default " << value.child_value();
        if (std::string(type.name()) == "uint" || std::string(type.name()) == "short" ||
            std::string(type.name()) == "int") {
          // The cast drops any fraction, so 2 equals its cast and passes, while 2.5 is compared
          // with 2 and fails.
          EXPECT_TRUE(number && *number == static_cast<long long>(*number)) << where << " whole default";
        }
      }
    }
  }
}

TEST_F(KELSampleInstallationTest, MagnitudesAndStorageUnitsAreKnownToTheUnitsDictionary) {
  // The literals environment is initialized before the dictionary is asked for; the magnitudes and
  // units are then looked up in that dictionary.
  ASSERT_TRUE(SUCCEEDED(KELKnwGlobalFunctions::InitializeLiteralsEnvironment()));
  KELSmartPtr<KELKnwParmDictionary> dictionary;
  ASSERT_TRUE(SUCCEEDED(KELKnwGlobalFunctions::GetParmDictionary(dictionary)));
  CatalogLanguage catalogs("English");
  int magnitudes = 0;
  for (const Page &page : Pages())
    for (const Item &item : page.items) {
      std::string magnitude = MagnitudeName(item.moreInfo);
      std::optional<std::string> unit = CatalogLanguage::Resource(page.resource, item.name + ".OverrideStorageUnit");
      if (magnitude.empty()) {
        // A storage unit says in which unit a value with a magnitude is kept, so it has no meaning
        // on a plain number.
        EXPECT_FALSE(unit) << item.name << " names a storage unit without a magnitude";
        continue;
      }
      ++magnitudes;
      SCOPED_TRACE(page.relative.string() + ": " + item.name + " " + magnitude);
      // Percentages are handled before the dictionary is asked, so they need no entry there, and
      // they may not override their unit.
      if (magnitude == "PERCENTAGE") {
        EXPECT_FALSE(unit) << "a percentage is stored in percent";
        continue;
      }
      KELSmartPtr<KELIKnwMagnitude> known = dictionary->FindMagnitude(magnitude);
      ASSERT_TRUE(known) << "unknown magnitude";
      if (!unit)
        continue;
      // The catalog's spelling is turned to upper case, as MagnitudeName does for magnitudes, so
      // the lookup doesn't depend on how the resource file writes the unit.
      KELSmartPtr<KELIKnwUnit> storage = dictionary->FindUnit(Upper(*unit));
      ASSERT_TRUE(storage) << "unknown unit " << *unit;
      // A known unit isn't enough: it must belong to the item's magnitude, so a length stored in a
      // unit of mass fails. The names are compared, which doesn't require both calls to return the
      // same object.
      EXPECT_EQ(storage->GetMagnitude()->GetName(), known->GetName()) << *unit << " is not a unit of the magnitude";
    }
  EXPECT_GT(magnitudes, 0);
}

// --- Trees -----------------------------------------------------------------

TEST_F(KELSampleInstallationTest, EveryTreeNodeHasADisplayTextInEachLanguage) {
  std::set<std::string> nodes = DeclaredNodePaths();
  ASSERT_TRUE(nodes.count("MainPreferences") && nodes.count("AllPreferences")) << "the window files declare both trees";
  std::set<std::string> directories = DirectoryNodePaths();
  // Nodes come from two sources, the window files and the page folders, and the union needs texts.
  // A node found in both is checked once.
  nodes.insert(directories.begin(), directories.end());
  std::vector<Page> addOns = AddOnPages();
  for (const char *language : kLanguages) {
    CatalogLanguage catalogs(language);
    for (const std::string &path : nodes)
      for (const std::string &name : SplitPath(path))
        EXPECT_TRUE(CatalogLanguage::Message(TreeCatalogOf(path), name + ".Display"))
            << language << ": " << TreeCatalogOf(path) << " has no " << name << ".Display (node " << path << ")";
    for (const Page &page : addOns) {
      std::optional<std::string> location = CatalogLanguage::Resource(page.name, page.name + ".Location");
      if (!location)
        continue; // reported by the location test
      for (const std::string &name : SplitPath(*location)) {
        EXPECT_TRUE(CatalogLanguage::Message(TreeCatalogOf(*location), name + ".Display")) << language << ": " << name;
        // Cuts the location off after the current name to get that node's own path. For
        // "MainPreferences\General\Extra" and the name General, found at 16 with length 7, the
        // first 23 characters "MainPreferences\General" remain. If no window file or folder
        // supplies that node, the add-on's own catalog must have its text too.
        if (!nodes.count(location->substr(0, location->find(name) + name.size()))) {
          EXPECT_TRUE(CatalogLanguage::Message(page.name, name + ".Display"))
              << language << ": the add-on " << page.name << " creates " << name << " without its text";
        }
      }
    }
  }
}

TEST_F(KELSampleInstallationTest, EveryAddOnPageHasALocationInATree) {
  std::vector<Page> addOns = AddOnPages();
  ASSERT_FALSE(addOns.empty());
  CatalogLanguage catalogs("English");
  for (const Page &page : addOns) {
    // The two comparisons together tie the page name, the resource name and the file's base name
    // to one word, which is what allows the location to be looked up by the page name alone.
    EXPECT_EQ(page.resource, page.name) << "an add-on page's texts are found under its file name";
    EXPECT_EQ(page.name, BaseName(page.relative.filename().string()));
    std::optional<std::string> location = CatalogLanguage::Resource(page.name, page.name + ".Location");
    ASSERT_TRUE(location) << page.name << ".Location";
    // The backslash is part of the check, so a location that names just the tree, without a node
    // below it, fails.
    EXPECT_TRUE(location->starts_with("MainPreferences\\") || location->starts_with("AllPreferences\\")) << *location;
    for (const std::string &name : SplitPath(*location))
      EXPECT_FALSE(name.empty()) << "empty node name in " << *location;
  }
}

TEST_F(KELSampleInstallationTest, NewFormatLocationsListPagesAtTheTopOfTheComponentFolder) {
  KELCatalogFile locations = ParseCatalog(Catalogs() / "KELCommonPreferenceLocation.KELRsc");
  ASSERT_FALSE(locations.Keys().empty());
  std::set<std::string> nodeKeys;
  for (std::string path : DeclaredNodePaths()) {
    // Location keys write the same node paths with dots, so "MainPreferences\General" is looked
    // for as "MainPreferences.General".
    std::replace(path.begin(), path.end(), '\\', '.');
    nodeKeys.insert(path);
  }
  for (const std::string &key : locations.Keys()) {
    EXPECT_TRUE(nodeKeys.count(key)) << key << " is the key of no declared node";
    std::stringstream pages(*locations.Find(key));
    for (std::string file; std::getline(pages, file, ';');) {
      // Trims the spaces that may surround a name between semicolons. A blank entry becomes empty,
      // and the path checked below is then the component folder itself, which is not a regular
      // file, so the entry is reported.
      file.erase(0, file.find_first_not_of(' '));
      file.erase(file.find_last_not_of(' ') + 1);
      EXPECT_TRUE(fs::is_regular_file(Components() / file)) << key << " lists " << file;
    }
  }
}

// --- Administrator level ---------------------------------------------------

struct AdministeredSetting {
  const char *repository;
  const char *setting;
  int value;
  // With 'r' the user's value is refused and with 'v' it is accepted, which the write at the end
  // of the test confirms.
  char lock;
};

TEST_F(KELSampleInstallationTest, TheAdministratorLevelLocksAndPresetsWhatItSays) {
  fs::path level = SampleRoot() / "admin/level1";
  // Replaces the store that SetUp configured, keeping the same user folder and adding the sample's
  // administrator level. This must come before the repositories are fetched.
  ASSERT_EQ(KELSettingStore::Configure(userFolder.Path().string(), {level.string()}), S_OK);
  const AdministeredSetting settings[] = {
      {"FrameGeneral", "AutoSaveInterval", 5, 'r'},
      {"PerformanceSettings", "WorkerThreads", 8, 'r'},
      {"FrameGeneral", "UndoLevels", 20, 'v'},
      {"PerformanceSettings", "CacheSize", 2048, 'v'},
      {"FrameSession", "SessionUpdates", 1, 'r'},
      {"FrameSession", "CheckForUpdates", 1, 'r'},
      {"FrameSession", "SendUsageStatistics", 0, 'r'},
      {"UnsetColorButtonSetting", "MePrefAppearance_HiddenEdgeColor", 1, 'v'},
  };
  for (const AdministeredSetting &expected : settings) {
    SCOPED_TRACE(std::string(expected.repository) + " " + expected.setting);
    auto repository =
        KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository(expected.repository));
    ASSERT_TRUE(repository);
    double value = 0;
    // Read as a double and compared with the table's whole number, so one call serves settings of
    // different numeric types.
    ASSERT_EQ(repository->ReadAttr(expected.setting, &value), 1);
    EXPECT_EQ(value, expected.value);
    KELSettingInfo info;
    ASSERT_EQ(repository->GetInfo(expected.setting, &info), S_OK);
    char lock = 0;
    ASSERT_EQ(info.GetLock(lock), S_OK);
    EXPECT_EQ(lock, expected.lock);
    // One more than the preset, so the write asks for a real change and not for the value already
    // in force.
    int changed = expected.value + 1;
    // Checks both directions at once: the write has to succeed for 'v' and has to fail for 'r'.
    EXPECT_EQ(repository->WriteAttr(expected.setting, &changed) == S_OK, expected.lock == 'v')
        << "a locked setting refuses the user's value";
  }
}

TEST_F(KELSampleInstallationTest, AdministeredSettingsAreDescribedWithTheirType) {
  KELCatalogPath::Configure(KELString(Catalogs().string()), "English");
  int files = 0;
  for (const fs::directory_entry &entry : fs::directory_iterator(SampleRoot() / "admin/level1")) {
    ++files;
    // The file name without its extension is the repository name, so the metadata for it can be
    // loaded directly.
    std::string repository = entry.path().stem().string();
    KELAfrSettingsMetadata metadata;
    metadata.Load(KELUnicodeString(repository.c_str()));
    ASSERT_TRUE(metadata.HasDocument()) << repository;
    // Exceptions are turned off, so broken JSON gives a discarded value, which is not an object
    // and fails the next check with the file's name.
    nlohmann::json level = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
    ASSERT_TRUE(level.is_object()) << entry.path();
    for (const auto &[setting, stored] : level["settings"].items()) {
      KELString dataType;
      KELXMLDOMNode node = metadata.FindSettingNode(KELUnicodeString(setting.c_str()), dataType);
      std::string expected = dataType.Str();
      // JSON files name the stored type and not the described one. A boolean is expected as "uint"
      // when its StorageType says so in any case of letters, and as "int" otherwise, also when the
      // attribute is missing.
      if (expected == "boolean") // a check box is stored as a number
        expected = Lower(node.GetAttribute("StorageType").ConvertToUTF8()) == "uint" ? "uint" : "int";
      // A setting without a type compares as an empty string and is reported like a wrong one.
      EXPECT_EQ(stored.value("type", ""), expected)
          << repository << ": " << setting << " is described as " << dataType.Str();
    }
  }
  EXPECT_GT(files, 0);
}
// --- Pages as the window builds them ---------------------------------------

// Texts a control shows in place of its field when the page file, the catalogs
// or the metadata do not agree, and the notice over an unapproved tweaker.
const char *const kFaultTexts[] = {
    "****Name mismatch in XML and Resource File or Entries not found****",
    "**** No Attribute with name -> ",
    "**** Not supported",
    "Entry not found in Resource file",
    "**** Please get this tweaker approved from ergonomic team (QZT) ****",
};

// The faults the sample shows on purpose, by setting: the custom tweaker that
// the approval list leaves out.
const std::map<std::string, std::string> kShownOnPurpose = {
    {"GpuBenchmark", "**** Please get this tweaker approved from ergonomic team (QZT) ****"},
};

// Gathers the items at any depth below the node, in tree order. The pointers are borrowed from the
// model, so they are valid only as long as the page is.
void CollectModelItems(const KELAfrModelBase &node, std::vector<KELAfrPrefItem *> &items) {
  for (const KELSmartPtr<KELAfrModelBase> &child : node.GetChildren()) {
    if (auto *item = dynamic_cast<KELAfrPrefItem *>(child.Get()))
      items.push_back(item);
    else
      CollectModelItems(*child, items);
  }
}

// Searches depth first and returns the first node with the name, or null. The starting node itself
// is not compared, and the result is borrowed from the tree.
KELAfrModelBase *FindModelNode(const KELAfrModelBase &node, const std::string &name) {
  for (const KELSmartPtr<KELAfrModelBase> &child : node.GetChildren()) {
    if (child->GetName().Str() == name)
      return child.Get();
    if (KELAfrModelBase *found = FindModelNode(*child, name))
      return found;
  }
  return nullptr;
}

// The texts of the label fields of every form item below `component`.
void CollectLabelTexts(const KELICAfrComponent &component, std::vector<std::string> &texts) {
  for (const KELSmartPtr<KELICAfrComponent> &child : component.GetChildren()) {
    if (auto *formItem = dynamic_cast<KELCAfrFormItem *>(child.Get()))
      for (const KELString &name : formItem->GetFieldNames()) {
        const KELCAfrFormItemField *field = formItem->FindField(name);
        if (field && field->GetRepresentation() == "Label")
          texts.push_back(field->GetValueText().ConvertToUTF8());
      }
    // Goes down into every child, form item or not, because labels can sit several forms below the
    // template instance.
    CollectLabelTexts(*child, texts);
  }
}

// One page file instantiated and expanded, as the window shows it.
class ExpandedPage {
public:
  // Uses EXPECT because a constructor can't use GoogleTest's fatal assertions, which return from
  // the function. If anything fails the model stays null, so a test must check Model before using
  // it.
  ExpandedPage(const Page &page, const std::string &instance) : _instance(instance) {
    KELICAfrComponent *made = nullptr;
    HRESULT status = KELCAfrComponentServices::KELCAfrInstantiateComponent(
        KELString(page.relative.string()), KELString(page.className), KELString(instance), &made);
    // Adopted before the status is checked, so a component that was returned is released in either
    // case.
    _component = KELSmartPtr<KELICAfrComponent>::Adopt(made);
    EXPECT_EQ(status, S_OK) << page.relative << ": " << KELCAfrComponentServices::GetLastError().Str();
    if (_component)
      _page = dynamic_cast<KELCAfrPreferencePage *>(_component->GetModel());
    if (_page)
      _page->SetExpandFlag(true);
  }
  // The reference is released before the component is deleted by name. Item and model pointers
  // taken from this object must not be used after it.
  ~ExpandedPage() {
    _component.Reset();
    KELCAfrComponentServices::KELCAfrDeleteComponent(KELString(_instance));
  }
  KELCAfrPreferencePage *Model() const { return _page; }
  std::vector<KELAfrPrefItem *> Items() const {
    std::vector<KELAfrPrefItem *> items;
    if (_page)
      CollectModelItems(*_page, items);
    return items;
  }

private:
  std::string _instance;
  KELSmartPtr<KELICAfrComponent> _component;
  KELCAfrPreferencePage *_page = nullptr;
};

class KELSamplePagesTest : public KELSampleInstallationTest {
protected:
  void SetUp() override {
    KELSampleInstallationTest::SetUp();
    // The registry is created once the installation is set up and released before the base class
    // takes it down, the reverse order.
    KELCAfrPreferencePage::CreatePageRegistry();
  }
  void TearDown() override {
    KELCAfrPreferencePage::ReleasePageRegistry();
    KELSampleInstallationTest::TearDown();
  }
  // Numbers go up within one test, and each test starts again at 1. That is possible because
  // ExpandedPage deletes its component when it goes out of scope.
  std::string NextInstance() { return "SampleExpandedPage" + std::to_string(++_instances); }

private:
  int _instances = 0;
};

TEST_F(KELSamplePagesTest, EveryPageBuildsAControlForEachItemWithoutAFaultLabelInEachLanguage) {
  std::vector<Page> pages = Pages();
  for (const char *language : kLanguages) {
    CatalogLanguage catalogs(language);
    std::set<std::string> purposeShown;
    for (const Page &page : pages) {
      // Lives for one turn of the loop, so the page is built anew for each language and removed
      // before the next one is built.
      ExpandedPage expanded(page, NextInstance());
      ASSERT_NE(expanded.Model(), nullptr) << page.relative;
      std::vector<KELAfrPrefItem *> items = expanded.Items();
      // Compares the model's items with those read from the XML, so an item lost while the page
      // was being built is noticed even though the loop below never sees it.
      EXPECT_EQ(items.size(), page.items.size()) << page.relative;
      for (KELAfrPrefItem *item : items) {
        std::string setting = item->GetSettingName().ConvertToUTF8();
        std::string where = std::string(language) + " " + page.relative.string() + ": " + setting;
        KELSmartPtr<KELICAfrComponent> instance = item->GetTemplateInstance();
        ASSERT_TRUE(instance) << where << " has no control form";
        EXPECT_NE(item->GetControl(), nullptr) << where << " has no control";
        std::vector<std::string> labels;
        CollectLabelTexts(*instance, labels);
        auto onPurpose = kShownOnPurpose.find(setting);
        for (const std::string &label : labels)
          for (const char *fault : kFaultTexts) {
            if (label.find(fault) == std::string::npos)
              continue;
            // Only the notice listed for this very setting is excused; another fault text on the
            // same control, or this notice on another setting, still fails.
            if (onPurpose != kShownOnPurpose.end() && onPurpose->second == fault)
              purposeShown.insert(setting);
            else
              ADD_FAILURE() << where << " shows \"" << label << "\"";
          }
      }
    }
    // The reverse check: an intended notice that no longer appears fails as well, so the table of
    // exceptions can't go stale.
    for (const auto &[setting, notice] : kShownOnPurpose)
      EXPECT_TRUE(purposeShown.count(setting)) << language << ": " << setting << " does not show \"" << notice << "\"";
  }
}

struct LockedByAdministrator {
  const char *page;    // below the component folder
  const char *setting; // an item, or a group with a group lock
};

TEST_F(KELSamplePagesTest, SettingsLockedByTheAdministratorShowTheHighLockAndCannotBeEdited) {
  ASSERT_EQ(KELSettingStore::Configure(userFolder.Path().string(), {(SampleRoot() / "admin/level1").string()}), S_OK);
  CatalogLanguage catalogs("English");
  const LockedByAdministrator items[] = {
      {"MainPreferences/General/1_General.xml", "AutoSaveInterval"},
      {"MainPreferences/General/Performance/1_Performance.xml", "WorkerThreads"},
      {"MainPreferences/General/4_Session.xml", "CheckForUpdates"},
      {"MainPreferences/General/4_Session.xml", "SendUsageStatistics"},
  };
  std::string problem;
  for (const LockedByAdministrator &locked : items) {
    SCOPED_TRACE(std::string(locked.page) + ": " + locked.setting);
    std::optional<Page> page = ReadPage(locked.page, problem);
    ASSERT_TRUE(page) << problem;
    ExpandedPage expanded(*page, NextInstance());
    ASSERT_NE(expanded.Model(), nullptr);
    // The cast of a null pointer is null again, so an unknown name and a node that is not an item
    // both end at the next assertion.
    auto *item = dynamic_cast<KELAfrPrefItem *>(FindModelNode(*expanded.Model(), locked.setting));
    ASSERT_NE(item, nullptr);
    auto *lock = dynamic_cast<KELAfrLock *>(item->GetLock());
    ASSERT_NE(lock, nullptr) << "the item is shown without its lock";
    // The icon and the editable flag show what the lock displays; the form's EnableFlag checked
    // below shows whether the control really follows it.
    EXPECT_EQ(lock->GetNormalIcon().ConvertToUTF8(), "CheckHighLock");
    EXPECT_EQ(lock->GetEditable(), 0);
    KELSmartPtr<KELICAfrComponent> form = item->GetTemplateInstance()->FindChild("ControlFrom");
    ASSERT_TRUE(form);
    KELSYPValue enabled;
    // Starts at -1, so a value that was never written can't be mistaken for the expected 0.
    int flag = -1;
    ASSERT_TRUE(SUCCEEDED(form->GetProperty("EnableFlag", enabled)) && enabled.GetInt(flag));
    EXPECT_EQ(flag, 0) << "the control can still be edited";
  }
  std::optional<Page> session = ReadPage("MainPreferences/General/4_Session.xml", problem);
  ASSERT_TRUE(session) << problem;
  ExpandedPage expanded(*session, NextInstance());
  ASSERT_NE(expanded.Model(), nullptr);
  // The group is checked apart from the items because it is asked itself for its icon and for the
  // sensitivity of its contents, without a separate lock object.
  auto *group = dynamic_cast<KELAfrPrefItemGroup *>(FindModelNode(*expanded.Model(), "SessionUpdates"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetNormalIcon().ConvertToUTF8(), "CheckHighLock") << "the group lock of SessionUpdates";
  EXPECT_EQ(group->GetContainerSensitivity(), 0) << "the group SessionUpdates can still be edited";
}

TEST_F(KELSampleInstallationTest, EveryImageThatAResourceNamesIsAnImageOfTheInstallation) {
  CatalogLanguage catalogs("English");
  fs::path icons = SampleRoot() / "application/resources/icons";
  std::vector<std::pair<std::string, std::string>> named; // where, file name
  // Only the resource catalogs directly in this folder are read for image keys, not those in the
  // language folders. Defaults of image viewer items are added afterwards through the lookup.
  for (const fs::directory_entry &entry : fs::directory_iterator(Catalogs())) {
    if (entry.path().extension() != ".KELRsc")
      continue;
    KELCatalogFile catalog = ParseCatalog(entry.path());
    for (const std::string &key : catalog.Keys())
      if (key.ends_with(".ImagePath"))
        named.emplace_back(entry.path().filename().string() + ": " + key, *catalog.Find(key));
  }
  for (const Page &page : Pages())
    for (const Item &item : page.items)
      if (item.control == "ImageViewer") {
        std::optional<std::string> image = CatalogLanguage::Resource(page.resource, item.name + ".Default");
        // A viewer without a default is entered with an empty name. It passes the plain-name
        // check, but the path is then the icon folder itself, so the file check reports it.
        named.emplace_back(page.resource + ".KELRsc: " + item.name + ".Default", image.value_or(""));
      }
  ASSERT_FALSE(named.empty());
  // The eight bytes that begin each PNG file. None of them is zero, so building the string from a
  // literal keeps them all.
  const std::string pngSignature = "\x89PNG\r\n\x1a\n";
  for (const auto &[where, name] : named) {
    // A name with a folder, such as "sub/a.png", differs from its own last part "a.png" and fails.
    EXPECT_EQ(fs::path(name).filename().string(), name) << where << ": a plain file name, no folder";
    fs::path file = icons / name;
    ASSERT_TRUE(fs::is_regular_file(file)) << where << " names " << file << ", which does not exist";
    std::string bytes = ReadFile(file);
    // The extension and the content must agree, so a PNG renamed to .svg fails. The SVG tag may
    // stand anywhere in the file, because an XML declaration or comments can come before it.
    // Extensions are compared in lower case only.
    bool image = (name.ends_with(".png") && bytes.starts_with(pngSignature)) ||
                 (name.ends_with(".svg") && bytes.find("<svg") != std::string::npos);
    EXPECT_TRUE(image) << where << ": " << file << " is not a PNG or SVG image";
  }
}
} // namespace
