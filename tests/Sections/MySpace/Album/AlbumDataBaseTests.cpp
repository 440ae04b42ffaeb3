#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "AlbumTestSupport.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSUserDefaults.h"

namespace {

using Store = ZUNUserInfoAlbumDataBase;

class AlbumDataBaseTest : public PlatformTest {
protected:
    static ZUNPrivateAlbumModel serverPhoto(const std::string& id) {
        ZUNPrivateAlbumModel model;
        model.identifier = id;
        return model;
    }
    static ZUNPrivateAlbumModel localPhoto(std::uint8_t shade = 90) {
        ZUNPrivateAlbumModel model;
        std::vector<std::uint8_t> rgba(6 * 4 * 4, shade);
        model.image = UIImage::imageWithRGBAData(6, 4, std::move(rgba));
        return model;
    }
    static std::vector<std::string> pictureFilesOf(const std::string& id) {
        std::vector<std::string> names;
        const auto folder = ZUNUserInfoAlbumDataBase::path(id);
        if (!folder || !std::filesystem::exists(*folder)) return names;
        for (const auto& file : std::filesystem::directory_iterator(*folder))
            names.push_back(file.path().filename().string());
        return names;
    }
};

TEST_F(AlbumDataBaseTest, PendingDeletionsAreAListPerUserWithoutDuplicates) {
    EXPECT_EQ(Store::loadAllIdentifiers("u1"), std::nullopt) << "never written";
    EXPECT_TRUE(Store::saveAlbumItem(serverPhoto("i1"), "u1"));
    EXPECT_FALSE(Store::saveAlbumItem(serverPhoto("i1"), "u1")) << "already pending";
    EXPECT_TRUE(Store::saveIdentifier("i2", "u1"));
    EXPECT_FALSE(Store::saveIdentifier("", "u1"));
    EXPECT_EQ(Store::loadAllIdentifiers("u1"), (std::vector<std::string>{"i1", "i2"}));
    EXPECT_TRUE(pictureFilesOf("u1").empty()) << "a server photo writes no file";
    EXPECT_EQ(Store::loadAllIdentifiers("u2"), std::nullopt) << "another user's list is separate";

    Store::deleteIdentifier("i9", "u1");
    Store::deleteIdentifier("i1", "u1");
    Store::deleteIdentifier("i2", "u1");
    EXPECT_EQ(Store::loadAllIdentifiers("u1"), std::vector<std::string>{}) << "an empty list stays stored";
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey("u1-ZUNUserInfoAlbumIdentifierKey"), Json::array());

    // Nobody logged in: no list at all.
    EXPECT_EQ(Store::loadAllIdentifiers(std::nullopt), std::nullopt);
    EXPECT_FALSE(Store::saveIdentifier("i3", std::nullopt));
}

TEST_F(AlbumDataBaseTest, AStoredListThatIsNotOneOfIdsGivesOnlyItsIds) {
    struct Case {
        Json stored;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {Json{"a", 3, "b", "a", "", Json::array()}, {"a", "b"}},
        {Json{{"a", "b"}}, {}},
        {Json("a"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        NSUserDefaults::standardUserDefaults()->setObject(c.stored, "u1-ZUNUserInfoAlbumIdentifierKey");
        EXPECT_EQ(Store::loadAllIdentifiers("u1"), c.ids);
        EXPECT_TRUE(Store::saveIdentifier("z", "u1"));
        auto expected = c.ids;
        expected.push_back("z");
        EXPECT_EQ(Store::loadAllIdentifiers("u1"), expected);
    }
}

// An id from the server names a folder and a key only when it cannot leave
// the user's folder or share another user's place.
TEST_F(AlbumDataBaseTest, UnsafeUserIdsNameNoFolderAndNoKey) {
    const std::string unsafe[] = {"", ".", "..", "a/b", "../u2", "/", "a\\b", std::string("a\0b", 3)};
    for (const auto& id : unsafe) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Store::path(id), std::nullopt);
        EXPECT_EQ(Store::identifierKey(id), std::nullopt);
        EXPECT_FALSE(Store::saveIdentifier("i1", id));
        EXPECT_EQ(Store::saveAlbumItem(localPhoto(), id), std::nullopt);
        EXPECT_EQ(Store::loadImages(id), std::nullopt);
    }
    const auto documents = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true).front();
    EXPECT_EQ(Store::path("u1"), documents + "/u1/image");
    EXPECT_EQ(Store::path("a.b"), documents + "/a.b/image");
    EXPECT_EQ(Store::identifierKey("u1"), "u1-ZUNUserInfoAlbumIdentifierKey");
    // Nothing was written outside the users' folders.
    namespace fs = std::filesystem;
    EXPECT_FALSE(fs::exists(fs::path(documents) / "a"));
    EXPECT_FALSE(fs::exists(fs::path(documents).parent_path() / "u2"));
    EXPECT_FALSE(fs::exists(fs::path(documents) / "image"));
}

// The clock stands still here, so every picture is saved in the same
// instant: each still gets a file of its own.
TEST_F(AlbumDataBaseTest, PicturesSavedInTheSameInstantGetFilesOfTheirOwn) {
    std::set<std::string> paths;
    for (std::uint8_t shade = 10; shade < 60; shade += 10) {
        const auto path = Store::saveAlbumItem(localPhoto(shade), "u1");
        ASSERT_TRUE(path);
        EXPECT_EQ(path->rfind(*Store::path("u1") + "/", 0), 0u) << *path;
        paths.insert(*path);
    }
    EXPECT_EQ(paths.size(), 5u);
    const auto loaded = Store::loadImages("u1");
    ASSERT_TRUE(loaded);
    std::set<std::string> shades;
    for (const auto& stored : *loaded) {
        EXPECT_TRUE(paths.count(stored.path)) << stored.path;
        shades.insert(std::to_string(stored.image->pixelData().at(0)));
    }
    EXPECT_EQ(shades.size(), 5u) << "no picture overwrote another";
    EXPECT_EQ(Store::loadImages("u2"), std::nullopt) << "another user's folder is separate";

    for (const auto& path : paths) Store::deleteImageByFileURL(path);
    Store::deleteImageByFileURL(std::string());
    EXPECT_EQ(Store::loadImages("u1"), std::nullopt) << "an empty folder gives none";
}

TEST_F(AlbumDataBaseTest, LoadingSkipsFilesThatAreNoPicture) {
    ASSERT_TRUE(Store::saveAlbumItem(localPhoto(), "u1"));
    const std::string folder = *Store::path("u1");
    ASSERT_TRUE(writeDataToFile(dataFromString("not a picture"), folder + "/1.0", true));
    auto png = UIImagePNGRepresentation(localPhoto().image);
    ASSERT_TRUE(writeDataToFile(NSData(png->begin(), png->begin() + 50), folder + "/2.0", true));
    ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath(folder + "/3.0", true));
    const auto loaded = Store::loadImages("u1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), 1u);
    EXPECT_FALSE(Store::saveAlbumItem(ZUNPrivateAlbumModel(), "u1")) << "no picture, no file";
}

}  // namespace
