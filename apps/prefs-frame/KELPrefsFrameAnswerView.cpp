//===- KELPrefsFrameAnswerView.cpp - The widget tree as an answer carries it -===//
#include "KELPrefsFrameAnswerView.h"

#include "KELVidWidget.h"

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
bool IsPageView(const KELVidWidget &widget) {
  return widget.HasProperty("ViewTemplate") &&
         widget.GetProperty("ViewTemplate").ConvertToUTF8().rfind("KELCAfrPreferencePage/", 0) == 0;
}

bool IsUnfolded(const KELVidWidget &pageView) {
  const std::string flag = pageView.GetProperty("Expanded").ConvertToUTF8();
  return flag == "1" || flag == "true";
}

/// Whether a page view is among the shown widgets of `widget`'s tree.
bool HoldsPageView(const KELVidWidget &widget) {
  if (IsPageView(widget))
    return true;
  if (!widget.IsVisible())
    return false;
  for (const auto &child : widget.GetChildren())
    if (HoldsPageView(*child))
      return true;
  return false;
}

/// Controls and labels add keys of their kind to their snapshot; other
/// widgets (frames, containers) write only what every widget writes.
bool WritesKeysOfItsKind(const KELVidWidget &widget) {
  return widget.IsAKindOf("KELVidCtl") || widget.IsAKindOf("KELVidGPLabel");
}

/// What every widget writes, in the compact form, without its children.
json Own(const KELVidWidget &widget) {
  json own = {{"class", widget.GetClassName()}, {"name", widget.GetName().Str()}};
  if (std::string text = widget.GetText().ConvertToUTF8(); !text.empty())
    own["text"] = std::move(text);
  if (!widget.IsVisible())
    own["visible"] = false;
  if (!widget.IsEnabled())
    own["enabled"] = false;
  json properties = json::object();
  for (std::string_view key : Properties)
    if (KELString name(key); widget.HasProperty(name))
      properties[std::string(key)] = widget.GetProperty(name).ConvertToUTF8();
  if (!properties.empty())
    own["properties"] = std::move(properties);
  own["children"] = json::array();
  return own;
}
} // namespace

void KELPrefsFrameAnswerView::Compact(json &view) {
  if (view.is_object())
    view = Compacted(view);
}

void KELPrefsFrameAnswerView::Write(const KELVidWidget &view, json &out) {
  const bool pageView = IsPageView(view);
  if (WritesKeysOfItsKind(view) || (pageView ? IsUnfolded(view) : !HoldsPageView(view))) {
    view.WriteShownSnapshot(out);
    Compact(out);
    return;
  }
  out = Own(view);
  if (pageView || !view.IsVisible())
    return;
  json &children = out["children"];
  for (const auto &child : view.GetChildren())
    Write(*child, children.emplace_back());
}
