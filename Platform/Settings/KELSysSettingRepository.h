//===- KELSysSettingRepository.h - Settings repository, newer kind -*- C++ -*-===//
#pragma once

#include "KELSettingRepositoryBase.h"

/// The newer kind of settings repository.
class KELSysSettingRepository : public KELSettingRepositoryBase {
  KEL_DECLARE_CLASS(KELSysSettingRepository)
public:
  /// The shared repository `name` (names compared ignoring case), an added
  /// reference the caller releases; null for a name that is not a plain file
  /// name (see KELSettingRepository::GetRepository). `reserved` changes nothing.
  static KELSysSettingRepository *GetRepository(const KELSettingName &name, int reserved = 0);

  // The pointer's type selects the overload and so the type asked for. `values` must have room for
  // `count` elements. The int result is that of ReadValue, passed on unchanged; it is not an
  // HRESULT as in WriteAttr.
  int ReadAttr(const KELSettingName &name, int *values, int count = 1) const { return ReadValue(name, values, count); }
  int ReadAttr(const KELSettingName &name, short *values, int count = 1) const {
    return ReadValue(name, values, count);
  }
  int ReadAttr(const KELSettingName &name, unsigned int *values, int count = 1) const {
    return ReadValue(name, values, count);
  }
  int ReadAttr(const KELSettingName &name, float *values, int count = 1) const {
    return ReadValue(name, values, count);
  }
  int ReadAttr(const KELSettingName &name, double *values, int count = 1) const {
    return ReadValue(name, values, count);
  }
  int ReadAttr(const KELSettingName &name, KELString *text, int count = 1) const {
    return ReadValue(name, text, count);
  }
  int ReadAttr(const KELSettingName &name, KELUnicodeString *text, int count = 1) const {
    return ReadValue(name, text, count);
  }

  // The pointer's type also reaches WriteValue, so writing 1 through a short pointer and through
  // an int pointer are different requests.
  HRESULT WriteAttr(const KELSettingName &name, const int *values, int count = 1) {
    return WriteValue(name, values, count);
  }
  HRESULT WriteAttr(const KELSettingName &name, const short *values, int count = 1) {
    return WriteValue(name, values, count);
  }
  HRESULT WriteAttr(const KELSettingName &name, const unsigned int *values, int count = 1) {
    return WriteValue(name, values, count);
  }
  HRESULT WriteAttr(const KELSettingName &name, const float *values, int count = 1) {
    return WriteValue(name, values, count);
  }
  HRESULT WriteAttr(const KELSettingName &name, const double *values, int count = 1) {
    return WriteValue(name, values, count);
  }
  // Texts take no count, since a setting holds a single text.
  HRESULT WriteAttr(const KELSettingName &name, const KELString *text) { return WriteValue(name, text); }
  HRESULT WriteAttr(const KELSettingName &name, const KELUnicodeString *text) { return WriteValue(name, text); }

private:
  // Lets OpenSysRepository call the private constructor.
  friend class KELSettingStore;
  // Private, so that objects come from the store, which keeps one for each name. A second object
  // made elsewhere would escape that sharing.
  explicit KELSysSettingRepository(std::shared_ptr<KELSettingCore> core) : KELSettingRepositoryBase(std::move(core)) {}
  // Private, so callers cannot delete a repository or put one on the stack; they give back their
  // reference instead.
  ~KELSysSettingRepository() override = default;
};
