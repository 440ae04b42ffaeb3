#include <gtest/gtest.h>

#include "Platform/CommonCrypto/CommonDigest.h"
#include "Platform/Foundation/NSData+Hex.h"

TEST(CommonDigestTest, MD5FollowsTheRFC1321TestSuite) {
    const struct {
        const char* text;
        const char* md5;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hexEncodedString(CC_MD5(dataFromString(c.text))), c.md5);
    }
}

TEST(CommonDigestTest, SHADigestsOfAbcMatchTheFIPS180Examples) {
    const auto abc = dataFromString("abc");
    EXPECT_EQ(hexEncodedString(CC_SHA1(abc)), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(hexEncodedString(CC_SHA256(abc)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(CC_SHA1({}).size(), CC_SHA1_DIGEST_LENGTH);
    EXPECT_EQ(CC_SHA256({}).size(), CC_SHA256_DIGEST_LENGTH);
}
