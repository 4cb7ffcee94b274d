//===- KELAfrPageRegistry.cpp - Pages visited while the window is open ----===//
#include "KELAfrPageRegistry.h"

#include "KELCAfrPreferencePage.h"

#include <algorithm>
#include <optional>

namespace {
struct Lists {
  std::vector<KELSmartPtr<KELCAfrPreferencePage>> visited;
  std::vector<KELAfrRepository> touched;
};

// Never destroyed: lists left at exit would release pages while the
// component services they call are being torn down.
std::optional<Lists> &Registry() {
  static auto *registry = new std::optional<Lists>();
  return *registry;
}

KELUnicodeString &LastExpanded() {
  static KELUnicodeString path;
  return path;
}
} // namespace

void KELAfrPageRegistry::Create() { Registry().emplace(); }

void KELAfrPageRegistry::Release() { Registry().reset(); }

bool KELAfrPageRegistry::Exists() { return Registry().has_value(); }

bool KELAfrPageRegistry::IsVisited(const KELCAfrPreferencePage *page) {
  if (!Registry())
    return false;
  const auto &visited = Registry()->visited;
  return std::any_of(visited.begin(), visited.end(), [page](const auto &held) { return held.Get() == page; });
}

void KELAfrPageRegistry::AddVisited(KELCAfrPreferencePage *page) {
  if (!Registry() || !page || IsVisited(page))
    return;
  auto &visited = Registry()->visited;
  // A page (of a file, by its name: a form's file holds several) shown again in a new instance (a search shows its
  // result pages anew) takes the place of its earlier instance once that one has left the window: both keep their
  // values in the same repository, and otherwise every instance ever made would be held until the window ends.
  const KELUnicodeString &file = page->GetPageFilePath();
  auto gone = std::find_if(visited.begin(), visited.end(), [&](const KELSmartPtr<KELCAfrPreferencePage> &held) {
    return !file.IsEmpty() && held->HasLeftWindow() && held->GetPageFilePath() == file &&
           held->GetName() == page->GetName() && held->GetRepositoryName() == page->GetRepositoryName();
  });
  if (gone != visited.end())
    *gone = KELSmartPtr<KELCAfrPreferencePage>(page);
  else
    visited.emplace_back(page);
}

std::vector<KELSmartPtr<KELCAfrPreferencePage>> KELAfrPageRegistry::GetVisitedPages() {
  return Registry() ? Registry()->visited : std::vector<KELSmartPtr<KELCAfrPreferencePage>>();
}

void KELAfrPageRegistry::ClearVisited() {
  if (Registry())
    Registry()->visited.clear();
}

void KELAfrPageRegistry::RegisterTouched(const KELAfrRepository &repository) {
  if (!Registry() || !repository)
    return;
  auto &touched = Registry()->touched;
  if (std::find(touched.begin(), touched.end(), repository) == touched.end())
    touched.push_back(repository);
}

void KELAfrPageRegistry::RemoveTouched(const KELAfrRepository &repository) {
  if (!Registry())
    return;
  auto &touched = Registry()->touched;
  touched.erase(std::remove(touched.begin(), touched.end(), repository), touched.end());
}

std::vector<KELAfrRepository> KELAfrPageRegistry::GetTouched() {
  return Registry() ? Registry()->touched : std::vector<KELAfrRepository>();
}

KELUnicodeString KELAfrPageRegistry::GetLastExpandedPagePath() { return LastExpanded(); }

void KELAfrPageRegistry::SetLastExpandedPagePath(const KELUnicodeString &path) { LastExpanded() = path; }
