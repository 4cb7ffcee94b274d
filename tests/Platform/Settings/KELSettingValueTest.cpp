//===- KELSettingValueTest.cpp - Values, conversions and the file format --===//
#include "KELSettingValue.h"
#include "KELSettingFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace {

// A read of another numeric type than the stored one: the stored value (as
// double for the table), the stored type, the type read, and the expected read.
struct ConversionCase {
  KELSettingType stored;
  // A double represents every int, short, unsigned and float exactly, so one column serves all
  // stored types.
  double value;
  KELSettingType read;
  std::optional<double> expected; // nothing: the read fails
};

// Builds a one-element value of the requested type by casting the table's double. The number must
// lie in the range of that type, since an out-of-range cast from floating point to integer is
// undefined; 40000 can therefore be stored as Int but not as Short.
KELSettingValue MakeOf(KELSettingType type, double v) {
  switch (type) {
  case KELSettingType::Int: {
    int x = static_cast<int>(v);
    return KELSettingValue::Make(&x, 1);
  }
  case KELSettingType::Short: {
    short x = static_cast<short>(v);
    return KELSettingValue::Make(&x, 1);
  }
  case KELSettingType::UInt: {
    unsigned x = static_cast<unsigned>(v);
    return KELSettingValue::Make(&x, 1);
  }
  case KELSettingType::Float: {
    float x = static_cast<float>(v);
    return KELSettingValue::Make(&x, 1);
  }
  case KELSettingType::Double:
    return KELSettingValue::Make(&v, 1);
  case KELSettingType::Text:
    break;
  }
  // Reached for Text, which no row of the table uses.
  return KELSettingValue::MakeText("x");
}

// Reads one element as the given type and widens it to double for comparison with the table. Each
// target starts at 77, so that a refused conversion can also be checked for leaving the caller's
// variable untouched.
std::optional<double> ReadAs(const KELSettingValue &value, KELSettingType type) {
  switch (type) {
  case KELSettingType::Int: {
    int x = 77;
    if (!value.ConvertTo(&x, 1)) {
      // A failed ConvertTo must not write a partial or truncated result, so the 77 has to survive.
      EXPECT_EQ(x, 77);
      return std::nullopt;
    }
    return x;
  }
  case KELSettingType::Short: {
    short x = 77;
    if (!value.ConvertTo(&x, 1)) {
      EXPECT_EQ(x, 77);
      return std::nullopt;
    }
    return x;
  }
  case KELSettingType::UInt: {
    unsigned x = 77;
    if (!value.ConvertTo(&x, 1)) {
      EXPECT_EQ(x, 77u);
      return std::nullopt;
    }
    return x;
  }
  case KELSettingType::Float: {
    float x = 77;
    if (!value.ConvertTo(&x, 1)) {
      EXPECT_EQ(x, 77.f);
      return std::nullopt;
    }
    // Widening a float to double is exact, so 0.5 still compares equal to the table's 0.5.
    return x;
  }
  case KELSettingType::Double: {
    double x = 77;
    if (!value.ConvertTo(&x, 1)) {
      EXPECT_EQ(x, 77.0);
      return std::nullopt;
    }
    return x;
  }
  case KELSettingType::Text:
    break;
  }
  // Text has no numeric reading, so it counts as a failed one.
  return std::nullopt;
}

using T = KELSettingType;
// Conversions that would lose the value are refused, not wrapped or rounded: 40000 exceeds the
// short maximum of 32767, -1 does not become 4294967295, 3.5 has a fraction and 1e300 is beyond
// float. Results are compared exactly, so a new row read as Float needs an expected number that a
// float can represent.
const ConversionCase Conversions[] = {
    {T::Int, 42, T::Short, 42},
    {T::Int, 40000, T::Short, std::nullopt},
    {T::Int, -1, T::UInt, std::nullopt},
    {T::Int, -5, T::Double, -5},
    {T::Int, 7, T::Float, 7},
    {T::Short, -300, T::Int, -300},
    {T::UInt, 4000000000.0, T::Int, std::nullopt},
    {T::UInt, 4000000000.0, T::Double, 4000000000.0},
    {T::Double, 3.0, T::Int, 3},
    {T::Double, 3.5, T::Int, std::nullopt},
    {T::Double, 1e10, T::Int, std::nullopt},
    {T::Double, -2.0, T::UInt, std::nullopt},
    {T::Double, 0.5, T::Float, 0.5},
    {T::Double, 1e300, T::Float, std::nullopt},
    {T::Float, 0.25, T::Double, 0.25},
    {T::Float, 2.0, T::Short, 2},
    {T::Double, std::nan(""), T::Int, std::nullopt},
};

