#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <string_view>

#include "Platform/Foundation/PlatformHashMap.h"

namespace {

// Number keys whose hashes fall on few values: long runs that wrap around the
// end of the table, and erasures inside them.
struct HashMapCrowdedKeys {
    static std::uint32_t freeKey() { return 0; }
    static std::uint64_t hash(std::uint32_t key) { return key % 3; }
    static bool equal(std::uint32_t a, std::uint32_t b) { return a == b; }
};

template <typename Traits>
void runAgainstAMap(unsigned seed, std::uint32_t keys, int steps) {
    std::mt19937 random(seed);
    const auto pick = [&](std::uint32_t low, std::uint32_t high) {
        return std::uniform_int_distribution<std::uint32_t>(low, high)(random);
    };
    PlatformHashMap<std::uint32_t, int, Traits> map;
    std::map<std::uint32_t, int> model;
    for (int step = 0; step < steps; ++step) {
        const std::string label = "seed " + std::to_string(seed) + ", step " + std::to_string(step);
        const std::uint32_t key = pick(1, keys);
        switch (pick(0, 9)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const int value = static_cast<int>(pick(0, 1000));
                map.insertOrAssign(key, value);
                model[key] = value;
                break;
            }
            case 4:
            case 5:
            case 6:
                EXPECT_EQ(map.erase(key), model.erase(key) == 1) << label;
                break;
            case 7: {
                // Copies and moves hold the same entries.
                PlatformHashMap<std::uint32_t, int, Traits> copy = map;
                map = PlatformHashMap<std::uint32_t, int, Traits>();
                map = std::move(copy);
                break;
            }
            case 8:
                if (pick(0, 20) == 0) {
                    map.clear();
                    model.clear();
                    EXPECT_EQ(map.capacity(), 0u) << label;
                }
                break;
            default:
                map.reserve(pick(0, keys));
                break;
        }
        ASSERT_EQ(map.size(), model.size()) << label;
        EXPECT_LE(map.size() * 2, map.capacity()) << label;
        for (std::uint32_t k = 1; k <= keys; ++k) {
            const int* found = map.find(k);
            const auto it = model.find(k);
            ASSERT_EQ(found != nullptr, it != model.end()) << label << ": key " << k;
            if (found) EXPECT_EQ(*found, it->second) << label << ": key " << k;
        }
        std::map<std::uint32_t, int> visited;
        map.forEach([&](std::uint32_t k, int v) { EXPECT_TRUE(visited.emplace(k, v).second) << label; });
        EXPECT_EQ(visited, model) << label;
    }
}

TEST(PlatformHashMapTests, RandomOperationsKeepWhatAnOrderedMapKeeps) {
    struct Case {
        const char* name;
        void (*run)(unsigned, std::uint32_t, int);
        std::uint32_t keys;
        int steps;
    };
    const Case cases[] = {
        {"few keys, spread hashes", runAgainstAMap<PlatformHashMapNumberKeys<std::uint32_t, 0>>, 12, 400},
        {"many keys, spread hashes", runAgainstAMap<PlatformHashMapNumberKeys<std::uint32_t, 0>>, 300, 1500},
        {"crowded hashes", runAgainstAMap<HashMapCrowdedKeys>, 40, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned seed = 1; seed <= 4; ++seed) {
            c.run(seed, c.keys, c.steps);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(PlatformHashMapTests, PointerAndStringKeys) {
    int a = 0, b = 0;
    PlatformHashMap<const int*, char, PlatformHashMapPointerKeys<const int>> pointers;
    EXPECT_EQ(pointers.find(&a), nullptr);
    pointers.insertOrAssign(&a, 'a');
    pointers.insertOrAssign(&b, 'b');
    pointers.insertOrAssign(&a, 'A');
    EXPECT_EQ(pointers.size(), 2u);
    EXPECT_EQ(*pointers.find(&a), 'A');
    EXPECT_TRUE(pointers.erase(&b));
    EXPECT_FALSE(pointers.erase(&b));
    EXPECT_EQ(pointers.find(&b), nullptr);

    // Strings are found by any string_view of the same bytes, embedded
    // zeros included.
    PlatformHashMap<std::string, int, PlatformHashMapStringKeys> strings;
    const std::string zeros("a\0b", 3);
    strings.insertOrAssign("one", 1);
    strings.insertOrAssign(zeros, 2);
    for (int i = 0; i < 100; ++i) strings.insertOrAssign("key " + std::to_string(i), i);
    EXPECT_EQ(*strings.find(std::string_view("one")), 1);
    EXPECT_EQ(*strings.find(std::string_view(zeros)), 2);
    EXPECT_EQ(strings.find(std::string_view("a")), nullptr);
    EXPECT_EQ(*strings.find(std::string_view("key 57")), 57);
    EXPECT_EQ(strings.size(), 102u);
}

// The free key marks a free slot: inserting it would count an entry that no
// look-up, erasure or walk finds. Every kind of key refuses it.
TEST(PlatformHashMapDeathTest, TheFreeKeyIsRefused) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are off in this build";
#else
    struct Case {
        const char* name;
        void (*insertFreeKey)();
    };
    const Case cases[] = {
        {"a null pointer",
         [] {
             PlatformHashMap<const int*, int, PlatformHashMapPointerKeys<const int>> map;
             map.insertOrAssign(nullptr, 1);
         }},
        {"the number that marks a free slot",
         [] {
             PlatformHashMap<std::uint32_t, int, PlatformHashMapNumberKeys<std::uint32_t, 0>> map;
             map.insertOrAssign(7, 7);
             map.insertOrAssign(0, 1);
         }},
        {"the empty string",
         [] {
             PlatformHashMap<std::string, int, PlatformHashMapStringKeys> map;
             map.insertOrAssign("", 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.insertFreeKey(), "the free key is never a key");
    }
#endif
}

}  // namespace
