#include <gtest/gtest.h>

#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/NSData+Hex.h"
#include "TestBytes.h"

TEST(NSDataBase64Test, EncodesAndDecodesTheRFC4648Vectors) {
    const struct {
        NSData data;
        const char* text;
    } cases[] = {
        {dataFromString(""), ""},
        {dataFromString("f"), "Zg=="},
        {dataFromString("fo"), "Zm8="},
        {dataFromString("foo"), "Zm9v"},
        {dataFromString("foob"), "Zm9vYg=="},
        {dataFromString("fooba"), "Zm9vYmE="},
        {dataFromString("foobar"), "Zm9vYmFy"},
        {bytesFromHex("fbff"), "+/8="},
        {bytesFromHex("00"), "AA=="},
        {bytesFromHex("fbefbe"), "++++"},
        {bytesFromHex("ffffff"), "////"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base64EncodedString(c.data), c.text);
        EXPECT_EQ(base64DecodedData(c.text), c.data);
    }
    // Long data stays on one line.
    EXPECT_EQ(base64EncodedString(NSData(300, 0)).find_first_of("\r\n"), std::string::npos);
}

TEST(NSDataBase64Test, InvalidTextDecodesToNothing) {
    for (const char* text : {
             "Zg",          // padding missing
             "Zg=",         // padding short
             "Zm9vY",       // length not a multiple of 4
             "Z===",        // too much padding
             "=Zm9",        // padding first
             "Zm=v",        // padding inside a group
             "Zg==Zm9v",    // padding before the end
             "Zm9v\nYmFy",  // line break
             "Zm9v YmFy",   // blank
             "Zm9-",        // URL-safe alphabet
             "Zm9_",
             "Zm9\xc3\xa9",  // non-ASCII
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(base64DecodedData(text).has_value());
    }
}

TEST(NSDataBase64Test, IgnoringUnknownCharactersSkipsOnlyThose) {
    const auto ignore = NSDataBase64DecodingIgnoreUnknownCharacters;
    EXPECT_EQ(base64DecodedData("Zm9v\r\nYmFy", ignore), dataFromString("foobar"));
    EXPECT_EQ(base64DecodedData(" Zm9v YmE= ", ignore), dataFromString("fooba"));
    EXPECT_EQ(base64DecodedData("Zg=\n=", ignore), dataFromString("f"));
    EXPECT_EQ(base64DecodedData("*#!", ignore), NSData());
    // What is left must still be valid Base64.
    EXPECT_FALSE(base64DecodedData("Zm9vY\n", ignore).has_value());
    EXPECT_FALSE(base64DecodedData("Zg\n", ignore).has_value());
}

TEST(NSDataBase64Test, UnusedBitsOfTheLastCharacterAreNotChecked) {
    EXPECT_EQ(base64DecodedData("Zh=="), dataFromString("f"));
}

TEST(NSDataHexTest, WritesTwoLowerCaseDigitsPerByte) {
    EXPECT_EQ(hexEncodedString({}), "");
    EXPECT_EQ(hexEncodedString(bytesFromHex("000fa0ff7e")), "000fa0ff7e");
}
