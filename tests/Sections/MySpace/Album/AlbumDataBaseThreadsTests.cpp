#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AlbumTestSupport.h"

namespace {

// The album saves pictures on a global queue while the main thread changes
// the pending-deletion list.
class AlbumDataBaseThreads : public PlatformTest {};

TEST_F(AlbumDataBaseThreads, PicturesAndIdsSavedTogetherAreAllKept) {
    constexpr int kThreads = 6;
    std::vector<std::optional<std::string>> paths(kThreads);
    // One flag per thread in its own element (not vector<bool>, whose bits share words).
    std::vector<char> saved(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([i, &paths, &saved] {
            ZUNPrivateAlbumModel picture;
            std::vector<std::uint8_t> rgba(4 * 4 * 4, static_cast<std::uint8_t>(20 * i));
            picture.image = UIImage::imageWithRGBAData(4, 4, std::move(rgba));
            paths[i] = ZUNUserInfoAlbumDataBase::saveAlbumItem(picture, "u1");
            saved[i] = ZUNUserInfoAlbumDataBase::saveIdentifier("i" + std::to_string(i), "u1") ? 1 : 0;
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::string> distinct;
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_TRUE(paths[i]) << i;
        distinct.insert(*paths[i]);
        EXPECT_TRUE(saved[i]) << i;
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads)) << "no two pictures share a file";
    const auto loaded = ZUNUserInfoAlbumDataBase::loadImages("u1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), static_cast<std::size_t>(kThreads));
    const auto ids = ZUNUserInfoAlbumDataBase::loadAllIdentifiers("u1");
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->size(), static_cast<std::size_t>(kThreads)) << "no change of the list lost another";
}

}  // namespace
