//===- KELPrefsFrameAnswerPatch.cpp - What changed between two answers ----===//
#include "KELPrefsFrameAnswerPatch.h"

#include "KELPrefsFrameHiddenChains.h"
#include "KELPrefsFrameHiddenParts.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {
using nlohmann::json;

json Set(const json &value) { return json{{"set", value}}; }

// The text of a whole number tells no sign kind: one read back from bytes
// comes unsigned where the model wrote it signed, and is the same value.
bool SameKind(const json &before, const json &after) {
  return before.type() == after.type() || (before.is_number_integer() && after.is_number_integer());
}

// A list whose items are all named objects is matched item by item.
bool IsNamedList(const json &list) {
  for (const json &item : list)
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string())
      return false;
  return true;
}

const json *ChildrenOf(const json &node) {
  if (!node.is_object())
    return nullptr;
  auto children = node.find("children");
  return children != node.end() && children->is_array() ? &*children : nullptr;
}

// A node written hidden, without its children.
bool IsHiddenStub(const json &node) {
  const json *children = ChildrenOf(node);
  return children && children->empty() && !node.value("visible", true);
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

/// Computes a patch; with `shown`, the rules of a model written as shown
/// (see DiffShown) hold.
class Differ {
public:
  explicit Differ(bool shown) : _shown(shown) {}

  json Diff(const json &before, const json &after, std::string_view key = {}) {
    if (before.is_binary() && !after.is_binary())
      return DiffPacked(before, after, key);
    if (!SameKind(before, after))
      return Set(after);
    if (after.is_object())
      return DiffObjects(before, after, key);
    if (after.is_array() && IsNamedList(before) && IsNamedList(after))
      return DiffNamedLists(before, after);
    return before == after ? json::object() : Set(after);
  }

private:
  // A part shown again as it was packed stays packed; only a changed one is read back.
  json DiffPacked(const json &packed, const json &after, std::string_view key) {
    if (KELPrefsFrameHiddenParts::Holds(packed, after))
      return json::object();
    return Diff(KELPrefsFrameHiddenParts::Unpacked(packed), after, key);
  }

  // The keys of both objects walked side by side, in their order.
  json DiffObjects(const json &before, const json &after, std::string_view key) {
    // The components of the snapshot tell which controls are hidden.
    if (_shown && key == "snapshot" && after.contains("component"))
      _hidden.emplace(after["component"]);
    const bool keepChildren = _shown && IsHiddenStub(after);
    const bool keepHiddenControls = _shown && key == "controls" && _hidden;
    const json::object_t &old = before.get_ref<const json::object_t &>();
    json keys, drop;
    auto dropUnlessKept = [&](const std::string &name) {
      if (!(keepHiddenControls && _hidden->IsInsideHidden(name)))
        drop.push_back(name);
    };
    auto held = old.begin();
    for (const auto &[name, value] : after.get_ref<const json::object_t &>()) {
      for (; held != old.end() && held->first < name; ++held)
        dropUnlessKept(held->first);
      const bool both = held != old.end() && held->first == name;
      const json *previous = both ? &(held++)->second : nullptr;
      if (keepChildren && name == "children")
        continue;
      json patch = previous ? Diff(*previous, value, name) : Set(value);
      if (!patch.empty())
        keys[name] = std::move(patch);
    }
    for (; held != old.end(); ++held)
      dropUnlessKept(held->first);
    json patch = json::object();
    if (!keys.is_null())
      patch["keys"] = std::move(keys);
    if (!drop.is_null())
      patch["drop"] = std::move(drop);
    return patch;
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
      json patch = Diff(before[old], after[index]);
      if (patch.empty()) {
        Keep(entries, old);
      } else {
        entries.push_back(json{{"at", old}, {"patch", std::move(patch)}});
        changed = true;
      }
    }
    return changed ? json{{"items", std::move(entries)}} : json::object();
  }

  bool _shown;
  /// The items hidden by the components of the snapshot.
  std::optional<KELPrefsFrameHiddenChains> _hidden;
};

// A count or an index, as written here or as read back from text.
bool IsCount(const json &value) { return value.is_number_integer() && value.get<long long>() >= 0; }

bool IsIndex(const json &value, const json &list) { return IsCount(value) && value.get<std::size_t>() < list.size(); }

// The old item at `index`: moved out the first time it is taken, copied after.
json Take(json &list, std::vector<bool> &taken, std::size_t index) {
  if (taken[index])
    return list[index];
  taken[index] = true;
  return std::move(list[index]);
}

bool ApplyItems(json &list, const json &entries) {
  if (!list.is_array() || !entries.is_array())
    return false;
  // Every entry is checked before an old item is moved into the new list.
  for (const json &entry : entries) {
    bool fits = IsIndex(entry, list) ||
                (entry.is_array() && entry.size() == 2 && IsIndex(entry[0], list) && IsCount(entry[1]) &&
                 entry[1].get<std::size_t>() <= list.size() - entry[0].get<std::size_t>()) ||
                (entry.is_object() && entry.size() == 1 && entry.contains("set")) ||
                (entry.is_object() && entry.size() == 2 && entry.contains("at") && IsIndex(entry["at"], list) &&
                 entry.contains("patch"));
    if (!fits)
      return false;
  }
  std::vector<bool> taken(list.size(), false);
  json rebuilt = json::array();
  for (const json &entry : entries) {
    if (entry.is_number()) {
      rebuilt.push_back(Take(list, taken, entry.get<std::size_t>()));
    } else if (entry.is_array()) {
      for (std::size_t index = entry[0].get<std::size_t>(), end = index + entry[1].get<std::size_t>(); index < end;
           ++index)
        rebuilt.push_back(Take(list, taken, index));
    } else if (entry.contains("set")) {
      rebuilt.push_back(entry["set"]);
    } else {
      json item = Take(list, taken, entry["at"].get<std::size_t>());
      if (!KELPrefsFrameAnswerPatch::Apply(item, entry["patch"]))
        return false;
      rebuilt.push_back(std::move(item));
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

json KELPrefsFrameAnswerPatch::Diff(const json &before, const json &after) { return Differ(false).Diff(before, after); }

json KELPrefsFrameAnswerPatch::DiffShown(const json &before, const json &after) {
  return Differ(true).Diff(before, after);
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
  if (model.is_binary())
    model = KELPrefsFrameHiddenParts::Unpacked(model);
  if (patch.size() == 1 && patch.contains("items"))
    return ApplyItems(model, patch["items"]);
  for (auto entry = patch.begin(); entry != patch.end(); ++entry)
    if (entry.key() != "keys" && entry.key() != "drop")
      return false;
  return ApplyKeys(model, patch);
}
