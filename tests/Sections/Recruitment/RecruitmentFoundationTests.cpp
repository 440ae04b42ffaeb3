#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "Platform/CommonCrypto/CommonCryptor.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRDes.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Foundation/LoginUser.h"
#include "Sections/Recruitment/Foundation/RecruitmentKeys.h"
#include "Sections/Recruitment/Model/FieldObj.h"

namespace {

class RecruitmentFoundationTest : public PlatformTest {};

// DES-CBC with PKCS#7 padding straight from the platform's cipher: the
// independent reading of what HRDes sends.
NSData recruitRawDES(CCOperation operation, const NSData& data, std::string_view key, std::string_view vector) {
    return CCCrypt(operation, kCCAlgorithmDES, kCCOptionPKCS7Padding, NSData(key.begin(), key.end()),
                   NSData(vector.begin(), vector.end()), data)
        .data;
}

TEST_F(RecruitmentFoundationTest, DESEnciphersAllUTF8BytesBelowTheBufferSize) {
    const std::string key = "Ab3dE6gH";
    const std::string vector = "12345678";
    const std::string texts[] = {"", "passport", "玩家账号", std::string(1023, 'x')};
    for (const auto& text : texts) {
        const auto cipher = HRDes::encryptUseDES(text, key, vector);
        ASSERT_TRUE(cipher) << text.size();
        const auto bytes = base64DecodedData(*cipher);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), (text.size() / 8 + 1) * 8);
        const NSData plain = recruitRawDES(kCCDecrypt, *bytes, key, vector);
        EXPECT_EQ(std::string(plain.begin(), plain.end()), text);
        EXPECT_EQ(HRDes::decryptUseDES(*cipher, key, vector), text);
    }
    EXPECT_FALSE(HRDes::encryptUseDES(std::string(1024, 'x'), key, vector));
    // The limit counts UTF-8 bytes: 341 three-byte characters fit, 342 do not.
    std::string wide;
    for (int i = 0; i < 341; ++i) wide += "玩";
    EXPECT_TRUE(HRDes::encryptUseDES(wide, key, vector));
    EXPECT_FALSE(HRDes::encryptUseDES(wide + "玩", key, vector));
    // Only the first 8 bytes of the key count.
    EXPECT_EQ(HRDes::encryptUseDES("a", "Ab3dE6gHextra", vector), HRDes::encryptUseDES("a", key, vector));
    // Another key or vector deciphers to something else or nothing.
    const auto cipher = HRDes::encryptUseDES("passport", key, vector);
    EXPECT_NE(HRDes::decryptUseDES(*cipher, "Zb3dE6gH", vector), "passport");
    EXPECT_NE(HRDes::encryptUseDES("passport", key, "87654321"), cipher);
    EXPECT_FALSE(HRDes::decryptUseDES("", key, vector));
}

TEST_F(RecruitmentFoundationTest, DESTakesTheVectorFromTheSettings) {
    const auto info = AppInfo::share();
    EXPECT_EQ(info->desVector(), RecruitmentKeys::vector());
    info->setDesVector("ZYXWVUTS");
    EXPECT_EQ(HRDes::encryptUseDES("text", "Ab3dE6gH"), HRDes::encryptUseDES("text", "Ab3dE6gH", "ZYXWVUTS"));
}

