//===- KELPrefsFrameWindowTexts.cpp - The window's own texts in the user's language ===//
#include "KELPrefsFrameWindowTexts.h"

#include "KELMsgCatalog.h"

#include <optional>
#include <vector>

namespace {
// The one catalog asked for every entry of the table, those with the KELAfrLock, MoreOptions and
// Search prefixes included.
constexpr const char *kWindowCatalog = "MePreferences";

struct WindowText {
  // Serves twice: as the message key in the catalog and as the member name in the JSON object from
  // All. Renaming it here means renaming it in both places.
  const char *key;
  // A message pattern rather than finished text: "/p1", "/p2" and so on mark where the parameters
  // go, in the order the caller gives them.
  const char *english;
};

// Every text the browser draws itself, with its English form for a catalog
// that lacks it.
constexpr WindowText kWindowTexts[] = {
    {"Window.Title", "Preferences"},
    {"Window.Categories", "Preference categories"},
    {"Window.Pages", "Pages"},
    {"Window.Actions", "Window actions"},
    {"Window.NoPage", "No page is shown for this node."},
    {"Window.Modified", "Changed, not applied yet"},
    {"Window.Divider", "Width of the categories"},
    {"Window.Closed", "The Preferences window is closed."},
    {"Window.Reopen", "Open Preferences"},
    {"Window.Button.Apply", "Apply"},
    {"Window.Button.Ok", "OK"},
    {"Window.Button.Close", "Close"},
    {"Window.Button.Reset", "Reset"},
    {"Window.Button.Dump", "Dump"},
    {"Window.Question", "Question"},
    {"Window.Answer.Yes", "Yes"},
    {"Window.Answer.No", "No"},
    {"Window.Answer.Ok", "OK"},
    {"Window.Unreachable", "The host does not answer: /p1"},
    {"Chooser.File", "Choose a file"},
    {"Chooser.Folder", "Choose a folder"},
    {"Chooser.Up", "Up"},
    {"Chooser.ParentFolder", "Parent folder"},
    {"Chooser.Path", "Folder"},
    {"Chooser.Go", "Go"},
    {"Chooser.ShowHidden", "Show hidden files"},
    {"Chooser.Contents", "Folder contents"},
    {"Chooser.Choose", "Choose"},
    {"Chooser.Cancel", "Cancel"},
    {"Chooser.Truncated", "Only the first /p1 entries of this folder are shown."},
    {"Chooser.NulInPath", "The folder path holds a NUL character."},
    {"Chooser.NotAbsolute", "The folder \"/p1\" is not an absolute path."},
    {"Chooser.Missing", "The folder \"/p1\" does not exist."},
    {"Chooser.NotAFolder", "\"/p1\" is not a folder."},
    {"Chooser.Unreadable", "The folder \"/p1\" cannot be read: /p2."},
    {"Control.NameObject", "Name an object"},
    {"Control.TweakerNotApproved", "Tweaker not approved"},
    {"Control.NoColour", "No colour"},
    {"Control.ColourPicker", "Colour picker"},
    {"Control.Colour", "Colour"},
    {"Control.StandardColours", "Standard colours"},
    {"Control.RecentColours", "Recent colours"},
    {"Control.HexColour", "Hexadecimal"},
    {"Control.OtherColour", "Other colour"},
    {"Control.NotAHexColour", "\"/p1\" is not a colour: write it as # and six hexadecimal digits, as #1f6feb."},
    {"KELAfrLock.Label.CheckHighLock", "Locked by the administrator"},
    {"KELAfrLock.Label.CheckLock", "Locked"},
    {"KELAfrLock.Label.CheckUnlock", "Not locked"},
    {"MoreOptions.UncheckState.Title", "More Options"},
    {"MoreOptions.CheckState.Title", "Fewer Options"},
    {"Search.Strip", "Search"},
    {"Search.Field", "Search the preferences"},
    {"Search.Clear", "Clear the search"},
    {"Search.Preferences", "Search options"},
    {"Search.ShowInTree", "Show in its tree"},
    {"Search.Indexing", "Writing the search index"},
    {"Search.IndexingNode", "Indexing /p1 (/p2 of /p3)"},
};

// Nothing is kept between calls: each one asks the catalog again. For "Chooser.Unreadable" with
// {"/data", "Permission denied"}, the English fallback reads: The folder "/data" cannot be read:
// Permission denied.
std::string Lookup(const WindowText &text, std::initializer_list<std::string> params) {
  // Owns the converted parameters for the whole function, because both the catalog lookup and the
  // English fallback read them through values.data().
  std::vector<KELUnicodeString> values;
  for (const std::string &param : params)
    values.emplace_back(std::string_view(param));
  int count = static_cast<int>(values.size());
  if (std::optional<KELUnicodeString> found =
          KELMsgCatalog::FindDisplayText(kWindowCatalog, text.key, values.data(), count))
    return found->ConvertToUTF8();
  // No catalog has it: the English text, given the same parameters.
  KELUnicodeString message;
  // Takes the same values and count as the catalog lookup, so a placeholder has the same meaning
  // in a translation and in the English text.
  KELMsg(text.english).BuildMessage(message, values.data(), count);
  return message.ConvertToUTF8();
}
} // namespace

// Looks up every entry without parameters, including patterns such as "Chooser.Truncated" that
// hold "/p1". A caller that has the values at hand uses Text instead.
nlohmann::json KELPrefsFrameWindowTexts::All() {
  nlohmann::json texts = nlohmann::json::object();
  // Keys must stay unique in the table: of two equal ones the later would win here, while Text
  // would return the earlier.
  for (const WindowText &text : kWindowTexts)
    texts[text.key] = Lookup(text, {});
  return texts;
}

// `key` must not be null, since it is compared as a string and may be returned as one.
std::string KELPrefsFrameWindowTexts::Text(const char *key, std::initializer_list<std::string> params) {
  // A plain scan from the top, comparing characters and not pointers, so a key built at run time
  // is found as well as a literal.
  for (const WindowText &text : kWindowTexts)
    if (std::string_view(text.key) == key)
      return Lookup(text, params);
  // An unknown key shows up as itself and `params` are ignored: Text("Window.Other", {"x"}) gives
  // "Window.Other". The catalog is not asked, so a new text needs its entry in the table even when
  // the catalog already holds it.
  return key;
}
