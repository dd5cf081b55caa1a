#include "base/pages.h"

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <new>

namespace vk {
namespace {

#ifndef _WIN32
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14
#endif

// Below this, trapping page by page costs less than the call.
constexpr std::size_t kWorthPreparing = 64 << 10;
// A huge page, and the size from which a buffer is worth one.
constexpr std::size_t kHugePage = 2 << 20;
constexpr std::size_t kWorthHugePages = 1 << 20;

std::size_t PageSize() {
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

std::uintptr_t RoundUp(std::uintptr_t n, std::size_t to) { return (n + to - 1) / to * to; }
#endif

}  // namespace

void PreparePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#ifndef _WIN32
  if (bytes < kWorthPreparing) return;
  // Only the whole pages inside the range: the pages at its ends may hold other data.
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t start = RoundUp(at, PageSize());
  const std::uintptr_t end = (at + bytes) / PageSize() * PageSize();
  if (end > start) {
    (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
  }
#endif
}

std::shared_ptr<char[]> LargeBuffer(std::size_t bytes) {
#ifdef _WIN32
  // Windows has no hint to give here that pays: its pages come on first touch.
  return std::make_shared_for_overwrite<char[]>(bytes);
#else
  if (bytes < kWorthHugePages) {
    std::shared_ptr<char[]> buffer = std::make_shared_for_overwrite<char[]>(bytes);
    PreparePages(buffer.get(), bytes);
    return buffer;
  }
  // A mapping aligned on a huge page, from a larger one whose ends are given back.
  const std::size_t length = RoundUp(bytes, kHugePage);
  void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = RoundUp(start, kHugePage);
  if (aligned > start) ::munmap(raw, aligned - start);
  ::munmap(reinterpret_cast<void*>(aligned + length), start + kHugePage - aligned);
  auto* data = reinterpret_cast<char*>(aligned);
  (void)::madvise(data, length, MADV_HUGEPAGE);
  return std::shared_ptr<char[]>(data, [length](char* p) { ::munmap(p, length); });
#endif
}

}  // namespace vk
