//===- KELPanelTest.cpp - Active path, selection and the window's controller -===//
#include "KELManagerTestInstallation.h"

#include "KELAfrModelBase.h"
#include "KELAfrPageRegistry.h"
#include "KELAfrPrefItem.h"
#include "KELAfrPreferencesSave.h"
#include "KELAfrRepository.h"
#include "KELCAfrComponentControllerArg.h"
#include "KELCAfrEventSeam.h"
#include "KELCAfrFormItem.h"
#include "KELCAfrMePreferencesNotificationManager.h"
#include "KELCAfrPreferencePage.h"
#include "KELCAfrPreferencesController.h"
#include "KELCommand.h"
#include "KELICAfrList.h"
#include "KELSettingFileLayer.h"
#include "KELSettingRepository.h"
#include "KELVidCtlButton.h"
#include "KELVidFraDialog.h"
#include "KELVidFraWindowManager.h"
#include "KELVidGPLabel.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <map>
#include <memory>
#include <regex>
#include <set>

namespace {
using Manager = KELCAfrPreferencesManager;
using Services = KELCAfrComponentServices;
using Notifications = KELCAfrMePreferencesNotificationManager;

// In the plain window a tab holds one tree. Tab events go to the tab's chain and selection events
// to the tree's, one level deeper, so both are named here.
constexpr const char *kTrees = "FormHorizontal/TreeFrom/PreferencesCategories/MyPreferencesTrees";
const std::string kMainTab = std::string(kTrees) + "/MyPreferencesTree1";
const std::string kAllTab = std::string(kTrees) + "/MyPreferencesTree2";
const std::string kMainTree = kMainTab + "/MainPreferences";
const std::string kAllTree = kAllTab + "/AllPreferences";

/// The settings store's file calls, with the writes of the repository files
/// failing with `error` while `failing` is set.
class FailingWrites : public KELSettingFileLayer {
public:
  // Takes an errno value, such as ENOSPC, which becomes the cause in the reported message.
  explicit FailingWrites(int error) : _error(error) {}
  // Fails as the POSIX write does, with -1 and errno set, before any byte reaches the file. With
  // `failing` off the call goes on to the real layer.
  ssize_t Write(int fd, const void *data, std::size_t size) override {
    if (failing) {
      errno = _error;
      return -1;
    }
    return KELSettingFileLayer::Write(fd, data, size);
  }
  // On from the start, so the first write after the layer is installed fails; a test can turn it
  // off later through the pointer it keeps.
  bool failing = true;

private:
  int _error;
};

/// The panel installation under fixtures/panel: its own small window with
/// the trees Main (General, Empty/Inner/Deep, Forms, Shared) and All
/// (Infrastructure), pages of int settings, and a fresh settings folder.
class KELPanelTest : public KELManagerTest {
protected:
  // The base class runs first, as it registers the classes, sets up the store and chooses its own
  // catalog folders, which are replaced here. The last expanded page is kept outside the manager
  // and would otherwise come from the previous test.
  void SetUp() override {
    KELManagerTest::SetUp();
    UseCatalogFolders(Fixture("panel/msgcatalog"));
    KELAfrPageRegistry::SetLastExpandedPagePath(KELUnicodeString());
    // The names are collected in order of arrival. The callbacks hold a pointer to this fixture,
    // so TearDown has to remove them before the fixture goes.
    for (const KELString &event :
         {Notifications::SETTINGS_APPLIED(), Notifications::SETTINGS_SAVED(), Notifications::SETTINGS_CANCLED()})
      _listener->AddCallback(Notifications::GetPreferencesNotificationManager(), event,
                             [this, event](KELBaseUnknown *, KELNotification *) { _heard.push_back(event.Str()); });
  }

  // Callbacks go first, so that destroying the manager adds nothing to `_heard`. Resetting the
  // file layer matters after a test that stopped early, since failing writes would otherwise stay
  // for the next one.
  void TearDown() override {
    _listener->RemoveCallbacks();
    KELSettingStore::SetFileLayer(nullptr);
    KELManagerTest::TearDown();
  }

  /// Sends one event to the window through the event seam, as the browser does.
  static HRESULT Send(const std::string &component, const char *event, nlohmann::json items = nlohmann::json::array(),
                      nlohmann::json value = nullptr) {
    // A null `value` leaves the key out of the message altogether; an event without a value thus
    // differs from one that carries null.
    nlohmann::json message = {
        {"window", "pPreferenceContainer"}, {"component", component}, {"event", event}, {"items", items}};
    if (!value.is_null())
      message["value"] = value;
    return KELCAfrEventSeam::DispatchEvent(nullptr, message.dump());
  }
  // A toolbar button is sent as an event named after the button, with no items.
  static HRESULT Press(const char *button) { return Send("Toolbar", button); }

  // Null when the component yields no page model; otherwise the first one. The pointer must be
  // fetched again once the pages have been deleted or the window closed.
  static KELCAfrPreferencePage *PageOf(const char *identifier) {
    std::vector<KELCAfrPreferencePage *> pages = Manager::PageModelsOf(Services::KELCAfrGetComponent(identifier).Get());
    return pages.empty() ? nullptr : pages.front();
  }
  // All three must hold: the component exists, it is visible and so is its model. The model is
  // used without a check, so a page that may have none needs its own test of the component's
  // visibility.
  static bool Shown(const char *identifier) {
    KELSmartPtr<KELICAfrComponent> component = Services::KELCAfrGetComponent(identifier);
    return component && component->GetVisibility() && component->GetModel()->GetVisibility();
  }
  // Looked up through the registered window each time, so it gives null once the window is closed.
  static KELCAfrPreferencesController *Controller() {
    KELSmartPtr<KELICAfrComponent> window = Services::KELCAfrGetComponent("pPreferenceContainer");
    return window ? dynamic_cast<KELCAfrPreferencesController *>(window->GetController()) : nullptr;
  }
  /// The names of the nodes selected in the tree at `chain`.
  static std::string SelectionOf(const std::string &chain) {
    // A missing tree and an empty selection both give an empty text. Names are joined with "," and
    // without a space, unlike in the other test helpers.
    KELSmartPtr<KELICAfrComponent> window = Services::KELCAfrGetComponent("pPreferenceContainer");
    KELSmartPtr<KELICAfrList> tree =
        KELQueryInterface<KELICAfrList>(KELCAfrEventSeam::FindByChain(window.Get(), chain.c_str()).Get());
    std::string names;
    for (const auto &model : tree ? tree->GetSelection() : std::vector<KELSmartPtr<KELBaseUnknown>>())
      if (auto *node = dynamic_cast<KELAfrModelBase *>(model.Get()))
        names += (names.empty() ? "" : ",") + node->GetName().Str();
    return names;
  }

