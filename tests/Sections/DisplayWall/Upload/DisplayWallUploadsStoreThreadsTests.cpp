// The uploads store used from several threads at once, as the launch's count
// (a global queue) meets the lists' saves and removals (the main thread).
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTest.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadModel.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadsDatabaseManager.h"

namespace {

using Store = ZUNDisplayWallUploadsDatabaseManager;
using DisplayWallUploadsStoreThreads = PlatformTest;

TEST_F(DisplayWallUploadsStoreThreads, ConcurrentSavesReadsAndRemovalsKeepEveryRowWhole) {
    constexpr int kThreads = 4;
    constexpr int kRows = 20;
    std::atomic<bool> readsFailed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &readsFailed] {
            for (int i = 0; i < kRows; ++i) {
                ZUNDisplayWallUploadModel upload;
                upload.userId = "u1";
                upload.wallId = "w" + std::to_string(t);
                upload.sendId = std::to_string(t) + "." + std::to_string(i);
                upload.wallName = "墙";
                upload.imageData = dataFromString(*upload.sendId);
                if (!Store::saveDisplayWallUpload(upload)) readsFailed = true;
                for (const auto& row : Store::displayWallUploadsFromDatabase("u1")) {
                    if (!row->sendId || !row->imageData || stringFromData(*row->imageData) != *row->sendId)
                        readsFailed = true;
                }
                if (i % 2 == 1 && !Store::removeDisplayWallUpload(upload)) readsFailed = true;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(readsFailed.load());
    EXPECT_EQ(Store::displayWallUploadsFromDatabase("u1").size(), static_cast<std::size_t>(kThreads * kRows / 2));
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(Store::displayWallUploadsFromDatabase("w" + std::to_string(t), "u1").size(),
                  static_cast<std::size_t>(kRows / 2));
}

}  // namespace
