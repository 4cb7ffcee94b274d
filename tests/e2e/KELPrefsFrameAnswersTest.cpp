//===- KELPrefsFrameAnswersTest.cpp - The host's answers: whole, patched, resynced -===//
#include "KELPrefsFrameAnswerPatch.h"
#include "KELSampleHostProcess.h"
#include "KELTempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <functional>
#include <regex>

namespace {
using nlohmann::json;

/// `prefs-frame serve` on the sample installation, and a client of it that
/// holds the window's model as the browser does.
class SampleWindow {
public:
  SampleWindow() : _host(_settings.Path()) {
    std::smatch found;
    static const std::regex address("http://127\\.0\\.0\\.1:(\\d+)/\\?token=(\\w+)");
    const std::string url = _host.Url(std::chrono::seconds(60));
    if (!std::regex_match(url, found, address))
      return;
    int port = std::stoi(found[1]);
    _headers = {{"Host", "127.0.0.1:" + std::to_string(port)}, {"X-KEL-Token", found[2]}};
    _client = std::make_unique<httplib::Client>("127.0.0.1", port);
    _client->set_read_timeout(60);
  }
  ~SampleWindow() { _host.Stop(SIGTERM, std::chrono::seconds(30)); }
  bool Started() const { return static_cast<bool>(_client); }

  /// The answer to the route, or null when the host gave none.
  json Get(const std::string &route) {
    auto answer = _client->Get("/api/" + route, _headers);
    return answer && answer->status == 200 ? json::parse(answer->body) : json();
  }
  json Post(const std::string &route, const json &body) {
    auto answer = _client->Post("/api/" + route, _headers, body.dump(), "application/json");
    return answer && answer->status == 200 ? json::parse(answer->body) : json();
  }
  /// Posts the action with the revision the client holds, and takes in its answer.
  json Act(const std::string &route, json body) {
    body["base"] = revision;
    json answer = Post(route, body);
    Take(answer);
    return answer;
  }
  /// Takes in a whole answer, or applies a patch to the model held.
  void Take(const json &answer) {
    ASSERT_TRUE(answer.is_object());
    if (answer.contains("patch")) {
      ASSERT_EQ(answer.value("base", -2L), revision) << "a patch of a revision the client does not hold";
      ASSERT_TRUE(KELPrefsFrameAnswerPatch::Apply(model, answer["patch"])) << answer["patch"].dump();
    } else {
      model = Whole(answer);
    }
    revision = answer["revision"].get<long>();
  }

  /// The window's model in an answer that carries it whole.
  static json Whole(json answer) {
    for (const char *own : {"status", "messages", "revision"})
      answer.erase(own);
    return answer;
  }

