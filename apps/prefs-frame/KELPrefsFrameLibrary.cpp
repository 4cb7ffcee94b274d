//===- KELPrefsFrameLibrary.cpp - The preference library, loaded at run time -===//
#include "KELPrefsFrameLibrary.h"

#include <dlfcn.h>

namespace {
// The exported names of the manager's members (Itanium C++ ABI).
constexpr const char *RegisterName = "KELAfrPreferencesRegisterClasses";
// The number before each identifier in these names is its length, so "5BuildE9KELString" is Build
// taking one KELString. A renamed member or a changed parameter type gives another symbol, and the
// lookup in Load then fails. A changed return type does not show in the name, so the function
// types in the header must be kept in step by hand.
constexpr const char *GetManagerName = "_ZN25KELCAfrPreferencesManager21GetPreferencesManagerEv";
constexpr const char *BuildName = "_ZN25KELCAfrPreferencesManager5BuildE9KELString";
constexpr const char *DestroyName = "_ZN25KELCAfrPreferencesManager14DestroyManagerEi";
constexpr const char *SearchName = "_ZN25KELCAfrPreferencesManager11SearchIndexER16KELUnicodeStringR10KELListValIS0_E";
constexpr const char *SearchStateName = "_ZNK25KELCAfrPreferencesManager14GetSearchStateER16KELUnicodeString";
constexpr const char *DumpName = "_ZN25KELCAfrPreferencesManager21DumpPrefXMLDataToFileEPK16KELUnicodeString";
constexpr const char *SearchHitsName =
    "_ZNK25KELCAfrPreferencesManager13GetSearchHitsER10KELListValI16KELUnicodeStringES3_S3_";

// A name that is not found is added to `missing` instead of ending the search, so one error lists
// them all: after two failures `missing` reads "first, second".
template <class Function> bool Find(void *handle, const char *name, Function &out, std::string &missing) {
  out = reinterpret_cast<Function>(::dlsym(handle, name));
  if (!out)
    missing += missing.empty() ? name : std::string(", ") + name;
  return out != nullptr;
}
} // namespace

bool KELPrefsFrameLibrary::Load(const std::string &path, std::string &error) {
  // RTLD_NOW resolves the library's undefined functions here, so a lacking dependency fails the
  // load rather than a later call. RTLD_GLOBAL offers its symbols to libraries loaded afterwards.
  _handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!_handle) {
    // dlerror() clears its message when read and may return null, so it is called once and its
    // result kept.
    const char *cause = ::dlerror();
    error = "cannot load the preference library \"" + path + "\": " + (cause ? cause : "unknown error");
    return false;
  }
  RegisterFunction registerClasses = nullptr;
  std::string missing;
  Find(_handle, RegisterName, registerClasses, missing);
  Find(_handle, GetManagerName, _getManager, missing);
  Find(_handle, BuildName, _build, missing);
  Find(_handle, DestroyName, _destroy, missing);
  Find(_handle, SearchName, _search, missing);
  Find(_handle, SearchHitsName, _searchHits, missing);
  Find(_handle, SearchStateName, _searchState, missing);
  Find(_handle, DumpName, _dump, missing);
  if (!missing.empty()) {
    error = "the preference library \"" + path + "\" does not export " + missing;
    // IsLoaded() looks at `_build` alone, so resetting it is what marks the load as failed.
    _build = nullptr;
    return false;
  }
  // Registration runs only once every entry point is found, so a library lacking one registers
  // nothing through this call.
  HRESULT status = registerClasses();
  if (FAILED(status)) {
    error = "the preference library \"" + path + "\" could not register its classes (status " + std::to_string(status) +
            ")";
    _build = nullptr;
    return false;
  }
  return true;
}

long KELPrefsFrameLibrary::Build(const KELString &path) {
  KELCAfrPreferencesManager *manager = _getManager ? _getManager() : nullptr;
  if (!manager)
    return E_FAIL;
  return _build(manager, path);
}

void KELPrefsFrameLibrary::Destroy() {
  // Does nothing when no library was loaded. The entry point takes no manager, unlike the others,
  // so none is fetched first.
  if (_destroy)
    _destroy(0);
}

bool KELPrefsFrameLibrary::Search(const KELUnicodeString &text, KELListValKELUnicodeString &results) {
  KELCAfrPreferencesManager *manager = _getManager ? _getManager() : nullptr;
  if (!manager || !_search)
    return false;
  // SearchIndex takes its text by non-const reference; the copy keeps the caller's string out of
  // its reach.
  KELUnicodeString searched = text;
  _search(manager, searched, results);
  return true;
}

bool KELPrefsFrameLibrary::SearchHits(KELListValKELUnicodeString &pages, KELListValKELUnicodeString &groups,
                                      KELListValKELUnicodeString &items) {
  KELCAfrPreferencesManager *manager = _getManager ? _getManager() : nullptr;
  if (!manager || !_searchHits)
    return false;
  _searchHits(manager, pages, groups, items);
  return true;
}

int KELPrefsFrameLibrary::SearchState() {
  KELCAfrPreferencesManager *manager = _getManager ? _getManager() : nullptr;
  // The entry point needs a string object to refer to; whatever it holds after the call is dropped
  // and only the number is returned.
  KELUnicodeString text;
  return manager && _searchState ? _searchState(manager, text) : 0;
}

KELDlgDocument *KELPrefsFrameLibrary::OpenLightDocument() {
  using OpenFunction = KELDlgDocument *(*)();
  // Looked up at each call and not in Load, so a library without this export still loads and the
  // caller gets null.
  auto open =
      _handle ? reinterpret_cast<OpenFunction>(::dlsym(_handle, "KELAfrPreferencesOpenLightDocument")) : nullptr;
  return open ? open() : nullptr;
}

bool KELPrefsFrameLibrary::DumpLastPage(const KELUnicodeString &file) {
  KELCAfrPreferencesManager *manager = _getManager ? _getManager() : nullptr;
  if (!manager || !_dump)
    return false;
  _dump(manager, &file);
  return true;
}
