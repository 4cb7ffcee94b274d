//===- KELSettingCore.h - One repository of the settings store --*- C++ -*-===//
#pragma once

// Internal to the settings store: the two repository kinds and KELSettingInfo
// are its public faces.

#include "KELSettingStore.h"
#include "KELSettingValue.h"
#include "KELStatus.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The values of one repository: the reference levels above the writable
/// layer (read at opening), and the writable layer (the user layer, or the
/// administered level in administrator mode): its working values (what reads
/// see), the commit point (what Rollback returns to) and, for each setting
/// changed since the file was last read or written, what the file held then
/// (against which a save finds what this process changed, in the time of the
/// changes rather than of every setting).
class KELSettingFileLayer;

class KELSettingCore {
public:
  /// Loads the repository `name` through `files`.
  KELSettingCore(std::string name, KELSettingStoreConfiguration configuration,
                 const std::shared_ptr<KELSettingFileLayer> &files);

  const std::string &Name() const { return _name; }

  /// The value the setting resolves to, or nothing.
  std::optional<KELSettingValue> Value(std::string_view setting);
  HRESULT Write(std::string_view setting, KELSettingValue value);
  char LockCharacter(std::string_view setting);
  HRESULT Lock(std::string_view setting);
  HRESULT Unlock(std::string_view setting);
  std::string Origin(std::string_view setting);
  HRESULT Reset(const char *const *names, int count);
  HRESULT Commit();
  HRESULT Rollback();
  HRESULT Save();

  /// True for a setting name the store accepts: non-empty UTF-8.
  static bool IsValidSettingName(std::string_view setting);

private:
  enum class Source { LockedAbove, Writable, Reference, None };
  struct Resolution {
    Source source = Source::None;
    int level = -1; // reference level index (0 = highest) for LockedAbove and Reference
    const KELSettingEntry *entry = nullptr;
  };
  Resolution Resolve(std::string_view setting) const;
  std::string LevelText(int level) const;

  std::mutex _mutex;
  std::string _name;
  KELSettingStoreConfiguration _configuration;
  /// The reference levels above the writable layer, highest first.
  std::vector<KELSettingLayer> _above;
  std::string _folder;   // the writable layer's folder
  std::string _fileName; // the repository's file name in it
  bool _administrator = false;
  /// Records what the file held for `setting` before its first change.
  void Touch(std::string_view setting);

  KELSettingLayer _working;
  /// The file's entry (none: it had none) of each setting touched since the
  /// file was last read or written.
  std::map<std::string, std::optional<KELSettingEntry>, std::less<>> _original;
  /// What Rollback returns to; none when that is what the file held (after
  /// opening or a save).
  std::optional<KELSettingLayer> _committed;
  /// The bytes of the file when last read or written here: a save finding
  /// them unchanged on disk need not parse them again.
  std::string _baseBytes;
  /// The room of the file's text read back and of the next text written,
  /// kept from save to save: a save allocates nothing for them once grown.
  std::string _diskBytes, _spareBytes;
};