TEST_F(RecruitmentFoundationTest, SettingsStartFromTheBuildsDefaults) {
    const auto info = AppInfo::share();
    EXPECT_EQ(info.get(), AppInfo::share().get());
    EXPECT_EQ(info->host(), "https://recruit.example.com/appPortals");
    info->setHost("");
    EXPECT_EQ(info->host(), AppInfo::kDefaultHost);
    for (const auto& key : {info->timeKey(), info->identifierKey(), info->desVector()}) EXPECT_EQ(key.size(), 8u);
    EXPECT_EQ(info->dateDigit().size(), 1u);
    EXPECT_EQ(info->appName(), "");
    EXPECT_EQ(info->lockpipBindingState(), 0);
    EXPECT_TRUE(info->userPassports().empty());
    const auto user = info->loginUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user, info->loginUser());
    EXPECT_EQ(user->session, "");
    EXPECT_EQ(info->cri().size(), 32u);
    EXPECT_EQ(info->cri().find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(RecruitmentFoundationTest, RequestAccountFollowsTheHostApp) {
    const auto info = AppInfo::share();
    info->setPassport("player");
    info->setLockpipSN("SN-1");
    const std::pair<const char*, const char*> cases[] = {
        {"corvaneGame", "player"}, {"lockpip", "SN-1"}, {"", "player"}, {"other", "player"}};
    for (const auto& [name, account] : cases) {
        info->setAppName(name);
        EXPECT_EQ(info->requestAccount(), account) << name;
        EXPECT_EQ(info->isLockpip(), std::string(name) == "lockpip");
        EXPECT_EQ(info->isCorvaneGame(), std::string(name) == "corvaneGame");
    }
}

TEST_F(RecruitmentFoundationTest, BorderWidthFollowsTheSystemVersion) {
    const std::pair<const char*, double> cases[] = {{"7.1", 1.0}, {"8.0", 0.5}, {"9.3", 0.5}};
    for (const auto& [version, width] : cases) {
        PlatformDevice::setSystemVersion(version);
        EXPECT_EQ(AppInfo().borderWidth(), width) << version;
    }
}

TEST_F(RecruitmentFoundationTest, RequestIdentifierJoinsClientIdDigestAndCipher) {
    PlatformClock::setWallTime(1718000000.75);
    const auto info = AppInfo::share();
    const auto identifier = info->requestIdentifier();
    ASSERT_TRUE(identifier);
    ASSERT_GT(identifier->size(), 64u);
    EXPECT_EQ(identifier->substr(0, 32), info->cri());
    EXPECT_EQ(identifier->substr(32, 32), "3d6bc04e4d13df62d439e2927574eba4");  // MD5 of "1718000000000"
    EXPECT_EQ(HRDes::decryptUseDES(identifier->substr(64), info->identifierKey(), info->desVector()), "1718000000000");
}

TEST(RecruitmentFoundationThreads, SharedSettingsAreMadeOnceAcrossThreads) {
    std::vector<AppInfo*> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = AppInfo::share().get(); });
    for (auto& thread : threads) thread.join();
    for (const auto* info : seen) EXPECT_EQ(info, seen[0]);
}