  json model;
  long revision = -1;

private:
  KELTempDir _settings;
  KELSampleHostProcess _host;
  httplib::Headers _headers;
  std::unique_ptr<httplib::Client> _client;
};

std::string ChainOf(const std::string &chain, const json &component) {
  return chain.empty() ? component["name"].get<std::string>() : chain + "/" + component["name"].get<std::string>();
}

/// Every tree of the window (its chain) with the names of its nodes.
void Trees(const json &component, const std::string &chain, std::vector<std::pair<std::string, std::string>> &nodes) {
  for (const json &child : component["children"]) {
    std::string childChain = ChainOf(chain, child);
    if (child.value("implementation", "") != "KELCAfrTree") {
      Trees(child, childChain, nodes);
      continue;
    }
    std::function<void(const json &)> collect = [&](const json &node) {
      nodes.emplace_back(childChain, node["name"].get<std::string>());
      for (const json &below : node["children"])
        if (below.value("implementation", "") == "KELCAfrTree")
          collect(below);
    };
    collect(child);
  }
}

bool IsPage(const json &component) {
  return component.contains("model") && component["model"].is_object() &&
         component["model"].value("class", "") == "KELCAfrPreferencePage";
}

/// The chains of the pages below `component`, shown or hidden.
void Pages(const json &component, const std::string &chain, bool shown, std::vector<std::string> &pages) {
  for (const json &child : component["children"]) {
    std::string childChain = ChainOf(chain, child);
    if (IsPage(child) && child["visible"] == shown)
      pages.push_back(childChain);
    Pages(child, childChain, shown, pages);
  }
}

/// The component at `chain`, or null.
const json *Find(const json &component, const std::string &chain) {
  const json *current = &component;
  std::size_t start = 0;
  while (current && start <= chain.size()) {
    std::size_t end = std::min(chain.find('/', start), chain.size());
    const json *next = nullptr;
    for (const json &child : (*current)["children"])
      if (child["name"] == chain.substr(start, end - start))
        next = &child;
    current = next;
    start = end + 1;
  }
  return current;
}

/// Whether the page view named `name` (one made from the page template) is unfolded.
bool IsUnfoldedPageView(const json &view, const std::string &name) {
  const json &properties = view.value("properties", json::object());
  if (view.value("name", "") == name && properties.value("ViewTemplate", "").rfind("KELCAfrPreferencePage/", 0) == 0)
    return properties.value("Expanded", "") == "1" || properties.value("Expanded", "") == "true";
  for (const json &child : view.value("children", json::array()))
    if (IsUnfoldedPageView(child, name))
      return true;
  return false;
}

/// Each hidden node (component or widget) of the tree, with how many children it was written with.
void Hidden(const json &node, std::vector<std::size_t> &childCounts) {
  if (node.is_null())
    return;
  if (!node.value("visible", true))
    childCounts.push_back(node["children"].size());
  for (const json &child : node["children"])
    Hidden(child, childCounts);
}

/// The places a patch changes in `model`, named by keys and by the names of list items.
void Touched(const json &model, const json &patch, const std::string &path, std::vector<std::string> &places) {
  if (patch.contains("set"))
    places.push_back(path);
  const json keys = patch.value("keys", json::object()), drop = patch.value("drop", json::array()),
             items = patch.value("items", json::array());
  for (const auto &[key, inner] : keys.items())
    Touched(model.contains(key) ? model[key] : json(), inner, path + "/" + key, places);
  for (const json &key : drop)
    places.push_back(path + "/" + key.get<std::string>());
  for (const json &entry : items)
    if (entry.is_object() && entry.contains("at"))
      Touched(model[entry["at"].get<std::size_t>()], entry["patch"],
              path + "/" + model[entry["at"].get<std::size_t>()]["name"].get<std::string>(), places);
    else if (entry.is_object())
      places.push_back(path + "/" + entry["set"].value("name", ""));
}

/// Where Touched names the component at `chain` below the window.
std::string PlaceOf(const std::string &chain) {
  std::string place = "/snapshot/component";
  for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
    end = chain.find('/', start);
    place += "/children/" + chain.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  return place;
}

/// A tree of nodes with what is hidden cut off: a hidden node without children.
void CutHidden(json &node) {
  if (!node.is_object())
    return;
  if (!node.value("visible", true))
    node["children"] = json::array();
  for (json &child : node["children"])
    CutHidden(child);
}

/// What the client draws of its model: the shown part only, as a whole answer holds it.
json Shown(json model) {
  json &snapshot = model["snapshot"];
  if (!snapshot.is_object())
    return model;
  CutHidden(snapshot["component"]);
  CutHidden(snapshot["view"]);
  json controls = json::object();
  for (const auto &[chain, control] : snapshot["controls"].items()) {
    std::size_t parent = chain.rfind('/');
    const json *holder =
        parent == std::string::npos ? &snapshot["component"] : Find(snapshot["component"], chain.substr(0, parent));
    bool inside = holder != nullptr;
    for (std::size_t end = 0; inside && (end = chain.find('/', end + 1)) != std::string::npos;)
      inside = Find(snapshot["component"], chain.substr(0, end))->value("visible", true);
    if (inside)
      controls[chain] = control;
  }
  snapshot["controls"] = std::move(controls);
  return model;
}

/// A field of a shown item's control that takes a number: {"window", "component", "items"}.
json NumberField(const json &controls) {
  std::function<json(const json &, const std::string &)> search = [&](const json &component, const std::string &chain) {
    for (const json &child : component["children"]) {
      std::string childChain = ChainOf(chain, child);
      for (const json &field : child.value("fields", json::array()))
        if (field.value("name", "").rfind("Spinner", 0) == 0)
          return json{{"component", childChain}, {"items", {field["name"]}}};
      if (json found = search(child, childChain); !found.is_null())
        return found;
    }
    return json();
  };
  for (const auto &[chain, control] : controls.items())
    if (json found = search(control["component"], ""); !found.is_null()) {
      found["window"] = control["instance"];
      return found;
    }
  return json();
}

class KELPrefsFrameAnswersTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(window.Started()) << "the host printed no URL";
    window.Take(window.Get("snapshot"));
    ASSERT_TRUE(window.model["open"].get<bool>());
    Trees(window.model["snapshot"]["component"], "", nodes);
    ASSERT_GE(nodes.size(), 3u) << "the sample's trees have too few nodes";
  }
  json Click(const std::pair<std::string, std::string> &node) {
    return window.Act("event", {{"component", node.first}, {"event", "SelectionChanged"}, {"items", {node.second}}});
  }

  SampleWindow window;
  std::vector<std::pair<std::string, std::string>> nodes;
};
} // namespace

