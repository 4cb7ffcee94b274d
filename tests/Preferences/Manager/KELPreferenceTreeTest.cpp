//===- KELPreferenceTreeTest.cpp - Trees, paths and page lists -------------===//
#include "KELManagerTestInstallation.h"

#include "KELAfrModelRoot.h"
#include "KELICAfrComponent.h"

#include <set>

namespace {
using Manager = KELCAfrPreferencesManager;
using Services = KELCAfrComponentServices;
using List = KELListValKELString;

// Both chains name the components from the window down to the root node of a tree, so a deeper
// node is reached by appending "/" and its name. They use '/' because NodeAt splits on that
// character. The two differ in their last two names only.
const char *kMainChain =
    "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree1/MainPreferences";
const char *kAllChain =
    "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees/MyPreferencesTree2/AllPreferences";

// Puts ", " before an entry only once some text has been gathered. An empty entry in the middle
// shows up as ", , ", while an empty first entry leaves no trace: {"", "A"} gives "A". An empty
// list and a list holding one empty name both give "".
std::string Join(const List &list) {
  std::string joined;
  for (const KELString &entry : list)
    joined += (joined.empty() ? "" : ", ") + entry.Str();
  return joined;
}

/// The tree node model at `chain` below the window, or null.
KELAfrModelRoot *NodeAt(Manager *manager, const std::string &chain) {
  // The smart pointer gives up the component on return, so the caller gets a bare pointer to the
  // model. A test that needs a node to outlive a rebuild of the tree has to take its own
  // reference. The cast gives null when the component has a model of another type.
  KELSmartPtr<KELICAfrComponent> node = manager->GetComponentFromPath(manager->GetWindow(), KELString(chain), '/');
  return node ? dynamic_cast<KELAfrModelRoot *>(node->GetModel()) : nullptr;
}

// Lists the direct children in sibling order and does not descend, so a leaf gives an empty list.
// The node is dereferenced at once and must not be null.
List ChildNames(KELAfrModelBase *node) {
  List names;
  for (KELAfrModelBase *child = node->GetFirstChild(); child; child = child->GetNextSibling())
    names.Append(child->GetName());
  return names;
}

TEST_F(KELManagerTest, PageListsFollowThePositionPrefixes) {
  struct Case {
    const char *path;
    List expected;
  };
  // The prefixes count as numbers: in plain byte order 10_D.xml would come before 1_C.xml, since
  // '0' sorts before '_'. Pages without a prefix follow the placed ones. Either separator leads to
  // the same node, and an unknown node gives an empty list.
  const Case cases[] = {
      // Both component folders list pages of the node; A.xml is in both and appears once.
      {"MainPreferences\\General", {"1_C.xml", "2_B.xml", "5_E.xml", "10_D.xml", "A.xml"}},
      {"MainPreferences/General", {"1_C.xml", "2_B.xml", "5_E.xml", "10_D.xml", "A.xml"}},
      // Two pages asking for slot 3 take 3 and 4 in byte order, 4_X moves to 5; slot 0 is not a place.
      {"MainPreferences\\General\\Display", {"3_Alpha.xml", "3_Disp.xml", "4_X.xml", "0_Zero.xml"}},
      {"MainPreferences\\Nowhere", {}},
      {"", {}}, // not the window files at the top of the component folders
  };
  Manager *manager = Manager::GetPreferencesManager();
  for (const Case &c : cases)
    EXPECT_EQ(Join(manager->GetPageListAtPath(c.path)), Join(c.expected)) << c.path;
}

TEST_F(KELManagerTest, TrimtoOrigionalNameRemovesOnlyAPositionPrefix) {
  // A prefix is one or two digits followed directly by an underscore. 123_X has a digit too many,
  // 1X_Y has a letter before the underscore and A_B has no digit, so these three stay whole.
  const std::pair<const char *, const char *> cases[] = {{"3_Display", "Display"}, {"12_X", "X"},
                                                         {"A_B", "A_B"},           {"123_X", "123_X"},
                                                         {"Display", "Display"},   {"1X_Y", "1X_Y"}};
  for (auto [name, expected] : cases) {
    // The name is trimmed in place, so each case works on its own copy.
    KELString trimmed = name;
    Manager::TrimtoOrigionalName(trimmed);
    EXPECT_EQ(trimmed, expected) << name;
  }
}

TEST_F(KELManagerTest, AddOnPagesAreListedWithTheirLocations) {
  Manager *manager = Manager::GetPreferencesManager();
  manager->CreateADKPreferencesList();
  EXPECT_EQ(Join(manager->GetADKPageFiles()),
            "ExtraTools.xml, GeneralAddon.xml, LostAddon.xml, OddAddon.xml, SheetAddon.xml");
  // Files and locations are parallel lists: entry i of one belongs to entry i of the other.
  // LostAddon.xml is third, so the third location is the empty one, seen here as ", , ". Leaving
  // it out would shift the locations of OddAddon.xml and SheetAddon.xml.
  EXPECT_EQ(
      Join(manager->GetADKLocations()),
      "MainPreferences\\Tools\\Extra, MainPreferences\\General\\Display, , MainPreferences\\General\\Displays\\Deep, "
      "AllPreferences\\MechanicalDesign\\Sheet")
      << "a page without a location catalog has an empty location";
  // The pending lists start out equal to the kept ones. They differ only after locations have been
  // dealt with.
  EXPECT_EQ(manager->GetPendingADKPageFiles(), manager->GetADKPageFiles());
  EXPECT_EQ(manager->GetPendingADKLocations(), manager->GetADKLocations());
  // The add-on page goes to the very end, even behind 0_Zero.xml, which has no valid slot of its
  // own.
  EXPECT_EQ(Join(manager->GetPageListAtPath("MainPreferences\\General\\Display")),
            "3_Alpha.xml, 3_Disp.xml, 4_X.xml, 0_Zero.xml, GeneralAddon.xml")
      << "an add-on page joins the list of the node it is located at";
  // The location is the key here: the pending entry for it, ExtraTools.xml, is dropped and the
  // other four keep their order.
  manager->UpdateNewADKPageList("MainPreferences\\Tools\\Extra");
  EXPECT_EQ(Join(manager->GetPendingADKPageFiles()), "GeneralAddon.xml, LostAddon.xml, OddAddon.xml, SheetAddon.xml");
  EXPECT_EQ(manager->GetADKPageFiles().Size(), 5) << "the kept pair is not consumed";
}

TEST_F(KELManagerTest, BuildCreatesTheMissingNodesOfAddOnPages) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager->GetWindow(), nullptr);
  KELAfrModelRoot *main = NodeAt(manager, kMainChain);
  ASSERT_NE(main, nullptr);
  // Tools is here because of the location of ExtraTools.xml, and it comes after the nodes that
  // were there before. That one location, MainPreferences\Tools\Extra, yields two nodes, Tools and
  // Extra below it, each with its own texts.
  EXPECT_EQ(Join(ChildNames(main)), "General, General2, Tools");

  KELAfrModelRoot *tools = NodeAt(manager, std::string(kMainChain) + "/Tools");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->GetDisplay(), KELUnicodeString("Add-on Tools"));
  EXPECT_EQ(tools->GetTooltip(), KELUnicodeString("Tools of the add-on"));
  EXPECT_EQ(tools->GetIcon(), KELUnicodeString("I_Tools"));
  KELAfrModelRoot *extra = NodeAt(manager, std::string(kMainChain) + "/Tools/Extra");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->GetDisplay(), KELUnicodeString("Extra Things"));
  EXPECT_EQ(extra->GetIcon(), KELUnicodeString("I_Extra"));
  EXPECT_EQ(extra->GetTooltip(), KELUnicodeString()) << "a missing key leaves the text empty";

  // MechanicalDesign already exists in this tree, so only the last name of the location needs a
  // node, and it is added behind the existing children.
  KELAfrModelRoot *sheet = NodeAt(manager, std::string(kAllChain) + "/MechanicalDesign/Sheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetDisplay(), KELUnicodeString("Sheet Metal"));
  EXPECT_EQ(Join(ChildNames(NodeAt(manager, std::string(kAllChain) + "/MechanicalDesign"))),
            "PartDesign, Sketcher, AssemblyDesign, Drafting, Sheet");

  EXPECT_EQ(Join(ChildNames(NodeAt(manager, std::string(kMainChain) + "/General/Display"))), "")
      << "a page located at an existing node needs no new node";
  // Placing GeneralAddon.xml takes it off the pending list even though no node had to be made for
  // it.
  EXPECT_FALSE(manager->GetPendingADKPageFiles().Locate("GeneralAddon.xml"));
  EXPECT_TRUE(manager->GetPendingADKPageFiles().Locate("LostAddon.xml")) << "an empty location places nothing";
  // OddAddon.xml asks for General\Displays\Deep. Display is only the beginning of the name
  // Displays, so nothing may appear below General for it, nor below Display, which was found to
  // have no children above.
  EXPECT_EQ(Join(ChildNames(NodeAt(manager, std::string(kMainChain) + "/General"))), "Display, Performance")
      << "a location that the known nodes do not lead to is not placed";
}

