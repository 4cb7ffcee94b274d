//===- KELPrefsFrameMaskedFields.cpp - Values a record must not hold -------===//
#include "KELPrefsFrameMaskedFields.h"

#include "KELCAfrComponentServices.h"
#include "KELCAfrEventSeam.h"
#include "KELCAfrFormItem.h"
#include "KELVidTweakerKinds.h"

namespace {
std::string TextAt(const nlohmann::json &event, const char *key) {
  auto found = event.find(key);
  return found != event.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string FirstItem(const nlohmann::json &event) {
  auto items = event.find("items");
  if (items == event.end())
    return std::string();
  if (items->is_array())
    return !items->empty() && items->front().is_string() ? items->front().get<std::string>() : std::string();
  return items->is_string() ? items->get<std::string>() : std::string();
}
} // namespace

bool KELPrefsFrameMaskedFields::IsForMaskedField(const nlohmann::json &event) {
  if (!event.is_object())
    return false;
  KELSmartPtr<KELICAfrComponent> root = KELCAfrComponentServices::KELCAfrGetComponent(TextAt(event, "window"));
  KELSmartPtr<KELICAfrComponent> target =
      root ? KELCAfrEventSeam::FindByChain(root.Get(), TextAt(event, "component")) : nullptr;
  auto *formItem = dynamic_cast<KELCAfrFormItem *>(target.Get());
  const KELCAfrFormItemField *field = formItem ? formItem->FindField(FirstItem(event)) : nullptr;
  const KELVidTweakerKind *kind = field ? KELVidTweakerKinds::Find(field->GetTweakerClass().View()) : nullptr;
  return kind && (kind->textTraits & KELVidTweakerKind::Masked);
}

nlohmann::json KELPrefsFrameMaskedFields::Recordable(const nlohmann::json &event) {
  if (!event.contains("value") || !IsForMaskedField(event))
    return event;
  nlohmann::json recorded = event;
  recorded.erase("value");
  recorded["masked"] = true;
  return recorded;
}
