//===- KELSampleHostProcess.h - The host started on the sample, for tests -*- C++ -*-===//
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>

/// `prefs-frame serve` on the sample installation with `settings` as its
/// user folder, its standard output read through a pipe. A host still
/// running when the object goes is killed.
class KELSampleHostProcess {
public:
  explicit KELSampleHostProcess(const std::filesystem::path &settings);
  ~KELSampleHostProcess();
  KELSampleHostProcess(const KELSampleHostProcess &) = delete;
  KELSampleHostProcess &operator=(const KELSampleHostProcess &) = delete;

  /// The URL the host prints, or "" when none comes within `wait`.
  std::string Url(std::chrono::milliseconds wait);

  /// Sends `signal` and waits up to `wait` for the host to end; its exit
  /// status, or -1 when it is still running.
  int Stop(int signal, std::chrono::milliseconds wait);

private:
  pid_t _pid = -1;
  int _out = -1;
  bool _ended = false;
  std::string _printed;
};