  /// Where the browser sends a value of the item of `setting` on page
  /// `identifier`: the item's own template instance (beside the window), the
  /// chain of its form item below it, and the form item's value field.
  struct ControlForm {
    std::string instance, chain, field;
  };
  static ControlForm ControlOf(const char *identifier, const char *setting) {
    // Goes from the page's model to the item and on to the item's template instance. When either
    // is missing the empty form is returned, and Type reports it by the empty field name.
    KELAfrPrefItem *item = KELCAfrPreferencePage::FindItemByName(PageOf(identifier), setting);
    KELSmartPtr<KELICAfrComponent> instance = item ? item->GetTemplateInstance() : nullptr;
    if (!instance)
      return {};
    ControlForm form{item->GetInstanceName().Str(), FindFormItem(*instance, ""), ""};
    auto *formItem =
        dynamic_cast<KELCAfrFormItem *>(KELCAfrEventSeam::FindByChain(instance.Get(), form.chain.c_str()).Get());
    // The list counts from 1, so its size is the index of the last name: with a label and a value,
    // index 2 is the value.
    if (formItem && !formItem->GetFieldNames().IsEmpty()) // the label first, the value last
      form.field = formItem->GetFieldNames()[formItem->GetFieldNames().Size()].Str();
    return form;
  }
  static std::string FindFormItem(const KELICAfrComponent &component, const std::string &chain) {
    // Searches depth first and returns the first form item. The chain starts below the component
    // given, as the event seam expects, and is empty when there is none.
    for (const auto &child : component.GetChildren()) {
      std::string childChain =
          chain.empty() ? child->GetComponentName().Str() : chain + "/" + child->GetComponentName().Str();
      if (dynamic_cast<KELCAfrFormItem *>(child.Get()))
        return childChain;
      std::string below = FindFormItem(*child, childChain);
      if (!below.empty())
        return below;
    }
    return std::string();
  }
  /// Types `value` into the control of `setting` on page `identifier`, as
  /// the browser sends it: to the control's instance, naming the field.
  static HRESULT Type(const char *identifier, const char *setting, int value) {
    // EXPECT is used because ASSERT cannot leave a function that returns a value. The message
    // names the control's own instance as its window, not pPreferenceContainer.
    ControlForm form = ControlOf(identifier, setting);
    EXPECT_FALSE(form.field.empty()) << "no control form of " << setting;
    nlohmann::json message = {{"window", form.instance},
                              {"component", form.chain},
                              {"event", "ValueChanged"},
                              {"items", {form.field}},
                              {"value", value}};
    return KELCAfrEventSeam::DispatchEvent(nullptr, message.dump());
  }

  static int Stored(const char *repository, const char *setting) {
    // The value is set to -1 beforehand, which the tests read as "no value". It is the store's
    // current value, so one typed but not yet saved is seen too; what is on disk is checked
    // through the files instead.
    int value = -1;
    KELAfrRepository::Open(repository).Read(setting, &value);
    return value;
  }
  static KELUnicodeString RememberedPage() {
    auto frame =
        KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("FrameGeneral", 0, 1, nullptr));
    KELUnicodeString page("<none>");
    if (frame)
      frame->ReadSetting("LastActivePage", &page);
    return page;
  }
  static void Remember(const char *page) {
    // Saves as well as writes, so that the page counts as one remembered from an earlier session.
    // Pass "" to clear it. A failing ASSERT leaves only this helper; the test itself goes on.
    auto frame =
        KELSmartPtr<KELSettingRepository>::Adopt(KELSettingRepository::GetRepository("FrameGeneral", 0, 1, nullptr));
    ASSERT_TRUE(frame);
    KELUnicodeString text(page);
    ASSERT_EQ(frame->WriteSetting("LastActivePage", &text), S_OK);
    ASSERT_EQ(frame->SaveRepository(nullptr), S_OK);
  }

  KELSmartPtr<KELCommand> _listener = KELSmartPtr<KELCommand>::Adopt(new KELCommand());
  std::vector<std::string> _heard;
};

// --- Active path -------------------------------------------------------------------

TEST_F(KELPanelTest, TheWindowOpensOnGeneralWithItsFirstPageExpandedAndSelected) {
  // With no path and nothing remembered in the fresh settings folder, the window falls back to
  // General.
  Manager *manager = BuiltManager();
  EXPECT_EQ(manager->GetActivePath(), "MainPreferences/General");
  EXPECT_EQ(manager->GetPageInstances(), (KELListValKELString{"GridComID", "ViewComID"})) << "in position order";
  EXPECT_EQ(manager->GetFirstPageInstance(), "GridComID");
  ASSERT_TRUE(PageOf("GridComID") && PageOf("ViewComID"));
  // Of the pages shown only the first is expanded; the other has its component but stays folded.
  EXPECT_TRUE(PageOf("GridComID")->GetExpandFlag());
  EXPECT_FALSE(PageOf("ViewComID")->GetExpandFlag());
  EXPECT_TRUE(Shown("GridComID") && Shown("ViewComID"));
  KELSmartPtr<KELICAfrComponent> grid = Services::KELCAfrGetComponent("GridComID");
  EXPECT_EQ(grid->GetParentComponent(), manager->GetPageContainer()) << "pages live in the page container";
  EXPECT_EQ(SelectionOf(kMainTree), "General");
  // What is kept is the path of the page with its file name, not that of the node, so that the
  // same page can be expanded next time.
  EXPECT_EQ(KELCAfrPreferencePage::GetLastExpandedPagePath(), KELUnicodeString("MainPreferences/General/1_Grid.xml"));
}