TEST(KELSettingValue, ReadsOfAnotherNumericTypeConvertWhenTheValueFits) {
  for (const ConversionCase &c : Conversions) {
    SCOPED_TRACE(std::string(KELSettingTypeName(c.stored)) + " " + std::to_string(c.value) + " as " +
                 KELSettingTypeName(c.read));
    // Two optionals are equal when both are empty or both hold equal numbers, so this checks
    // failure and result together.
    EXPECT_EQ(ReadAs(MakeOf(c.stored, c.value), c.read), c.expected);
  }
}

TEST(KELSettingValue, TextAndNumbersNeverConvertAndCountsMustMatch) {
  // Looks like a number on purpose: even text made only of digits is not parsed.
  KELSettingValue text = KELSettingValue::MakeText("12");
  int number = 0;
  EXPECT_FALSE(text.ConvertTo(&number, 1));
  std::string out;
  int three[3] = {1, 2, 3};
  KELSettingValue colour = KELSettingValue::Make(three, 3);
  EXPECT_FALSE(colour.GetText(out));
  // Asking for one of three values fails instead of giving the first.
  EXPECT_FALSE(colour.ConvertTo(&number, 1));
  int four[4] = {};
  EXPECT_FALSE(colour.ConvertTo(four, 4));
  // With the count right, the three ints convert element by element to double.
  double read[3] = {};
  ASSERT_TRUE(colour.ConvertTo(read, 3));
  EXPECT_EQ(read[2], 3.0);
}

TEST(KELSettingValue, FloatsAndDoublesRoundTripThroughTheFileBitForBit) {
  // The fixed seed yields the same patterns on every run, so a failing index can be reproduced.
  std::mt19937_64 random(7);
  KELSettingLayer layer;
  std::vector<std::uint32_t> floatBits = {0,           0x80000000u, 0x7fc00001u, 0x7fa00000u /* signalling NaN */,
                                          0xff800000u, 0x00000001u, 0x7f7fffffu, 0x3dcccccdu /* 0.1f */};
  // Zero, negative zero, a NaN with payload bits, the smallest denormal, a neighbour of 0.1 and
  // negative infinity.
  std::vector<std::uint64_t> doubleBits = {0,
                                           0x8000000000000000ull,
                                           0x7ff8000000000123ull,
                                           0x0000000000000001ull,
                                           0x3fb999999999999aull,
                                           0xfff0000000000000ull};
  for (int i = 0; i < 2000; ++i) {
    // Keeps the low 32 bits of a 64-bit draw. Random patterns may be NaNs too, which must survive
    // like the others.
    floatBits.push_back(static_cast<std::uint32_t>(random()));
    doubleBits.push_back(random());
  }
  for (std::size_t i = 0; i < floatBits.size(); ++i) {
    float f = std::bit_cast<float>(floatBits[i]);
    // The prefixes "f" and "d" keep the two series from overwriting each other in the one layer.
    layer["f" + std::to_string(i)] = {KELSettingValue::Make(&f, 1), false};
  }
  for (std::size_t i = 0; i < doubleBits.size(); ++i) {
    double d = std::bit_cast<double>(doubleBits[i]);
    layer["d" + std::to_string(i)] = {KELSettingValue::Make(&d, 1), false};
  }
  std::string error;
  auto parsed = KELParseSettingFile(KELSerializeSettingFile(layer), &error);
  ASSERT_TRUE(parsed) << error;
  for (std::size_t i = 0; i < floatBits.size(); ++i) {
    float f = 0;
    // Read in the stored type, since a detour through another floating-point type could turn a
    // signalling NaN into a quiet one.
    ASSERT_TRUE(parsed->at("f" + std::to_string(i)).value->ConvertTo(&f, 1));
    // Bits are compared because a NaN is unequal even to itself and negative zero equals zero;
    // comparing numbers would fail the first and miss the second.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f), floatBits[i]) << i;
  }
  for (std::size_t i = 0; i < doubleBits.size(); ++i) {
    double d = 0;
    ASSERT_TRUE(parsed->at("d" + std::to_string(i)).value->ConvertTo(&d, 1));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d), doubleBits[i]) << i;
  }
}