TEST_F(KELManagerTest, TheNextExistingNodeSkipsTheSubtreeAndKeepsThePath) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager->GetWindow(), nullptr);
  // The path is both input and output. It goes in as the path of the given node and comes back as
  // the path of the parent of the node returned, here General, the parent of Performance.
  KELString path = "MainPreferences\\General\\Display";
  KELAfrModelBase *next =
      manager->GetNextExistingNode(NodeAt(manager, std::string(kMainChain) + "/General/Display"), path);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetName(), "Performance");
  EXPECT_EQ(path, "MainPreferences\\General");

  // The call before has shortened the path, so it must be set to the given node again. Performance
  // has no next sibling, so the walk climbs to General and takes its sibling General2, which cuts
  // two names from the path.
  path = "MainPreferences\\General\\Performance";
  next = manager->GetNextExistingNode(next, path);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetName(), "General2");
  EXPECT_EQ(path, "MainPreferences");

  path = "MainPreferences\\General";
  next = manager->GetNextExistingNode(NodeAt(manager, std::string(kMainChain) + "/General"), path);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetName(), "General2") << "the children of the node are skipped";

  // Extra is the only child of Tools, and Tools is the last child of MainPreferences. Each climb
  // therefore finds no sibling, until the root is reached and the path is used up.
  path = "MainPreferences\\Tools\\Extra";
  EXPECT_EQ(manager->GetNextExistingNode(NodeAt(manager, std::string(kMainChain) + "/Tools/Extra"), path), nullptr);
  EXPECT_EQ(path, "") << "the walk ends at the root";
}

