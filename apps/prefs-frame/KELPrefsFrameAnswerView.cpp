//===- KELPrefsFrameAnswerView.cpp - The widget tree as an answer carries it -===//
#include "KELPrefsFrameAnswerView.h"

#include <string_view>
#include <vector>

namespace {
using nlohmann::json;

/// A key the browser reads of a widget and the value it takes when the key is absent.
struct Read {
  std::string_view key;
  json absent;
};

/// The keys kept whatever their value.
constexpr std::string_view Always[] = {"name", "class", "buttonType"};
/// The widget's text properties the browser reads.
constexpr std::string_view Properties[] = {"ViewTemplate", "Expanded", "PlaceHolder"};

const std::vector<Read> &Defaulted() {
  static const std::vector<Read> reads = {
      {"text", ""},           {"visible", true}, {"enabled", true}, {"checkState", 0}, {"highlights", json::array()},
      {"placeHolderText", ""}};
  return reads;
}

void MoveIfPresent(json &from, std::string_view key, json &to) {
  if (auto found = from.find(key); found != from.end())
    to[std::string(key)] = std::move(*found);
}

json Compacted(json &widget) {
  json kept = json::object();
  for (std::string_view key : Always)
    MoveIfPresent(widget, key, kept);
  for (const Read &read : Defaulted())
    if (auto found = widget.find(read.key); found != widget.end() && *found != read.absent)
      kept[std::string(read.key)] = std::move(*found);
  if (auto properties = widget.find("properties"); properties != widget.end() && properties->is_object()) {
    json read = json::object();
    for (std::string_view key : Properties)
      MoveIfPresent(*properties, key, read);
    if (!read.empty())
      kept["properties"] = std::move(read);
  }
  json &children = kept["children"];
  children = json::array();
  if (auto found = widget.find("children"); found != widget.end() && found->is_array()) {
    children = std::move(*found);
    for (json &child : children)
      KELPrefsFrameAnswerView::Compact(child);
  }
  return kept;
}
} // namespace

void KELPrefsFrameAnswerView::Compact(json &view) {
  if (view.is_object())
    view = Compacted(view);
}
