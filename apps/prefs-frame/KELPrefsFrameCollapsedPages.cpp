//===- KELPrefsFrameCollapsedPages.cpp - Content of folded pages left out -===//
#include "KELPrefsFrameCollapsedPages.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {
using nlohmann::json;

const json &Member(const json &node, const char *key) {
  static const json none;
  if (!node.is_object())
    return none;
  auto found = node.find(key);
  return found == node.end() ? none : *found;
}

std::string Text(const json &node, const char *key) {
  const json &value = Member(node, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

bool IsPageView(const json &view) {
  return Text(Member(view, "properties"), "ViewTemplate").rfind("KELCAfrPreferencePage/", 0) == 0;
}

// The page views by name, the first one of a name in the tree's order: a tree
// node may share its name with a page, so only views made from the page
// template count.
void IndexPageViews(const json &view, std::unordered_map<std::string, const json *> &views) {
  if (!view.is_object())
    return;
  if (IsPageView(view))
    views.emplace(Text(view, "name"), &view);
  if (auto children = view.find("children"); children != view.end() && children->is_array())
    for (const json &child : *children)
      IndexPageViews(child, views);
}

bool IsPage(const json &component) { return Text(Member(component, "model"), "class") == "KELCAfrPreferencePage"; }

// What stands for a page whose file cannot be read: drawn with its error, as it is.
bool IsBrokenPage(const json &component) {
  return Member(Member(component, "properties"), "PageLoadError").is_string();
}

bool IsExpanded(const json *view) {
  const std::string flag = view ? Text(Member(*view, "properties"), "Expanded") : std::string();
  return flag == "1" || flag == "true";
}

// Empties the views of `folded`, those below a view before the view itself.
void EmptyViews(json &view, const std::unordered_set<const json *> &folded) {
  if (!view.is_object())
    return;
  if (auto children = view.find("children"); children != view.end() && children->is_array())
    for (json &child : *children)
      EmptyViews(child, folded);
  if (folded.count(&view))
    view["children"] = json::array();
}

using PageViews = std::unordered_map<std::string, const json *>;

const json *ViewOf(const PageViews &views, const json &page) {
  for (const std::string &name : {Text(Member(page, "model"), "name"), Text(page, "name")})
    if (auto found = views.find(name); found != views.end())
      return found->second;
  return nullptr;
}

struct Folded {
  const PageViews &views;
  std::vector<std::string> chains;
  std::unordered_set<const json *> foldedViews;

  // The shown pages below `component`, as the browser finds them: a page's
  // own children are its content, not more pages.
  void Walk(json &component, const std::string &chain) {
    auto children = component.find("children");
    if (children == component.end() || !children->is_array())
      return;
    for (json &child : *children) {
      if (!child.is_object() || !Member(child, "visible").is_boolean() || !child["visible"].get<bool>())
        continue;
      const std::string name = Text(child, "name");
      const std::string childChain = chain.empty() ? name : chain + "/" + name;
      if (IsBrokenPage(child))
        continue;
      if (!IsPage(child)) {
        Walk(child, childChain);
        continue;
      }
      const json *view = ViewOf(views, child);
      if (IsExpanded(view))
        continue;
      child["children"] = json::array();
      if (view)
        foldedViews.insert(view);
      chains.push_back(childChain + "/");
    }
  }
};
} // namespace

void KELPrefsFrameCollapsedPages::LeaveOut(json &snapshot) {
  if (!snapshot.is_object() || !snapshot.contains("component") || !snapshot["component"].is_object())
    return;
  PageViews views;
  if (auto view = snapshot.find("view"); view != snapshot.end())
    IndexPageViews(*view, views);
  Folded folded{views, {}, {}};
  folded.Walk(snapshot["component"], "");
  if (auto view = snapshot.find("view"); view != snapshot.end())
    EmptyViews(*view, folded.foldedViews);
  auto controls = snapshot.find("controls");
  if (folded.chains.empty() || controls == snapshot.end() || !controls->is_object())
    return;
  for (auto entry = controls->begin(); entry != controls->end();) {
    bool inside = false;
    for (const std::string &chain : folded.chains)
      inside = inside || entry.key().rfind(chain, 0) == 0;
    entry = inside ? controls->erase(entry) : std::next(entry);
  }
}

KELCAfrComponent::SnapshotChildrenChoice KELPrefsFrameCollapsedPages::ChildrenChoice(const json &view) {
  auto views = std::make_shared<PageViews>();
  IndexPageViews(view, *views);
  return [views](const json &component) {
    using Children = KELCAfrComponent::SnapshotChildren;
    if (IsBrokenPage(component))
      return Children::Written;
    if (!IsPage(component))
      return Children::Asked;
    return IsExpanded(ViewOf(*views, component)) ? Children::Written : Children::LeftOut;
  };
}
