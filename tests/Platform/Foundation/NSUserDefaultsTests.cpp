#include "PlatformTest.h"

#include "CrashTesting.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>

#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/Foundation/PropertyList.h"

namespace fs = std::filesystem;

namespace {

class NSUserDefaultsTest : public PlatformTest {
protected:
    static std::shared_ptr<NSUserDefaults> defaults() { return NSUserDefaults::standardUserDefaults(); }
    static void restart() { NSUserDefaults::resetStandardUserDefaults(); }
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace

TEST_F(NSUserDefaultsTest, LivesInPreferencesUnderTheBundleIdentifier) {
    EXPECT_EQ(defaults()->path(),
              (PlatformSandbox::containerPath() / "Library/Preferences/com.example.zunapp.plist").string());
}

TEST_F(NSUserDefaultsTest, EveryPropertyListTypeSurvivesARestart) {
    const std::vector<std::pair<std::string, PlistValue>> entries = {
        {"bool", true},
        {"integer", std::int64_t{1} << 40},
        {"real", -2.75},
        {"string", "文字 & <text>"},
        {"date", PlistDate{1458000000.5}},
        {"data", NSData{0, 0xFE, 10}},
        {"array", PlistValue::Array{1, "a", false}},
        {"dictionary", PlistValue::Dictionary{{"version", 3}, {"files", PlistValue::Array{}}}},
    };
    for (const auto& [key, value] : entries) ASSERT_TRUE(defaults()->setPropertyList(value, key)) << key;
    EXPECT_TRUE(defaults()->synchronize());

    // The file is an XML property list on its own.
    const auto onDisk = PropertyList::readFile(defaults()->path());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->asDictionary()->size(), entries.size());

    restart();
    for (const auto& [key, value] : entries) {
        const auto back = defaults()->propertyListForKey(key);
        ASSERT_TRUE(back) << key;
        EXPECT_EQ(*back, value) << key;
    }
}

TEST_F(NSUserDefaultsTest, JsonValuesRoundTripAndAbsentDiffersFromNo) {
    const Json record = {{"version", 12}, {"files", {{{"path", "config/a.json"}, {"digest", "x"}}}}};
    ASSERT_TRUE(defaults()->setObject(record, "static_files_info_key"));
    defaults()->setBool(false, "flag");
    restart();

    EXPECT_EQ(defaults()->objectForKey("static_files_info_key"), record);
    EXPECT_EQ(defaults()->dictionaryForKey("static_files_info_key"), record);
    EXPECT_TRUE(defaults()->arrayForKey("static_files_info_key").is_null());
    EXPECT_TRUE(defaults()->objectForKey("missing").is_null());
    EXPECT_EQ(defaults()->objectForKey("flag"), Json(false));
    EXPECT_EQ(defaults()->dictionaryRepresentation(), (Json{{"flag", false}, {"static_files_info_key", record}}));

    defaults()->removeObjectForKey("flag");
    restart();
    EXPECT_TRUE(defaults()->objectForKey("flag").is_null());
}

TEST_F(NSUserDefaultsTest, NonPropertyListValuesAreRefusedAndTheStoredValueStays) {
    const Json original = {{"version", 1}, {"files", Json::array()}};
    ASSERT_TRUE(defaults()->setObject(original, "record"));
    ASSERT_TRUE(defaults()->synchronize());
    const std::string fileBefore = fileText(defaults()->path());

    const std::vector<std::pair<const char*, Json>> refused = {
        {"null", Json()},
        {"member null", Json{{"version", 2}, {"files", {{{"path", "a"}, {"digest", nullptr}}}}}},
        {"NaN", Json(std::nan(""))},
        {"invalid UTF-8", Json(std::string("\xFF"))},
        {"control character", Json(std::string("\x02"))},
    };
    for (const auto& [name, value] : refused) {
        NSErrorPtr error;
        EXPECT_FALSE(defaults()->setObject(value, "record", &error)) << name;
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->code(), NSPropertyListWriteInvalidError) << name;
        EXPECT_EQ(defaults()->objectForKey("record"), original) << name;
    }
    EXPECT_FALSE(defaults()->setDouble(INFINITY, "record"));
    EXPECT_FALSE(defaults()->setObject(1, std::string("bad\xFF key")));

