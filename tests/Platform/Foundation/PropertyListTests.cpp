/*
 * Checks that property list values survive being written as XML and read back, and that both
 * directions refuse what the format cannot hold. Most tests are tables of named cases: a value or
 * document goes through PropertyList, and the result or the error code is compared. The reader and
 * the writer must agree on one range, above all for dates, so that whatever can be written can
 * also be read. Other tests cover the mapping to and from JSON, files on disk, and a tolerant read
 * that keeps the good entries of a damaged dictionary.
 */
#include "PlatformTest.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/PropertyList.h"

namespace {

// Puts the body inside a complete document, so that a case fails for its body and not for a
// missing header.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// One value of each kind, chosen to break easily. The integer is -(2^53 + 1), which a double
// cannot hold, so a detour through floating point would change it. XML parsers turn a raw CR LF
// into LF, so the string survives only if the writer escapes the CR. The key k<&> needs escaping
// as well.
PlistValue sampleOfEveryType() {
    return PlistValue::Dictionary{
        {"bool", true},
        {"false", false},
        {"int", std::int64_t{-9007199254740993}},
        {"real", 0.1},
        {"string", "a & b <c> \"d\" 'e'\r\nline\ttab 表情😀"},
        {"empty", ""},
        {"date", PlistDate{1458000000.25}},
        {"old date", PlistDate{-86400.5}},
        {"data", NSData{0, 1, 2, 0xFF, 0x7F}},
        {"array", PlistValue::Array{1, "two", PlistValue::Array{}, PlistValue::Dictionary{}}},
        {"nested", PlistValue::Dictionary{{"k<&>", PlistValue::Array{3.5, false}}}},
    };
}

}  // namespace

TEST(PropertyListTest, EveryTypeSurvivesWriteAndRead) {
    const PlistValue value = sampleOfEveryType();
    NSErrorPtr error;
    const auto xml = PropertyList::xmlString(value, &error);
    ASSERT_TRUE(xml) << error->localizedDescription();
    const auto back = PropertyList::read(*xml, &error);
    ASSERT_TRUE(back) << error->localizedDescription();
    EXPECT_EQ(*back, value);
}