TEST_F(KELManagerTest, DisplayPathsAndLetterCaseComeFromTheTreeCatalogs) {
  Manager *manager = Manager::GetPreferencesManager();
  EXPECT_EQ(manager->GetCompletePagePath("MainPreferences/General"), KELUnicodeString("Main/General Settings/"));
  EXPECT_EQ(manager->GetCompletePagePath("AllPreferences/PartDesign"), KELUnicodeString("Everything/Part Design/"));
  // A name the catalog does not know adds an empty text but still its closing slash, hence the two
  // slashes in a row.
  EXPECT_EQ(manager->GetCompletePagePath("MainPreferences/Unknown"), KELUnicodeString("Main//"));

  // Results use '/' whatever the input used, and blanks around a name are dropped. Names are
  // looked up one by one, not by their place in the tree: Display is corrected although General is
  // missing before it. A name that is not found keeps the case it was given.
  const std::pair<const char *, const char *> cases[] = {
      {"mainpreferences\\general", "MainPreferences/General"},
      {"MAINPREFERENCES/GENERAL2/Extra", "MainPreferences/General2/Extra"},
      {"AllPreferences\\partdesign", "AllPreferences/PartDesign"},
      {"AllPreferences\\general", "AllPreferences/general"},       // the All catalog has no General
      {"allpreferences\\partdesign", "allpreferences/partdesign"}, // the tree is told by its exact name
      {" mainpreferences / display ", "MainPreferences/Display"},
  };
  for (auto [path, expected] : cases) {
    KELString given = path;
    EXPECT_EQ(manager->GetPathWithCorrectCase(given), expected) << path;
  }
}

