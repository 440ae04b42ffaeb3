#include "Platform/AutoLayout/LayoutRowArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <new>

// Under AddressSanitizer the arena's free blocks and unused room are
// poisoned, so a row that reads storage it gave back is caught as it would be
// on the heap.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUN_ARENA_ASAN 1
#endif
#endif
#if !defined(ZUN_ARENA_ASAN) && defined(__SANITIZE_ADDRESS__)
#define ZUN_ARENA_ASAN 1
#endif
#ifdef ZUN_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#define ZUN_ARENA_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define ZUN_ARENA_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define ZUN_ARENA_POISON(block, bytes) ((void)(block), (void)(bytes))
#define ZUN_ARENA_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace {

// Chunks are mapped on huge-page boundaries, in multiples of a huge page, so
// that the kernel can back them with huge pages (where it does so on request).
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargestChunk = std::size_t{64} << 20;

std::size_t roundUp(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

}  // namespace

LayoutRowArena::~LayoutRowArena() {
    for (const Chunk& chunk : chunks_) {
        ZUN_ARENA_UNPOISON(chunk.base, chunk.size);
        munmap(chunk.base, chunk.size);
    }
}

std::size_t LayoutRowArena::classOf(std::size_t bytes) {
    assert(bytes >= kSmallest && bytes <= kLargest);
    int shift = std::bit_width(bytes) - 1;
    const std::size_t unit = std::size_t{1} << (shift - kClassShift);
    std::size_t units = (bytes + unit - 1) / unit;  // kClassesPerDoubling … 2 kClassesPerDoubling
    if (units == 2 * kClassesPerDoubling) {
        ++shift;
        units = kClassesPerDoubling;
    }
    return static_cast<std::size_t>(shift - kSmallestShift) * kClassesPerDoubling + (units - kClassesPerDoubling);
}

std::size_t LayoutRowArena::classBytes(std::size_t sizeClass) {
    const std::size_t shift = kSmallestShift + sizeClass / kClassesPerDoubling;
    // A few cache lines beyond the class's round size, so that blocks side by
    // side do not start on the same cache sets: on huge pages the caches' sets
    // follow the addresses, and a walk that reads the same place of many
    // rows would otherwise keep evicting itself.
    constexpr std::size_t kLine = 64;
    constexpr std::size_t kColours = 7;
    return ((kClassesPerDoubling + sizeClass % kClassesPerDoubling) << (shift - kClassShift)) +
           kLine * (1 + sizeClass % kColours);
}

std::size_t LayoutRowArena::blockSize(std::size_t bytes) {
    return classBytes(classOf(bytes));
}

void* LayoutRowArena::allocate(std::size_t bytes) {
    const std::size_t sizeClass = classOf(bytes);
    const std::size_t size = classBytes(sizeClass);
    if (FreeBlock* block = free_[sizeClass]) {
        ZUN_ARENA_UNPOISON(block, sizeof(FreeBlock));
        free_[sizeClass] = block->next;
        ZUN_ARENA_UNPOISON(block, size);
        return block;
    }
    if (static_cast<std::size_t>(end_ - next_) < size) mapChunk(size);
    void* block = next_;
    next_ += size;
    ZUN_ARENA_UNPOISON(block, size);
    return block;
}

void LayoutRowArena::deallocate(void* block, std::size_t bytes) noexcept {
    keep(block, classOf(bytes));
}

void LayoutRowArena::keep(void* block, std::size_t sizeClass) noexcept {
    auto* freed = static_cast<FreeBlock*>(block);
    ZUN_ARENA_UNPOISON(block, sizeof(FreeBlock));  // room carved from a chunk's end is still poisoned
    freed->next = free_[sizeClass];
    free_[sizeClass] = freed;
    ZUN_ARENA_POISON(block, classBytes(sizeClass));
}

void LayoutRowArena::mapChunk(std::size_t atLeast) {
    // What is left of the current chunk becomes free blocks, largest first.
    for (std::size_t sizeClass = kClasses; sizeClass-- > 0;) {
        const std::size_t size = classBytes(sizeClass);
        while (static_cast<std::size_t>(end_ - next_) >= size) {
            keep(next_, sizeClass);
            next_ += size;
        }
    }
    // Each chunk about as large as all before it (so a large tableau takes
    // few), at least a huge page.
    const std::size_t size = roundUp(std::max(atLeast, std::clamp(mapped_, kHugePage, kLargestChunk)), kHugePage);
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    // Keep the huge-page-aligned part.
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = roundUp(start, kHugePage);
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t tail = aligned + size;
    const std::uintptr_t mappedEnd = start + size + kHugePage;
    if (mappedEnd > tail) munmap(reinterpret_cast<void*>(tail), mappedEnd - tail);
    auto* base = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(base, size, MADV_HUGEPAGE);  // a hint: without huge pages the arena works the same
#endif
    ZUN_ARENA_POISON(base, size);
    chunks_.push_back({base, size});
    mapped_ += size;
    next_ = base;
    end_ = base + size;
}