TEST(PropertyListTest, ReadsTheUsualDocumentForms) {
    // Forms a person or another program may write: comments, blanks and line breaks inside base64,
    // a plus sign, CDATA and character references. AAEC decodes to 0, 1, 2 and /w== to 0xFF, so
    // the two lines join into four bytes. The string joins three sources: <raw> from CDATA, & from
    // an entity and A from code 0x41.
    const auto value = PropertyList::read(wrap(R"(
        <dict>
            <!-- a comment -->
            <key>d</key><date>2016-03-15T00:00:00Z</date>
            <key>b</key><data>
                AAEC
                /w==
            </data>
            <key>i</key><integer> +12 </integer>
            <key>r</key><real>-1.5e3</real>
            <key>s</key><string><![CDATA[<raw>]]> &amp; &#x41;</string>
            <key>e</key><string/>
            <key>t</key><true/>
        </dict>)"));
    ASSERT_TRUE(value);
    const auto& dict = *value->asDictionary();
    EXPECT_EQ(dict.at("d"), PlistValue(PlistDate{1458000000}));
    EXPECT_EQ(dict.at("b"), PlistValue(NSData{0, 1, 2, 0xFF}));
    EXPECT_EQ(dict.at("i"), PlistValue(12));
    EXPECT_EQ(dict.at("r"), PlistValue(-1500.0));
    EXPECT_EQ(dict.at("s"), PlistValue("<raw> & A"));
    EXPECT_EQ(dict.at("e"), PlistValue(""));
    EXPECT_EQ(dict.at("t"), PlistValue(true));
}

TEST(PropertyListTest, MalformedDocumentsAreErrors) {
    // The 600 arrays are all closed again, so the document is well formed and only its depth can
    // be the reason to refuse it.
    std::string nested;
    for (int i = 0; i < 600; ++i) nested += "<array>";
    for (int i = 0; i < 600; ++i) nested += "</array>";
    // The integer in the overflow case is one above the largest 64-bit value; it must be refused
    // here and not capped. The entity case declares its entity properly, so the reference itself
    // is what the reader turns down.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty input", ""},
        {"not XML", "hello"},
        {"unclosed", wrap("<dict><key>a</key><string>x</string>")},
        {"no value", "<plist version=\"1.0\"></plist>"},
        {"two values", wrap("<true/><false/>")},
        {"unknown element", wrap("<number>1</number>")},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"value without key", wrap("<dict><string>x</string></dict>")},
        {"text in a dictionary", wrap("<dict>stray<key>a</key><true/></dict>")},
        {"element in a string", wrap("<string>a<b/>c</string>")},
        {"bad integer", wrap("<integer>12a</integer>")},
        {"integer overflow", wrap("<integer>9223372036854775808</integer>")},
        {"empty integer", wrap("<integer></integer>")},
        {"bad real", wrap("<real>1.2.3</real>")},
        {"nan real", wrap("<real>nan</real>")},
        {"infinite real", wrap("<real>inf</real>")},
        {"bad date", wrap("<date>2016-13-01T00:00:00Z</date>")},
        {"date without zone", wrap("<date>2016-01-01T00:00:00</date>")},
        {"bad base64", wrap("<data>AA*A</data>")},
        {"truncated base64", wrap("<data>A</data>")},
        {"text in true", wrap("<true>yes</true>")},
        {"entity reference",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"boom\">]>"
         "<plist version=\"1.0\"><string>&e;</string></plist>"},
        {"nesting too deep", wrap(nested)},
    };
    for (const auto& [name, xml] : cases) {
        NSErrorPtr error;
        EXPECT_FALSE(PropertyList::read(xml, &error)) << name;
        // Stops the test before the lines below use a null error.
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->code(), NSPropertyListReadCorruptError) << name;
        EXPECT_EQ(error->domain(), NSCocoaErrorDomain) << name;
    }
}

TEST(PropertyListTest, ValuesThatCannotBeStoredAreRefusedByTheWriter) {
    // The byte C3 opens a two-byte sequence, but 28 cannot continue one, and FF never occurs in
    // UTF-8. XML 1.0 has no way to write the character 01, not even as a reference. The date 1e15
    // lies far beyond 253402300800, the first second of year 10000. The infinity sits inside an
    // array and the bad text in a key, so the check has to reach nested values and keys.
    const std::vector<std::pair<const char*, PlistValue>> cases = {
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"infinity", PlistValue::Array{std::numeric_limits<double>::infinity()}},
        {"invalid UTF-8", std::string("\xC3\x28")},
        {"control character", std::string("a\x01")},
        {"invalid key", PlistValue::Dictionary{{std::string("\xFF"), 1}}},
        {"date beyond year 9999", PlistDate{1e15}},
    };
    for (const auto& [name, value] : cases) {
        NSErrorPtr error;
        EXPECT_FALSE(PropertyList::xmlString(value, &error)) << name;
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->code(), NSPropertyListWriteInvalidError) << name;
    }
}

TEST(PropertyListTest, JsonMappingRefusesWhatAPropertyListCannotHold) {
    // The largest unsigned 64-bit number does not fit the signed integer of a property list. The
    // second case hides its null in an array inside an object, so looking at the top value alone
    // would miss it.
    const std::vector<std::pair<const char*, Json>> refused = {
        {"null", Json()},
        {"null inside", Json{{"a", {1, nullptr}}}},
        {"NaN", Json(std::nan(""))},
        {"too large", Json(std::numeric_limits<std::uint64_t>::max())},
        {"invalid UTF-8", Json(std::string("\xC3\x28"))},
    };
    for (const auto& [name, json] : refused) {
        // A fresh string for each case, so that a message left by an earlier one cannot satisfy
        // the check below.
        std::string problem;
        EXPECT_FALSE(PlistValue::fromJson(json, &problem)) << name;
        EXPECT_FALSE(problem.empty()) << name;
    }
}

