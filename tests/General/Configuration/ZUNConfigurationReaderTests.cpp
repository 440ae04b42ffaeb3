/*
 * Checks how configuration lookups answer for present, absent and malformed settings, and which
 * server addresses are accepted. Apart from the first test, each one points the platform's bundle
 * path at a TestBundle directory in the sandbox, writes configuration.plist there (or leaves it
 * out) and only then obtains a reader. The loops build a new reader for each list, so an answer
 * cannot come from the list before it. The last test follows the address on into the request
 * manager's base URL.
 */
#include "General/Configuration/ZUNConfigurationReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"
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
        // Without a body nothing is written, but a list left by an earlier call stays in place, so
        // a test that reuses the directory removes or overwrites it itself.
        if (plistBody) {
            // The temporary stream closes at the end of the statement, so the text is in the file
            // before a reader opens it.
            std::ofstream(bundle / "configuration.plist") << *plistBody;
        }
        PlatformSandbox::setBundlePath(bundle);
    }

    // Puts the entries into the plist envelope as they are, without escaping, so they must already
    // be well-formed key and value elements.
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
    // The shared reader has to answer from the bundle just set, even if an earlier test in the
    // same process has asked for it.
    const auto reader = ZUNConfigurationReader::reader();
    EXPECT_EQ(reader->objectForKey("HOST"), "https://example.test");
    EXPECT_TRUE(reader->objectForKey("WrenletDomainName").is_null());
}

TEST_F(ZUNConfigurationReaderTest, MissingOrUnusableListLeavesConfigNull) {
    // The three bodies stand for no file, text that is not XML, and a well-formed list whose root
    // is an array instead of a dictionary. Lookups on the null config must still answer, with null
    // or false.
    for (const std::optional<std::string>& body :
         {std::optional<std::string>(), std::optional<std::string>("not a property list"),
          std::optional<std::string>("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>")}) {
        useBundle(body);
        ZUNConfigurationReader reader;
        EXPECT_TRUE(reader.config().is_null());
        EXPECT_TRUE(reader["HOST"].is_null());
        EXPECT_FALSE(reader.boolForKey(ZUNConfigurationFilePickerIsProductionEnvironmentKey));
        // Clears the directory for the next body. In the first round there is no file, and remove
        // then just returns false.
        std::filesystem::remove(sandboxRoot() / "TestBundle" / "configuration.plist");
    }
}

TEST_F(ZUNConfigurationReaderTest, ProductionFlagReadsAsBool) {
    struct Case {
        const char* entry;
        bool expected;
    };
    // Strings, integers and plist booleans are all accepted, and a string is judged by its
    // content: yes in small letters is true, the text 0 is false.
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
    // Only creates the directory and sets the bundle path; the loop writes the lists.
    useBundle(std::nullopt);
    for (const auto& c : cases) {
        // Opening the stream truncates the file, so each case replaces the previous list
        // completely.
        std::ofstream(sandboxRoot() / "TestBundle" / "configuration.plist")
            << dictionary(std::string("<key>FilePickerIsProductionEnvironment</key>") + c.entry);
        ZUNConfigurationReader reader;
        EXPECT_EQ(reader.boolForKey(ZUNConfigurationFilePickerIsProductionEnvironmentKey), c.expected) << c.entry;
    }
    std::ofstream(sandboxRoot() / "TestBundle" / "configuration.plist") << dictionary("");
    EXPECT_FALSE(ZUNConfigurationReader().boolForKey(ZUNConfigurationFilePickerIsProductionEnvironmentKey));
}

// The application server's address is taken only over https, or plain http
// to the loopback host, as every SDK's; the request pipeline's base URL is it.
TEST_F(ZUNConfigurationReaderTest, TheApplicationServerIsHTTPSOrLoopback) {
    struct Case {
        const char* entry;
        std::optional<std::string> url;
    };
    // An accepted address comes back unchanged, with its port and trailing slash. A bare host name
    // has no scheme and is refused, as is a value that is not a string.
    const Case cases[] = {
        {"<key>HOST</key><string>https://api.lantingmail.com</string>", "https://api.lantingmail.com"},
        {"<key>HOST</key><string>http://127.0.0.1:8080</string>", "http://127.0.0.1:8080"},
        {"<key>HOST</key><string>http://localhost:9000/</string>", "http://localhost:9000/"},
        {"<key>HOST</key><string>http://api.lantingmail.com</string>", std::nullopt},
        {"<key>HOST</key><string>ftp://api.lantingmail.com</string>", std::nullopt},
        {"<key>HOST</key><string>api.lantingmail.com</string>", std::nullopt},
        {"<key>HOST</key><string></string>", std::nullopt},
        {"<key>HOST</key><integer>1</integer>", std::nullopt},
        {"", std::nullopt},
    };
    useBundle(std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        std::ofstream(sandboxRoot() / "TestBundle" / "configuration.plist") << dictionary(c.entry);
        const auto url = ZUNConfigurationReader().applicationServerURL();
        // A refused address becomes nullopt here, so both outcomes compare directly with the
        // table.
        EXPECT_EQ(url ? std::optional<std::string>(url->absoluteString()) : std::nullopt, c.url);
    }
    // The refusal must carry over to the request manager: it may not fall back on the raw HOST
    // text.
    std::ofstream(sandboxRoot() / "TestBundle" / "configuration.plist")
        << dictionary("<key>HOST</key><string>http://api.lantingmail.com</string>");
    EXPECT_FALSE(ZUNHTTPRequestOperationManager().baseURL());
}

}  // namespace