    EXPECT_TRUE(defaults()->synchronize());
    EXPECT_EQ(fileText(defaults()->path()), fileBefore);
    restart();
    EXPECT_EQ(defaults()->objectForKey("record"), original);
}

TEST_F(NSUserDefaultsTest, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "\x01\x02 not a property list"},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"},
        {"not a dictionary", "<plist version=\"1.0\"><array><integer>1</integer></array></plist>"},
    };
    const std::string path = defaults()->path();
    for (const auto& [name, content] : cases) {
        restart();
        std::error_code ec;
        for (const char* suffix : {".corrupt", ".corrupt.2"}) fs::remove(path + suffix, ec);
        ASSERT_TRUE(writeStringToFile(content, path, true));
        // An earlier set-aside file is kept too.
        ASSERT_TRUE(writeStringToFile("older", path + ".corrupt", true));

        EXPECT_TRUE(defaults()->dictionaryRepresentation().empty()) << name;
        EXPECT_EQ(fileText(path + ".corrupt.2"), content) << name;
        EXPECT_EQ(fileText(path + ".corrupt"), "older") << name;

        defaults()->setInteger(5, "after");
        restart();
        EXPECT_EQ(defaults()->integerForKey("after"), 5) << name;
    }
}

TEST_F(NSUserDefaultsTest, OneUnreadableEntryCostsOnlyThatEntry) {
    const std::string path = defaults()->path();
    restart();
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>volume</key><integer>7</integer>"
        "<key>broken</key><date>0000-01-01T00:00:00Z</date>"
        "<key>name</key><string>kept</string></dict></plist>";
    ASSERT_TRUE(writeStringToFile(content, path, true));

    EXPECT_EQ(defaults()->integerForKey("volume"), 7);
    EXPECT_EQ(defaults()->stringForKey("name"), "kept");
    EXPECT_TRUE(defaults()->objectForKey("broken").is_null());
    EXPECT_EQ(fileText(path + ".corrupt"), content);  // the whole file as it was
    EXPECT_TRUE(defaults()->synchronize());
    restart();
    EXPECT_EQ(defaults()->integerForKey("volume"), 7);
    EXPECT_FALSE(fs::exists(path + ".corrupt.2"));  // the rewritten file reads whole
}

TEST_F(NSUserDefaultsTest, EveryValueTakenReadsBackEqualAfterARestart) {
    const double smallest = std::numeric_limits<double>::denorm_min();
    const std::vector<std::pair<const char*, PlistValue>> cases = {
        {"date with a fraction below 1e-4", PlistDate{1e9 + 2.384185791015625e-07}},
        {"date with a fraction that rounds to 0", PlistDate{1e-20}},
        {"tiny negative time", PlistDate{-1e-20}},
        {"smallest negative time", PlistDate{-smallest}},
        {"first storable second", PlistDate{-62135596800.0}},
        {"last storable time", PlistDate{std::nextafter(253402300800.0, 0.0)}},
        {"third", 1.0 / 3.0},
        {"smallest real", smallest},
        {"largest integer", std::numeric_limits<std::int64_t>::max()},
        {"text", " a\r\nb ]]> & < "},
        {"nested", PlistValue::Array{PlistValue::Dictionary{{"d", PlistDate{-0.5}}}}},
    };
    for (const auto& [name, value] : cases) {
        NSErrorPtr error;
        ASSERT_TRUE(defaults()->setPropertyList(value, name, &error)) << name;
        EXPECT_TRUE(defaults()->synchronize(&error)) << name;
    }
    restart();
    EXPECT_FALSE(fs::exists(defaults()->path() + ".corrupt"));
    for (const auto& [name, value] : cases) {
        const auto back = defaults()->propertyListForKey(name);
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(*back, value) << name;
    }
}

