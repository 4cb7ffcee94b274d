//===- KELPrefsFrameControlIndex.cpp - The control forms of the window's items -===//
#include "KELPrefsFrameControlIndex.h"

#include "KELAfrModelBase.h"
#include "KELCAfrComponentServices.h"
#include "KELICAfrComponent.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

namespace {
constexpr std::string_view InstancePrefix = "InstanceName";

// An item's control instance: "InstanceName" and the item's number.
bool IsItemInstanceName(std::string_view name) {
  std::string_view number = name.substr(InstancePrefix.size());
  return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void ChainsOfModels(const KELICAfrComponent &component, const std::string &chain, bool shownOnly,
                    std::map<const KELAfrModelBase *, std::string> &chains) {
  for (const auto &child : component.GetChildren()) {
    std::string childChain =
        chain.empty() ? child->GetComponentName().Str() : chain + "/" + child->GetComponentName().Str();
    if (const KELAfrModelBase *model = child->GetModel())
      chains.emplace(model, childChain);
    if (!shownOnly || child->GetVisibility())
      ChainsOfModels(*child, childChain, shownOnly, chains);
  }
}
} // namespace

nlohmann::json KELPrefsFrameControlIndex::Collect(const KELICAfrComponent &window, bool shownOnly) {
  std::map<const KELAfrModelBase *, std::string> chains;
  ChainsOfModels(window, std::string(), shownOnly, chains);
  nlohmann::json controls = nlohmann::json::object();
  _known.clear();
  // The numbers are counted through the process, for every item built,
  // shown or not: the instances are listed, not guessed. Taken in the order
  // of their numbers, the newest control of an item is the one it keeps.
  std::vector<KELString> instances = KELCAfrComponentServices::GetInstanceNames(KELString(InstancePrefix));
  std::erase_if(instances, [](const KELString &name) { return !IsItemInstanceName(name.View()); });
  std::sort(instances.begin(), instances.end(), [](const KELString &left, const KELString &right) {
    return left.View().size() != right.View().size() ? left.View().size() < right.View().size() : left < right;
  });
  for (const KELString &instance : instances) {
    KELSmartPtr<KELICAfrComponent> component = KELCAfrComponentServices::KELCAfrGetComponent(instance);
    auto item = component ? chains.find(component->GetModel()) : chains.end();
    if (item == chains.end())
      continue;
    _known.insert(instance.Str());
    nlohmann::json &entry = controls[item->second];
    entry["instance"] = instance.Str();
    component->WriteSnapshot(entry["component"]);
  }
  return controls;
}
