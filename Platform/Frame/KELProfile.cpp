//===- KELProfile.cpp - A user profile of setting values ------------------===//
#include "KELProfile.h"

#include "KELRegularFile.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <limits>

namespace {
using json = nlohmann::ordered_json; // entries apply in the order of the file

/// Why an entry was refused, with the path of the entry in the file.
struct EntryError {
  // Built from the keys as they stand, for example "/Repositories/General/Color".
  std::string path;
  std::string reason;
};

KELString LineAndColumn(std::string_view text, std::size_t byte) {
  int line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return KELString::Format("line %d, column %d", line, column);
}

// Goes by how the number is written: 3 is whole, while 3.0 is parsed as floating point and is not.
bool IsWhole(const json &number) { return number.is_number_integer() || number.is_number_unsigned(); }

// Converts element by element and stops at the first bad one. `out` may then hold the earlier
// elements, so a caller has to discard it on failure, as Typed does.
template <typename T> bool ToList(const json &values, KELListVal<T> &out, std::string &reason) {
  for (const json &value : values) {
    if constexpr (std::is_same_v<T, KELUnicodeString>) {
      if (!value.is_string())
        return reason = "a text list holds a value that is not a text", false;
      out.Append(KELUnicodeString(std::string_view(value.get_ref<const std::string &>())));
    } else if constexpr (std::is_floating_point_v<T>) {
      // Whole numbers are welcome here too: [1, 2.5] gives 1.0 and 2.5.
      if (!value.is_number())
        return reason = "a number list holds a value that is not a number", false;
      out.Append(value.get<T>());
    } else {
      if (!IsWhole(value))
        return reason = "an integer list holds a value that is not a whole number", false;
      // The parser stores non-negative whole numbers as unsigned and negative ones as signed, and
      // each branch compares within its own signedness. 4294967295 fits an unsigned int but is
      // refused for an int.
      if (value.is_number_unsigned()) {
        auto number = value.get<unsigned long long>();
        if (number > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
          return reason = "a value is out of range", false;
        out.Append(static_cast<T>(number));
      } else {
        auto number = value.get<long long>();
        // For an unsigned int the minimum is 0, so -1 is refused here instead of wrapping to
        // 4294967295.
        if (number < static_cast<long long>(std::numeric_limits<T>::min()) ||
            number > static_cast<long long>(std::numeric_limits<T>::max()))
          return reason = "a value is out of range", false;
        out.Append(static_cast<T>(number));
      }
    }
  }
  if (out.IsEmpty())
    return reason = "the value list is empty", false;
  return true;
}

template <typename T> bool Typed(const json &values, KELProfileValue &value, std::string &reason) {
  // Filled aside, so that `value` changes only once the whole list has converted. T decides which
  // alternative of the variant is set.
  KELListVal<T> list;
  if (!ToList(values, list, reason))
    return false;
  value = std::move(list);
  return true;
}

/// {"Type": ..., "Values": [...]}: the exact type of a value.
bool ExplicitValue(const json &entry, KELProfileValue &value, std::string &reason) {
  auto type = entry.find("Type");
  auto values = entry.find("Values");
  // Each iterator is compared with end() before it is dereferenced, so the order of these tests
  // matters.
  if (type == entry.end() || !type->is_string() || values == entry.end() || !values->is_array())
    return reason = "a typed value needs \"Type\" (a text) and \"Values\" (a list)", false;
  const std::string name = type->get<std::string>();
  if (name == "unsigned")
    return Typed<unsigned int>(*values, value, reason);
  if (name == "int")
    return Typed<int>(*values, value, reason);
  if (name == "float")
    return Typed<float>(*values, value, reason);
  if (name == "double")
    return Typed<double>(*values, value, reason);
  if (name == "text")
    return Typed<KELUnicodeString>(*values, value, reason);
  return reason = "unknown type \"" + name + "\" (unsigned, int, float, double or text)", false;
}

/// A plain value: a whole number is an int, another number a double, a text
/// a text; a list of non-negative whole numbers is unsigned (a colour), a
/// list with a negative one int, a list with a fraction double.
bool InferredValue(const json &entry, KELProfileValue &value, std::string &reason) {
  // The first element decides for a list: ["a", 1] is read as texts and [1, "a"] as numbers, and
  // ToList refuses both at the second element. A lone text is wrapped in a one-element array to
  // take the same path.
  if (entry.is_string() || (entry.is_array() && !entry.empty() && entry[0].is_string()))
    return Typed<KELUnicodeString>(entry.is_array() ? entry : json::array({entry}), value, reason);
  // A lone whole number has to fit an int: 3000000000 is refused here, while the list [3000000000]
  // is read as unsigned and accepted.
  if (entry.is_number())
    return IsWhole(entry) ? Typed<int>(json::array({entry}), value, reason)
                          : Typed<double>(json::array({entry}), value, reason);
  if (!entry.is_array())
    return reason = "a value is a number, a text, a list or a typed value", false;
  bool anyFraction = false, anyNegative = false;
  for (const json &number : entry) {
    anyFraction = anyFraction || number.is_number_float();
    // The type tests come before get(), which throws on a text and would turn a huge unsigned
    // number into a negative one.
    anyNegative =
        anyNegative || (number.is_number_integer() && !number.is_number_unsigned() && number.get<long long>() < 0);
  }
  // A fraction outranks a sign: [0.5, -1] becomes double, [-1, 4] int and [255, 128, 0] unsigned.
  // An empty list reaches the unsigned case and is refused by ToList.
  if (anyFraction)
    return Typed<double>(entry, value, reason);
  if (anyNegative)
    return Typed<int>(entry, value, reason);
  return Typed<unsigned int>(entry, value, reason);
}

// Stops at the first bad entry and leaves the settings read so far in `settings`, so the caller
// passes a list it can throw away. An empty "Repositories" object is accepted and gives no
// settings.
bool ReadSettings(const json &document, std::vector<KELProfile::Setting> &settings, EntryError &error) {
  auto repositories = document.find("Repositories");
  if (repositories == document.end() || !repositories->is_object()) {
    error = {"/Repositories", "a profile holds an object \"Repositories\""};
    return false;
  }
  for (const auto &[repository, values] : repositories->items()) {
    const std::string at = "/Repositories/" + repository;
    if (repository.empty() || !values.is_object()) {
      error = {at, "a repository is a non-empty name with an object of settings"};
      return false;
    }
    for (const auto &[name, entry] : values.items()) {
      KELProfile::Setting setting{repository, name, {}};
      std::string reason;
      // An object states its own type and goes to ExplicitValue; anything else has its type
      // inferred. The comma expression sets the reason and yields false.
      bool read = name.empty()        ? (reason = "a setting name is empty", false)
                  : entry.is_object() ? ExplicitValue(entry, setting.value, reason)
                                      : InferredValue(entry, setting.value, reason);
      if (!read) {
        error = {at + "/" + name, reason};
        return false;
      }
      settings.push_back(std::move(setting));
    }
  }
  return true;
}
} // namespace

// Checks the syntax first, then the outer shape, then the entries. `profile` is assigned only
// after all three succeed, so a failure leaves its earlier contents in place.
bool KELProfile::Parse(std::string_view text, const KELString &origin, KELProfile &profile, KELString &error) {
  // The last argument turns exceptions off: a syntax error then gives a discarded value, which
  // carries no position.
  json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) {
    // Parsed again only to learn where it broke.
    try {
      [[maybe_unused]] json again = json::parse(text.begin(), text.end());
    } catch (const json::parse_error &failure) {
      error = KELString::Format("%s: %s: not valid JSON", origin.ConvertToChar(),
                                LineAndColumn(text, failure.byte).ConvertToChar());
      return false;
    } catch (const json::exception &failure) { // a number too large for any type, for one
      error = KELString::Format("%s: not a readable profile: %s", origin.ConvertToChar(), failure.what());
      return false;
    }
  }
  if (!document.is_object()) {
    error = origin + ": a profile is a JSON object";
    return false;
  }
  KELProfile read;
  // The name is optional; when it is missing or not a text it stays empty and the profile is still
  // accepted.
  if (auto name = document.find("Name"); name != document.end() && name->is_string())
    read._name = name->get<std::string>();
  EntryError entryError;
  if (!ReadSettings(document, read._settings, entryError)) {
    error =
        KELString::Format("%s: at %s: %s", origin.ConvertToChar(), entryError.path.c_str(), entryError.reason.c_str());
    return false;
  }
  profile = std::move(read);
  return true;
}

bool KELProfile::Load(const KELString &path, KELProfile &profile, KELString &error) {
  std::string text;
  KELString cause;
  if (FAILED(KELRegularFile::Read(path, text, cause))) {
    error = path + ": the profile file cannot be opened: " + cause;
    return false;
  }
  // The path serves as the origin, so parse errors begin with it just as the read error above
  // does.
  return Parse(text, path, profile, error);
}

// Searches in file order and returns the first match. The pointer refers into this profile's own
// list, so it must not be used after the profile is destroyed or assigned to.
const KELProfileValue *KELProfile::Find(std::string_view repository, std::string_view name) const {
  for (const Setting &setting : _settings)
    if (setting.repository.View() == repository && setting.name.View() == name)
      return &setting.value;
  return nullptr;
}