TEST_F(KELPanelTest, ShowingANodeAgainReusesItsComponentsAndRefreshesItsExpandedPages) {
  Manager *manager = BuiltManager();
  manager->SetActivePath("MainPreferences\\Shared");
  EXPECT_FALSE(Shown("GridComID")) << "the pages of the node left are hidden";
  EXPECT_TRUE(Shown("SharedComID"));

  // Written past the page while it is hidden, so its control still holds the old value. Showing
  // the node again must bring 33 into it.
  KELAfrRepository grid = KELAfrRepository::Open("PanelGrid");
  int spacing = 33;
  ASSERT_EQ(grid.Write("Spacing", &spacing), S_OK);
  manager->SetActivePath("MainPreferences\\General");
  // The list keeps pages of nodes already left, in the order they were first made, so being listed
  // does not mean being shown.
  EXPECT_EQ(manager->GetPageInstances(), (KELListValKELString{"GridComID", "ViewComID", "SharedComID"}));
  EXPECT_TRUE(Shown("GridComID"));
  EXPECT_FALSE(Shown("SharedComID"));
  KELAfrPrefItem *item = KELCAfrPreferencePage::FindItemByName(PageOf("GridComID"), "Spacing");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetControlValue(), KELUnicodeString("33")) << "an expanded page reads its settings again";
}

// Whatever was shown before, the page container and its pages' views end as
// the components say: the container's view shown, the view of each page the
// node shows visible inside it, and every other page's view hidden.
TEST_F(KELPanelTest, AfterEachSelectionThePageViewsAreWhatTheComponentsShow) {
  Manager *manager = BuiltManager();
  struct Step {
    const char *path;
    std::set<std::string> shown;
  };
  // Shared and General come back after other nodes, so the walk covers pages being made, hidden
  // and shown again.
  const Step walk[] = {
      {"MainPreferences\\Shared", {"SharedComID"}},
      {"MainPreferences\\Forms", {"FormComID"}},
      {"MainPreferences\\General", {"GridComID", "ViewComID"}},
      {"MainPreferences\\Shared", {"SharedComID"}},
      {"MainPreferences\\General", {"GridComID", "ViewComID"}},
  };
  for (const Step &step : walk) {
    SCOPED_TRACE(step.path);
    manager->SetActivePath(step.path);
    KELICAfrComponent *container = manager->GetPageContainer();
    ASSERT_TRUE(container);
    KELSmartPtr<KELVidWidget> containerView = container->GetView();
    ASSERT_TRUE(containerView);
    EXPECT_TRUE(containerView->IsVisible());
    std::set<std::string> shown;
    // Runs over hidden pages as well, since a view left visible from an earlier node is what this
    // looks for.
    for (const KELString &identifier : manager->GetPageInstances()) {
      KELSmartPtr<KELICAfrComponent> page = Services::KELCAfrGetComponent(identifier);
      ASSERT_TRUE(page) << identifier.ConvertToChar();
      KELSmartPtr<KELVidWidget> view = page->GetView();
      ASSERT_TRUE(view) << identifier.ConvertToChar();
      EXPECT_EQ(view->GetParent(), containerView.Get()) << identifier.ConvertToChar();
      // A page may come without a model; then the component's own flag decides.
      const bool pageShown = page->GetVisibility() && (!page->GetModel() || page->GetModel()->GetVisibility());
      EXPECT_EQ(view->IsVisible(), pageShown) << identifier.ConvertToChar();
      if (view->IsVisible())
        shown.insert(identifier.Str());
    }
    // Comparing whole sets catches a page that is missing as well as one too many.
    EXPECT_EQ(shown, step.shown);
  }
}

TEST_F(KELPanelTest, TheRememberedPageIsExpandedInsteadOfTheFirst) {
  struct Case {
    const char *remembered;
    const char *buildPath;
    const char *first;
    const char *expanded;
    const char *selected;
  };
  // The page can come from the settings or from the path given to Build, with either separator. In
  // the last case Grid.xml is remembered, and the page expanded is its variant Grid__Wide,
  // although PlainComID stands first.
  const Case cases[] = {
      {"MainPreferences/General/2_View.xml", "", "GridComID", "ViewComID", "General"},
      {"", "MainPreferences/General/2_View.xml", "GridComID", "ViewComID", "General"},
      {"MainPreferences\\General\\2_View.xml", "", "GridComID", "ViewComID", "General"},
      // A variant page answers to the name of the page it varies.
      {"MainPreferences/Variants/Grid.xml", "", "PlainComID", "Grid__WideComID", "Variants"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "remembered \"" << c.remembered << "\", build on \"" << c.buildPath << "\"");
    // Must come before the build, which looks for the remembered page. The empty text of the
    // second case also clears what the first one stored.
    Remember(c.remembered);
    Manager *manager = BuiltManager(c.buildPath);
    ASSERT_TRUE(PageOf(c.first) && PageOf(c.expanded));
    EXPECT_TRUE(PageOf(c.expanded)->GetExpandFlag());
    EXPECT_FALSE(PageOf(c.first)->GetExpandFlag()) << "no other page is expanded";
    EXPECT_TRUE(manager->GetLastActivePage().IsEmpty()) << "the remembered page is forgotten once shown";
    EXPECT_EQ(SelectionOf(kMainTree), c.selected);
    // Ends the window here, since the next case has to open a new one to test what is remembered.
    Manager::DestroyManager(0);
  }
}

TEST_F(KELPanelTest, AnEmptyPathReopensTheRememberedNodeOrGeneral) {
  Manager *manager = BuiltManager();
  // Stored after the window is open, so the empty path must look up the remembered page when it is
  // called, not when the window is built.
  Remember("MainPreferences/Shared/Shared.xml");
  manager->SetActivePath("");
  EXPECT_TRUE(Shown("SharedComID"));
  EXPECT_TRUE(PageOf("SharedComID")->GetExpandFlag());
  EXPECT_FALSE(Shown("GridComID"));

  // Clears the remembered page; the node then shown is General, not Shared, which was the active
  // one.
  Remember("");
  manager->SetActivePath("");
  EXPECT_TRUE(Shown("GridComID")) << "nothing remembered: the node General";
  EXPECT_FALSE(Shown("SharedComID"));
}

