/*
 * Checks the helpers that let the recruitment code work with loosely typed data: getters that turn
 * JSON values into text, flags and integers without failing, setters that fill a form, and the
 * Functions helpers for input checks, hashing, AES and dates. Several tests run a table of inputs
 * through one helper and print the input or its type when a row fails. DateTexts depends on shared
 * state: it sets the time zones and the wall clock before it reads dates, so its order of calls
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"

namespace {

class RecruitmentReplyReadingTest : public PlatformTest {};

// One above 2^32, so a getter or setter that passed the value through 32 bits would yield 1 and
// fail the comparison.
constexpr std::int64_t kTwoTo32Plus1 = 4294967297LL;

TEST_F(RecruitmentReplyReadingTest, LenientGettersReadEveryKindOfValue) {
    const Json reply = Json::parse(R"({
        "number": 12, "real": 12.75, "text": "12abc", "big": 4294967297, "bigText": "4294967297",
        "yes": "yes", "TRUE": "TRUE", "one": "1", "Yes": "YeS", "zero": "0", "no": "no", "y": "y",
        "t": true, "f": false, "object": {"a": 1}, "list": [1, 2], "null": null, "negative": -3,
        "huge": 1e30, "blank": ""
    })");
    struct Case {
        const char* key;
        std::string text;
        bool flag;
        std::int64_t integer;
    };
    // Text is true only as yes, true or 1, with letter case ignored, so the texts "12abc" and
    // "4294967297" are false although both read as non-zero integers. JSON numbers are true when
    // not zero. Integers come from the leading digits of a text ("12abc" gives 12, "yes" gives 0),
    // fractions are cut (12.75 gives 12, in the text form too), and 1e30 stops at INT64_MAX
    // instead of overflowing.
    const Case cases[] = {
        {"number", "12", true, 12},
        {"real", "12", true, 12},
        {"text", "12abc", false, 12},
        {"big", "4294967297", true, kTwoTo32Plus1},
        {"bigText", "4294967297", false, kTwoTo32Plus1},
        {"yes", "yes", true, 0},
        {"TRUE", "TRUE", true, 0},
        {"one", "1", true, 1},
        {"Yes", "YeS", true, 0},
        {"zero", "0", false, 0},
        {"no", "no", false, 0},
        {"y", "y", false, 0},  // only the whole words count
        {"t", "1", true, 1},
        {"f", "0", false, 0},
        {"object", "", false, 0},
        {"list", "", false, 0},
        {"null", "", false, 0},
        {"missing", "", false, 0},
        {"negative", "-3", true, -3},
        {"huge", "9223372036854775807", true, INT64_MAX},
        {"blank", "", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringForKey(reply, c.key), c.text) << c.key;
        EXPECT_EQ(boolForKey(reply, c.key), c.flag) << c.key;
        EXPECT_EQ(integerForKey(reply, c.key), c.integer) << c.key;
        EXPECT_EQ(longlongForKey(reply, c.key), c.integer) << c.key;
    }
    // The default replaces a missing key and a value that has no integer form, such as an object.
    // The text "0" does have one, so it reads as 0 and not as the default 7.
    EXPECT_EQ(integerForKey(reply, "missing", 7), 7);
    EXPECT_EQ(integerForKey(reply, "object", 7), 7);
    EXPECT_EQ(integerForKey(reply, "zero", 7), 0);
    EXPECT_EQ(arrayForKey(reply, "list"), Json::parse("[1,2]"));
    // The container getters convert nothing: asking for the other kind of container gives null.
    EXPECT_TRUE(arrayForKey(reply, "object").is_null());
    EXPECT_EQ(dictionaryForKey(reply, "object"), Json::parse(R"({"a":1})"));
    EXPECT_TRUE(dictionaryForKey(reply, "list").is_null());
}

TEST_F(RecruitmentReplyReadingTest, NothingReadsAsEmptyValues) {
    // A reply may not be an object at all. Null, an array, a text and a number must then read like
    // an object without the key, where nlohmann's own at() would throw.
    for (const Json& nothing : {Json(), Json::array({1}), Json("text"), Json(3)}) {
        EXPECT_EQ(stringForKey(nothing, "error"), "");
        EXPECT_FALSE(boolForKey(nothing, "error"));
        EXPECT_EQ(integerForKey(nothing, "error"), 0);
        EXPECT_TRUE(dictionaryForKey(nothing, "data").is_null());
    }
}

TEST_F(RecruitmentReplyReadingTest, OnlyObjectsThatJSONCanWriteBecomeDictionaries) {
    const Json object = Json::parse(R"({"error": false, "data": {"list": [{"a": 1}]}})");
    EXPECT_EQ(Functions::dictionaryWithResponseObject(object), object);
    // Besides null and an array, the refused values are those without a faithful JSON text, even
    // when nested in an object: binary data, a string that is not valid UTF-8, and NaN, for which
    // JSON has no number.
    const Json nothing[] = {
        Json(),
        Json::parse("[1, 2]"),
        Json::binary({1, 2}),
        Json{{"data", Json::binary({1})}},
        Json{{"text", "\xFF"}},
        Json{{"real", std::nan("")}},
    };
    for (const auto& value : nothing)
        EXPECT_TRUE(Functions::dictionaryWithResponseObject(value).is_null()) << value.type_name();
    EXPECT_EQ(Functions::arrayWithResponseObject(Json::parse("[1, 2]")), Json::parse("[1, 2]"));
    EXPECT_TRUE(Functions::arrayWithResponseObject(object).is_null());
}

TEST_F(RecruitmentReplyReadingTest, SettersStoreFormValues) {
    Json fields;
    // fields starts as null and becomes an object with the first value stored. A null value is
    // kept as an empty string, so its key stays in the form.
    exSetObject(fields, Json(), "empty");
    exSetObject(fields, "name", "name");
    setInteger(fields, kTwoTo32Plus1, "id");
    setLongLong(fields, -5, "date");
    setBool(fields, true, "flag");
    EXPECT_EQ(fields, Json::parse(R"({"empty": "", "name": "name", "id": 4294967297, "date": -5, "flag": true})"));
    Json list = Json::array();
    // A setter given an array leaves it as it was; it neither throws nor turns the array into an
    // object.
    setInteger(list, 1, "id");
    EXPECT_EQ(list, Json::array());
}

TEST_F(RecruitmentReplyReadingTest, InputChecks) {
    const std::pair<const char*, bool> emails[] = {
        {"someone@lantingmail.com", true},    {"a.b_c%d+e-f@mail.lantingmail.com", true},
        {"someone@lantingmail.museum", true},  // top-level domains longer than four letters
        {"someone@lantingmail.c", false},     {"someone@lantingmail", false},
        {"someone.lantingmail.com", false},   {" someone@lantingmail.com", false},
        {"someone@lantingmail.com\n", false}, {"", false},
    };
    // The whole text has to match, so one leading blank or a trailing newline is enough to fail.
    for (const auto& [text, expected] : emails) EXPECT_EQ(Functions::isEmailAddress(text), expected) << text;
    // A mobile number is exactly eleven digits starting with 1: ten or twelve digits, a letter or
    // a country prefix fail.
    const std::pair<const char*, bool> mobiles[] = {
        {"13800138000", true},  {"+8613800138000", false}, {"1380013800", false},
        {"23800138000", false}, {"138001380001", false},   {"1380013800a", false},
    };
    for (const auto& [text, expected] : mobiles) EXPECT_EQ(Functions::isMobile(text), expected) << text;
}

TEST_F(RecruitmentReplyReadingTest, TextHelpers) {
    // The digest is written in upper-case hex, so comparing it with a lower-case digest needs a
    // change of case first.
    EXPECT_EQ(Functions::makeMd5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // Short text is filled up with the character 0 and long text is cut, here both to 5.
    EXPECT_EQ(Functions::getTheLenStr("abc", 5), "abc00");
    EXPECT_EQ(Functions::getTheLenStr("abcdefg", 5), "abcde");
    // Length counts UTF-16 units: a and b take two, the next character needs two more, and a limit
    // of 3 would cut it in half. It is dropped whole and the result stays at two units, without
    // filling. The literal is split because a hex escape would otherwise swallow the c and d after
    // it.
    EXPECT_EQ(Functions::getTheLenStr("ab\xF0\x9F\x98\x80"
                                      "cd",
                                      3),
              "ab");  // a surrogate pair is not split
    const std::string uuid = Functions::uuid();
    // 32 hex digits and four hyphens make 36 characters, with the letters in upper case.
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid.find_first_of("abcdef"), std::string::npos);
    EXPECT_NE(Functions::uuid(), uuid);
    EXPECT_EQ(stringByRemoveControlCharacter("a\tb\r\nc\xE2\x80\x8B"
                                             "d\xC2\xAD"
                                             "e"),
              "abcde");
    EXPECT_EQ(stringByRemoveControlCharacter("中文 text"), "中文 text");
}

TEST_F(RecruitmentReplyReadingTest, AESRoundTripsWithPaddedKeys) {
    const auto cipher = Functions::aesEncodeWithString("简历 password", "key", "vector");
    ASSERT_TRUE(cipher);
    // The cipher text is Base64, which comes in groups of four characters.
    EXPECT_EQ(cipher->size() % 4, 0u);
    // Key and vector are filled up with 0 to the 16 bytes of an AES block, so "key" and "key"
    // followed by thirteen zeros are the same key.
    EXPECT_EQ(Functions::aesDecodeWithString(*cipher, "key0000000000000", "vector0000000000"), "简历 password");
    // A wrong key may give no text or a garbled one, so only the difference from the plain text is
    // checked.
    EXPECT_NE(Functions::aesDecodeWithString(*cipher, "other", "vector"), "简历 password");
    EXPECT_FALSE(Functions::aesDecodeWithString("not base64!", "key", "vector"));
}

TEST_F(RecruitmentReplyReadingTest, DateTexts) {
    NSTimeZone::setSystemTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    // Zero milliseconds counts as no date and gives empty text. Other values are formatted: 1999
    // shows second 01, and -1 is still in 1970 because Shanghai is eight hours ahead of UTC.
    EXPECT_EQ(Functions::dateStringFromLongLongTime(0, "yyyy-MM-dd HH:mm:ss"), "");
    EXPECT_EQ(Functions::dateStringFromLongLongTime(1999, "yyyy-MM-dd HH:mm:ss"), "1970-01-01 08:00:01");
    EXPECT_EQ(Functions::dateStringFromLongLongTime(-1, "yyyy"), "1970");
    PlatformClock::setWallTime(1709136000 + 3600);  // 2024-02-29 01:00 in Shanghai
    EXPECT_EQ(Functions::todayWithFormat("yyyy-MM-dd"), "2024-02-29");
    // 29 February has no counterpart in 2023 or 2025, so the result is empty instead of sliding to
    // a neighbouring day. Four years back it exists, and the result is midnight although the clock
    // says 01:00.
    EXPECT_FALSE(Functions::dateForYearsAgo(1));
    EXPECT_FALSE(Functions::dateForYearsAfter(1));
    const auto fourYearsAgo = Functions::dateForYearsAgo(4);
    ASSERT_TRUE(fourYearsAgo);
    EXPECT_EQ(fourYearsAgo->timeIntervalSince1970(), 1582905600);  // 2020-02-29 00:00 in Shanghai
    PlatformClock::setWallTime(1718000000);                        // 2024-06-10
    const auto twentyYearsAgo = Functions::dateForYearsAgo(20);
    ASSERT_TRUE(twentyYearsAgo);
    // The formatter takes milliseconds, hence the factor of 1000. The clock stands at 14:13 in
    // Shanghai, and the 00:00 shows that the time of day is dropped.
    EXPECT_EQ(Functions::dateStringFromLongLongTime(
                  static_cast<std::int64_t>(twentyYearsAgo->timeIntervalSince1970()) * 1000, "yyyy-MM-dd HH:mm"),
              "2004-06-10 00:00");
    // 2024 + 8000 is the five-digit year 10024, for which no date is given.
    EXPECT_FALSE(Functions::dateForYearsAfter(8000));
}

}  // namespace