TEST_F(KELManagerTest, ComponentsAreFoundByChainsOfChildNames) {
  Manager *manager = BuiltManager();
  KELICAfrComponent *window = manager->GetWindow();
  ASSERT_NE(window, nullptr);
  // Only the first name of the path chooses the tree. The result stops above the root node of the
  // tree, which is why the lookup below appends MainPreferences itself before General.
  EXPECT_EQ(manager->GetDefaultTreePath("MainPreferences\\General"),
            "FormHorizontal\\TreeFrom\\PreferencesCategories\\MyPreferencesTrees\\MyPreferencesTree1");
  EXPECT_EQ(manager->GetDefaultTreePath("AllPreferences"),
            "FormHorizontal\\TreeFrom\\PreferencesCategories\\MyPreferencesTrees\\MyPreferencesTree2");
  EXPECT_EQ(manager->GetDefaultTreePath("Elsewhere\\General"), "");

  KELSmartPtr<KELICAfrComponent> general = manager->GetComponentFromPath(
      window, manager->GetDefaultTreePath("MainPreferences") + "\\MainPreferences\\General", '\\');
  ASSERT_TRUE(general);
  EXPECT_EQ(general->GetComponentName(), "General");
  EXPECT_FALSE(manager->GetComponentFromPath(window, "Nope\\TreeFrom", '\\'));
  // The doubled separator yields an empty name between the two. No component answers to it, so the
  // whole chain fails instead of the gap being skipped.
  EXPECT_FALSE(manager->GetComponentFromPath(window, "FormHorizontal\\\\TreeFrom", '\\')) << "empty names are kept";

  KELSmartPtr<KELICAfrComponent> body = manager->GetComponentFromPath(window, "FormHorizontal", '/');
  ASSERT_TRUE(body);
  // The list starts with the name of the component the search begins at, and index 2 is the last
  // name, PreferencesCategories.
  const List names{"FormHorizontal", "TreeFrom", "PreferencesCategories"};
  KELICAfrComponent *out = nullptr;
  manager->GetComponentFromName(body.Get(), names, 2, &out);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetComponentName(), "PreferencesCategories");
  // The result arrives in a raw pointer with a reference that belongs to the caller, so it must be
  // released by hand.
  out->Release();
  // Read before the call, so that the one reference added for the result can be told apart from
  // those already held.
  unsigned long references = body->GetRefCount();
  manager->GetComponentFromName(body.Get(), names, 4, &out);
  EXPECT_EQ(out, body.Get()) << "past the end the component itself is the result";
  EXPECT_EQ(body->GetRefCount(), references + 1) << "with a reference for the caller";
  out->Release();
  // TreeFrom is a child of FormHorizontal, yet the unknown name before it ends the search. The
  // pointer still holds the body from the call before, so the null also shows that a failed search
  // overwrites it.
  manager->GetComponentFromName(body.Get(), List{"FormHorizontal", "Missing", "TreeFrom"}, 2, &out);
  EXPECT_EQ(out, nullptr);
}

