#include "PlatformTest.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PropertyList.h"

namespace {

class NSBundleTest : public PlatformTest {
protected:
    std::shared_ptr<NSBundle> makeBundle(const std::vector<std::pair<std::string, std::string>>& files) {
        const auto root = sandboxRoot() / "bundle";
        for (const auto& [relative, text] : files) {
            std::filesystem::create_directories((root / relative).parent_path());
            EXPECT_TRUE(writeStringToFile(text, (root / relative).string(), true));
        }
        std::filesystem::create_directories(root);
        return NSBundle::bundleWithPath(root.string());
    }
};

}  // namespace

TEST_F(NSBundleTest, MainBundleInfoAndUrlTypes) {
    const auto bundle = NSBundle::mainBundle();
    EXPECT_EQ(bundle->bundleIdentifier(), "com.example.zunapp");
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleShortVersionString"), "1.0.0");
    EXPECT_TRUE(bundle->objectForInfoDictionaryKey("CFBundleVersion").is_string());
    EXPECT_TRUE(bundle->objectForInfoDictionaryKey("NoSuchKey").is_null());

    const Json types = bundle->URLTypes();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0]["CFBundleURLName"], "Default");
    EXPECT_EQ(types[0]["CFBundleURLSchemes"], Json::array({"zunapp"}));
}

TEST_F(NSBundleTest, ConfigurationPropertyListHasTheDeploymentKeys) {
    const auto path = NSBundle::mainBundle()->pathForResource("configuration", "plist");
    ASSERT_TRUE(path);
    const auto config = PropertyList::readFile(*path);
    ASSERT_TRUE(config && config->asDictionary());
    const Json json = config->toJson();
    EXPECT_TRUE(json["HOST"].get<std::string>().rfind("http", 0) == 0);
    EXPECT_EQ(json["FilePickerIsProductionEnvironment"], false);
    EXPECT_TRUE(json["FilePickerProjectName"].is_string());
    EXPECT_TRUE(json["WrenletDomainName"].is_string());
}

TEST_F(NSBundleTest, ResourcesByNameTypeAndSubdirectoryNeverLeaveTheBundle) {
    const auto bundle = makeBundle({{"static_files_info.json", "{}"}, {"static/html/a.html", "<p>"}});
    ASSERT_TRUE(bundle);
    const std::string root = bundle->bundlePath();
    EXPECT_EQ(bundle->pathForResource("static_files_info", "json"), root + "/static_files_info.json");
    EXPECT_EQ(bundle->pathForResource("static_files_info.json", ""), root + "/static_files_info.json");
    EXPECT_EQ(bundle->pathForResource("a", "html", "static/html"), root + "/static/html/a.html");
    EXPECT_FALSE(bundle->pathForResource("a", "html"));
    EXPECT_FALSE(bundle->pathForResource("static", ""));  // folders are not resources
    EXPECT_FALSE(bundle->pathForResource("../bundle/static_files_info", "json"));
    EXPECT_FALSE(bundle->pathForResource("a", "html", "/etc"));
    EXPECT_FALSE(bundle->pathForResource("", "json"));
    EXPECT_FALSE(NSBundle::bundleWithPath((sandboxRoot() / "none").string()));
}

TEST_F(NSBundleTest, MalformedOrMissingInfoPlistReadsAsEmpty) {
    EXPECT_TRUE(makeBundle({})->infoDictionary().empty());
    std::filesystem::remove_all(sandboxRoot() / "bundle");
    const auto broken = makeBundle({{"Info.plist", "<plist><dict><key>CFBundleIdentifier</key></dict></plist>"}});
    EXPECT_TRUE(broken->infoDictionary().is_object());
    EXPECT_TRUE(broken->infoDictionary().empty());
    EXPECT_EQ(broken->bundleIdentifier(), "");
    EXPECT_EQ(broken->URLTypes(), Json::array());
}

TEST_F(NSBundleTest, PreferredLocalizationFollowsTheDevicesLanguages) {
    const std::string info =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>CFBundleDevelopmentRegion</key><string>zh_CN</string></dict></plist>";
    const struct {
        const char* name;
        std::vector<std::string> folders;  // .lproj folders
        std::vector<std::string> languages;
        std::string expected;
    } cases[] = {
        {"no localizations: the development region", {}, {"en-US"}, "zh_CN"},
        {"exact, case and separator ignored", {"en", "zh-Hans", "ja"}, {"zh-hans"}, "zh-Hans"},
        {"first preferred language that exists", {"en", "ja"}, {"fr", "ja-JP", "en"}, "ja"},
        {"same language before the region", {"en", "zh_CN"}, {"zh-Hans-CN"}, "zh_CN"},
        {"nothing matches: the development region", {"en", "zh_CN"}, {"fr"}, "zh_CN"},
        {"nothing matches, no development region folder: the first", {"en", "ja"}, {"fr"}, "en"},
        {"Base is not a localization", {"Base", "ja"}, {"fr"}, "ja"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(sandboxRoot() / "bundle");
        std::vector<std::pair<std::string, std::string>> files = {{"Info.plist", info}};
        for (const auto& folder : c.folders) files.emplace_back(folder + ".lproj/Localizable.strings", "");
        const auto bundle = makeBundle(files);
        PlatformDevice::setPreferredLanguages(c.languages);
        EXPECT_EQ(bundle->preferredLocalizations(), std::vector<std::string>{c.expected}) << c.name;
    }
    EXPECT_EQ(NSBundle::mainBundle()->preferredLocalizations(), std::vector<std::string>{"zh_CN"});
}

// A strings table of the preferred localization, else of the bundle root;
// a missing text answers the default, or the key itself without one.
TEST_F(NSBundleTest, LocalizedStringsComeFromThePreferredLocalizationsTable) {
    const auto plist = [](const std::string& entries) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
    };
    const auto bundle = makeBundle({
        {"Info.plist", plist("<key>CFBundleDevelopmentRegion</key><string>en</string>")},
        {"en.lproj/Recruitment.strings", plist("<key>职位列表</key><string>Positions</string>")},
        {"zh-Hans.lproj/Recruitment.strings", plist("<key>职位列表</key><string>职位</string>")},
        {"Recruitment.strings", plist("<key>个人中心</key><string>我的</string><key>数字</key><integer>3</integer>")},
        {"zh-Hans.lproj/Broken.strings", "\"职位列表\" = \"职位\";"},
    });
    const struct {
        std::vector<std::string> languages;
        const char* key;
        const char* value;
        const char* table;
        const char* expected;
    } cases[] = {
        {{"zh-Hans"}, "职位列表", "", "Recruitment", "职位"},
        {{"en-US"}, "职位列表", "", "Recruitment", "Positions"},
        {{"zh-Hans"}, "个人中心", "", "Recruitment", "我的"},
        {{"zh-Hans"}, "关于澜庭", "", "Recruitment", "关于澜庭"},
        {{"zh-Hans"}, "关于澜庭", "About", "Recruitment", "About"},
        {{"zh-Hans"}, "数字", "", "Recruitment", "数字"},
        {{"zh-Hans"}, "职位列表", "", "Broken", "职位列表"},
        {{"zh-Hans"}, "职位列表", "", "", "职位列表"},
    };
    for (const auto& c : cases) {
        PlatformDevice::setPreferredLanguages(c.languages);
        EXPECT_EQ(bundle->localizedStringForKey(c.key, c.value, c.table), c.expected)
            << c.key << " in " << c.table << " for " << c.languages.front();
    }
}
