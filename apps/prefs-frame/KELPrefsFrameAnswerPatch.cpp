//===- KELPrefsFrameAnswerPatch.cpp - What changed between two answers ----===//
#include "KELPrefsFrameAnswerPatch.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace {
using nlohmann::json;

json Set(const json &value) { return json{{"set", value}}; }

// A list whose items are all named objects is matched item by item.
bool IsNamedList(const json &list) {
  for (const json &item : list)
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string())
      return false;
  return true;
}

json DiffObjects(const json &before, const json &after) {
  json keys = json::object(), drop = json::array();
  for (auto entry = after.begin(); entry != after.end(); ++entry) {
    auto old = before.find(entry.key());
    json patch = old == before.end() ? Set(entry.value()) : KELPrefsFrameAnswerPatch::Diff(*old, entry.value());
    if (!patch.empty())
      keys[entry.key()] = std::move(patch);
  }
  for (auto entry = before.begin(); entry != before.end(); ++entry)
    if (!after.contains(entry.key()))
      drop.push_back(entry.key());
  json patch = json::object();
  if (!keys.empty())
    patch["keys"] = std::move(keys);
  if (!drop.empty())
    patch["drop"] = std::move(drop);
  return patch;
}

// Appends "keep old item `index`", joining it to a run of kept items before it.
void Keep(json &entries, std::size_t index) {
  if (!entries.empty()) {
    json &last = entries.back();
    if (last.is_number_unsigned() && last.get<std::size_t>() + 1 == index) {
      last = json::array({last, std::size_t{2}});
      return;
    }
    if (last.is_array() && last[0].get<std::size_t>() + last[1].get<std::size_t>() == index) {
      last[1] = last[1].get<std::size_t>() + 1;
      return;
    }
  }
  entries.push_back(index);
}

json DiffNamedLists(const json &before, const json &after) {
  std::unordered_map<std::string, std::deque<std::size_t>> unused;
  for (std::size_t index = 0; index < before.size(); ++index)
    unused[before[index]["name"].get<std::string>()].push_back(index);
  json entries = json::array();
  bool changed = before.size() != after.size();
  for (std::size_t index = 0; index < after.size(); ++index) {
    auto found = unused.find(after[index]["name"].get<std::string>());
    if (found == unused.end() || found->second.empty()) {
      entries.push_back(Set(after[index]));
      changed = true;
      continue;
    }
    std::size_t old = found->second.front();
    found->second.pop_front();
    changed = changed || old != index;
    json patch = KELPrefsFrameAnswerPatch::Diff(before[old], after[index]);
    if (patch.empty()) {
      Keep(entries, old);
    } else {
      entries.push_back(json{{"at", old}, {"patch", std::move(patch)}});
      changed = true;
    }
  }
  return changed ? json{{"items", std::move(entries)}} : json::object();
}

// A count or an index, as written here or as read back from text.
bool IsCount(const json &value) { return value.is_number_integer() && value.get<long long>() >= 0; }

bool IsIndex(const json &value, const json &list) { return IsCount(value) && value.get<std::size_t>() < list.size(); }

bool ApplyItems(json &list, const json &entries) {
  if (!list.is_array() || !entries.is_array())
    return false;
  json rebuilt = json::array();
  for (const json &entry : entries) {
    if (IsIndex(entry, list)) {
      rebuilt.push_back(list[entry.get<std::size_t>()]);
    } else if (entry.is_array() && entry.size() == 2 && IsIndex(entry[0], list) && IsCount(entry[1]) &&
               entry[1].get<std::size_t>() <= list.size() - entry[0].get<std::size_t>()) {
      for (std::size_t index = entry[0].get<std::size_t>(), end = index + entry[1].get<std::size_t>(); index < end;
           ++index)
        rebuilt.push_back(list[index]);
    } else if (entry.is_object() && entry.size() == 1 && entry.contains("set")) {
      rebuilt.push_back(entry["set"]);
    } else if (entry.is_object() && entry.contains("at") && IsIndex(entry["at"], list) && entry.contains("patch")) {
      json item = list[entry["at"].get<std::size_t>()];
      if (!KELPrefsFrameAnswerPatch::Apply(item, entry["patch"]))
        return false;
      rebuilt.push_back(std::move(item));
    } else {
      return false;
    }
  }
  list = std::move(rebuilt);
  return true;
}

bool ApplyKeys(json &object, const json &patch) {
  if (!object.is_object())
    return false;
  if (auto keys = patch.find("keys"); keys != patch.end()) {
    if (!keys->is_object())
      return false;
    for (auto entry = keys->begin(); entry != keys->end(); ++entry) {
      const json &inner = entry.value();
      if (inner.is_object() && inner.size() == 1 && inner.contains("set"))
        object[entry.key()] = inner["set"];
      else if (!object.contains(entry.key()) || !KELPrefsFrameAnswerPatch::Apply(object[entry.key()], inner))
        return false;
    }
  }
  if (auto drop = patch.find("drop"); drop != patch.end()) {
    if (!drop->is_array())
      return false;
    for (const json &key : *drop)
      if (!key.is_string() || object.erase(key.get<std::string>()) == 0)
        return false;
  }
  return true;
}
} // namespace

json KELPrefsFrameAnswerPatch::Diff(const json &before, const json &after) {
  if (before.type() != after.type())
    return Set(after);
  if (after.is_object())
    return DiffObjects(before, after);
  if (after.is_array() && IsNamedList(before) && IsNamedList(after))
    return DiffNamedLists(before, after);
  return before == after ? json::object() : Set(after);
}

bool KELPrefsFrameAnswerPatch::Apply(json &model, const json &patch) {
  if (!patch.is_object())
    return false;
  if (patch.empty())
    return true;
  if (patch.size() == 1 && patch.contains("set")) {
    model = patch["set"];
    return true;
  }
  if (patch.size() == 1 && patch.contains("items"))
    return ApplyItems(model, patch["items"]);
  for (auto entry = patch.begin(); entry != patch.end(); ++entry)
    if (entry.key() != "keys" && entry.key() != "drop")
      return false;
  return ApplyKeys(model, patch);
}