TEST_F(KELPanelTest, AFormPageIsShownButNothingIsExpanded) {
  Manager *manager = BuiltManager("MainPreferences\\Forms");
  EXPECT_EQ(manager->GetPageInstances(), (KELListValKELString{"FormComID"}));
  EXPECT_TRUE(Services::KELCAfrGetComponent("FormComID")->GetVisibility());
  // SetUp emptied this path, so it is still empty only if showing the form expanded no page.
  EXPECT_TRUE(KELCAfrPreferencePage::GetLastExpandedPagePath().IsEmpty());
  EXPECT_EQ(SelectionOf(kMainTree), "Forms");
}

TEST_F(KELPanelTest, DeletingThePagesForgetsEveryComponent) {
  Manager *manager = BuiltManager();
  manager->SetActivePath("MainPreferences\\Shared");
  // Holds the container, so that its children can still be examined after the pages are deleted.
  KELSmartPtr<KELICAfrComponent> container(manager->GetPageContainer());
  ASSERT_TRUE(container);
  // Removes the pages of both nodes, the hidden ones of General included, and takes them out of
  // the component registry.
  manager->DeleteExistingPages();
  EXPECT_TRUE(manager->GetPageInstances().IsEmpty());
  for (const char *identifier : {"GridComID", "ViewComID", "SharedComID"})
    EXPECT_FALSE(Services::KELCAfrGetComponent(identifier)) << identifier;
  EXPECT_TRUE(container->GetChildren().empty());
  manager->SetActivePath("MainPreferences\\General");
  EXPECT_TRUE(Shown("GridComID")) << "shown again, the pages are made anew";
}

TEST_F(KELPanelTest, PageComponentNamesComeFromTheBaseName) {
  struct Case {
    const char *baseName;
    const char *className;
  };
  // The part from the last "__" on is dropped when at least two characters stand before it:
  // "Ab__C" gives "Ab", while "A__B" stays whole. In "A__B__C" the cut is at the second "__" and
  // leaves "A__B".
  for (Case c : {Case{"Display", "Displaysettings"}, Case{"Display__Extra", "Displaysettings"},
                 Case{"A__B__C", "A__Bsettings"}, Case{"Ab__C", "Absettings"}, Case{"A__B", "A__Bsettings"}})
    EXPECT_EQ(Manager::PageComponentClass(c.baseName), c.className) << c.baseName;
  // The identifier uses the base name alone, so the number prefix in "1_Grid.xml" plays no part.
  EXPECT_EQ(Manager::PageComponentIdentifier("MainPreferences/General/1_Grid.xml", "Grid"), "GridComID");
}

// --- Tree selection through the window -----------------------------------------------------

TEST_F(KELPanelTest, SelectingTheNodeShownFailsAndChangesNothing) {
  Manager *manager = BuiltManager();
  EXPECT_EQ(Send(kMainTree, "SelectionChanged", {"Shared"}), S_OK);
  EXPECT_EQ(manager->GetActivePath(), "MainPreferences\\Shared");
  EXPECT_TRUE(Shown("SharedComID"));
  KELListValKELString instances = manager->GetPageInstances();
  // E_FAIL is the agreed answer to a repeated selection. The page list and the active path are
  // compared to show that it stopped before touching the pages.
  EXPECT_EQ(Send(kMainTree, "SelectionChanged", {"Shared"}), E_FAIL);
  EXPECT_EQ(manager->GetPageInstances(), instances);
  EXPECT_EQ(manager->GetActivePath(), "MainPreferences\\Shared");
}

TEST_F(KELPanelTest, ANodeWithoutPagesShowsItsFirstDescendantWithPages) {
  Manager *manager = BuiltManager();
  // Empty and Inner have no pages of their own, so the selection moves down to Deep, and the path,
  // the controller and the tree all have to agree on it.
  EXPECT_EQ(Send(kMainTree, "SelectionChanged", {"Empty"}), S_OK);
  EXPECT_TRUE(Shown("DeepComID"));
  EXPECT_TRUE(PageOf("DeepComID")->GetExpandFlag());
  EXPECT_FALSE(Shown("GridComID"));
  EXPECT_EQ(manager->GetActivePath(), "MainPreferences\\Empty\\Inner\\Deep");
  EXPECT_EQ(Controller()->GetLastSelectedPath(), "MainPreferences\\Empty\\Inner\\Deep");
  EXPECT_EQ(SelectionOf(kMainTree), "Deep") << "the descendant is selected in the tree";
  // Selecting Deep from code makes the tree report a selection in turn. Being refused as the node
  // already shown is what ends that round.
  EXPECT_EQ(Send(kMainTree, "SelectionChanged", {"Deep"}), E_FAIL) << "the selection this causes is the node shown";
}

TEST_F(KELPanelTest, SwitchingToTheAllTabAndBackShowsEachTreesPathAgain) {
  Manager *manager = BuiltManager();
  ASSERT_EQ(Send(kMainTree, "SelectionChanged", {"Shared"}), S_OK);
  // Each tab change is sent to the chain of the tab that is being opened, with its name as the
  // item.
  ASSERT_EQ(Send(kAllTab, "TabPageSelected", {"MyPreferencesTree2"}), S_OK);
  ASSERT_EQ(Send(kAllTree, "SelectionChanged", {"Infrastructure"}), S_OK);
  EXPECT_TRUE(Shown("InfraComID"));

  // No node is selected after this event: the controller itself has to bring back the path that it
  // kept for the main tree.
  ASSERT_EQ(Send(kMainTab, "TabPageSelected", {"MyPreferencesTree1"}), S_OK);
  EXPECT_EQ(manager->GetActivePath(), "MainPreferences\\Shared");
  EXPECT_TRUE(Shown("SharedComID"));
  EXPECT_FALSE(Shown("InfraComID"));
  // The path of the tree left behind is kept, so that the next change of tab can return to it.
  EXPECT_EQ(Controller()->GetAllTreePath(), "AllPreferences\\Infrastructure");

  ASSERT_EQ(Send(kAllTab, "TabPageSelected", {"MyPreferencesTree2"}), S_OK);
  EXPECT_EQ(manager->GetActivePath(), "AllPreferences\\Infrastructure");
  EXPECT_TRUE(Shown("InfraComID"));
  EXPECT_FALSE(Shown("SharedComID"));
  EXPECT_EQ(Controller()->GetMainTreePath(), "MainPreferences\\Shared");
}

