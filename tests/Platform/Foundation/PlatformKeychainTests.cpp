#include "PlatformTest.h"

#include "CrashTesting.h"

#include <sys/stat.h>
#include <fstream>

#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace {

class PlatformKeychainTest : public PlatformTest {
protected:
    static unsigned modeOf(const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace

TEST_F(PlatformKeychainTest, ItemsAreKeyedByServiceAndAccount) {
    ASSERT_TRUE(PlatformKeychain::setString("one", "app", "ZUN_DEVICE_ID"));
    ASSERT_TRUE(PlatformKeychain::setString("two", "sdk", "ZUN_DEVICE_ID"));
    ASSERT_TRUE(PlatformKeychain::setString("three", "app", "user"));
    ASSERT_TRUE(PlatformKeychain::setString("uno", "app", "ZUN_DEVICE_ID"));  // replaces

    EXPECT_EQ(PlatformKeychain::stringForService("app", "ZUN_DEVICE_ID"), "uno");
    EXPECT_EQ(PlatformKeychain::stringForService("sdk", "ZUN_DEVICE_ID"), "two");
    EXPECT_EQ(PlatformKeychain::stringForService("app", "user"), "three");

    NSErrorPtr error;
    EXPECT_TRUE(PlatformKeychain::deleteItem("app", "user"));
    EXPECT_FALSE(PlatformKeychain::stringForService("app", "user", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), PlatformKeychain::ItemNotFound);
    EXPECT_FALSE(PlatformKeychain::deleteItem("app", "user", &error));
    EXPECT_EQ(error->code(), PlatformKeychain::ItemNotFound);
}

TEST_F(PlatformKeychainTest, SecretsWithAnyBytesRoundTrip) {
    const std::string secret("to\0ken\xFF\n", 8);
    ASSERT_TRUE(PlatformKeychain::setString(secret, "app", "binary"));
    ASSERT_TRUE(PlatformKeychain::setString("", "app", "empty"));
    EXPECT_EQ(PlatformKeychain::stringForService("app", "binary"), secret);
    EXPECT_EQ(PlatformKeychain::stringForService("app", "empty"), "");
}

TEST_F(PlatformKeychainTest, SurvivesAReinstallInPrivateFilesWithoutPlainSecrets) {
    ASSERT_TRUE(PlatformKeychain::setString("SECRET-DEVICE-ID-1234", "app", "ZUN_DEVICE_ID"));
    PlatformSandbox::simulateReinstall();
    EXPECT_EQ(PlatformKeychain::stringForService("app", "ZUN_DEVICE_ID"), "SECRET-DEVICE-ID-1234");

    const std::string path = PlatformKeychain::filePath();
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf((PlatformSandbox::keychainDirectory() / "device.key").string()), 0600u);
    EXPECT_EQ(modeOf(PlatformSandbox::keychainDirectory().string()), 0700u);
    const std::string content = fileText(path);
    EXPECT_EQ(content.find("SECRET-DEVICE-ID"), std::string::npos);
    EXPECT_EQ(content.find("ZUN_DEVICE_ID"), std::string::npos);
}

TEST_F(PlatformKeychainTest, ADamagedFileIsReportedThenSetAsideByTheNextChange) {
    ASSERT_TRUE(PlatformKeychain::setString("v", "app", "a"));
    const std::string path = PlatformKeychain::filePath();
    std::string damaged = fileText(path);
    damaged[damaged.size() - 1] ^= 0x01;
    ASSERT_TRUE(writeStringToFile(damaged, path, true));

    NSErrorPtr error;
    EXPECT_FALSE(PlatformKeychain::stringForService("app", "a", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), PlatformKeychain::Unreadable);
    EXPECT_EQ(fileText(path), damaged);  // a read changes nothing

    ASSERT_TRUE(PlatformKeychain::setString("new", "app", "b"));
    EXPECT_EQ(fileText(path + ".corrupt"), damaged);
    EXPECT_EQ(PlatformKeychain::stringForService("app", "b"), "new");
    EXPECT_FALSE(PlatformKeychain::stringForService("app", "a"));
}

TEST_F(PlatformKeychainTest, NamesThatAreNotTextAreRefused) {
    NSErrorPtr error;
    EXPECT_FALSE(PlatformKeychain::setString("v", std::string("\xFF"), "a", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), PlatformKeychain::InvalidArgument);
}

TEST_F(PlatformKeychainTest, AnItemSetToTheSecretItHoldsIsNotWrittenAgain) {
    struct Case {
        const char* what;
        std::string value, service, account;
        bool written;
    };
    const std::vector<Case> cases = {
        {"the same secret", "v", "app", "a", false},
        {"another secret", "w", "app", "a", true},
        {"the empty secret", "", "app", "a", true},
        {"the same secret under another account", "", "app", "b", true},
        {"the same secret under another service", "", "sdk", "b", true},
        {"the same again", "", "sdk", "b", false},
    };
    ASSERT_TRUE(PlatformKeychain::setString("v", "app", "a"));
    const std::string path = PlatformKeychain::filePath();
    const CrashTesting::ReplacementWatch file(path, (sandboxRoot() / "keychain-link").string());
    for (const auto& c : cases) {
        file.watch();
        const auto changes = PlatformKeychain::changeCount();
        ASSERT_TRUE(PlatformKeychain::setString(c.value, c.service, c.account)) << c.what;
        EXPECT_EQ(file.replaced(), c.written) << c.what;
        EXPECT_GT(PlatformKeychain::changeCount(), changes) << c.what;
        EXPECT_EQ(PlatformKeychain::stringForService(c.service, c.account), c.value) << c.what;
    }

    // A file that does not read is no proof of the item: it is set aside and the item written.
    std::string damaged = fileText(path);
    damaged[damaged.size() - 1] ^= 0x01;
    ASSERT_TRUE(writeStringToFile(damaged, path, true));
    ASSERT_TRUE(PlatformKeychain::setString("", "sdk", "b"));
    EXPECT_EQ(fileText(path + ".corrupt"), damaged);
    EXPECT_EQ(PlatformKeychain::stringForService("sdk", "b"), "");
}
