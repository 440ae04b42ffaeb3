#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/UIApplication.h"
#include "PlatformTest.h"
#include "Sections/Shared/Games/Model/ZUNAppScanner.h"

namespace fs = std::filesystem;

namespace {

using Codes = std::vector<std::string>;
const char* const kGameMap = "config/switches/game-map.json";

// A device with its own bundle (so the test decides the game map's bundle
// copy) and installed package, where "installing" a game registers a handler
// for its URL scheme.
class AppScanner : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        bundle_ = sandboxRoot() / "bundle";
        fs::create_directories(bundle_ / "static");
        fs::copy_file(fs::path(ZUN_TEST_RESOURCES_DIR) / "Info.plist", bundle_ / "Info.plist");
        PlatformSandbox::setBundlePath(bundle_);
        installed_ = ZUNStaticFilesManager::manager()->path();
        fs::create_directories(installed_);
    }

    static void write(const fs::path& file, const std::string& content) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    void installPackageFile(const std::string& content) { write(installed_ / kGameMap, content); }
    void ship(const std::string& content) { write(bundle_ / "static" / kGameMap, content); }
    static void installGame(const std::string& scheme) {
        UIApplication::sharedApplication()->registerURLHandler(scheme, [](const NSURL&) { return true; });
    }
    static void postUpdate(std::vector<std::string> files) {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNStaticFilesManagerUpdateFilesSucceedNotification, nullptr,
            Json{{ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey, files}});
    }

    fs::path bundle_;
    fs::path installed_;
};

TEST_F(AppScanner, CodesOfTheInstalledGamesInGameMapOrder) {
    installPackageFile(R"({"Android": {"games": [{"code": "a1", "scheme": "gamea://"}]},
        "iOS": {"games": [
            {"code": "g30", "scheme": "gamethree://open"},
            {"code": "g10", "scheme": "gameone://"},
            {"code": "g20", "scheme": "gametwo://"},
            {"code": "g40", "scheme": "gamethree://other"},
            {"scheme": "gametwo://nocode"},
            {"code": 50, "scheme": "gametwo://numbercode"},
            "g60"]}})");
    installGame("gamethree");
    installGame("gametwo");
    installGame("gamea");
    EXPECT_EQ(ZUNAppScanner::scanner()->installedAppsGameCode(), (Codes{"g30", "g20", "g40"}));
    EXPECT_EQ(ZUNAppScanner::scanner(), ZUNAppScanner::scanner());
    // Every object is an entry, a code that is no text counts as absent, and
    // an installed entry without a code names no game.
    const auto map = ZUNAppScannerGameMapModel::currentModel();
    ASSERT_EQ(map->games.size(), 6u);
    EXPECT_FALSE(map->games[5]->code);
    EXPECT_TRUE(map->games[5]->hasInstalled());
}

// Entries that can never count as installed, whatever the device holds: the
// scheme must be a custom scheme's URL that the system can open.
TEST_F(AppScanner, OnlyAnOpenableCustomSchemeCountsAsInstalled) {
    struct Case {
        const char* label;
        Json scheme;  // null: no "scheme" key
    };
    const Case cases[] = {
        {"empty scheme", ""},
        {"missing scheme", nullptr},
        {"scheme not a text", 7},
        {"web address", "https://games.lantingmail.com/"},
        {"plain web address", "http://games.lantingmail.com/"},
        {"file address", "file:///tmp/game"},
        {"not a URL", "game one://"},
        {"no handler for the scheme", "notinstalled://"},
    };
    for (const auto& scheme : {"http", "https", "file", "notinstalled-other"}) installGame(scheme);
    Json games = Json::array();
    for (const auto& c : cases) {
        Json entry = {{"code", c.label}};
        if (!c.scheme.is_null()) entry["scheme"] = c.scheme;
        games.push_back(entry);
    }
    games.push_back({{"code", "g10"}, {"scheme", "gameone://"}});
    installGame("gameone");
    installPackageFile(Json{{"iOS", {{"games", games}}}}.dump());

    EXPECT_EQ(ZUNAppScanner::scanner()->installedAppsGameCode(), Codes{"g10"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ZUNAppScannerGameModel entry;
        if (c.scheme.is_string()) entry.scheme = c.scheme.get<std::string>();
        EXPECT_FALSE(entry.hasInstalled());
    }
}

TEST_F(AppScanner, WithoutAUsableGameMapNoGameIsInstalled) {
    installGame("gameone");
    const char* const files[] = {
        R"({"iOS": {}})",
        R"({"Android": {"games": [{"code": "g10", "scheme": "gameone://"}]}})",
        R"({"iOS": {"games": {"code": "g10", "scheme": "gameone://"}}})",
        R"({"iOS": "gameone://"})",
    };
    for (const auto* file : files) {
        SCOPED_TRACE(file);
        installPackageFile(file);
        EXPECT_TRUE(ZUNAppScannerGameMapModel::initWithPath(kGameMap)->games.empty());
    }
    // No file in the package nor in the bundle.
    fs::remove(installed_ / kGameMap);
    EXPECT_TRUE(ZUNAppScanner::scanner()->installedAppsGameCode().empty());
}

TEST_F(AppScanner, TheBundleCopyServesWhileThePackageHasNone) {
    ship(R"({"iOS": {"games": [{"code": "g10", "scheme": "gameone://"}, {"code": "g20", "scheme": "gametwo://"}]}})");
    installGame("gametwo");
    EXPECT_EQ(ZUNAppScanner::scanner()->installedAppsGameCode(), Codes{"g20"});
}

// The codes follow the game map, and only the game map: a game installed
// while the app runs counts from the next update that brings a new map.
TEST_F(AppScanner, AnUpdateOfTheGameMapRescansAndOtherUpdatesKeepTheCodes) {
    installPackageFile(R"({"iOS": {"games": [{"code": "g10", "scheme": "gameone://"},
                                             {"code": "g20", "scheme": "gametwo://"}]}})");
    installGame("gameone");
    auto scanner = ZUNAppScanner::scanner();
    EXPECT_EQ(scanner->installedAppsGameCode(), Codes{"g10"});

    installGame("gametwo");
    postUpdate({"config/misc/comment.json", "html/a.html"});
    runUntilIdle();
    EXPECT_EQ(scanner->installedAppsGameCode(), Codes{"g10"});

    installPackageFile(R"({"iOS": {"games": [{"code": "g20", "scheme": "gametwo://"},
                                             {"code": "g10", "scheme": "gameone://"},
                                             {"code": "g30", "scheme": "gamethree://"}]}})");
    postUpdate({kGameMap});
    runUntilIdle();
    EXPECT_EQ(scanner->installedAppsGameCode(), (Codes{"g20", "g10"}));

    // A new map without iOS games empties the codes.
    installPackageFile(R"({"Android": {"games": []}, "iOS": {"games": []}})");
    postUpdate({kGameMap});
    runUntilIdle();
    EXPECT_TRUE(scanner->installedAppsGameCode().empty());
}

}  // namespace
