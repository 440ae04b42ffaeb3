#include "General/Additions/NSString+Enhanced.h"

#include <gtest/gtest.h>

#include <set>

#include "General/Additions/NSData+ZUNEncrypted.h"
#include "General/Additions/NSString+MD5.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "PlatformTest.h"
#include "TestBytes.h"

namespace {

TEST(NSStringEnhancedTest, HmacSHA1FollowsRFC2202InBase64) {
    struct Case {
        std::string key;
        std::string data;
        const char* digestHex;
    };
    const Case cases[] = {
        {stringFromData(repeated(0x0b, 20)), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {stringFromData(repeated(0xaa, 20)), stringFromData(repeated(0xdd, 50)),
         "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {stringFromData(bytesFromHex("0102030405060708090a0b0c0d0e0f10111213141516171819")),
         stringFromData(repeated(0xcd, 50)), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {stringFromData(repeated(0x0c, 20)), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {stringFromData(repeated(0xaa, 80)), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {stringFromData(repeated(0xaa, 80)),
         "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const auto& c : cases) {
        const auto signature = hmacWithHashingAlgorithm(c.data, kCCHmacAlgSHA1, c.key);
        ASSERT_TRUE(signature.has_value());
        EXPECT_EQ(*signature, base64EncodedString(bytesFromHex(c.digestHex))) << c.data;
        EXPECT_EQ(signature->size(), 28u);
        EXPECT_EQ(signature->back(), '=');
    }
}

TEST(NSStringEnhancedTest, HmacReadsKeyAndMessageUpToTheFirstZeroByte) {
    using namespace std::string_literals;
    EXPECT_EQ(hmacWithHashingAlgorithm("message\0tail"s, kCCHmacAlgSHA1, "key\0rest"s),
              hmacWithHashingAlgorithm("message", kCCHmacAlgSHA1, "key"));
}

TEST(NSStringEnhancedTest, HmacLengthsByAlgorithmAndUnsupportedCode) {
    const std::pair<CCHmacAlgorithm, std::int32_t> lengths[] = {{0, 20}, {1, 16}, {2, 32}, {3, 48}, {4, 64}, {5, 0}};
    for (const auto& [code, length] : lengths) {
        EXPECT_EQ(lengthForAlgorithm(code), length) << code;
        const auto signature = hmacWithHashingAlgorithm("m", code, "k");
        if (length == 0) {
            EXPECT_FALSE(signature.has_value());
        } else {
            ASSERT_TRUE(signature.has_value());
            EXPECT_EQ(base64DecodedData(*signature)->size(), std::size_t(length));
        }
    }
}

TEST(NSStringEnhancedTest, RandomStringUsesTheAlphabetAndVaries) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const auto first = randomStringWithLength(16);
    const auto second = randomStringWithLength(16);
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(first.find_first_not_of(alphabet), std::string::npos);
    EXPECT_NE(first, second);
    EXPECT_EQ(randomStringWithLength(0), "");
    // Over many draws every character of the alphabet turns up.
    const auto many = randomStringWithLength(5000);
    EXPECT_EQ(std::set<char>(many.begin(), many.end()).size(), alphabet.size());
}

TEST(NSStringEnhancedTest, MD5FollowsRFC1321) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : cases) EXPECT_EQ(MD5Digest(input), digest) << input;
}

TEST(NSStringEnhancedTest, ContainsAndEmptiness) {
    EXPECT_TRUE(containsString("hello", "ell"));
    EXPECT_FALSE(containsString("hello", "xyz"));
    EXPECT_FALSE(containsString("hello", ""));
    EXPECT_TRUE(zun_isEmpty(std::nullopt));
    EXPECT_TRUE(zun_isEmpty(""));
    EXPECT_FALSE(zun_isEmpty(" "));
    EXPECT_TRUE(zun_isEmptyOrWhitespace("\n"));
    EXPECT_TRUE(zun_isEmptyOrWhitespace(" \t\r\n\u3000"));
    EXPECT_FALSE(zun_isEmptyOrWhitespace(" a "));
}

TEST(NSStringEnhancedTest, EmailTable) {
    const std::pair<const char*, bool> cases[] = {
        {"first.last@example.cn", true},
        {"user@mail.example.com", true},
        {"A_b%c+d-e@x-y.info", true},
        {"user@example.c", false},
        {"user@example.company", true},  // long top-level domains are addresses too
        {"curator@art.museum", true},
        {"a@b@example.com", false},
        {"us er@example.com", false},
        {"@example.com", false},
        {"user@.com", false},
        {"user@example.com\n", false},
        {"", false},
        {"用户@example.com", false},
    };
    for (const auto& [address, expected] : cases) EXPECT_EQ(seemsToBeEmail(address), expected) << address;
}

TEST(NSStringEnhancedTest, CharacterCounting) {
    const std::pair<const char*, NSUInteger> lengths[] = {
        {"abc", 3}, {"😀", 1}, {"👍🏽", 1}, {"e\u0301", 1}, {"👨‍👩‍👧", 1}, {"中文", 2}, {"", 0},
    };
    for (const auto& [input, count] : lengths) EXPECT_EQ(lengthRespecting32BitCharacters(input), count) << input;
    EXPECT_EQ(lengthRespecting32BitCharactersOrZeroForOnlyWhitespaces("   \n"), 0u);
    EXPECT_EQ(lengthRespecting32BitCharactersOrZeroForOnlyWhitespaces(" 😀 "), 3u);
}

TEST(NSStringEnhancedTest, SingleWhitespaceTable) {
    struct Case {
        const char* input;
        bool onlyBetweenWords;
        const char* expected;
    };
    const Case cases[] = {
        {"  a   b  ", true, "  a b  "},
        {"  a   b  ", false, "a b"},
        {"a\n\n\tb", true, "a b"},
        {"a\n\n\tb", false, "a b"},
        {"   ", false, " "},
        {"\n", false, " "},
        {"   ", true, "   "},
        {"", false, ""},
        {"x", false, "x"},
        {" x", false, "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringByReplacingOccurrencesOfWhitespacesWithSingleWhitespace(c.input, c.onlyBetweenWords),
                  c.expected)
            << "'" << c.input << "' " << c.onlyBetweenWords;
    }
}

TEST(NSStringEnhancedTest, SkillDescriptionTable) {
    struct Case {
        const char* format;
        std::vector<std::string> parameters;
        const char* expected;
    };
    const Case cases[] = {
        {"deal %s damage for %s turns", {"120", "3"}, "deal 120 damage for 3 turns"},
        {"deal %s damage", {}, "deal %s damage"},
        {"deal %s damage", {"1", "2"}, "deal 1 damage"},
        {"%s and %s", {"%s!", "x"}, "%s! and x"},
        {"%s/%s", {"%s", "2"}, "%s/2"},
        {"no placeholder", {"1"}, "no placeholder"},
    };
    for (const auto& c : cases) EXPECT_EQ(zun_skillDescStringWithFormat(c.format, c.parameters), c.expected);
}

TEST(NSStringEnhancedTest, DESRoundTripAndLengths) {
    const std::pair<std::string, std::size_t> cases[] = {{"hello", 8}, {"12345678", 16}, {"", 8}, {"密码😀", 16}};
    for (const auto& [plain, enciphered] : cases) {
        const auto data = DESEncryptedDataWithKey(NSData(plain.begin(), plain.end()), "k3y!2345");
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->size(), enciphered) << plain;
        const auto back = dataFromDESEncryptedDataWithKey(*data, "k3y!2345");
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(stringFromData(*back), plain);

        const auto base64 = DESEncryptedStringWithKey(plain, "k3y!2345");
        ASSERT_TRUE(base64.has_value());
        EXPECT_EQ(stringFromDESEncryptedString(*base64, "k3y!2345"), plain);
    }
}

TEST(NSStringEnhancedTest, DESWithAnotherKeyNeverGivesTheInputBack) {
    const std::string plain = "secret password";
    const auto base64 = DESEncryptedStringWithKey(plain, "key-one!");
    ASSERT_TRUE(base64.has_value());
    for (const char* other : {"key-two!", "KEY-ONE!", "key-one?"}) {
        const auto back = stringFromDESEncryptedString(*base64, other);
        EXPECT_NE(back, std::optional<std::string>(plain)) << other;
    }
}

TEST(NSStringEnhancedTest, DESUsesOnlyEightKeyBytesAndPadsShortKeys) {
    const auto base64 = DESEncryptedStringWithKey("text", "12345678");
    EXPECT_EQ(DESEncryptedStringWithKey("text", "12345678-ignored"), base64);
    const auto shortKey = DESEncryptedStringWithKey("text", "1234");
    ASSERT_TRUE(shortKey.has_value());
    EXPECT_EQ(stringFromDESEncryptedString(*shortKey, std::string("1234\0\0\0\0", 8)), "text");
}

TEST(NSStringEnhancedTest, DESDecodingFailuresGiveNone) {
    EXPECT_FALSE(stringFromDESEncryptedString("not base64!", "12345678").has_value());
    EXPECT_FALSE(stringFromDESEncryptedString("AAAA", "12345678").has_value());  // 3 bytes: not whole blocks
    EXPECT_FALSE(dataFromDESEncryptedDataWithKey(NSData{1, 2, 3}, "12345678").has_value());
    // Bytes that decipher but are not UTF-8.
    const auto data = DESEncryptedDataWithKey(NSData{0xff, 0xfe}, "12345678");
    ASSERT_TRUE(data.has_value());
    EXPECT_FALSE(stringFromDESEncryptedString(base64EncodedString(*data), "12345678").has_value());
}

}  // namespace