TEST_F(KELManagerTest, TheWalkFindsEveryPageFileAndVisitsTreeDirectories) {
  Manager *manager = Manager::GetPreferencesManager();
  // A set hides repeated calls for the same directory. The test therefore settles which
  // directories are visited, not how often.
  std::set<std::string> visited;
  manager->ReadAllFiles([&](const KELString &relative) { visited.insert(relative.Str()); });
  const List &files = manager->GetAllPageFiles();
  // Paths are relative to the component folders, so files at their top, such as NewA.xml, have no
  // directory part.
  for (const char *file : {"MainPreferences/General/1_C.xml", "MainPreferences/General/5_E.xml",
                           "MainPreferences/General/Display/3_Alpha.xml", "AllPreferences/Infrastructure/Infra.xml",
                           "ADKPreferences/ExtraTools.xml", "NewA.xml", "PreferenceWindow.xml"})
    EXPECT_TRUE(files.Locate(file)) << file;
  // Locate only tells whether a name is present, so duplicates have to be counted by hand.
  int copies = 0;
  for (const KELString &file : files)
    copies += file == "MainPreferences/General/A.xml";
  EXPECT_EQ(copies, 1) << "a page in two component folders is listed once";
  EXPECT_FALSE(files.Locate("MainPreferences/General/notes.txt"));
  for (const char *directory : {"MainPreferences/General/", "MainPreferences/General/Display/",
                                "MainPreferences/General2/", "AllPreferences/Infrastructure/"})
    EXPECT_TRUE(visited.count(directory)) << directory;
  EXPECT_FALSE(visited.count("ADKPreferences/")) << "only directories of the trees are visited";
  // An empty relative path would stand for the top of a component folder itself.
  EXPECT_FALSE(visited.count(""));
}

TEST_F(KELManagerTest, RefreshTreeRebuildsTheTreesWithTheirAddOnNodes) {
  Manager *manager = BuiltManager();
  ASSERT_NE(manager->GetWindow(), nullptr);
  // The second round refreshes a tree that a refresh has made, so anything the first round used up
  // or left behind shows there.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // Held, so that the new tree cannot take the old one's freed address.
    KELSmartPtr<KELAfrModelRoot> before(NodeAt(manager, kMainChain));
    manager->RefreshTree();
    EXPECT_FALSE(manager->IsRefreshingTree());
    KELAfrModelRoot *main = NodeAt(manager, kMainChain);
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main, before.Get()) << "the tree is made anew";
    EXPECT_EQ(Join(ChildNames(main)), "General, General2, Tools");
    // The add-on nodes must come back with the new trees, although their pages were already placed
    // by the first build.
    EXPECT_TRUE(NodeAt(manager, std::string(kMainChain) + "/Tools/Extra"));
    EXPECT_TRUE(NodeAt(manager, std::string(kAllChain) + "/MechanicalDesign/Sheet"));
    KELSmartPtr<KELICAfrComponent> treeForm =
        manager->GetComponentFromPath(manager->GetWindow(), "FormHorizontal/TreeFrom", '/');
    ASSERT_TRUE(treeForm);
    // Looking the tab up by name would still succeed with a stale one beside it, so the children
    // of that name are counted.
    int tabs = 0;
    for (const auto &child : treeForm->GetChildren())
      tabs += child->GetComponentName() == "PreferencesCategories";
    EXPECT_EQ(tabs, 1) << "the old tree tab is gone";
  }
}

TEST_F(KELManagerTest, PrintTreeStructureListsNodesAndTheirPages) {
  Manager *manager = Manager::GetPreferencesManager();
  testing::internal::CaptureStdout();
  manager->PrintTreeStructure("MainPreferences");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n ************ MainPreferences Tree ") << "no window, no nodes";

  // The manager fetched above is used again below, now that the window and its trees exist.
  BuiltManager();
  testing::internal::CaptureStdout();
  manager->PrintTreeStructure("MainPreferences");
  std::string printed = testing::internal::GetCapturedStdout();
  // Page lines are indented six blanks further than their node: General sits at 5 and its pages at
  // 11, Display at 9 and its pages at 15. Node numbers count from zero on each level, so item.0.1
  // is the second child of the first child, Performance.
  const std::string pageIndent(6, ' ');
  // Each node shows its tree catalog's display text ("Main" for MainPreferences).
  const std::string expected[] = {
      "\n ************ MainPreferences Tree \n [item] Main[MainPreferences] (MainPreferences) ",
      "\n     [item.0] General Settings[General] (MainPreferences/General) "
      "\n" +
          pageIndent + "     -1_C.xml\n" + pageIndent + "     -2_B.xml",
      "\n         [item.0.0] Display[Display] (MainPreferences/General/Display) "
      "\n" +
          pageIndent + "         -3_Alpha.xml",
      "         -GeneralAddon.xml\n         [item.0.1] Performance[Performance] (MainPreferences/General/Performance) ",
      "\n     [item.2] Add-on Tools[Tools] (MainPreferences/Tools) ",
      "\n         [item.2.0] Extra Things[Extra] (MainPreferences/Tools/Extra) ",
  };
  // Each part is searched for on its own. Order and line breaks are checked only within a part,
  // and other output between the parts is allowed.
  for (const std::string &part : expected)
    EXPECT_NE(printed.find(part), std::string::npos) << "missing:" << part << "\nin:" << printed;
}
} // namespace