TEST_F(KELPanelTest, EventsReachOnlyTheirHandlers) {
  Manager *manager = BuiltManager();
  KELAfrRepository grid = KELAfrRepository::Open("PanelGrid");
  int spacing = 44;
  // Leaves an unsaved value in the store, so that any event wrongly taken as Apply or Ok would put
  // 44 into the file.
  ASSERT_EQ(grid.Write("Spacing", &spacing), S_OK);
  struct Case {
    std::string component;
    const char *event;
  };
  // Each pair is an event name and a component that does not handle it: button events sent to a
  // tree, tree events sent to the toolbar, a value sent to a layout form, and an unknown name.
  for (const Case &c :
       {Case{kMainTree, "Apply"}, Case{kMainTree, "Ok"}, Case{"Toolbar", "TabPageSelected"},
        Case{"Toolbar", "SelectionChanged"}, Case{"FormHorizontal", "ValueChanged"}, Case{"Toolbar", "Unknown"}}) {
    SCOPED_TRACE(c.component + " " + c.event);
    EXPECT_EQ(Send(c.component, c.event, {"Shared"}), S_OK) << "ignored";
  }
  EXPECT_EQ(manager->GetActivePath(), "MainPreferences/General");
  EXPECT_EQ(_settings.Read("PanelGrid.json").find("44"), std::string::npos) << "nothing was saved";
  EXPECT_TRUE(_heard.empty());
  EXPECT_TRUE(Services::KELCAfrGetComponent("pPreferenceContainer")) << "nothing closed the window";

  // An event for the wrong component is ignored with S_OK, but one without a component is an
  // error.
  KELCAfrComponentControllerArg withoutComponent(nullptr, "Apply");
  EXPECT_EQ(Controller()->OnComponentEvent(&withoutComponent), E_FAIL);
}

// --- Values, Apply, OK and Close -------------------------------------------------------------

TEST_F(KELPanelTest, AValueTypedInAControlIsWrittenAndMarksItsPage) {
  Manager *manager = BuiltManager();
  manager->SetActivePath("MainPreferences\\Shared");
  // The value goes into the store as soon as it is typed, without Apply; Apply and OK are what
  // write it to disk.
  ASSERT_EQ(Type("SharedComID", "Width", 120), S_OK);
  EXPECT_EQ(Stored("PanelShared", "Width"), 120);
  KELAfrPrefItem *item = KELCAfrPreferencePage::FindItemByName(PageOf("SharedComID"), "Width");
  ASSERT_TRUE(item);
  // Typing marks the item as changed since it was loaded.
  EXPECT_EQ(item->GetChangeAfterLoad(), 1);
  EXPECT_EQ(KELCAfrPreferencePage::GetLastExpandedPagePath(), KELUnicodeString("MainPreferences/Shared/Shared.xml"));
}

TEST_F(KELPanelTest, OkWritesTheLastActivePageOnlyWhenAPageWasExpanded) {
  struct Case {
    const char *buildPath;
    const char *remembered;
  };
  int run = 0;
  for (Case c : {Case{"MainPreferences\\Forms", "<none>"}, Case{"", "MainPreferences/General/1_Grid.xml"}}) {
    SCOPED_TRACE(c.buildPath);
    // Each case gets a folder of its own, "run1" and "run2", so that the page remembered in one
    // cannot be found by the other.
    ASSERT_EQ(KELSettingStore::Configure(_settings.Path().string() + "/run" + std::to_string(++run), {}), S_OK);
    // The first expanded page of an earlier case must not count for this one, which might expand
    // none.
    KELAfrPageRegistry::SetLastExpandedPagePath(KELUnicodeString());
    BuiltManager(c.buildPath);
    EXPECT_EQ(Press("Ok"), S_OK);
    // OK saves first and then takes down the manager, the window and the page registry, so the
    // remembered page is read from the store afterwards.
    EXPECT_FALSE(Manager::HasManager()) << "OK closes the window";
    EXPECT_FALSE(Services::KELCAfrGetComponent("pPreferenceContainer"));
    EXPECT_FALSE(KELAfrPageRegistry::Exists());
    EXPECT_EQ(RememberedPage(), KELUnicodeString(c.remembered));
    // Looks at the last entry only, as the list grows over both cases.
    EXPECT_EQ(_heard.back(), Notifications::SETTINGS_SAVED().Str());
  }
}

TEST_F(KELPanelTest, CloseAfterChangesRestoresEveryTouchedRepository) {
  Manager *manager = BuiltManager();
  manager->SetActivePath("MainPreferences\\Shared");
  ASSERT_EQ(Type("SharedComID", "Width", 120), S_OK);
  // Height belongs to another repository than the page's own, so Close has two repositories to
  // restore. Restoring only PanelShared would leave 70 behind.
  ASSERT_EQ(Type("SharedComID", "Height", 70), S_OK);
  ASSERT_EQ(Stored("PanelShared", "Width"), 120);
  ASSERT_EQ(Stored("PanelExtra", "Height"), 70) << "the item's own repository is touched";
  EXPECT_EQ(Press("Close"), S_OK);
  EXPECT_FALSE(Manager::HasManager());
  EXPECT_EQ(Stored("PanelShared", "Width"), -1) << "never saved: back to no value";
  EXPECT_EQ(Stored("PanelExtra", "Height"), -1);
  // An empty read here means that nothing was written to the file; the restore must not create it
  // either.
  EXPECT_EQ(_settings.Read("PanelShared.json"), "");
  EXPECT_EQ(_settings.Read("PanelExtra.json"), "");
  EXPECT_EQ(_heard, (std::vector<std::string>{Notifications::SETTINGS_CANCLED().Str()}));
}

