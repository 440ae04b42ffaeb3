#include <gtest/gtest.h>

#include "Platform/CommonCrypto/CommonHMAC.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "TestBytes.h"

namespace {

struct HmacCase {
    const char* name;
    CCHmacAlgorithm algorithm;
    NSData key;
    NSData data;
    const char* base64;
};

const NSData kKey25 = bytesFromHex("0102030405060708090a0b0c0d0e0f10111213141516171819");
const char* const kLargeKeyFirst = "Test Using Larger Than Block-Size Key - Hash Key First";
const char* const kLargeKeyAndData = "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data";

}  // namespace

TEST(CommonHMACTest, RFC2202AndRFC4231VectorsHoldInBase64) {
    const HmacCase cases[] = {
        // RFC 2202, HMAC-SHA1 test cases 1-7.
        {"sha1-1", kCCHmacAlgSHA1, repeated(0x0b, 20), dataFromString("Hi There"), "thcxhlUFcmTii8C2+zeMjvFGvgA="},
        {"sha1-2", kCCHmacAlgSHA1, dataFromString("Jefe"), dataFromString("what do ya want for nothing?"),
         "7/zfauXrL6LSdBbV8YTfnCWafHk="},
        {"sha1-3", kCCHmacAlgSHA1, repeated(0xaa, 20), repeated(0xdd, 50), "El1zQrmsEc2Ro5r0iqF7T2PxddM="},
        {"sha1-4", kCCHmacAlgSHA1, kKey25, repeated(0xcd, 50), "TJAH9AJiUMa8hBT5v1DIbC1yNdo="},
        {"sha1-5", kCCHmacAlgSHA1, repeated(0x0c, 20), dataFromString("Test With Truncation"),
         "TBoDQktV4H/n8nvh1Yu5MkqaWgQ="},
        {"sha1-6", kCCHmacAlgSHA1, repeated(0xaa, 80), dataFromString(kLargeKeyFirst), "qkrl4VJy0A6VcFY3zoo7Ve1AIRI="},
        {"sha1-7", kCCHmacAlgSHA1, repeated(0xaa, 80), dataFromString(kLargeKeyAndData),
         "6OmdD0UjfXhta7qnllx4CLv/GpE="},
        // RFC 2202, HMAC-MD5 test cases 1-7.
        {"md5-1", kCCHmacAlgMD5, repeated(0x0b, 16), dataFromString("Hi There"), "kpRyejY4uxwT9I74FYv8nQ=="},
        {"md5-2", kCCHmacAlgMD5, dataFromString("Jefe"), dataFromString("what do ya want for nothing?"),
         "dQx4PmqwtQPqqG4xCl23OA=="},
        {"md5-3", kCCHmacAlgMD5, repeated(0xaa, 16), repeated(0xdd, 50), "Vr40Uh0UTIjbuMcz8Oiz9g=="},
        {"md5-4", kCCHmacAlgMD5, kKey25, repeated(0xcd, 50), "aX6vCso6Ouo6dRZHRv+qeQ=="},
        {"md5-5", kCCHmacAlgMD5, repeated(0x0c, 16), dataFromString("Test With Truncation"),
         "VkYe8jQu3AD5urmVaQ79TA=="},
        {"md5-6", kCCHmacAlgMD5, repeated(0xaa, 80), dataFromString(kLargeKeyFirst), "axq3/kvXv48LYubOYbnQzQ=="},
        {"md5-7", kCCHmacAlgMD5, repeated(0xaa, 80), dataFromString(kLargeKeyAndData), "b2MPrWfNoO4fsfVi2zqlPg=="},
        // RFC 4231 test case 2.
        {"sha256", kCCHmacAlgSHA256, dataFromString("Jefe"), dataFromString("what do ya want for nothing?"),
         "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM="},
        {"sha384", kCCHmacAlgSHA384, dataFromString("Jefe"), dataFromString("what do ya want for nothing?"),
         "r0XS43ZIQDFhf3jStYprG5x+9GT1oBtH5C7Dc2MiRF6OIkDKXmnix4syOez6shZJ"},
        {"sha512", kCCHmacAlgSHA512, dataFromString("Jefe"), dataFromString("what do ya want for nothing?"),
         "Fkt6e/z4GeLjlfvnO1bgo4e9ZCIugx/WECcM1+olBVSXWL91wFqZSm0DT2X48Ob9yuqxo01Ka0tjbgcKOLznNw=="},
        // An empty key is still a key (all zero bytes), not a missing one.
        {"sha1-empty", kCCHmacAlgSHA1, {}, {}, "+9sdGxiqbAgyS31ktx+3Y3BpDh0="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mac = CCHmac(c.algorithm, c.key, c.data);
        ASSERT_TRUE(mac.has_value());
        EXPECT_EQ(mac->size(), CCHmacDigestLength(c.algorithm));
        EXPECT_EQ(base64EncodedString(*mac), c.base64);
    }
}

TEST(CommonHMACTest, DigestLengthsFollowTheAlgorithmCodes) {
    EXPECT_EQ(CCHmacDigestLength(0), 20u);
    EXPECT_EQ(CCHmacDigestLength(1), 16u);
    EXPECT_EQ(CCHmacDigestLength(2), 32u);
    EXPECT_EQ(CCHmacDigestLength(3), 48u);
    EXPECT_EQ(CCHmacDigestLength(4), 64u);
    EXPECT_EQ(CCHmacDigestLength(5), 0u);
}

TEST(CommonHMACTest, CodesOutsideTheTableGiveNoResult) {
    for (const CCHmacAlgorithm code : {5u, 6u, 0xffffffffu}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(CCHmac(code, dataFromString("key"), dataFromString("data")).has_value());
    }
}