// Add-on nodes are placed after the known prefix of their location: a node
// whose name occurs in the location is gone into, any other is passed over
// with its whole subtree. Node1 occurs in Node10 and leads elsewhere.
TEST_F(KELManagerTest, AddOnPlacementGoesIntoNamesOfTheLocationAndPassesOverOtherSubtrees) {
  KELTempDir addOns;
  // Four backslashes in the source put two into the catalog file for each separator. The order
  // matters too: Node1 must exist before Node10 is tried, and Node2\Deep before Node2\Deep\Deeper.
  const std::pair<const char *, const char *> locations[] = {
      {"AddOnA", "MainPreferences\\\\Bench\\\\Node1"},
      {"AddOnB", "MainPreferences\\\\Bench\\\\Node10"},
      {"AddOnC", "MainPreferences\\\\Bench\\\\Node2\\\\Deep"},
      {"AddOnD", "MainPreferences\\\\Bench\\\\Node2\\\\Deep\\\\Deeper"},
      {"AddOnE", "MainPreferences\\\\Bench\\\\Node3"},
      {"AddOnF", "MainPreferences\\\\Bench\\\\Node4\\\\Deep"},
      {"AddOnG", "MainPreferences\\\\General\\\\Display"},
      {"AddOnH", "MainPreferences\\\\General"},
  };
  for (auto [name, location] : locations) {
    // Each add-on consists of a page file and a catalog with the same base name, and the catalog
    // key starts with that name as well, as in AddOnA.Location.
    addOns.Write(std::string("CAfrComponents/ADKPreferences/") + name + ".xml", "<CAfrComponents/>\n");
    addOns.Write(std::string("msgcatalog/") + name + ".KELRsc",
                 std::string(name) + ".Location = \"" + location + "\";\n");
  }
  // Has to come before the build, which places the add-ons by these locations. The sample folder
  // stays in the list behind the new one.
  UseCatalogFolders((addOns.Path() / "msgcatalog").string() + ";" + SampleCatalogFolder());
  Manager *manager = BuiltManager();
  ASSERT_NE(manager->GetWindow(), nullptr);

  const std::string bench = std::string(kMainChain) + "/Bench";
  // Node10 is missing below Bench: Node1 occurs in its location, so the search goes into Node1,
  // finds no children there and places nothing. Node2 and Node4 each get a Deep of their own, and
  // Deeper lands below the one in Node2.
  const std::pair<std::string, const char *> children[] = {
      {kMainChain, "General, General2, Bench"},
      {bench, "Node1, Node2, Node3, Node4"},
      {bench + "/Node1", ""},
      {bench + "/Node2", "Deep"},
      {bench + "/Node2/Deep", "Deeper"},
      {bench + "/Node4", "Deep"},
      {std::string(kMainChain) + "/General", "Display, Performance"},
  };
  for (const auto &[chain, names] : children) {
    KELAfrModelRoot *node = NodeAt(manager, chain);
    ASSERT_NE(node, nullptr) << chain;
    EXPECT_EQ(Join(ChildNames(node)), names) << chain;
  }
  // Only AddOnG.xml is gone, as Display has no children. AddOnH.xml stays because General has two,
  // AddOnB.xml was never placed, and the others stay although nodes were made for them.
  EXPECT_EQ(Join(manager->GetPendingADKPageFiles()),
            "AddOnA.xml, AddOnB.xml, AddOnC.xml, AddOnD.xml, AddOnE.xml, AddOnF.xml, AddOnH.xml")
      << "only a page located at a node without children is taken off the pending list";
}
