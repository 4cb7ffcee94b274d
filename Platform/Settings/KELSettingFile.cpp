//===- KELSettingFile.cpp - The text format of a repository file ----------===//
#include "KELSettingFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

using json = nlohmann::json;

namespace {
constexpr const char *FormatName = "KELSettings";
constexpr int FormatVersion = 1;
/// Deepest nesting accepted; the format itself needs 4.
constexpr int MaxDepth = 32;

/// An error of a well-formed file that is not a settings file, at a JSON pointer.
struct FormatError {
  std::string where;
  std::string what;
};

std::string Escape(std::string_view token) {
  // JSON pointer escaping (RFC 6901).
  std::string out;
  for (char c : token) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string LineColumn(std::string_view bytes, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " + std::to_string(byte) + ")";
}

/// Rejects nesting deeper than MaxDepth before the DOM parser sees it; gives the
/// byte (1-based) where the limit is passed, or 0.
std::size_t TooDeepAt(std::string_view bytes) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > MaxDepth)
        return i + 1;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return 0;
}

std::string HexOf(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::optional<std::string> BytesOfHex(std::string_view hex) {
  if (hex.size() % 2)
    return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int high = nibble(hex[i]), low = nibble(hex[i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

/// A non-finite real as its text: "inf", "-inf", or "nan:0x" and its bits.
json NonFinite(std::uint64_t bits, bool isFloat, double value) {
  if (std::isinf(value))
    return value > 0 ? "inf" : "-inf";
  char text[32];
  if (isFloat)
    std::snprintf(text, sizeof text, "nan:0x%08" PRIx32, static_cast<std::uint32_t>(bits));
  else
    std::snprintf(text, sizeof text, "nan:0x%016" PRIx64, bits);
  return text;
}

json ValueToJson(KELSettingType type, std::uint64_t bits) {
  switch (type) {
  case KELSettingType::Int:
  case KELSettingType::Short:
    return static_cast<std::int64_t>(bits);
  case KELSettingType::UInt:
    return bits;
  case KELSettingType::Float: {
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    // A float widened to double is exact, and the double is written so that it
    // reads back to the same double, hence to the same float.
    return std::isfinite(f) ? json(static_cast<double>(f)) : NonFinite(bits, true, f);
  }
  case KELSettingType::Double: {
    double d = std::bit_cast<double>(bits);
    return std::isfinite(d) ? json(d) : NonFinite(bits, false, d);
  }
  case KELSettingType::Text:
    break;
  }
  return nullptr;
}

/// The bits of one element of a numeric value, or a FormatError.
std::optional<std::uint64_t> ElementBits(KELSettingType type, const json &element, std::string &why) {
  auto integerIn = [&](std::int64_t low, std::int64_t high) -> std::optional<std::uint64_t> {
    if (element.is_number_unsigned()) {
      std::uint64_t v = element.get<std::uint64_t>();
      if (v <= static_cast<std::uint64_t>(high))
        return type == KELSettingType::UInt ? v : static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
    } else if (element.is_number_integer()) {
      std::int64_t v = element.get<std::int64_t>();
      if (v >= low && v <= high)
        return static_cast<std::uint64_t>(v);
    } else {
      why = "not a whole number";
      return std::nullopt;
    }
    why = "out of range";
    return std::nullopt;
  };
  auto special = [&](bool isFloat) -> std::optional<std::uint64_t> {
    const std::string &text = element.get_ref<const std::string &>();
    double inf = std::numeric_limits<double>::infinity();
    if (text == "inf" || text == "-inf") {
      double v = text == "inf" ? inf : -inf;
      return isFloat ? std::bit_cast<std::uint32_t>(static_cast<float>(v)) : std::bit_cast<std::uint64_t>(v);
    }
    if (text == "nan")
      return isFloat ? std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN())
                     : std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN());
    std::size_t digits = isFloat ? 8 : 16;
    if (text.size() == 6 + digits && text.starts_with("nan:0x")) {
      auto bytes = BytesOfHex(std::string_view(text).substr(6));
      if (bytes) {
        std::uint64_t bits = 0;
        for (unsigned char c : *bytes)
          bits = bits << 8 | c;
        bool isNaN = isFloat ? std::isnan(std::bit_cast<float>(static_cast<std::uint32_t>(bits)))
                             : std::isnan(std::bit_cast<double>(bits));
        if (isNaN)
          return bits;
      }
    }
    why = "not a number nor \"inf\", \"-inf\", \"nan\" or \"nan:0x\" and its bits";
    return std::nullopt;
  };
  switch (type) {
  case KELSettingType::Int:
    return integerIn(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  case KELSettingType::Short:
    return integerIn(std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
  case KELSettingType::UInt:
    return integerIn(0, std::numeric_limits<std::uint32_t>::max());
  case KELSettingType::Float:
  case KELSettingType::Double: {
    bool isFloat = type == KELSettingType::Float;
    if (element.is_string())
      return special(isFloat);
    if (!element.is_number()) {
      why = "not a number";
      return std::nullopt;
    }
    double d = element.get<double>();
    if (!std::isfinite(d) || (isFloat && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))) {
      why = "out of range";
      return std::nullopt;
    }
    return isFloat ? std::bit_cast<std::uint32_t>(static_cast<float>(d)) : std::bit_cast<std::uint64_t>(d);
  }
  case KELSettingType::Text:
    break;
  }
  why = "not a number";
  return std::nullopt;
}

std::optional<KELSettingEntry> ParseEntry(const json &item, const std::string &where, FormatError &error) {
  auto fail = [&](std::string at, std::string what) {
    error = {std::move(at), std::move(what)};
    return std::nullopt;
  };
  if (!item.is_object())
    return fail(where, "a setting is not an object");
  KELSettingEntry entry;
  if (auto locked = item.find("locked"); locked != item.end()) {
    if (!locked->is_boolean())
      return fail(where + "/locked", "not true or false");
    entry.locked = locked->get<bool>();
  }
  auto typeField = item.find("type");
  if (typeField == item.end()) {
    if (item.contains("values") || item.contains("value") || item.contains("hex"))
      return fail(where, "a value without a type");
    return entry;
  }
  if (!typeField->is_string())
    return fail(where + "/type", "not a text");
  auto type = KELSettingTypeFromName(typeField->get_ref<const std::string &>());
  if (!type)
    return fail(where + "/type", "unknown type \"" + typeField->get<std::string>() + "\"");
  if (*type == KELSettingType::Text) {
    auto value = item.find("value");
    auto hex = item.find("hex");
    if ((value == item.end()) == (hex == item.end()))
      return fail(where, "a text needs exactly one of \"value\" and \"hex\"");
    if (value != item.end()) {
      if (!value->is_string())
        return fail(where + "/value", "not a text");
      entry.value = KELSettingValue::MakeText(value->get<std::string>());
    } else {
      if (!hex->is_string())
        return fail(where + "/hex", "not a text");
      auto bytes = BytesOfHex(hex->get_ref<const std::string &>());
      if (!bytes)
        return fail(where + "/hex", "not hexadecimal digits in pairs");
      entry.value = KELSettingValue::MakeText(std::move(*bytes));
    }
    return entry;
  }
  auto values = item.find("values");
  if (values == item.end() || !values->is_array())
    return fail(where + "/values", "a number needs an array \"values\"");
  if (values->empty() || values->size() > static_cast<std::size_t>(KELSettingMaxCount))
    return fail(where + "/values", "1 to " + std::to_string(KELSettingMaxCount) + " values expected");
  std::vector<std::uint64_t> bits;
  for (std::size_t i = 0; i < values->size(); ++i) {
    std::string why;
    auto element = ElementBits(*type, (*values)[i], why);
    if (!element)
      return fail(where + "/values/" + std::to_string(i), std::string(KELSettingTypeName(*type)) + " value " + why);
    bits.push_back(*element);
  }
  entry.value = KELSettingValue::FromBits(*type, std::move(bits));
  return entry;
}

std::optional<KELSettingLayer> ParseDocument(const json &document, FormatError &error) {
  auto fail = [&](std::string at, std::string what) {
    error = {std::move(at), std::move(what)};
    return std::nullopt;
  };
  if (!document.is_object())
    return fail("/", "the file is not a JSON object");
  auto format = document.find("format");
  if (format == document.end() || !format->is_string() || format->get_ref<const std::string &>() != FormatName)
    return fail("/format", std::string("not \"") + FormatName + "\"");
  auto version = document.find("version");
  if (version == document.end() || !version->is_number_integer() || version->get<std::int64_t>() != FormatVersion)
    return fail("/version", "not " + std::to_string(FormatVersion));
  auto settings = document.find("settings");
  if (settings == document.end() || !settings->is_object())
    return fail("/settings", "not an object");
  KELSettingLayer layer;
  for (auto item = settings->begin(); item != settings->end(); ++item) {
    std::string where = "/settings/" + Escape(item.key());
    if (item.key().empty())
      return fail(where, "an empty setting name");
    auto entry = ParseEntry(item.value(), where, error);
    if (!entry)
      return std::nullopt;
    if (entry->value || entry->locked)
      layer.emplace(item.key(), std::move(*entry));
  }
  return layer;
}
} // namespace

bool KELIsValidUTF8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length;
    std::uint32_t point;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2;
      point = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      point = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      point = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size())
      return false;
    for (std::size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      point = point << 6 | (next & 0x3F);
    }
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

std::optional<KELSettingLayer> KELParseSettingFile(std::string_view bytes, std::string *error) {
  auto report = [&](std::string text) {
    if (error)
      *error = std::move(text);
    return std::nullopt;
  };
  if (bytes.empty())
    return report("line 1, column 1 (byte 0): the file is empty");
  if (bytes.size() > KELSettingFileMaxSize)
    return report("byte " + std::to_string(KELSettingFileMaxSize) + ": the file is larger than " +
                  std::to_string(KELSettingFileMaxSize) + " bytes");
  if (std::size_t deep = TooDeepAt(bytes))
    return report(LineColumn(bytes, deep) + ": nested deeper than " + std::to_string(MaxDepth) + " levels");
  try {
    json document = json::parse(bytes.begin(), bytes.end());
    FormatError formatError;
    auto layer = ParseDocument(document, formatError);
    if (!layer)
      return report("at " + formatError.where + ": " + formatError.what);
    return layer;
  } catch (const json::parse_error &e) {
    return report(LineColumn(bytes, e.byte) + ": " + e.what());
  } catch (const std::exception &e) {
    return report(std::string("the file does not parse: ") + e.what());
  }
}

namespace {
/// Writes the file's JSON straight from the layer's values into its text, in
/// the layout of a two-space indented document (members in name order, one a
/// line), with no document built first: a save costs little more than the
/// write of its bytes. Each setting first makes room for the most its entry
/// can take, then is put down byte by byte without further checks.
class SettingFileWriter {
public:
  /// Writes into `out`, reusing the room it holds from an earlier file.
  explicit SettingFileWriter(std::string &out) : _out(out) {}

  void Document(const KELSettingLayer &layer) {
    _out.resize(_out.capacity());
    // Room for a common setting each at once, so that the text is seldom
    // moved while it grows.
    Room(128 + 128 * layer.size());
    Put('{');
    bool first = true;
    Key(first, 1, "format");
    Text(FormatName);
    Key(first, 1, "settings");
    Settings(layer);
    Room(64);
    Key(first, 1, "version");
    Integer(FormatVersion);
    NewLine(0);
    Put("}\n");
    _out.resize(_used);
  }

private:
  // Lines are at most four levels deep: a line feed and eight spaces.
  static constexpr std::string_view Breaks = ",\n        ";
  /// Room for the numbers of one value: the longest is a real's, under 32 bytes.
  static constexpr std::size_t NumberRoom = 32 + Breaks.size();

  /// Makes room for `size` more bytes.
  void Room(std::size_t size) {
    if (_out.size() - _used < size)
      _out.resize(std::max(2 * _out.size(), _used + size));
  }
  void Put(char c) { _out[_used++] = c; }
  void Put(std::string_view text) {
    std::memcpy(_out.data() + _used, text.data(), text.size());
    _used += text.size();
  }

  void NewLine(int level) { Put(Breaks.substr(1, 1 + 2 * static_cast<std::size_t>(level))); }
  /// Starts the next member or element at `level`: a comma unless it is the
  /// first, then its line.
  void Next(bool &first, int level) {
    const std::size_t skip = first ? 1 : 0;
    first = false;
    Put(Breaks.substr(skip, 2 - skip + 2 * static_cast<std::size_t>(level)));
  }
  void Key(bool &first, int level, std::string_view name) {
    Next(first, level);
    Text(name);
    Put(": ");
  }

  /// The bytes a text may hold to be written as it stands: printable ASCII
  /// but the quote and the backslash.
  static constexpr std::array<bool, 256> PlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7f; ++c)
      plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
  }();
  static bool IsPlain(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return PlainBytes[static_cast<unsigned char>(c)]; });
  }
  /// The most bytes a text takes written: every byte escaped as \u00XX.
  static std::size_t TextRoom(std::string_view text) { return 6 * text.size() + 2; }
  // Most texts need no escape and go out as they are; the others, and the
  // non-finite reals, are written by the JSON library. Names are checked to
  // be UTF-8 when written; replace guards against anything else.
  void Text(std::string_view text) {
    // Copied while checked: a byte that needs an escape sends the whole
    // text to the JSON library instead.
    char *out = _out.data() + _used;
    *out++ = '"';
    for (char c : text) {
      if (!PlainBytes[static_cast<unsigned char>(c)])
        return Scalar(json(std::string(text)));
      *out++ = c;
    }
    *out++ = '"';
    _used = static_cast<std::size_t>(out - _out.data());
  }
  void Scalar(const json &value) { Put(value.dump(-1, ' ', false, json::error_handler_t::replace)); }
  void Integer(std::int64_t number) {
    char *end = _out.data() + _out.size();
    _used = static_cast<std::size_t>(std::to_chars(_out.data() + _used, end, number).ptr - _out.data());
  }
  // A finite real as the JSON library writes it (its shortest form that
  // reads back to the same double), without building a document.
  void Real(double number) {
    char *end = _out.data() + _out.size();
    _used = static_cast<std::size_t>(nlohmann::detail::to_chars(_out.data() + _used, end, number) - _out.data());
  }
  void Number(KELSettingType type, std::uint64_t bits) {
    if (type == KELSettingType::Int || type == KELSettingType::Short)
      return Integer(static_cast<std::int64_t>(bits));
    if (type == KELSettingType::UInt && bits <= static_cast<std::uint64_t>(INT64_MAX))
      return Integer(static_cast<std::int64_t>(bits));
    if (type == KELSettingType::Double && std::isfinite(std::bit_cast<double>(bits)))
      return Real(std::bit_cast<double>(bits));
    if (type == KELSettingType::Float && std::isfinite(std::bit_cast<float>(static_cast<std::uint32_t>(bits))))
      return Real(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    Scalar(ValueToJson(type, bits));
  }

  void Settings(const KELSettingLayer &layer) {
    if (layer.empty()) {
      Put("{}");
      return;
    }
    Put('{');
    bool first = true;
    for (const auto &[name, entry] : layer) {
      Room(EntryRoom(name, entry));
      Key(first, 2, name);
      Entry(entry);
    }
    Room(16);
    NewLine(1);
    Put('}');
  }

  /// The most bytes one setting takes written, its name and line included.
  static std::size_t EntryRoom(std::string_view name, const KELSettingEntry &entry) {
    std::size_t room = 160 + TextRoom(name);
    if (entry.value)
      room += entry.value->Type() == KELSettingType::Text ? TextRoom(entry.value->Text())
                                                          : NumberRoom * entry.value->Bits().size();
    return room;
  }

  // The members of an entry come in name order: hex, locked, type, value,
  // values. Their names need no escape: each goes out quoted as it stands.
  void Entry(const KELSettingEntry &entry) {
    const KELSettingValue *value = entry.value ? &*entry.value : nullptr;
    if (!value && !entry.locked) {
      Put("{}");
      return;
    }
    const bool text = value && value->Type() == KELSettingType::Text;
    const bool hex = text && !IsPlain(value->Text()) && !KELIsValidUTF8(value->Text());
    if (value && !entry.locked && !hex && (text || !value->Bits().empty()))
      return PlainEntry(*value);
    Put('{');
    bool first = true;
    auto member = [&](std::string_view quotedName) {
      Next(first, 3);
      Put(quotedName);
    };
    if (hex) {
      member("\"hex\": ");
      Text(HexOf(value->Text()));
    }
    if (entry.locked)
      member("\"locked\": true");
    if (value) {
      member("\"type\": ");
      Text(KELSettingTypeName(value->Type()));
    }
    if (text && !hex) {
      member("\"value\": ");
      Text(value->Text());
    } else if (value && !text) {
      member("\"values\": ");
      Values(*value);
    }
    NewLine(2);
    Put('}');
  }

  /// An entry with a value, neither locked nor in hex, and with a text or at
  /// least one number: nearly every entry. Its bytes up to its value depend
  /// on its type alone and go out at once.
  void PlainEntry(const KELSettingValue &value) {
    Put(Opening(value.Type()));
    if (value.Type() == KELSettingType::Text) {
      Text(value.Text());
    } else {
      Numbers(value);
      Put("\n      ]");
    }
    Put("\n    }");
  }

  /// The bytes of a plain entry of `type` from its brace to its value: the
  /// type member, then the name of the value or values member.
  static std::string_view Opening(KELSettingType type) {
    constexpr std::size_t Types = static_cast<std::size_t>(KELSettingType::Text) + 1;
    static const std::array<std::string, Types> openings = [] {
      std::array<std::string, Types> texts;
      for (std::size_t t = 0; t < texts.size(); ++t) {
        const auto kind = static_cast<KELSettingType>(t);
        texts[t] = std::string("{\n      \"type\": \"") + KELSettingTypeName(kind) +
                   (kind == KELSettingType::Text ? "\",\n      \"value\": " : "\",\n      \"values\": [");
      }
      return texts;
    }();
    return openings[static_cast<std::size_t>(type)];
  }

  void Values(const KELSettingValue &value) {
    if (value.Bits().empty()) {
      Put("[]");
      return;
    }
    Put('[');
    Numbers(value);
    NewLine(3);
    Put(']');
  }

  /// The numbers of a value, each on its line.
  void Numbers(const KELSettingValue &value) {
    bool first = true;
    for (std::uint64_t bits : value.Bits()) {
      Next(first, 4);
      Number(value.Type(), bits);
    }
  }

  /// The text so far: its first _used bytes; the rest is room.
  std::string &_out;
  std::size_t _used = 0;
};
} // namespace

bool KELSerializeSettingFile(const KELSettingLayer &layer, std::string &text) {
  try {
    SettingFileWriter(text).Document(layer);
    return true;
  } catch (const std::exception &) {
    text.clear();
    return false;
  }
}

std::string KELSerializeSettingFile(const KELSettingLayer &layer) {
  std::string text;
  KELSerializeSettingFile(layer, text);
  return text;
}
