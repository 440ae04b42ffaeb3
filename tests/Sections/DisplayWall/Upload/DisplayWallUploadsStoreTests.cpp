// The wall-photo uploads store: rows per user and wall, newest first, the
// widening of old tables and a store that failed to open.
#include <filesystem>

#include <gtest/gtest.h>

#include "General/Base/Database/ZUNUploadsDatabase.h"
#include "PlatformTest.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadModel.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadsDatabaseManager.h"
#include "Support/Database/DatabaseQueue.h"

namespace {

using Store = ZUNDisplayWallUploadsDatabaseManager;

ZUNDisplayWallUploadModel upload(const std::string& sendId, const std::string& userId, const std::string& wallId) {
    ZUNDisplayWallUploadModel model;
    model.sendId = sendId;
    model.userId = userId;
    model.wallId = wallId;
    model.wallName = "晒图-" + wallId;
    model.wallEndTime = 1900000000;
    model.picDescription = "描述 " + sendId;
    model.imageData = dataFromString("jpeg-" + sendId);
    return model;
}

std::vector<std::string> sendIds(const std::vector<std::shared_ptr<ZUNDisplayWallUploadModel>>& models) {
    std::vector<std::string> ids;
    for (const auto& model : models) ids.push_back(model->sendId.value_or("?"));
    return ids;
}

using DisplayWallUploadsStoreTest = PlatformTest;

TEST_F(DisplayWallUploadsStoreTest, ReadsTheUsersRowsNewestFirstPerWallAndForAllWalls) {
    for (const auto& row :
         {upload("1.5", "u1", "w1"), upload("2.5", "u1", "w2"), upload("3.5", "u2", "w1"), upload("4.5", "u1", "w1")}) {
        ASSERT_TRUE(Store::saveDisplayWallUpload(row));
    }
    EXPECT_EQ(sendIds(Store::displayWallUploadsFromDatabase("w1", "u1")), (std::vector<std::string>{"4.5", "1.5"}));
    EXPECT_EQ(sendIds(Store::displayWallUploadsFromDatabase("u1")), (std::vector<std::string>{"4.5", "2.5", "1.5"}));
    EXPECT_EQ(sendIds(Store::displayWallUploadsFromDatabase("u2")), (std::vector<std::string>{"3.5"}));

    const auto stored = Store::displayWallUploadsFromDatabase("w2", "u1");
    ASSERT_EQ(stored.size(), 1u);
    const auto expected = upload("2.5", "u1", "w2");
    EXPECT_EQ(stored[0]->wallName, expected.wallName);
    EXPECT_EQ(stored[0]->wallEndTime, expected.wallEndTime);
    EXPECT_EQ(stored[0]->picDescription, expected.picDescription);
    EXPECT_EQ(stored[0]->imageData, expected.imageData);
}

TEST_F(DisplayWallUploadsStoreTest, RemoveMatchesAllThreeKeysAndAnswersTrueWithoutAMatch) {
    ASSERT_TRUE(Store::saveDisplayWallUpload(upload("1.5", "u1", "w1")));
    ASSERT_TRUE(Store::saveDisplayWallUpload(upload("1.5", "u1", "w2")));
    ASSERT_TRUE(Store::saveDisplayWallUpload(upload("1.5", "u2", "w1")));

    EXPECT_TRUE(Store::removeDisplayWallUpload(upload("9.9", "u1", "w1")));
    EXPECT_EQ(Store::displayWallUploadsFromDatabase("u1").size(), 2u);

    EXPECT_TRUE(Store::removeDisplayWallUpload(upload("1.5", "u1", "w1")));
    EXPECT_EQ(sendIds(Store::displayWallUploadsFromDatabase("w2", "u1")), (std::vector<std::string>{"1.5"}));
    EXPECT_TRUE(Store::displayWallUploadsFromDatabase("w1", "u1").empty());
    EXPECT_EQ(Store::displayWallUploadsFromDatabase("u2").size(), 1u);
}

TEST_F(DisplayWallUploadsStoreTest, AnEmptyOrMissingUserReadsNothing) {
    ASSERT_TRUE(Store::saveDisplayWallUpload(upload("1.5", "", "w1")));
    EXPECT_TRUE(Store::displayWallUploadsFromDatabase("").empty());
    EXPECT_TRUE(Store::displayWallUploadsFromDatabase(std::nullopt).empty());
    EXPECT_TRUE(Store::displayWallUploadsFromDatabase("w1", "").empty());
}

TEST_F(DisplayWallUploadsStoreTest, AnOldTableGainsTheNameAndEndColumnsAndItsRowsReadEmptyValues) {
    {
        auto queue = ZUNUploadsDatabase::openQueue();
        ASSERT_TRUE(queue);
        queue->inDatabase([](Database& db) {
            ASSERT_TRUE(db.executeUpdate(
                "CREATE TABLE ZUNDisplayWallUploads (userId TEXT, wallId TEXT, sendId TEXT, picDescription TEXT, "
                "image BLOB)"));
            ASSERT_TRUE(
                db.executeUpdate("INSERT INTO ZUNDisplayWallUploads VALUES('u1', 'w1', '7.25', 'old', x'FFD8')"));
        });
        queue->close();
    }
    ASSERT_TRUE(Store::database());
    bool widened = false;
    Store::database()->inDatabase([&](Database& db) {
        widened = db.columnExists("ZUNDisplayWallUploads", "wallName") &&
                  db.columnExists("ZUNDisplayWallUploads", "wallEndTime");
    });
    EXPECT_TRUE(widened);
    const auto rows = Store::displayWallUploadsFromDatabase("u1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->wallName, "");
    EXPECT_EQ(rows[0]->wallEndTime, 0);
    EXPECT_EQ(rows[0]->picDescription, "old");
    EXPECT_TRUE(Store::checkAndAddColumn(Store::database()));
    EXPECT_FALSE(Store::checkAndAddColumn(nullptr));
}

TEST_F(DisplayWallUploadsStoreTest, AStoreThatCannotOpenRefusesWritesAndReadsNothingForGood) {
    // A folder where the file should be: the store cannot open.
    std::filesystem::create_directories(ZUNUploadsDatabase::path());
    EXPECT_FALSE(Store::database());
    EXPECT_FALSE(Store::saveDisplayWallUpload(upload("1.5", "u1", "w1")));
    EXPECT_FALSE(Store::removeDisplayWallUpload(upload("1.5", "u1", "w1")));
    EXPECT_TRUE(Store::displayWallUploadsFromDatabase("u1").empty());
    // Not tried again, even once the file could open.
    std::filesystem::remove(ZUNUploadsDatabase::path());
    EXPECT_FALSE(Store::database());
}

}  // namespace
