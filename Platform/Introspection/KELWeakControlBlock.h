//===- KELWeakControlBlock.h - Shared state of weak references --*- C++ -*-===//
#pragma once

#include <atomic>

class KELBaseUnknown;

/// The block that weak references share with their object: a pointer to the
/// object, cleared when the object goes, and a count of weak holders. The
/// object holds one weak count itself; the block is freed when the last
/// holder (object or weak reference) lets go, so a weak reference never
/// reads freed memory.
class KELWeakControlBlock {
public:
  explicit KELWeakControlBlock(KELBaseUnknown *object) : _object(object) {}
  KELWeakControlBlock(const KELWeakControlBlock &) = delete;
  KELWeakControlBlock &operator=(const KELWeakControlBlock &) = delete;

  void AddWeak() { ++_weakCount; }
  /// Drops one weak count and frees the block at zero.
  void ReleaseWeak();
  long GetWeakCount() const { return _weakCount.load(); }

  /// The object while it is alive and still counted, else null.
  KELBaseUnknown *GetLiveObject() const;
  /// Called by the object as it goes.
  void ObjectGone() { _object.store(nullptr); }

private:
  ~KELWeakControlBlock() = default;
  std::atomic<KELBaseUnknown *> _object;
  std::atomic<long> _weakCount{1};
};