/// The file text of `layer` is the JSON library's indented layout of it and
/// reads back as `layer`.
void ExpectTheDocumentsLayoutAndRoundTrip(const KELSettingLayer &layer) {
  std::string text = KELSerializeSettingFile(layer);
  // With exceptions switched off the library returns a discarded value for bad text, so the
  // assertion below can print that text.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << text;
  // The library's default object sorts its members by name, so equality here also fixes the member
  // order; the final newline is the file's own addition.
  EXPECT_EQ(text, document.dump(2) + "\n");
  auto parsed = KELParseSettingFile(text);
  ASSERT_TRUE(parsed) << text;
  EXPECT_EQ(*parsed, layer);
}

TEST(KELSettingFile, EveryValueKindRoundTrips) {
  KELSettingLayer layer;
  // The minimum is written as a subtraction because 2147483648 does not fit in an int, so its
  // negation would have a wider type.
  int ints[3] = {-2147483647 - 1, 0, 2147483647};
  short shorts[4] = {-32768, -1, 1, 32767};
  unsigned uints[1] = {4294967295u};
  layer["Ints"] = {KELSettingValue::Make(ints, 3), true};
  layer["Shorts"] = {KELSettingValue::Make(shorts, 4), false};
  layer["UInt"] = {KELSettingValue::Make(uints, 1), false};
  layer["Text"] = {KELSettingValue::MakeText("Grüße \"quoted\" \\ / \n"), false};
  // The length 3 is given because the zero byte would otherwise end the string. 0xFF never occurs
  // in UTF-8, so these bytes cannot go into a JSON string unchanged.
  layer["Bytes"] = {KELSettingValue::MakeText(std::string("\xff\x00\x80", 3)), false};
  // An entry may carry a lock without any value, and that must not come back as an empty value.
  layer["LockOnly"] = {std::nullopt, true};
  auto parsed = KELParseSettingFile(KELSerializeSettingFile(layer));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, layer);
}

// Written straight from the values, a file keeps the layout of the indented
// document it always had: members in name order, one a line, two spaces a level.
TEST(KELSettingFile, TheTextIsTheIndentedDocument) {
  int ints[2] = {-7, 12};
  double doubles[2] = {0.1, -2.5e300};
  // JSON has no number for NaN, so this entry needs a form other than a plain numeral.
  float nan = std::bit_cast<float>(0x7fc00001u);
  KELSettingLayer all;
  all["Ints"] = {KELSettingValue::Make(ints, 2), true};
  all["Doubles"] = {KELSettingValue::Make(doubles, 2), false};
  all["NaN"] = {KELSettingValue::Make(&nan, 1), false};
  // The quotes in the name and the control character in the text both need escaping, so names and
  // values are covered at once.
  all["Text \"quoted\""] = {KELSettingValue::MakeText("Grüße\n\t\x01"), true};
  all["Bytes"] = {KELSettingValue::MakeText(std::string("\xff\x00", 2)), false};
  all["LockOnly"] = {std::nullopt, true};
  KELSettingLayer one;
  one["Only"] = {KELSettingValue::MakeText(""), false};
  for (const KELSettingLayer &layer : {KELSettingLayer{}, one, all}) {
    ExpectTheDocumentsLayoutAndRoundTrip(layer);
  }
  // Spelled out in full so that the layout is also pinned independently of the library's own
  // output.
  EXPECT_EQ(KELSerializeSettingFile(one),
            "{\n  \"format\": \"KELSettings\",\n  \"settings\": {\n    \"Only\": {\n      \"type\": \"string\",\n"
            "      \"value\": \"\"\n    }\n  },\n  \"version\": 1\n}\n");
}

// Every type, with one value or several, locked or not, comes out as the
// indented document lays it out.
TEST(KELSettingFile, EveryKindOfEntryHasTheDocumentsLayout) {
  int ints[3] = {-1, 0, 7};
  short shorts[1] = {-32768};
  unsigned uints[2] = {0u, 4294967295u};
  float floats[2] = {0.5f, -1e30f};
  // One third has no finite decimal form, which makes the layout depend on how many digits are
  // written.
  double doubles[1] = {1.0 / 3};
  const KELSettingValue values[] = {KELSettingValue::Make(ints, 3),     KELSettingValue::Make(shorts, 1),
                                    KELSettingValue::Make(uints, 2),    KELSettingValue::Make(floats, 2),
                                    KELSettingValue::Make(doubles, 1),  KELSettingValue::MakeText("plain text"),
                                    KELSettingValue::MakeText("Grüße"), KELSettingValue::MakeText("")};
  KELSettingLayer layer;
  // Eight values, each unlocked and then locked, take the names S0 to S15.
  int n = 0;
  for (const KELSettingValue &value : values)
    for (bool locked : {false, true})
      layer["S" + std::to_string(n++)] = {value, locked};
  ExpectTheDocumentsLayoutAndRoundTrip(layer);
}

