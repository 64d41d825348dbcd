// SPDX-License-Identifier: MIT
// Replaces the global operator new and delete for the whole benchmark program: each new counts
// one allocation and takes its memory from malloc; each delete gives it back with free.
#include "bench/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so it is zero before any constructor runs and allocations made by global
// objects count too. It is a plain integer, not an atomic: the count is exact only while one
// thread allocates at a time.
std::uint64_t g_allocations = 0;

// Returns null on failure instead of throwing, so the throwing and the nothrow forms can share it.
// The count goes up before malloc is tried, so a failed attempt is counted as well.
void* Allocate(std::size_t size) noexcept {
  ++g_allocations;
  // malloc(0) may return null, which the callers would take for lack of memory; asking for one
  // byte avoids that.
  return std::malloc(size != 0 ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  ++g_allocations;
  void* p = nullptr;
  std::size_t align = static_cast<std::size_t>(alignment);
  // posix_memalign accepts only powers of two that are multiples of the pointer size. With 8-byte
  // pointers a request for 4 is raised to 8, which still satisfies the caller.
  if (align < sizeof(void*)) align = sizeof(void*);
  return posix_memalign(&p, align, size != 0 ? size : 1) == 0 ? p : nullptr;
}

}  // namespace

// Deletes never lower this total, so the cost of an operation is the difference between a reading
// after it and one before.
std::uint64_t AllocationCount() noexcept { return g_allocations; }

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
// The nothrow forms pass the null on to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}

// Memory from malloc and from posix_memalign is released alike by free, so every form of delete
// can ignore its size and alignment arguments. Deleting null does nothing.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
