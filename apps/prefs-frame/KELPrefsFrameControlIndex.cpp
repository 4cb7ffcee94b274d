//===- KELPrefsFrameControlIndex.cpp - The control forms of the window's items -===//
#include "KELPrefsFrameControlIndex.h"

#include "KELAfrModelBase.h"
#include "KELCAfrComponentServices.h"
#include "KELICAfrComponent.h"

#include <map>

namespace {
// Instances go when their page goes, so the numbers in use have gaps; this
// many names past the highest one seen are looked at too.
constexpr int LookAhead = 256;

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
  int highest = _highest;
  for (int number = 1; number <= highest + LookAhead; ++number) {
    KELString instance = KELString::Format("InstanceName%d", number);
    KELSmartPtr<KELICAfrComponent> component = KELCAfrComponentServices::KELCAfrGetComponent(instance);
    if (!component)
      continue;
    highest = std::max(highest, number);
    auto item = chains.find(component->GetModel());
    if (item == chains.end())
      continue;
    _known.insert(instance.Str());
    nlohmann::json &entry = controls[item->second];
    entry["instance"] = instance.Str();
    component->WriteSnapshot(entry["component"]);
  }
  _highest = highest;
  return controls;
}
