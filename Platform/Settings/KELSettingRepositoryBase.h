//===- KELSettingRepositoryBase.h - What both repository kinds share -*- C++ -*-===//
#pragma once

#include "KELBaseUnknown.h"
#include "KELSettingInfo.h"
#include "KELSettingName.h"
#include "KELStatus.h"
#include "KELString.h"
#include "KELUnicodeString.h"

#include <memory>

class KELSettingCore;

/// The part that the two repository kinds of the settings contract share:
/// `KELSettingRepository` (older: ReadSetting/WriteSetting) and
/// `KELSysSettingRepository` (newer: ReadAttr/WriteAttr). Both are views of
/// one store: a repository opened by the same name (ignoring case) through
/// either kind works on the same values. See Platform/Settings/README.md.
///
/// Reads answer the number of values read (non-zero) or 0 when the setting has
/// no value, is of another kind (text or number) or count, or cannot be
/// converted (KELSettingValue.h); on 0 the output is untouched. Writes answer
/// S_OK, E_ACCESSDENIED for a setting locked by a higher level (nothing
/// changes), E_INVALIDARG for an empty or non-UTF-8 name or a count outside 1
/// to 64, E_POINTER for a null value.
class KELSettingRepositoryBase : public virtual KELBaseUnknown {
  KEL_DECLARE_CLASS(KELSettingRepositoryBase)
public:
  /// Fills `info` with the lock information of `name` (any valid name, set or
  /// not). S_OK, E_POINTER for a null `info`, E_INVALIDARG for a bad name.
  HRESULT GetInfo(const KELSettingName &name, KELSettingInfo *info, int reserved = 0);

  /// Removes the writable layer's entry of each named setting, or of every
  /// setting when `names` is null (or `count` is 0 with null names): each then
  /// shows its administrator value. A working change, kept by SaveRepository.
  HRESULT ResetToAdminValues(const char *const *names = nullptr, int count = 0);

  /// The current working values become the point Rollback returns to.
  HRESULT Commit(int reserved = 0);
  /// The working values return to the last Commit (or SaveRepository, or the
  /// opening of the repository).
  HRESULT Rollback();
  /// Writes the settings changed since the last save into the repository file,
  /// merged with what other processes saved meanwhile; the working values
  /// then are the merged ones and the commit point. `reserved` must be null.
  /// A failure is reported on standard error and answers a negative status;
  /// the working values stay as they were, and so does the file, unless only
  /// the last step failed (syncing the folder after the new file was renamed
  /// into place). See README.md, "Saving".
  HRESULT SaveRepository(const char *reserved = nullptr);

  /// The repository's name as first opened in this process.
  KELString GetName() const;

protected:
  explicit KELSettingRepositoryBase(std::shared_ptr<KELSettingCore> core);
  ~KELSettingRepositoryBase() override;

  int ReadValue(const KELSettingName &name, int *values, int count) const;
  int ReadValue(const KELSettingName &name, short *values, int count) const;
  int ReadValue(const KELSettingName &name, unsigned int *values, int count) const;
  int ReadValue(const KELSettingName &name, float *values, int count) const;
  int ReadValue(const KELSettingName &name, double *values, int count) const;
  int ReadValue(const KELSettingName &name, KELString *text, int count) const;
  int ReadValue(const KELSettingName &name, KELUnicodeString *text, int count) const;

  HRESULT WriteValue(const KELSettingName &name, const int *values, int count);
  HRESULT WriteValue(const KELSettingName &name, const short *values, int count);
  HRESULT WriteValue(const KELSettingName &name, const unsigned int *values, int count);
  HRESULT WriteValue(const KELSettingName &name, const float *values, int count);
  HRESULT WriteValue(const KELSettingName &name, const double *values, int count);
  HRESULT WriteValue(const KELSettingName &name, const KELString *text);
  HRESULT WriteValue(const KELSettingName &name, const KELUnicodeString *text);

private:
  template <typename T> int ReadNumbers(const KELSettingName &name, T *values, int count) const;
  template <typename T> HRESULT WriteNumbers(const KELSettingName &name, const T *values, int count);

  std::shared_ptr<KELSettingCore> _core;
};
