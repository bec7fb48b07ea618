/*
 * Returns the memory of a finished block to the system early, page by page, while the allocation
 * itself stays in place.
 */
#include "core/released_pages.h"

#include <cstdint>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace varnel {

void releasePages(const void* begin, size_t bytes) {
#ifdef _WIN32
  (void)begin;
  (void)bytes;
#else
  static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  if (page == 0 || bytes < page) return;
  // Rounds the start up and the end down, so neighbouring data sharing a page is untouched. With
  // 4096-byte pages, begin 1000 and 10000 bytes give 4096 to 8192: one page.
  const auto from = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
  const auto to = (reinterpret_cast<uintptr_t>(begin) + bytes) / page * page;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#endif
}

}  // namespace varnel