TEST_F(NSUserDefaultsTest, TypedReadsCoerceLikeTheDevice) {
    struct Case {
        const char* name;
        PlistValue stored;
        bool asBool;
        long asInteger;
        double asDouble;
        std::optional<std::string> asString;
    };
    const std::vector<Case> cases = {
        {"YES", "YES", true, 0, 0, "YES"},
        {"yes lower", "yes", true, 0, 0, "yes"},
        {"true", "true", true, 0, 0, "true"},
        {"TRUE", "TRUE", true, 0, 0, "TRUE"},
        {"NO", "NO", false, 0, 0, "NO"},
        {"one", "1", true, 1, 1, "1"},
        {"zero", "0", false, 0, 0, "0"},
        {"padded number", " 42 ", true, 42, 42, " 42 "},
        {"decimal text", "3.9", true, 3, 3.9, "3.9"},
        {"negative text", "-7", true, -7, -7, "-7"},
        {"word", "hello", false, 0, 0, "hello"},
        {"empty text", "", false, 0, 0, ""},
        {"bool yes", true, true, 1, 1, "1"},
        {"bool no", false, false, 0, 0, "0"},
        {"integer", 12, true, 12, 12, "12"},
        {"integer zero", 0, false, 0, 0, "0"},
        {"real", 2.5, true, 2, 2.5, "2.5"},
        {"negative real", -2.5, true, -2, -2.5, "-2.5"},
        {"array", PlistValue::Array{1}, false, 0, 0, std::nullopt},
        {"dictionary", PlistValue::Dictionary{}, false, 0, 0, std::nullopt},
        {"data", NSData{1}, false, 0, 0, std::nullopt},
        {"date", PlistDate{5}, false, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(defaults()->setPropertyList(c.stored, "k")) << c.name;
        EXPECT_EQ(defaults()->boolForKey("k"), c.asBool) << c.name;
        EXPECT_EQ(defaults()->integerForKey("k"), c.asInteger) << c.name;
        EXPECT_DOUBLE_EQ(defaults()->doubleForKey("k"), c.asDouble) << c.name;
        EXPECT_EQ(defaults()->stringForKey("k"), c.asString) << c.name;
    }
    defaults()->removeObjectForKey("k");
    EXPECT_FALSE(defaults()->boolForKey("k"));
    EXPECT_EQ(defaults()->integerForKey("k"), 0);
    EXPECT_EQ(defaults()->stringForKey("k"), std::nullopt);
}

TEST_F(NSUserDefaultsTest, SynchronizeReportsAFailedWriteAndRetries) {
    // The preferences folder's place is taken by a file, so nothing can be written.
    const fs::path blocked = sandboxRoot() / "blocked";
    ASSERT_TRUE(writeStringToFile("x", blocked.string(), true));
    NSUserDefaults store((blocked / "Preferences" / "app.plist").string());
    EXPECT_TRUE(store.setObject("v", "k"));
    NSErrorPtr error;
    EXPECT_FALSE(store.synchronize(&error));
    ASSERT_TRUE(error);

    fs::remove(blocked);
    EXPECT_TRUE(store.synchronize());
    NSUserDefaults reread((blocked / "Preferences" / "app.plist").string());
    EXPECT_EQ(reread.stringForKey("k"), "v");
}

TEST_F(NSUserDefaultsTest, AReinstallStartsWithEmptyDefaultsAndDoesNotWriteOldOnesBack) {
    ASSERT_TRUE(defaults()->setObject(Json("kept?"), "old"));
    PlatformSandbox::simulateReinstall();
    EXPECT_TRUE(defaults()->objectForKey("old").is_null());
    ASSERT_TRUE(defaults()->setObject(Json(1), "new"));
    restart();
    EXPECT_TRUE(defaults()->objectForKey("old").is_null());
    EXPECT_FALSE(defaults()->objectForKey("new").is_null());
}

TEST_F(NSUserDefaultsTest, SettingTheValueAKeyHoldsWritesNothingAndAnyOtherValueIsWritten) {
    struct Case {
        const char* what;
        PlistValue first, second;
        bool written;
    };
    const std::vector<Case> cases = {
        {"the same text", "v", "v", false},
        {"the same dictionary", PlistValue::Dictionary{{"a", PlistValue::Array{1, -0.5}}},
         PlistValue::Dictionary{{"a", PlistValue::Array{1, -0.5}}}, false},
        {"the same date", PlistDate{1458000000.5}, PlistDate{1458000000.5}, false},
        {"another text", "v", "w", true},
        {"YES for 1", 1, true, true},
        {"-0 for 0", 0.0, -0.0, true},
        {"a nested -0 for 0", PlistValue::Array{0.0}, PlistValue::Array{-0.0}, true},
        {"a dictionary with one more entry", PlistValue::Dictionary{{"a", 1}},
         PlistValue::Dictionary{{"a", 1}, {"b", 2}}, true},
    };
    const CrashTesting::ReplacementWatch file(defaults()->path(), (sandboxRoot() / "defaults-link").string());
    for (const auto& c : cases) {
        ASSERT_TRUE(defaults()->setPropertyList(c.first, "k")) << c.what;
        file.watch();
        ASSERT_TRUE(defaults()->setPropertyList(c.second, "k")) << c.what;
        EXPECT_EQ(file.replaced(), c.written) << c.what;
        EXPECT_TRUE(defaults()->synchronize()) << c.what;
        restart();
        const auto back = defaults()->propertyListForKey("k");
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(PropertyList::xmlString(*back), PropertyList::xmlString(c.second)) << c.what;
    }
}

TEST_F(NSUserDefaultsTest, AValueSetAgainAfterAFailedWriteIsWritten) {
    const fs::path blocked = sandboxRoot() / "blocked";
    ASSERT_TRUE(writeStringToFile("x", blocked.string(), true));
    const std::string path = (blocked / "Preferences" / "app.plist").string();
    NSUserDefaults store(path);
    EXPECT_TRUE(store.setObject("v", "k"));  // taken; the write failed
    fs::remove(blocked);
    EXPECT_TRUE(store.setObject("v", "k"));  // unchanged in memory, but not yet on disk
    EXPECT_EQ(NSUserDefaults(path).stringForKey("k"), "v");
}

TEST_F(NSUserDefaultsTest, ABatchWritesItsChangesOnceWhenItEndsOrWhenTheFileIsWrittenMeanwhile) {
    const CrashTesting::ReplacementWatch file(defaults()->path(), (sandboxRoot() / "defaults-link").string());
    const auto linkToFile = [&] { file.watch(); };
    const auto written = [&] { return file.replaced(); };
    const auto onDisk = [&](const std::string& key) { return NSUserDefaults(defaults()->path()).objectForKey(key); };
    ASSERT_TRUE(defaults()->setObject("before", "a"));
    linkToFile();
    {
        NSUserDefaults::Batch outer(defaults());
        {
            NSUserDefaults::Batch inner(defaults());
            defaults()->setBool(true, "flag");
            defaults()->setObject(Json(2), "version");
            defaults()->removeObjectForKey("a");
        }
        EXPECT_TRUE(defaults()->boolForKey("flag"));  // readers see the changes at once
        EXPECT_TRUE(defaults()->objectForKey("a").is_null());
        EXPECT_FALSE(written());  // the inner end is not the last
        EXPECT_EQ(onDisk("a"), Json("before"));
    }
    EXPECT_TRUE(written());
    EXPECT_EQ(onDisk("flag"), Json(true));
    EXPECT_EQ(onDisk("version"), Json(2));
    EXPECT_TRUE(onDisk("a").is_null());

    // A synchronize inside the batch writes what it holds; its end then has nothing left to write.
    {
        NSUserDefaults::Batch batch(defaults());
        defaults()->setObject("x", "b");
        linkToFile();
        EXPECT_TRUE(defaults()->synchronize());
        EXPECT_TRUE(written());
        EXPECT_EQ(onDisk("b"), Json("x"));
        linkToFile();
    }
    EXPECT_FALSE(written());
}

TEST_F(NSUserDefaultsTest, ABatchWhoseWriteFailsLeavesSynchronizeToReportAndRetry) {
    const fs::path blocked = sandboxRoot() / "blocked";
    ASSERT_TRUE(writeStringToFile("x", blocked.string(), true));
    const std::string path = (blocked / "Preferences" / "app.plist").string();
    auto store = std::make_shared<NSUserDefaults>(path);
    {
        NSUserDefaults::Batch batch(store);
        EXPECT_TRUE(store->setObject("v", "k"));
        EXPECT_TRUE(store->setObject("w", "l"));
    }
    NSErrorPtr error;
    EXPECT_FALSE(store->synchronize(&error));
    ASSERT_TRUE(error);
    fs::remove(blocked);
    EXPECT_TRUE(store->synchronize());
    NSUserDefaults reread(path);
    EXPECT_EQ(reread.stringForKey("k"), "v");
    EXPECT_EQ(reread.stringForKey("l"), "w");
}