// The pages of a node selected before stay in the window, hidden: a whole
// answer names them but holds none of their content, nor their items' controls.
TEST_F(KELPrefsFrameAnswersTest, AWholeAnswerHoldsNothingOfWhatIsHidden) {
  for (std::size_t i = 0; i < 3; ++i)
    Click(nodes[i]);
  json whole = SampleWindow::Whole(window.Get("snapshot"));
  ASSERT_FALSE(whole.contains("patch"));
  const json &component = whole["snapshot"]["component"];
  std::vector<std::string> hiddenPages, shownPages;
  Pages(component, "", false, hiddenPages);
  Pages(component, "", true, shownPages);
  ASSERT_FALSE(hiddenPages.empty()) << "the nodes selected before left no hidden page";
  ASSERT_FALSE(shownPages.empty());
  // A shown page brings its content while it is unfolded; a folded one is
  // drawn as its header only, its content coming with the unfolding.
  std::size_t unfolded = 0;
  for (const std::string &shown : shownPages) {
    const json &page = *Find(component, shown);
    const json &view = whole["snapshot"]["view"];
    if (IsUnfoldedPageView(view, page["model"].value("name", "")) || IsUnfoldedPageView(view, page["name"])) {
      ++unfolded;
      EXPECT_FALSE(page["children"].empty()) << shown << " is shown unfolded with its content";
    } else {
      EXPECT_TRUE(page["children"].empty()) << shown << " is folded and holds its content";
    }
  }
  EXPECT_GT(unfolded, 0u) << "no shown page is unfolded";
  for (const char *tree : {"component", "view"}) {
    std::vector<std::size_t> childCounts;
    Hidden(whole["snapshot"][tree], childCounts);
    EXPECT_FALSE(childCounts.empty()) << tree;
    for (std::size_t count : childCounts)
      EXPECT_EQ(count, 0u) << "a hidden node of the " << tree << " tree holds children";
  }
  ASSERT_FALSE(whole["snapshot"]["controls"].empty());
  for (const auto &[chain, control] : whole["snapshot"]["controls"].items()) {
    std::size_t parent = chain.rfind('/');
    const json *holder = parent == std::string::npos ? &component : Find(component, chain.substr(0, parent));
    ASSERT_NE(holder, nullptr) << chain << " has a control but no item in the window";
    EXPECT_TRUE(holder->value("visible", true)) << chain << " is an item inside a hidden component";
  }
}

// A value typed into a field answers with a patch of the revision the client
// holds, touching the item's control and nothing of the trees or the texts.
TEST_F(KELPrefsFrameAnswersTest, AnEventAnswersWithWhatChangedOnly) {
  Click(nodes[0]);
  std::vector<std::string> pages;
  Pages(window.model["snapshot"]["component"], "", true, pages);
  ASSERT_FALSE(pages.empty());
  window.Act("expand", {{"component", pages[0]}, {"expanded", true}});
  json field = NumberField(window.model["snapshot"]["controls"]);
  ASSERT_FALSE(field.is_null()) << "the first page shows no number field";
  json before = window.model;
  long base = window.revision;
  field["event"] = "ValueChanged";
  field["value"] = "7";
  json answer = window.Act("event", field);
  ASSERT_EQ(answer.value("status", -1), 0) << answer.dump();
  ASSERT_TRUE(answer.contains("patch")) << "a whole answer to a client that holds the last revision";
  EXPECT_EQ(answer["base"], base);
  EXPECT_FALSE(answer.contains("snapshot"));
  EXPECT_GT(answer["revision"].get<long>(), base);
  std::vector<std::string> places;
  Touched(before, answer["patch"], "", places);
  ASSERT_FALSE(places.empty()) << "the value changed nothing";
  std::string treeChain = PlaceOf(nodes[0].first);
  bool control = false;
  for (const std::string &place : places) {
    EXPECT_NE(place.rfind(treeChain, 0), 0u) << place;
    EXPECT_NE(place.rfind("/texts", 0), 0u) << place;
    control = control || place.rfind("/snapshot/controls/", 0) == 0;
  }
  EXPECT_TRUE(control) << "the item's control is not among the places changed";
}