TEST(PropertyListTest, JsonMappingOfDataAndDates) {
    // The unsigned 7u has to arrive as the same integer value as a plain 7, since it fits.
    const auto fromJson = PlistValue::fromJson(Json{{"n", 1}, {"u", 7u}, {"bytes", Json::binary({1, 2})}});
    ASSERT_TRUE(fromJson);
    EXPECT_EQ(fromJson->asDictionary()->at("bytes"), PlistValue(NSData{1, 2}));
    EXPECT_EQ(fromJson->asDictionary()->at("u"), PlistValue(7));

    // A date becomes its bare seconds since 1970, so the JSON number no longer tells it from a
    // real. Data keeps its kind as a JSON binary value.
    const Json json = PlistValue(PlistValue::Array{PlistDate{12.5}, NSData{9}}).toJson();
    EXPECT_EQ(json[0], 12.5);
    ASSERT_TRUE(json[1].is_binary());
    EXPECT_EQ(json[1].get_binary(), Json::binary_t(std::vector<std::uint8_t>{9}));
}

class PropertyListFileTest : public PlatformTest {};

TEST_F(PropertyListFileTest, FilesAreWrittenAtomicallyAndReadBack) {
    const std::string path = (sandboxRoot() / "list.plist").string();
    ASSERT_TRUE(PropertyList::writeFile(sampleOfEveryType(), path));
    // The second write goes over an existing, longer file. Reading back exactly the short array
    // shows that nothing of the old content is left behind.
    ASSERT_TRUE(PropertyList::writeFile(PlistValue::Array{1}, path));
    const auto back = PropertyList::readFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, PlistValue(PlistValue::Array{1}));
    // A temporary file that outlived its write would show up here by its name.
    for (const auto& entry : std::filesystem::directory_iterator(sandboxRoot()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    NSErrorPtr error;
    EXPECT_FALSE(PropertyList::readFile((sandboxRoot() / "missing.plist").string(), &error));
    ASSERT_TRUE(error);
    // A missing file has its own code and is not reported as a corrupt document.
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
}

TEST(PropertyListTest, EveryStorableValueReadsBackEqual) {
    const double smallest = std::numeric_limits<double>::denorm_min();
    // The dates probe the decimal fraction. Doubles near 1e9 are about 1.2e-07 apart, so the first
    // case is just two steps above the whole second. Times before 1970 count forward from an
    // earlier second: -0.5 is 23:59:59.5 on the last day of 1969, so reading has to subtract. The
    // first and last storable times are the edges of the years 1 to 9999.
    const std::vector<std::pair<const char*, PlistValue>> cases = {
        {"date with a fraction below 1e-4", PlistDate{1e9 + 2.384185791015625e-07}},
        {"date with a fraction that rounds to 0 in 17 digits", PlistDate{1e-20}},
        {"tiny negative time", PlistDate{-1e-20}},
        {"smallest positive time", PlistDate{smallest}},
        {"smallest negative time", PlistDate{-smallest}},
        {"half a second before 1970", PlistDate{-0.5}},
        {"first storable second", PlistDate{-62135596800.0}},
        {"last storable time", PlistDate{std::nextafter(253402300800.0, 0.0)}},
        {"a time with every digit", PlistDate{1458000000.123456789}},
        {"a negative time with every digit", PlistDate{-1458000000.987654321}},
        {"smallest real", smallest},
        {"largest real", std::numeric_limits<double>::max()},
        {"third", 1.0 / 3.0},
        {"negative zero real", -0.0},
        {"largest integer", std::numeric_limits<std::int64_t>::max()},
        {"smallest integer", std::numeric_limits<std::int64_t>::min()},
        {"text with markup", "]]> <![CDATA[ &amp; \r\n\t "},
        {"blank text", "  \n "},
        {"empty data", NSData{}},
    };
    for (const auto& [name, value] : cases) {
        // Makes sure that the case belongs here: a value the format cannot hold would fail for
        // another reason.
        ASSERT_TRUE(value.isValid()) << name;
        // The value is stored under a key, so it is read as part of a dictionary and can be looked
        // up again for the sign check.
        const PlistValue document = PlistValue::Dictionary{{"value", value}};
        NSErrorPtr error;
        const auto xml = PropertyList::xmlString(document, &error);
        ASSERT_TRUE(xml) << name;
        const auto back = PropertyList::read(*xml, &error);
        ASSERT_TRUE(back) << name << ": " << error->localizedDescription() << "\n" << *xml;
        EXPECT_EQ(*back, document) << name << "\n" << *xml;
        if (const auto* date = value.asDate()) {
            // Bit for bit, the sign of zero included.
            const double read = back->asDictionary()->at("value").asDate()->secondsSince1970;
            EXPECT_EQ(std::signbit(read), std::signbit(date->secondsSince1970)) << name;
        }
    }
}

TEST(PropertyListTest, TheReaderTakesOnlyDatesTheWriterCanWrite) {
    // The last case is within the year 9999 as text, but doubles of that size are about 3e-05
    // apart, so it rounds to 253402300800, the first second of year 10000. The writer could not
    // write that value again, so the reader must check the range after rounding.
    const std::vector<std::pair<const char*, const char*>> refused = {
        {"year zero", "0000-01-01T00:00:00Z"},
        {"leap second", "2016-12-31T23:59:60Z"},
        {"last second of 9999 plus a leap second", "9999-12-31T23:59:60Z"},
        {"a fraction that rounds up to the year 10000", "9999-12-31T23:59:59.99999999999999999999Z"},
    };
    for (const auto& [name, text] : refused) {
        EXPECT_FALSE(PropertyList::read(wrap(std::string("<date>") + text + "</date>"))) << name;
    }
    // Rounding alone is no reason to refuse: the last fraction is far smaller than the gap between
    // doubles near 1458000000, so it vanishes and the whole second remains.
    const std::vector<std::pair<const char*, double>> taken = {
        {"0001-01-01T00:00:00Z", -62135596800.0},
        {"9999-12-31T23:59:59.5Z", 253402300799.5},
        {"1969-12-31T23:59:59.75Z", -0.25},
        {"2016-03-15T00:00:00.000000000000000000001Z", 1458000000.0},
    };
    for (const auto& [text, seconds] : taken) {
        const auto value = PropertyList::read(wrap(std::string("<date>") + text + "</date>"));
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(value->asDate()->secondsSince1970, seconds) << text;
    }
}

TEST(PropertyListTest, DictionaryReadEntryByEntryKeepsWhatIsReadable) {
    // Two good entries surround one of each defect: a date out of range, a bad value deep inside
    // an array, a value without a key and a key without a value.
    const std::string xml = wrap(
        "<dict><key>good</key><integer>1</integer>"
        "<key>bad date</key><date>0000-01-01T00:00:00Z</date>"
        "<key>bad nested</key><array><integer>x</integer></array>"
        "<string>stray</string>"
        "<key>also good</key><string>kept</string>"
        "<key>dangling</key></dict>");
    // The ordinary read is all or nothing: it refuses the whole document.
    EXPECT_FALSE(PropertyList::read(xml));
    std::vector<std::string> skipped;
    const auto value = PropertyList::readDictionaryKeepingReadableEntries(xml, skipped);
    ASSERT_TRUE(value);
    // The entry after the stray string is kept, so reading finds its place again at the next key.
    // A bad item inside an array costs the whole entry, not just the item.
    EXPECT_EQ(*value, PlistValue(PlistValue::Dictionary{{"good", 1}, {"also good", "kept"}}));
    // The skipped entries are listed in document order, by key where there is one and by element
    // name for the stray value.
    EXPECT_EQ(skipped, (std::vector<std::string>{"bad date", "bad nested", "<string>", "dangling"}));

    // Tolerance ends at the outer shape: text that is not XML, or a list whose top value is an
    // array, gives no dictionary at all, not an empty one.
    for (const char* unusable : {"not XML", "<plist version=\"1.0\"><array/></plist>"}) {
        EXPECT_FALSE(PropertyList::readDictionaryKeepingReadableEntries(unusable, skipped)) << unusable;
    }
}