TEST_F(KELPanelTest, ApplyThenCloseKeepsTheAppliedValueOnDisk) {
  BuiltManager();
  // The value goes to 21, is applied and saved, then goes to 22 and is dropped. Close returns to
  // the last applied value, not to the one at opening.
  ASSERT_EQ(Type("GridComID", "Spacing", 21), S_OK);
  EXPECT_EQ(Press("Apply"), S_OK);
  EXPECT_TRUE(Manager::HasManager()) << "Apply keeps the window";
  EXPECT_NE(_settings.Read("PanelGrid.json").find("21"), std::string::npos);
  EXPECT_EQ(RememberedPage(), KELUnicodeString("MainPreferences/General/1_Grid.xml"));
  ASSERT_EQ(Type("GridComID", "Spacing", 22), S_OK);
  EXPECT_EQ(Press("Close"), S_OK);
  EXPECT_EQ(Stored("PanelGrid", "Spacing"), 21);
  EXPECT_NE(_settings.Read("PanelGrid.json").find("21"), std::string::npos);
  EXPECT_EQ(_settings.Read("PanelGrid.json").find("22"), std::string::npos);
  // Close announces a cancel even after an Apply, because it still gives up what was typed since.
  EXPECT_EQ(_heard, (std::vector<std::string>{Notifications::SETTINGS_APPLIED().Str(),
                                              Notifications::SETTINGS_CANCLED().Str()}));
}

TEST_F(KELPanelTest, AFailedSaveLeavesTheWindowOpenAndTheValuesInPlace) {
  struct Case {
    int error;
    const char *cause;
  };
  for (Case c : {Case{ENOSPC, "No space left on device"}, Case{EROFS, "Read-only file system"}}) {
    SCOPED_TRACE(c.cause);
    _heard.clear();
    // A separate folder per error keeps the value saved at the end of the first case out of the
    // second.
    const std::string folder = _settings.Path().string() + "/errno" + std::to_string(c.error);
    ASSERT_EQ(KELSettingStore::Configure(folder, {}), S_OK);
    BuiltManager();
    // Typed before the failing layer is installed; only the saves that follow are meant to fail.
    ASSERT_EQ(Type("GridComID", "Spacing", 55), S_OK);
    auto layer = std::make_shared<FailingWrites>(c.error);
    KELSettingStore::SetFileLayer(layer);
    // Both buttons are tried on the same window: after the failed Apply the change must still be
    // pending, or Ok would have nothing to fail on and would close it.
    for (const char *button : {"Apply", "Ok"}) {
      SCOPED_TRACE(button);
      // As in a host: the store's own lines go to the log, the window's
      // message channel (standard error) carries what the user reads.
      std::string logged;
      // The sink refers to `logged`, which lives for one round of this loop, so it is taken out
      // again right after the capture ends.
      KELSettingStore::SetLogSink([&logged](const std::string &line) { logged += line + "\n"; });
      testing::internal::CaptureStderr();
      HRESULT pressed = Press(button);
      const std::string reported = testing::internal::GetCapturedStderr();
      KELSettingStore::SetLogSink(nullptr);
      EXPECT_LT(pressed, 0) << "a failed save is no success";
      const std::string name = "\"PanelGrid\"";
      ASSERT_NE(reported.find(name), std::string::npos) << reported;
      // Starts looking one character after the first hit, so a second report of the same
      // repository is found.
      EXPECT_EQ(reported.find(name, reported.find(name) + 1), std::string::npos) << "reported once: " << reported;
      EXPECT_EQ(reported.find("KELSettings:"), std::string::npos)
          << "the store's line is not for the user: " << reported;
      EXPECT_NE(logged.find("KELSettings: cannot save repository " + name), std::string::npos) << logged;
      EXPECT_NE(reported.find(c.cause), std::string::npos) << "with the system's own cause: " << reported;
      EXPECT_TRUE(Manager::HasManager()) << "the window stays open";
      EXPECT_TRUE(KELAfrPageRegistry::Exists());
      // A failed save must neither restore the old value nor lose the new one, so that the user
      // can try again.
      EXPECT_EQ(Stored("PanelGrid", "Spacing"), 55) << "the value typed stays";
      // The kept failure names the repository, the file and the system's cause, so each part is
      // checked by itself.
      std::string failure = KELAfrPreferencesLastSaveFailure();
      EXPECT_NE(failure.find("\"PanelGrid\""), std::string::npos) << failure;
      EXPECT_NE(failure.find(folder + "/PanelGrid.json"), std::string::npos) << failure;
      EXPECT_NE(failure.find(c.cause), std::string::npos) << failure;
    }
    EXPECT_TRUE(_heard.empty()) << "nothing announced a save";

    // The store holds this same object, so the switch takes effect without installing another
    // layer.
    layer->failing = false;
    EXPECT_EQ(Press("Apply"), S_OK) << "the save can be tried again";
    // A successful save clears the failure text, so it does not describe an earlier attempt.
    EXPECT_STREQ(KELAfrPreferencesLastSaveFailure(), "");
    EXPECT_EQ(Stored("PanelGrid", "Spacing"), 55);
    EXPECT_NE(_settings.Read("errno" + std::to_string(c.error) + "/PanelGrid.json").find("55"), std::string::npos);
    KELSettingStore::SetFileLayer(nullptr);
    Manager::DestroyManager(0);
  }
}

// --- Option dialogs ---------------------------------------------------------------------

