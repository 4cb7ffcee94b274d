//===- KELFrameStoreSettings.cpp - Setting values of the settings store ---===//
#include "KELFrameStoreSettings.h"

#include "KELSettingValue.h"
#include "KELSmartPtr.h"
#include "KELSysSettingRepository.h"

#include <vector>

// Moves setting values between typed repository attributes and the KELProfileValue variant. The
// calls open the repository by name for themselves and keep no state between them. Reading probes
// one type and count after another until the store accepts one, while writing lets the variant's
// current type choose the overload of Writer.
KEL_IMPLEMENT_CLASS(KELFrameStoreSettings, KELBaseUnknown, "System")

namespace {
KELSmartPtr<KELSysSettingRepository> Open(const KELString &repository) {
  return KELSmartPtr<KELSysSettingRepository>::Adopt(KELSysSettingRepository::GetRepository(repository, 0));
}

template <typename T>
bool ReadNumbers(KELSysSettingRepository &repository, const KELString &name, int count, KELProfileValue &value) {
  std::vector<T> numbers(static_cast<std::size_t>(count));
  // A failed read leaves `value` untouched, so the caller can go on probing with the same
  // variable.
  if (!repository.ReadAttr(name, numbers.data(), count))
    return false;
  KELListVal<T> list;
  for (T number : numbers)
    list.Append(number);
  value = std::move(list);
  return true;
}

/// The counts the settings contract uses come first.
std::vector<int> CountsToTry() {
  // The order decides the result when a setting can be read with more than one count, as the first
  // success wins.
  std::vector<int> counts{1, 3, 4, 2};
  for (int count = 5; count <= KELSettingMaxCount; ++count)
    counts.push_back(count);
  return counts;
}

// Holds references only, so it must not outlive the repository and name given to it; WriteValue
// uses it as a temporary.
struct Writer {
  KELSysSettingRepository &repository;
  const KELString &name;

  HRESULT operator()(const std::monostate &) const { return E_INVALIDARG; }
  HRESULT operator()(const KELListValKELUnicodeString &texts) const {
    // KELListVal counts from 1, so this is the first text, and the only one written.
    return texts.IsEmpty() ? E_INVALIDARG : repository.WriteAttr(name, &texts[1]);
  }
  template <typename T> HRESULT operator()(const KELListVal<T> &numbers) const {
    std::vector<T> values(numbers.begin(), numbers.end());
    return repository.WriteAttr(name, values.data(), static_cast<int>(values.size()));
  }
};
} // namespace

HRESULT KELFrameStoreSettings::ReadValue(const KELString &repository, const KELString &name, KELProfileValue &value) {
  KELSmartPtr<KELSysSettingRepository> opened = Open(repository);
  if (!opened)
    return S_FALSE;
  KELUnicodeString text;
  if (opened->ReadAttr(name, &text)) {
    value = KELListValKELUnicodeString{text};
    return S_OK;
  }
  static const std::vector<int> counts = CountsToTry();
  // All three types are tried before the next count. A setting that reads only as three doubles
  // fails as text, fails three times at count 1 and twice at count 3, then succeeds as double.
  for (int count : counts)
    if (ReadNumbers<int>(*opened, name, count, value) || ReadNumbers<unsigned int>(*opened, name, count, value) ||
        ReadNumbers<double>(*opened, name, count, value))
      return S_OK;
  return S_FALSE;
}

HRESULT KELFrameStoreSettings::WriteValue(const KELString &repository, const KELString &name,
                                          const KELProfileValue &value) {
  KELSmartPtr<KELSysSettingRepository> opened = Open(repository);
  if (!opened)
    return E_FAIL;
  return std::visit(Writer{*opened, name}, value);
}

HRESULT KELFrameStoreSettings::Save(const KELString &repository) {
  KELSmartPtr<KELSysSettingRepository> opened = Open(repository);
  return opened ? opened->SaveRepository(nullptr) : E_FAIL;
}
