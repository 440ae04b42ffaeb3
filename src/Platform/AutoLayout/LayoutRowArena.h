#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// Storage for the long rows of one solver's tableau (their terms and their
// indexes). A change that substitutes into many long rows touches a few cache
// lines in each; with every row's blocks on pages of their own (the heap's
// 4 KB ones), each of those lines costs a TLB miss as well. The arena maps
// its memory in large chunks laid out for transparent huge pages, hands out
// blocks in size classes (eight per doubling) by bumping through a chunk, and
// keeps freed blocks for the next request of their class, so the tableau's
// rows lie side by side in the order they were made, on a few huge pages.
//
// Blocks below kSmallest bytes (every row of a typical view) and above
// kLargest come from the heap. Memory goes back to the system when the arena
// is destroyed, not before. Not thread-safe: one solver's rows, one thread.
class LayoutRowArena {
public:
    static constexpr std::size_t kSmallest = std::size_t{8} << 10;
    static constexpr std::size_t kLargest = std::size_t{16} << 20;

    LayoutRowArena() = default;
    ~LayoutRowArena();
    LayoutRowArena(const LayoutRowArena&) = delete;
    LayoutRowArena& operator=(const LayoutRowArena&) = delete;

    // At least `bytes` (kSmallest … kLargest), aligned to a cache line.
    void* allocate(std::size_t bytes);
    // A block allocate(bytes) answered, with the same bytes.
    void deallocate(void* block, std::size_t bytes) noexcept;

    // What the arena has mapped so far.
    std::size_t mappedBytes() const { return mapped_; }
    // The bytes a request of `bytes` takes (its class's size).
    static std::size_t blockSize(std::size_t bytes);

private:
    static constexpr int kSmallestShift = 13;  // kSmallest = 2^13
    static constexpr int kClassShift = 3;      // 2^3 classes per doubling
    static constexpr int kClassesPerDoubling = 1 << kClassShift;
    static constexpr std::size_t kClasses = (24 - kSmallestShift + 1) * kClassesPerDoubling;
    static std::size_t classOf(std::size_t bytes);
    static std::size_t classBytes(std::size_t sizeClass);
    void mapChunk(std::size_t atLeast);
    // Puts a block of the class on its free list.
    void keep(void* block, std::size_t sizeClass) noexcept;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        void* base;
        std::size_t size;
    };
    std::array<FreeBlock*, kClasses> free_{};
    std::vector<Chunk> chunks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t mapped_ = 0;
};

// An allocator for a row's vectors: with an arena, blocks of kSmallest bytes
// and more come from it, the rest (and everything without an arena) from the
// heap. The allocator goes with the storage on every copy, move and swap, so
// a row handed from one vector to another frees its block where it came from.
template <typename T>
class LayoutRowAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    LayoutRowAllocator() noexcept = default;
    explicit LayoutRowAllocator(LayoutRowArena* arena) noexcept : arena_(arena) {}
    template <typename U>
    LayoutRowAllocator(const LayoutRowAllocator<U>& other) noexcept : arena_(other.arena()) {}  // NOLINT

    T* allocate(std::size_t count) {
        if (fromArena(count)) return static_cast<T*>(arena_->allocate(count * sizeof(T)));
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if (fromArena(count)) {
            arena_->deallocate(block, count * sizeof(T));
        } else {
            std::allocator<T>().deallocate(block, count);
        }
    }
    LayoutRowArena* arena() const noexcept { return arena_; }

    template <typename U>
    friend bool operator==(const LayoutRowAllocator& a, const LayoutRowAllocator<U>& b) noexcept {
        return a.arena_ == b.arena();
    }

private:
    bool fromArena(std::size_t count) const noexcept {
        return arena_ && count * sizeof(T) >= LayoutRowArena::kSmallest &&
               count <= LayoutRowArena::kLargest / sizeof(T);
    }
    LayoutRowArena* arena_ = nullptr;
};