/// The texts and check states of the radio buttons of `dialog`, "name=text(1)" each.
std::map<std::string, std::string> RadioButtonsOf(KELVidFraDialog &dialog) {
  // Names from both option dialogs are asked for and absent ones skipped, so comparing the whole
  // map also shows that a dialog has none of the other's buttons.
  std::map<std::string, std::string> buttons;
  for (const char *name : {"ResetPage", "ResetNode", "ResetAll", "DumpPage", "DumpNode", "DumpAll"})
    if (auto *button = dynamic_cast<KELVidCtlButton *>(dialog.FindDescendant(name)))
      buttons[name] = button->GetText().ConvertToUTF8() + "(" + std::to_string(button->GetCheckState()) + ")";
  return buttons;
}

TEST_F(KELPanelTest, ResetOpensOneOptionDialogUntilItIsRejected) {
  BuiltManager();
  ASSERT_EQ(Press("Reset"), S_OK);
  // Keeps the dialog usable in this test after the controller has let go of it.
  KELSmartPtr<KELVidFraDialog> dialog(Controller()->GetResetDialog());
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->GetName(), "ResetPanel");
  EXPECT_TRUE(dialog->IsModal());
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_EQ(dialog->GetTitle(), KELUnicodeString("Reset Options: ")) << "the window's catalog has no such text";
  // 0x12 is 2 + 16, the same two buttons that the next lines expect as default and escape button.
  EXPECT_EQ(dialog->GetStandardButtons(), 0x12);
  EXPECT_EQ(dialog->GetDefaultButton(), 2);
  EXPECT_EQ(dialog->GetEscapeButton(), 16);
  EXPECT_TRUE(dialog->IsAutoClose());
  EXPECT_TRUE(dialog->IsCompact());
  EXPECT_EQ(RadioButtonsOf(*dialog),
            (std::map<std::string, std::string>{{"ResetPage", "Reset Current Pages(1)"},
                                                {"ResetNode", "Reset Pages At Present Node(0)"},
                                                {"ResetAll", "Reset All(0)"}}));
  EXPECT_EQ(Controller()->GetResetMode(), KELUnicodeString("RP"));
  // The click changes the mode at once, from "RP" to "RA", while the dialog stays open.
  ASSERT_EQ(dialog->FindDescendant("ResetAll")->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  EXPECT_EQ(Controller()->GetResetMode(), KELUnicodeString("RA"));

  ASSERT_EQ(Press("Reset"), S_OK);
  EXPECT_EQ(Controller()->GetResetDialog(), dialog.Get()) << "the open dialog is kept";
  // Presses the escape button, 16. The controller must drop its pointer here, as that is how it
  // knows that the next Reset needs a new dialog.
  ASSERT_GE(dialog->HandleUserInput(KELVidFraDialog::StandardButtonEvent, "16"), 0);
  EXPECT_EQ(Controller()->GetResetDialog(), nullptr);
  ASSERT_EQ(Press("Reset"), S_OK);
  EXPECT_NE(Controller()->GetResetDialog(), nullptr) << "after a reject Reset opens a new dialog";
}

TEST_F(KELPanelTest, DumpOpensItsOptionDialogWithTheExportLabel) {
  BuiltManager();
  ASSERT_EQ(Press("Dump"), S_OK);
  KELSmartPtr<KELVidFraDialog> dialog(Controller()->GetDumpDialog());
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->GetName(), "Export_Pref_Pages");
  EXPECT_TRUE(dialog->IsModal());
  EXPECT_EQ(dialog->GetTitle(), KELUnicodeString("Dump Options: "));
  // Shares its two standard buttons with the reset dialog but differs in form: it is resizable,
  // has a minimum size and is not compact.
  EXPECT_EQ(dialog->GetStandardButtons(), 0x12);
  EXPECT_FALSE(dialog->IsCompact());
  EXPECT_TRUE(dialog->IsResizable());
  EXPECT_EQ(dialog->GetMinimumSize(), (KELMathPoint2Df{500.0f, 80.0f}));
  auto *label = dynamic_cast<KELVidGPLabel *>(dialog->FindDescendant("Label"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetText(), KELUnicodeString("Export preference values to a macro file"));
  EXPECT_EQ(RadioButtonsOf(*dialog), (std::map<std::string, std::string>{{"DumpPage", "Dump Current Page(1)"},
                                                                         {"DumpNode", "Dump Pages At Current Node(0)"},
                                                                         {"DumpAll", "Dump All(0)"}}));
  // The mode matches the button checked at the start, DumpPage, and follows the click as it does
  // for the reset dialog.
  EXPECT_EQ(Controller()->GetDumpMode(), KELUnicodeString("DP"));
  ASSERT_EQ(dialog->FindDescendant("DumpNode")->HandleUserInput(KELVidCtlButton::ClickEvent), S_OK);
  EXPECT_EQ(Controller()->GetDumpMode(), KELUnicodeString("DN"));
}

TEST_F(KELPanelTest, TheOptionDialogsGoWithTheWindow) {
  BuiltManager();
  ASSERT_EQ(Press("Reset"), S_OK);
  ASSERT_EQ(Press("Dump"), S_OK);
  // References are held over the close, so that the dialogs can still be asked whether they were
  // destroyed. Both are open at once, though each is modal.
  KELSmartPtr<KELVidFraDialog> reset(Controller()->GetResetDialog());
  KELSmartPtr<KELVidFraDialog> dump(Controller()->GetDumpDialog());
  ASSERT_EQ(Press("Close"), S_OK);
  EXPECT_TRUE(reset->IsDestroyed());
  EXPECT_TRUE(dump->IsDestroyed());
  EXPECT_EQ(reset->FindDescendant("ResetAll"), nullptr) << "nothing of the dialog reaches the closed window";
}
} // namespace

// --- A broken page file --------------------------------------------------------------

