//===- KELSettingRepository.h - Settings repository, older kind -*- C++ -*-===//
#pragma once

#include "KELSettingRepositoryBase.h"

class KELSettingController;

/// The older kind of settings repository.
class KELSettingRepository : public KELSettingRepositoryBase {
  KEL_DECLARE_CLASS(KELSettingRepository)
public:
  /// The shared repository `name` (names compared ignoring case), an added
  /// reference the caller releases; null for a name that is not a plain file
  /// name (empty, "." or "..", holding "/", "\\", "..", a control character or
  /// ':', starting with '.', longer than 200 bytes or not UTF-8). The other
  /// arguments are those of the contract (0, access 1, no controller); they
  /// change nothing.
  static KELSettingRepository *GetRepository(const KELSettingName &name, int userPrivilege = 0, int access = 1,
                                             KELSettingController *controller = nullptr);

  int ReadSetting(const KELSettingName &name, int *values, int count = 1) const {
    return ReadValue(name, values, count);
  }
  int ReadSetting(const KELSettingName &name, short *values, int count = 1) const {
    return ReadValue(name, values, count);
  }
  int ReadSetting(const KELSettingName &name, unsigned int *values, int count = 1) const {
    return ReadValue(name, values, count);
  }
  int ReadSetting(const KELSettingName &name, float *values, int count = 1) const {
    return ReadValue(name, values, count);
  }
  int ReadSetting(const KELSettingName &name, double *values, int count = 1) const {
    return ReadValue(name, values, count);
  }
  int ReadSetting(const KELSettingName &name, KELString *text, int count = 1) const {
    return ReadValue(name, text, count);
  }
  int ReadSetting(const KELSettingName &name, KELUnicodeString *text, int count = 1) const {
    return ReadValue(name, text, count);
  }

  HRESULT WriteSetting(const KELSettingName &name, const int *values, int count = 1, int reserved = 0) {
    return WriteValue(name, values, count);
  }
  HRESULT WriteSetting(const KELSettingName &name, const short *values, int count = 1, int reserved = 0) {
    return WriteValue(name, values, count);
  }
  HRESULT WriteSetting(const KELSettingName &name, const unsigned int *values, int count = 1, int reserved = 0) {
    return WriteValue(name, values, count);
  }
  HRESULT WriteSetting(const KELSettingName &name, const float *values, int count = 1, int reserved = 0) {
    return WriteValue(name, values, count);
  }
  HRESULT WriteSetting(const KELSettingName &name, const double *values, int count = 1, int reserved = 0) {
    return WriteValue(name, values, count);
  }
  HRESULT WriteSetting(const KELSettingName &name, const KELString *text, int reserved = 0) {
    return WriteValue(name, text);
  }
  HRESULT WriteSetting(const KELSettingName &name, const KELUnicodeString *text, int reserved = 0) {
    return WriteValue(name, text);
  }

private:
  friend class KELSettingStore;
  explicit KELSettingRepository(std::shared_ptr<KELSettingCore> core) : KELSettingRepositoryBase(std::move(core)) {}
  ~KELSettingRepository() override = default;
};