// A page shown again after it was hidden is in the client's model as it
// was: the answer shows it again and sends only what changed of it.
TEST_F(KELPrefsFrameAnswersTest, APageShownAgainIsNotSentAgain) {
  Click(nodes[0]);
  std::vector<std::string> pages;
  Pages(window.model["snapshot"]["component"], "", true, pages);
  ASSERT_FALSE(pages.empty());
  ASSERT_FALSE((*Find(window.model["snapshot"]["component"], pages[0]))["children"].empty());
  // Another node whose pages hide the first one's.
  for (std::size_t other = 1; other < nodes.size(); ++other) {
    Click(nodes[other]);
    if (!Find(window.model["snapshot"]["component"], pages[0])->value("visible", true))
      break;
  }
  ASSERT_FALSE(Find(window.model["snapshot"]["component"], pages[0])->value("visible", true));
  json before = window.model;
  json answer = Click(nodes[0]);
  ASSERT_TRUE(answer.contains("patch"));
  std::vector<std::string> places;
  Touched(before, answer["patch"], "", places);
  for (const std::string &page : pages)
    for (const std::string &place : places)
      EXPECT_NE(place.rfind(PlaceOf(page) + "/children", 0), 0u) << place << " was sent again";
  EXPECT_TRUE(Find(window.model["snapshot"]["component"], pages[0])->value("visible", false));
  EXPECT_EQ(Shown(window.model), SampleWindow::Whole(window.Get("snapshot")));
}

// An action whose base is not the last revision answered gets the whole
// model: the client missed an answer (or never had one).
TEST_F(KELPrefsFrameAnswersTest, AnActionOnAnotherRevisionGetsTheWholeModel) {
  Click(nodes[1]);
  const struct {
    const char *what;
    json base;
  } cases[] = {{"an older revision", window.revision - 1},
               {"a revision not answered yet", window.revision + 5},
               {"a base that is no number", "1"},
               {"no base", nullptr}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    json event = {{"component", nodes[0].first}, {"event", "SelectionChanged"}, {"items", {nodes[0].second}}};
    if (!c.base.is_null())
      event["base"] = c.base;
    json answer = window.Post("event", event);
    ASSERT_TRUE(answer.is_object());
    EXPECT_FALSE(answer.contains("patch"));
    EXPECT_TRUE(answer["snapshot"].is_object());
    window.Take(answer);
  }
  // Asked again with the revision just answered, the host patches it.
  EXPECT_TRUE(Click(nodes[1]).contains("patch"));
}

// Whatever the user does, the model patched answer by answer is the model a
// whole answer gives at that moment: every node of every tree selected, its
// pages expanded and folded, a value typed.
TEST_F(KELPrefsFrameAnswersTest, ThePatchedModelIsTheWholeModelAfterEveryAction) {
  std::vector<std::function<json()>> actions;
  // The first nodes come again at the end: their pages are shown again.
  std::vector<std::pair<std::string, std::string>> visits = nodes;
  visits.insert(visits.end(), nodes.begin(), nodes.begin() + 3);
  for (const auto &node : visits) {
    actions.push_back([this, node] { return Click(node); });
    actions.push_back([this] {
      std::vector<std::string> pages;
      Pages(window.model["snapshot"]["component"], "", true, pages);
      return pages.empty() ? json() : window.Act("expand", {{"component", pages.back()}, {"expanded", true}});
    });
    actions.push_back([this] {
      json field = NumberField(window.model["snapshot"]["controls"]);
      if (field.is_null())
        return json();
      field["event"] = "ValueChanged";
      field["value"] = std::to_string(window.revision % 5 + 1);
      return window.Act("event", field);
    });
  }
  int patched = 0;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE("action " + std::to_string(i));
    json answer = actions[i]();
    if (answer.is_null())
      continue;
    patched += answer.contains("patch");
    json whole = window.Get("snapshot");
    ASSERT_FALSE(whole.contains("patch"));
    ASSERT_EQ(Shown(window.model), SampleWindow::Whole(whole)) << "after " << answer.dump().substr(0, 400);
    window.Take(whole);
  }
  EXPECT_GT(patched, 0) << "no action was answered with a patch";
}
