//===- KELVidTextUtilities.cpp - Measuring texts --------------------------===//
#include "KELVidTextUtilities.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace {
/// The loaded default font with the advances measured so far.
class DefaultFont {
public:
  ~DefaultFont() { Unload(); }

  // Drops the previous font first, so a failed load leaves the estimate in use, not the old font.
  // The new pixel size is kept even then: at 24 pixels the estimate is 14 per character and 30 per
  // line.
  bool Load(const KELString &file, int pixelSize) {
    Unload();
    _file = file;
    _pixelSize = pixelSize > 0 ? pixelSize : KELVidTextUtilities::DefaultPixelSize;
    FT_Error error = FT_Init_FreeType(&_library);
    if (!error)
      error = FT_New_Face(_library, file.ConvertToChar(), 0, &_face);
    if (!error)
      error = FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(_pixelSize));
    if (error) {
      std::printf("KELVidTextUtilities: cannot load the font file '%s' (FreeType error %d); text sizes are estimated\n",
                  file.ConvertToChar(), error);
      std::fflush(stdout);
      Unload();
      return false;
    }
    // FreeType gives the scaled height in 1/64 pixel units, so 960 means 15 pixels.
    _lineHeight = static_cast<float>(_face->size->metrics.height) / 64.0f;
    return true;
  }

  bool IsLoaded() const { return _face != nullptr; }

  /// The widest line and the height of all lines ("\n" starts a line).
  KELMathPoint2Df Measure(const KELUnicodeString &text) {
    float widest = 0.0f, width = 0.0f;
    int lines = 1;
    // With the estimate at 12 pixels, "ab\nc" measures 14 by 30: two characters of 7 and two lines
    // of 15. A trailing "\n" also counts as a further line.
    ForEachCodePoint(text.ConvertToUTF8(), [&](utf8proc_int32_t codePoint) {
      if (codePoint == '\n') {
        ++lines;
        width = 0.0f;
        return;
      }
      width += Advance(codePoint);
      widest = std::max(widest, width);
    });
    return {widest, static_cast<float>(lines) * LineHeight()};
  }

private:
  template <typename Visit> static void ForEachCodePoint(const std::string &utf8, Visit visit) {
    const auto *at = reinterpret_cast<const utf8proc_uint8_t *>(utf8.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(utf8.size());
    while (left > 0) {
      utf8proc_int32_t codePoint = 0;
      utf8proc_ssize_t used = utf8proc_iterate(at, left, &codePoint);
      // Invalid UTF-8 gives a negative count; stopping here leaves the rest unmeasured and
      // prevents an endless loop.
      if (used <= 0)
        break;
      visit(codePoint);
      at += used;
      left -= used;
    }
  }

  float LineHeight() const { return _face ? _lineHeight : static_cast<float>(_pixelSize) * 1.25f; }

  float Advance(utf8proc_int32_t codePoint) {
    if (!_face)
      return static_cast<float>(_pixelSize) * 7.0f / 12.0f;
    auto found = _advances.find(codePoint);
    if (found != _advances.end())
      return found->second;
    FT_Fixed advance = 0;
    // A character the font lacks maps to glyph 0, so the width of the font's missing-glyph sign is
    // used.
    FT_UInt glyph = FT_Get_Char_Index(_face, static_cast<FT_ULong>(codePoint));
    if (FT_Get_Advance(_face, glyph, FT_LOAD_NO_HINTING, &advance) != 0)
      advance = 0;
    // The advance is 16.16 fixed point: 491520 / 65536 = 7.5 pixels. A failed lookup is cached as
    // 0 too.
    float pixels = static_cast<float>(advance) / 65536.0f;
    _advances.emplace(codePoint, pixels);
    return pixels;
  }

  void Unload() {
    // The face goes before its library, because closing the library also frees the faces opened
    // from it. The cached advances hold for one font and size only, so they go as well.
    if (_face)
      FT_Done_Face(_face);
    if (_library)
      FT_Done_FreeType(_library);
    _face = nullptr;
    _library = nullptr;
    _advances.clear();
  }

  KELString _file;
  int _pixelSize = KELVidTextUtilities::DefaultPixelSize;
  FT_Library _library = nullptr;
  FT_Face _face = nullptr;
  float _lineHeight = 0.0f;
  std::unordered_map<utf8proc_int32_t, float> _advances;
};

// The mutex guards measuring as well as loading, since measuring fills the advance cache and uses
// the shared face.
struct FontState {
  std::mutex mutex;
  DefaultFont font;
  bool tried = false;
};

FontState &State() {
  static FontState state;
  return state;
}

void LoadOnce(FontState &state) {
  if (state.tried)
    return;
  // Set before loading, so a failed load is neither repeated nor reported again at each
  // measurement.
  state.tried = true;
  state.font.Load(KELVidTextUtilities::DefaultFontFile, KELVidTextUtilities::DefaultPixelSize);
}
} // namespace

KELMathPoint2Df KELVidTextUtilities::GetDefaultStringSize(const KELUnicodeString &text) {
  FontState &state = State();
  std::lock_guard lock(state.mutex);
  LoadOnce(state);
  return state.font.Measure(text);
}

bool KELVidTextUtilities::SetDefaultFont(const KELString &fontFile, int pixelSize) {
  FontState &state = State();
  std::lock_guard lock(state.mutex);
  // Stops LoadOnce from later replacing this font with the built-in default, even when this load
  // fails.
  state.tried = true;
  return state.font.Load(fontFile, pixelSize);
}

bool KELVidTextUtilities::IsUsingFontMetrics() {
  FontState &state = State();
  std::lock_guard lock(state.mutex);
  LoadOnce(state);
  return state.font.IsLoaded();
}
