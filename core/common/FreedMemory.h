// Hands back to the system what the allocator keeps after large frees. A list that held 100,000
// items, or the buffers a folder search and its readers used, would otherwise keep the process at
// its peak footprint until the same amount is asked for again.
#pragma once

#include <cstddef>

namespace kalvora {

void ReturnFreedMemory();

// Counts the records that came and went in bulk work; Release hands the freed memory back once
// they reach the threshold, and so does the destructor (an owner declares it first, so it goes
// after everything the owner freed).
class TFreedMemoryRelease {
 public:
  explicit TFreedMemoryRelease(size_t threshold) : threshold_(threshold) {}
  ~TFreedMemoryRelease() { Release(); }
  TFreedMemoryRelease(const TFreedMemoryRelease&) = delete;
  TFreedMemoryRelease& operator=(const TFreedMemoryRelease&) = delete;

  void Count(size_t records) { counted_ += records; }
  void Release();

 private:
  const size_t threshold_;
  size_t counted_ = 0;
};

}  // namespace kalvora
