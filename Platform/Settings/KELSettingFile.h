//===- KELSettingFile.h - The text format of a repository file --*- C++ -*-===//
#pragma once

// Self-contained (standard library and nlohmann-json only): the fuzz target
// compiles it directly. The format is described in Platform/Settings/README.md.

#include "KELSettingValue.h"

#include <optional>
#include <string>
#include <string_view>

/// Largest repository file the parser accepts, in bytes.
inline constexpr std::size_t KELSettingFileMaxSize = 64u << 20;

/// Parses the bytes of a repository file. On failure gives nothing and, when
/// `error` is given, a text naming the position: "line L, column C (byte B): ..."
/// for a syntax error, "at /settings/Name/values/0: ..." for a well-formed file
/// that is not a settings file. Never throws.
std::optional<KELSettingLayer> KELParseSettingFile(std::string_view bytes, std::string *error = nullptr);

/// The bytes of the repository file holding `layer`: UTF-8 JSON, settings sorted
/// by name, two-space indentation, a final line feed. Never throws.
std::string KELSerializeSettingFile(const KELSettingLayer &layer);
/// The same bytes written into `text`, in the room it holds already: a caller
/// saving again and again allocates nothing once its text has grown. False,
/// `text` emptied, when memory runs out. Never throws.
bool KELSerializeSettingFile(const KELSettingLayer &layer, std::string &text);

/// True when `text` is well-formed UTF-8 (no overlong form, surrogate or code
/// point above U+10FFFF).
bool KELIsValidUTF8(std::string_view text);
