#include "General/Configuration/ZUNConfigurationReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "Platform/Foundation/PlatformSandbox.h"
#include "PlatformTest.h"

namespace {

class ZUNConfigurationReaderTest : public PlatformTest {
protected:
    // A bundle of its own holding configuration.plist with the given body
    // (none: no such resource).
    void useBundle(const std::optional<std::string>& plistBody) {
        const auto bundle = sandboxRoot() / "TestBundle";
        std::filesystem::create_directories(bundle);
        if (plistBody) {
            std::ofstream(bundle / "configuration.plist") << *plistBody;
        }
        PlatformSandbox::setBundlePath(bundle);
    }

    static std::string dictionary(const std::string& entries) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
               "</dict></plist>\n";
    }
};

TEST_F(ZUNConfigurationReaderTest, ShippedBundleAnswersItsKeys) {
    const auto reader = ZUNConfigurationReader::reader();
    EXPECT_EQ(reader, ZUNConfigurationReader::reader());
    EXPECT_TRUE((*reader)[ZUNConfigurationHostKey].is_string());
    EXPECT_TRUE((*reader)[ZUNConfigurationFilePickerProjectNameKey].is_string());
    EXPECT_TRUE(reader->objectForKey("WrenletDomainName").is_string());
    EXPECT_TRUE(reader->objectForKey("NoSuchKey").is_null());
}

TEST_F(ZUNConfigurationReaderTest, MissingKeyAnswersNull) {
    useBundle(dictionary("<key>HOST</key><string>https://example.test</string>"));
    const auto reader = ZUNConfigurationReader::reader();
    EXPECT_EQ(reader->objectForKey("HOST"), "https://example.test");
    EXPECT_TRUE(reader->objectForKey("WrenletDomainName").is_null());
}

TEST_F(ZUNConfigurationReaderTest, MissingOrUnusableListLeavesConfigNull) {
    for (const std::optional<std::string>& body :
         {std::optional<std::string>(), std::optional<std::string>("not a property list"),
          std::optional<std::string>("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>")}) {
        useBundle(body);
        ZUNConfigurationReader reader;
        EXPECT_TRUE(reader.config().is_null());
        EXPECT_TRUE(reader["HOST"].is_null());
        EXPECT_FALSE(reader.boolForKey(ZUNConfigurationFilePickerIsProductionEnvironmentKey));
        std::filesystem::remove(sandboxRoot() / "TestBundle" / "configuration.plist");
    }
}

TEST_F(ZUNConfigurationReaderTest, ProductionFlagReadsAsBool) {
    struct Case {
        const char* entry;
        bool expected;
    };
    const Case cases[] = {
        {"<string>YES</string>", true},
        {"<integer>1</integer>", true},
        {"<true/>", true},
        {"<false/>", false},
        {"<string>NO</string>", false},
        {"<integer>0</integer>", false},
        {"<string>yes</string>", true},
        {"<string>0</string>", false},
        {"<string></string>", false},
    };
    useBundle(std::nullopt);
    for (const auto& c : cases) {
        std::ofstream(sandboxRoot() / "TestBundle" / "configuration.plist")
            << dictionary(std::string("<key>FilePickerIsProductionEnvironment</key>") + c.entry);
        ZUNConfigurationReader reader;
        EXPECT_EQ(reader.boolForKey(ZUNConfigurationFilePickerIsProductionEnvironmentKey), c.expected) << c.entry;
    }
    std::ofstream(sandboxRoot() / "TestBundle" / "configuration.plist") << dictionary("");
    EXPECT_FALSE(ZUNConfigurationReader().boolForKey(ZUNConfigurationFilePickerIsProductionEnvironmentKey));
}

}  // namespace