// The RGBA of the pixel under the point (x, y).
std::array<int, 4> recruitPixelAt(const UIImage& image, CGFloat x, CGFloat y) {
    const auto& pixels = image.pixelData();
    const auto width = static_cast<std::size_t>(image.pixelSize().width);
    const auto offset =
        (static_cast<std::size_t>(y * image.scale()) * width + static_cast<std::size_t>(x * image.scale())) * 4;
    if (offset + 4 > pixels.size()) return {-1, -1, -1, -1};
    return {pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
}

bool recruitSameColor(const std::shared_ptr<UIColor>& color, int red, int green, int blue) {
    return color && *color == *HRResource::red(red, green, blue, 1);
}

TEST_F(RecruitmentFoundationTest, ThemeColoursFollowTheHostApp) {
    const auto theme = HRResource::share();
    EXPECT_TRUE(recruitSameColor(theme->grayTextColor, 128, 128, 128));
    EXPECT_TRUE(recruitSameColor(theme->grayLineColor, 213, 213, 213));
    EXPECT_TRUE(recruitSameColor(theme->titleColor, 90, 91, 93));
    EXPECT_EQ(theme->font->pointSize(), 14);
    EXPECT_EQ(theme->smallFont->pointSize(), 12);
    EXPECT_EQ(theme->lagerFont->pointSize(), 17);
    EXPECT_EQ(theme->preferredStatusBarStyle, 1);
    const auto theme1 = HRResource::red(10, 20, 30, 1);
    struct Case {
        const char* appName;
        std::shared_ptr<UIColor> themeColor;
        std::shared_ptr<UIColor> background, button, art;
    };
    const Case cases[] = {
        {"", nullptr, HRResource::red(239, 239, 246, 1), nullptr, HRResource::red(219, 78, 72, 1)},
        {"corvaneGame", nullptr, HRResource::red(242, 242, 242, 1), HRResource::red(86, 145, 223, 1),
         HRResource::red(219, 78, 72, 1)},
        {"corvaneGame", theme1, HRResource::red(242, 242, 242, 1), HRResource::red(86, 145, 223, 1),
         HRResource::red(219, 78, 72, 1)},
        {"lockpip", nullptr, HRResource::red(239, 239, 246, 1), nullptr, HRResource::red(219, 78, 72, 1)},
        {"lockpip", theme1, HRResource::red(239, 239, 246, 1), theme1, theme1},
        {"other", theme1, HRResource::red(239, 239, 246, 1), theme1, HRResource::red(219, 78, 72, 1)},
    };
    const auto same = [](const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b) {
        return a == b || (a && b && *a == *b);
    };
    for (const auto& c : cases) {
        AppInfo::share()->setAppName(c.appName);
        theme->themeColor = c.themeColor;
        EXPECT_TRUE(same(theme->viewBackgroundColor(), c.background)) << c.appName;
        EXPECT_TRUE(same(theme->buttonColor(), c.button)) << c.appName;
        EXPECT_TRUE(same(theme->artLabelColor(), c.art)) << c.appName;
    }
}

TEST_F(RecruitmentFoundationTest, ThemeColourAndImageHelpers) {
    EXPECT_TRUE(recruitSameColor(HRResource::colorFromHexString("#FF8000"), 255, 128, 0));
    EXPECT_TRUE(recruitSameColor(HRResource::colorFromHexString("#272c2f"), 39, 44, 47));
    EXPECT_TRUE(recruitSameColor(HRResource::colorFromHexString("#"), 0, 0, 0));
    const auto unit = HRResource::createImageWithColor(UIColor::redColor());
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->size().width, 1);
    EXPECT_FALSE(HRResource::createImageWithColor(nullptr));

    // A 4 × 4 icon: opaque black in the left half, transparent in the right.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(4, 4), false, 1);
    UIColor::blackColor()->setFill();
    UIRectFill(CGRectMake(0, 0, 2, 4));
    const auto icon = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    const auto tinted = HRResource::imageWithTintColor(HRResource::red(0, 0, 255, 1), icon);
    ASSERT_TRUE(tinted);
    EXPECT_EQ(tinted->size().width, 4);
    EXPECT_EQ(tinted->scale(), PlatformDevice::screenScale());
    EXPECT_EQ(recruitPixelAt(*tinted, 0.5, 0.5), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(recruitPixelAt(*tinted, 1, 2), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(recruitPixelAt(*tinted, 2.5, 0.5), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(recruitPixelAt(*tinted, 3, 2), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(RecruitmentFoundationTest, FormFieldDefaults) {
    const FieldObj field;
    EXPECT_EQ(field.intergerValue, -9999);
    EXPECT_EQ(field.unexpectedIntegerValue, -9999);
    EXPECT_EQ(field.longlongValue, 0);
    EXPECT_EQ(field.maxTextValueLength, -1);
    EXPECT_FALSE(field.mustInput);
    EXPECT_TRUE(field.listItems.empty());
    EXPECT_FALSE(field.hasChoice());
    EXPECT_FALSE(field.hasDate());
    EXPECT_FALSE(field.hasText());
    EXPECT_TRUE(field.fitsLength(UINT32_MAX));
    EXPECT_EQ(FieldObj::separatorField()->fieldType, 5);
    EXPECT_EQ(FieldObj::separatorField()->intergerValue, -9999);
    const DateFieldObj date;
    EXPECT_EQ(date.minimumDate->timeIntervalSince1970(), 0);
    EXPECT_FALSE(date.maximumDate);

    FieldObj choice;
    choice.unexpectedIntegerValue = 0;
    EXPECT_TRUE(choice.hasChoice());
    choice.intergerValue = 0;
    EXPECT_FALSE(choice.hasChoice());
    choice.maxTextValueLength = 3;
    EXPECT_TRUE(choice.fitsLength(3));
    EXPECT_FALSE(choice.fitsLength(4));

    FieldGroupObj group;
    EXPECT_FALSE(group.tempFields);
    group.setFields({std::make_shared<FieldObj>(), std::make_shared<FieldObj>(), std::make_shared<FieldObj>()});
    group.fields.clear();
    ASSERT_TRUE(group.tempFields);
    EXPECT_EQ(group.tempFields->size(), 3u);
    const auto item = ListItemObj::itemWithTitle("本科", 3, "bachelor");
    EXPECT_EQ(item->title, "本科");
    EXPECT_EQ(item->intergerValue, 3);
    EXPECT_EQ(item->stringValue, "bachelor");
}

}  // namespace