TEST_F(KELPanelTest, ABrokenPageFileShowsItsErrorInPlaceOfThePageAndInTheMessages) {
  KELTempDir installation;
  // Works on a copy, since the test breaks a page file and later mends it.
  std::filesystem::copy(Fixture("panel"), installation.Path(), std::filesystem::copy_options::recursive);
  const std::string page = (installation.Path() / "CAfrComponents/MainPreferences/General/2_View.xml").string();
  // The start tag of Component is not closed, so the parser stumbles over the end tag on the
  // fourth line; the expected message names that line.
  installation.Write("CAfrComponents/MainPreferences/General/2_View.xml",
                     "<CAfrComponents>\n  <Class Name=\"Viewsettings\">\n    <Component "
                     "Class=\"KELCAfrComponent\"\n</CAfrComponents>\n");
  UseCatalogFolders((installation.Path() / "msgcatalog").string());
  auto brokenShown = [](Manager &manager) {
    std::vector<KELSmartPtr<KELICAfrComponent>> found;
    for (const auto &child : manager.GetPageContainer()->GetChildren()) {
      KELSYPValue error;
      if (child->GetVisibility() && SUCCEEDED(child->GetProperty("PageLoadError", error)))
        found.push_back(child);
    }
    return found;
  };

  testing::internal::CaptureStderr();
  Manager *manager = BuiltManager();
  std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetPageInstances(), KELListValKELString{"GridComID"}) << "the good page is shown as ever";
  std::vector<KELSmartPtr<KELICAfrComponent>> broken = brokenShown(*manager);
  ASSERT_EQ(broken.size(), 1u);
  KELSYPValue title, error;
  broken[0]->GetProperty("Title", title);
  broken[0]->GetProperty("PageLoadError", error);
  EXPECT_EQ(title.ToText(), KELUnicodeString("View"));
  const std::regex place("^" + page + R"(:4:\d+: XML error: .+)");
  EXPECT_TRUE(std::regex_match(error.ToText().ConvertToUTF8(), place)) << error.ToText().ConvertToUTF8();
  // The whole output is compared, so the message must be printed exactly once and nothing else
  // with it.
  EXPECT_EQ(said, "The page \"View\" cannot be shown: " + error.ToText().ConvertToUTF8() + "\n");

  // Covers leaving the node and coming back, during which the broken file is met again but must
  // not be reported again.
  testing::internal::CaptureStderr();
  manager->SetActivePath("MainPreferences\\Shared");
  EXPECT_TRUE(brokenShown(*manager).empty()) << "hidden with the pages of the node left";
  manager->SetActivePath("MainPreferences\\General");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the same failure is told once";
  ASSERT_EQ(brokenShown(*manager).size(), 1u);
  EXPECT_EQ(brokenShown(*manager)[0], broken[0]) << "the same component stands for it again";

  // The good file replaces the broken one while the window is open; the page is tried again when
  // its node is next shown, so no restart is needed.
  std::filesystem::copy_file(Fixture("panel/CAfrComponents/MainPreferences/General/2_View.xml"), page,
                             std::filesystem::copy_options::overwrite_existing);
  manager->SetActivePath("MainPreferences\\Shared");
  manager->SetActivePath("MainPreferences\\General");
  EXPECT_TRUE(brokenShown(*manager).empty()) << "a mended file shows its page";
  // ViewComID stands last, because its component was first made after that of Shared.
  EXPECT_EQ(manager->GetPageInstances(), (KELListValKELString{"GridComID", "SharedComID", "ViewComID"}));
  EXPECT_TRUE(Shown("ViewComID"));
}

TEST_F(KELPanelTest, AWindowFileWhoseConditionsLeaveNoTreeSaysSo) {
  KELTempDir installation;
  std::filesystem::copy(Fixture("panel"), installation.Path(), std::filesystem::copy_options::recursive);
  std::string window = installation.Read("CAfrComponents/PreferenceWindow.xml");
  // The condition is put right behind the name of each tree in the window text. The exact spelling
  // is searched for, so a change to these tags in the fixture stops the test here.
  for (const char *tree : {"<Component Class=\"KELCAfrTree\" Name=\"MainPreferences\"",
                           "<Component Class=\"KELCAfrTree\" Name=\"AllPreferences\""}) {
    std::size_t at = window.find(tree);
    ASSERT_NE(at, std::string::npos) << tree;
    window.insert(at + std::string(tree).size(), " IfVariable=\"$DUMP_Reset_Condition\" IfValue=\"NaN\"");
  }
  installation.Write("CAfrComponents/PreferenceWindow.xml", window);
  UseCatalogFolders((installation.Path() / "msgcatalog").string());

  testing::internal::CaptureStderr();
  Manager *manager = BuiltManager();
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(manager, nullptr);
  // Only the trees are left out; the tab around them is still built, which shows that one bad
  // condition does not stop the whole window.
  EXPECT_FALSE(manager->GetComponentFromPath(manager->GetWindow(), kMainTree, '/'));
  EXPECT_FALSE(manager->GetComponentFromPath(manager->GetWindow(), kAllTree, '/'));
  EXPECT_TRUE(manager->GetComponentFromPath(manager->GetWindow(), kMainTab, '/')) << "the rest of the window is built";
  const std::string file = (installation.Path() / "CAfrComponents/PreferenceWindow.xml").string();
  EXPECT_NE(said.find(file + ":32:"), std::string::npos) << said;
  EXPECT_NE(said.find("the condition value \"NaN\" is neither \"0\" nor \"1\""), std::string::npos) << said;
  EXPECT_NE(said.find("The window file PreferenceWindow.xml gives no preference tree"), std::string::npos) << said;
}

TEST_F(KELPanelTest, AWindowFileThatCannotBeReadIsTold) {
  KELTempDir installation;
  std::filesystem::copy(Fixture("panel"), installation.Path(), std::filesystem::copy_options::recursive);
  installation.Write("CAfrComponents/PreferenceWindow.xml",
                     "<CAfrComponents>\n  <Class Name=\"KELCAfrWindowDialog\">\n");
  UseCatalogFolders((installation.Path() / "msgcatalog").string());
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  // BuiltManager is not used, because it expects the build to succeed and the window to exist.
  Manager *manager = Manager::GetPreferencesManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_LT(manager->Build(""), 0);
  // Ends the capture and drops its text; only what is told on standard error matters here.
  testing::internal::GetCapturedStdout();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("The window cannot be opened: " +
                      (installation.Path() / "CAfrComponents/PreferenceWindow.xml").string() + ":2:"),
            std::string::npos)
      << said;
}
