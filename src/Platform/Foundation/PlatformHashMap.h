#pragma once
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// A hash map for hot look-ups: open addressing with linear probing in one
// array of slots (a power of two of them, at most half full), so that a
// look-up reads one slot, mostly, instead of a bucket and a node elsewhere in
// the heap. An erased entry pulls the later entries of its run back (no
// tombstones), so a look-up stops at the first free slot.
//
// Keys are values of which one, Traits::freeKey(), marks a free slot and is
// never stored. Traits also give a key's hash (Traits::hash; the map spreads
// it over the slots itself, so a pointer or a small number serves as it is)
// and, for look-ups by another type (a string_view for std::string keys),
// hash and equal for that type. The *Keys traits below cover pointers,
// numbers and strings. Iteration is in no particular order. Main thread or
// one owner: no locking.
template <typename Key, typename Value, typename Traits>
class PlatformHashMap {
public:
    PlatformHashMap() = default;
    PlatformHashMap(const PlatformHashMap& other) { *this = other; }
    PlatformHashMap(PlatformHashMap&& other) noexcept
        : slots_(std::move(other.slots_)),
          capacity_(std::exchange(other.capacity_, 0)),
          size_(std::exchange(other.size_, 0)) {}
    PlatformHashMap& operator=(const PlatformHashMap& other) {
        if (this == &other) return *this;
        clear();
        if (other.capacity_ == 0) return *this;
        slots_ = std::make_unique<Slot[]>(other.capacity_);
        capacity_ = other.capacity_;
        size_ = other.size_;
        for (std::size_t i = 0; i < capacity_; ++i) slots_[i] = other.slots_[i];
        return *this;
    }
    PlatformHashMap& operator=(PlatformHashMap&& other) noexcept {
        slots_ = std::move(other.slots_);
        capacity_ = std::exchange(other.capacity_, 0);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Slots allocated (0 before the first insertion, after clear()).
    std::size_t capacity() const { return capacity_; }

    // The value under key, or null.
    template <typename K>
    Value* find(const K& key) {
        if (size_ == 0) return nullptr;
        Slot& slot = slots_[slotOf(key)];
        return isFree(slot) ? nullptr : &slot.value;
    }
    template <typename K>
    const Value* find(const K& key) const {
        return const_cast<PlatformHashMap*>(this)->find(key);
    }

    // Starts loading the slot a look-up of key reads first (a walk through
    // many maps need not wait on each in turn). A hint only.
    template <typename K>
    void prefetch(const K& key) const {
        if (capacity_ != 0) __builtin_prefetch(&slots_[homeOf(key)]);
    }

    // Sets key's value, inserting it when missing. The free key is no key:
    // it stops debug and test builds, and is refused (nothing changes)
    // otherwise, as storing it would count an entry in a slot that stays free.
    void insertOrAssign(Key key, Value value) {
        assert(!Traits::equal(key, Traits::freeKey()) && "PlatformHashMap: the free key is never a key");
        if (Traits::equal(key, Traits::freeKey())) return;
        if ((size_ + 1) * 2 > capacity_) grow((size_ + 1) * 2);
        Slot& slot = slots_[slotOf(key)];
        if (isFree(slot)) {
            slot.key = std::move(key);
            ++size_;
        }
        slot.value = std::move(value);
    }

    // Answers whether key was there.
    template <typename K>
    bool erase(const K& key) {
        if (size_ == 0) return false;
        std::size_t hole = slotOf(key);
        if (isFree(slots_[hole])) return false;
        const std::size_t mask = capacity_ - 1;
        // A later entry of the run fills the hole unless its home lies
        // (cyclically) after the hole and up to where it stands.
        for (std::size_t next = (hole + 1) & mask; !isFree(slots_[next]); next = (next + 1) & mask) {
            const std::size_t home = homeOf(slots_[next].key);
            const bool stays = next > hole ? (home > hole && home <= next) : (home > hole || home <= next);
            if (stays) continue;
            slots_[hole] = std::move(slots_[next]);
            hole = next;
        }
        slots_[hole] = Slot{};
        --size_;
        return true;
    }

    // Room for count entries without growing.
    void reserve(std::size_t count) {
        if (count * 2 > capacity_) grow(count * 2);
    }

    // Empties the map and gives its room back.
    void clear() {
        slots_.reset();
        capacity_ = 0;
        size_ = 0;
    }

    // Calls f(key, value) for every entry.
    template <typename F>
    void forEach(F&& f) const {
        for (std::size_t i = 0; i < capacity_; ++i) {
            if (!isFree(slots_[i])) f(slots_[i].key, slots_[i].value);
        }
    }

private:
    struct Slot {
        Key key = Traits::freeKey();
        Value value{};
    };

    static bool isFree(const Slot& slot) { return Traits::equal(slot.key, Traits::freeKey()); }

    // The top bits of the hash spread by a multiplication (Fibonacci
    // hashing): the low bits of an address are its alignment's.
    template <typename K>
    std::size_t homeOf(const K& key) const {
        const std::uint64_t spread = static_cast<std::uint64_t>(Traits::hash(key)) * 0x9e3779b97f4a7c15ULL;
        return static_cast<std::size_t>(spread >> (64 - std::countr_zero(capacity_)));
    }

    // key's slot, or the free slot where it would go.
    template <typename K>
    std::size_t slotOf(const K& key) const {
        const std::size_t mask = capacity_ - 1;
        std::size_t i = homeOf(key);
        while (!isFree(slots_[i]) && !Traits::equal(slots_[i].key, key)) i = (i + 1) & mask;
        return i;
    }

    void grow(std::size_t atLeast) {
        std::size_t capacity = 16;
        while (capacity < atLeast) capacity *= 2;
        std::unique_ptr<Slot[]> old = std::move(slots_);
        const std::size_t oldCapacity = capacity_;
        slots_ = std::make_unique<Slot[]>(capacity);
        capacity_ = static_cast<std::uint32_t>(capacity);
        for (std::size_t i = 0; i < oldCapacity; ++i) {
            if (isFree(old[i])) continue;
            slots_[slotOf(old[i].key)] = std::move(old[i]);
        }
    }

    std::unique_ptr<Slot[]> slots_;
    std::uint32_t capacity_ = 0;
    std::uint32_t size_ = 0;
};

// Pointer keys (null marks a free slot), their hash the address.
template <typename T>
struct PlatformHashMapPointerKeys {
    static T* freeKey() { return nullptr; }
    static std::uint64_t hash(const T* key) { return reinterpret_cast<std::uintptr_t>(key); }
    static bool equal(const T* a, const T* b) { return a == b; }
};

// Integer keys; Free marks a free slot and is never a key.
template <typename T, T Free>
struct PlatformHashMapNumberKeys {
    static T freeKey() { return Free; }
    static std::uint64_t hash(T key) { return static_cast<std::uint64_t>(key); }
    static bool equal(T a, T b) { return a == b; }
};

// String keys (the empty string marks a free slot and is never a key),
// looked up by a string_view without making a string.
struct PlatformHashMapStringKeys {
    static std::string freeKey() { return {}; }
    static std::uint64_t hash(std::string_view key) { return std::hash<std::string_view>()(key); }
    static bool equal(std::string_view a, std::string_view b) { return a == b; }
};