// A text written into the room of an earlier, longer or shorter one holds
// the same bytes as one written afresh: nothing of the earlier text is left.
TEST(KELSettingFile, ATextWrittenIntoAnEarlierOneIsTheFreshText) {
  KELSettingLayer large, small, empty;
  for (int i = 0; i < 300; ++i) {
    double d = i * 0.25;
    large["Setting" + std::to_string(i)] = {KELSettingValue::Make(&d, 1), i % 7 == 0};
  }
  small["Text"] = {KELSettingValue::MakeText("Grüße \"quoted\""), false};
  small["Bytes"] = {KELSettingValue::MakeText(std::string("\xff\x00", 2)), true};
  // Starts with unrelated content, so the first write already has something to replace.
  std::string text = "not a settings file, and longer than nothing";
  // The order makes the text grow, shrink, shrink to the empty layer, grow again and finally stay
  // the same length, all in the same string.
  for (const KELSettingLayer *layer : {&small, &large, &small, &empty, &large, &large}) {
    ASSERT_TRUE(KELSerializeSettingFile(*layer, text));
    // The overload that returns a new string has no earlier content and serves as the reference.
    EXPECT_EQ(text, KELSerializeSettingFile(*layer));
  }
}

// Files that do not parse, with what the error text must name.
struct BadFile {
  const char *what;
  std::string bytes;
  // Only a part of the error text, so a case can fix the line and leave the column open.
  const char *position;
};

TEST(KELSettingFile, BadFilesAreRejectedWithTheirPosition) {
  // Malformed JSON is reported by line and column: in the third case the 1 after "version" stands
  // at column 13, where a colon was due. Well-formed JSON with wrong content is reported by a JSON
  // Pointer path, in which a slash inside a name becomes ~1 and indexes start at zero, so 40000 in
  // "A/B" is at /settings/A~1B/values/1.
  const BadFile cases[] = {
      {"empty", "", "line 1, column 1"},
      {"truncated", "{\"format\": \"KELSettings\", \"version\": 1, \"settings\": {\"A\": {\"ty", "line 1, column "},
      {"syntax on line 3", "{\n  \"format\": \"KELSettings\",\n  \"version\" 1\n}", "line 3, column 13"},
      {"not an object", "[1, 2, 3]", "at /:"},
      {"other format", "{\"format\": \"XML\", \"version\": 1, \"settings\": {}}", "at /format"},
      {"other version", "{\"format\": \"KELSettings\", \"version\": 2, \"settings\": {}}", "at /version"},
      {"bad type",
       "{\"format\": \"KELSettings\", \"version\": 1, \"settings\": {\"A\": {\"type\": \"inu\", \"values\": [1]}}}",
       "at /settings/A/type"},
      {"int out of range",
       "{\"format\": \"KELSettings\", \"version\": 1, \"settings\": {\"A/B\": {\"type\": \"short\", \"values\": [1, "
       "40000]}}}",
       "at /settings/A~1B/values/1"},
      {"real for an int",
       "{\"format\": \"KELSettings\", \"version\": 1, \"settings\": {\"A\": {\"type\": \"int\", \"values\": [1.5]}}}",
       "at /settings/A/values/0"},
      {"too many values",
       "{\"format\": \"KELSettings\", \"version\": 1, \"settings\": {\"A\": {\"type\": \"int\", \"values\": []}}}",
       "at /settings/A/values"},
      {"bad UTF-8", "{\"format\": \"KELSettings\", \"version\": 1, \"settings\": {\"\xc3\x28\": {}}}", "line 1"},
      {"deep", std::string(5000, '[') + std::string(5000, ']'), "nested deeper"},
      {"float overflow",
       "{\"format\": \"KELSettings\", \"version\": 1, \"settings\": {\"A\": {\"type\": \"float\", \"values\": "
       "[1e39]}}}",
       "at /settings/A/values/0"},
      {"binary", std::string("\x00\x01\x02\xff", 4), "line 1, column 1"},
  };
  for (const BadFile &c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(KELParseSettingFile(c.bytes, &error));
    // Prints the whole message on failure, since the search only says that the expected part is
    // absent.
    EXPECT_NE(error.find(c.position), std::string::npos) << error;
  }
}

} // namespace
