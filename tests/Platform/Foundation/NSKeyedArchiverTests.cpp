#include <gtest/gtest.h>

#include "Platform/Foundation/NSKeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"
#include "PlatformTest.h"

namespace {

class NSKeyedArchiverTest : public PlatformTest {};

TEST_F(NSKeyedArchiverTest, ValuesSurviveTheArchive) {
    const std::vector<PlistValue> values = {
        PlistValue(PlistValue::Dictionary{}),
        PlistValue("文字"),
        PlistValue(std::int64_t{1} << 40),
        PlistValue(true),
        PlistValue(2.5),
        PlistValue(NSData{0, 1, 2, 255}),
        PlistValue(PlistValue::Dictionary{
            {"message", PlistValue(PlistValue::Dictionary{{"type", PlistValue(1)}, {"text", PlistValue("a")}})},
            {"list", PlistValue(PlistValue::Array{PlistValue("a"), PlistValue("a"), PlistValue(1)})},
            {"CF$UID", PlistValue(3)},  // an ordinary key, not a reference
        }),
    };
    for (const auto& value : values) {
        const auto data = NSKeyedArchiver::archivedDataWithRootObject(value);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(NSKeyedUnarchiver::unarchiveObjectWithData(*data), value);
    }
    EXPECT_FALSE(NSKeyedArchiver::archivedDataWithRootObject(PlistValue(PlistDate{0})).has_value());
}

TEST_F(NSKeyedArchiverTest, TheArchiveIsTheArchiversObjectGraph) {
    const auto data =
        NSKeyedArchiver::archivedDataWithRootObject(PlistValue(PlistValue::Dictionary{{"k", PlistValue("v")}}));
    ASSERT_TRUE(data.has_value());
    const auto document = PropertyList::read(stringFromData(*data));
    ASSERT_TRUE(document.has_value());
    const Json json = document->toJson();
    EXPECT_EQ(json["$archiver"], "NSKeyedArchiver");
    EXPECT_EQ(json["$version"], 100000);
    EXPECT_EQ(json["$top"], (Json{{"root", {{"CF$UID", 1}}}}));
    EXPECT_EQ(json["$objects"][0], "$null");
    EXPECT_EQ(json["$objects"][1]["$class"], (Json{{"CF$UID", 4}}));
    EXPECT_EQ(json["$objects"][4]["$classname"], "NSDictionary");
}

// An archive document with the given objects and root reference.
NSData keyedArchiveDocument(const std::string& objects, int root = 1) {
    return dataFromString(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>$archiver</key><string>NSKeyedArchiver</string><key>$version</key><integer>100000</integer>"
        "<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>" +
        std::to_string(root) + "</integer></dict></dict><key>$objects</key><array><string>$null</string>" + objects +
        "</array></dict></plist>");
}

std::string keyedArchiveUID(int index) {
    return "<dict><key>CF$UID</key><integer>" + std::to_string(index) + "</integer></dict>";
}

std::string keyedArchiveClass(const std::string& name) {
    return "<dict><key>$classname</key><string>" + name + "</string></dict>";
}

TEST_F(NSKeyedArchiverTest, ReadingRefusesWhatIsNotAnArchiveOfKnownClasses) {
    const std::string array = "<dict><key>NS.objects</key><array>" + keyedArchiveUID(1) + "</array><key>$class</key>" +
                              keyedArchiveUID(2) + "</dict>" + keyedArchiveClass("NSArray");
    struct Case {
        const char* name;
        NSData data;
    };
    const std::vector<Case> cases = {
        {"not a property list", dataFromString("garbage")},
        {"another archiver", dataFromString("<plist version=\"1.0\"><dict><key>$archiver</key><string>X</string>"
                                            "</dict></plist>")},
        {"root out of range", keyedArchiveDocument("<string>a</string>", 5)},
        {"root is $null", keyedArchiveDocument("<string>a</string>", 0)},
        {"a cycle", keyedArchiveDocument(array)},
        {"an unknown class", keyedArchiveDocument("<dict><key>$class</key>" + keyedArchiveUID(2) + "</dict>" +
                                                  keyedArchiveClass("UIImage"))},
        {"keys and objects of different lengths",
         keyedArchiveDocument("<dict><key>NS.keys</key><array>" + keyedArchiveUID(3) +
                              "</array><key>NS.objects</key><array/><key>$class</key>" + keyedArchiveUID(2) +
                              "</dict>" + keyedArchiveClass("NSDictionary") + "<string>k</string>")},
        {"a key that is not a text", keyedArchiveDocument("<dict><key>NS.keys</key><array>" + keyedArchiveUID(3) +
                                                          "</array><key>NS.objects</key><array>" + keyedArchiveUID(3) +
                                                          "</array><key>$class</key>" + keyedArchiveUID(2) + "</dict>" +
                                                          keyedArchiveClass("NSDictionary") + "<integer>4</integer>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(c.data).has_value());
    }
    // Shared references that would expand to a huge tree stop at the limit.
    std::string objects;
    for (int i = 1; i <= 40; ++i) {
        const int next = i < 40 ? i + 1 : 41;
        objects += "<dict><key>NS.objects</key><array>" + keyedArchiveUID(next) + keyedArchiveUID(next) +
                   "</array><key>$class</key>" + keyedArchiveUID(42) + "</dict>";
    }
    objects += "<string>leaf</string>" + keyedArchiveClass("NSArray");
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(keyedArchiveDocument(objects)).has_value());
}

}  // namespace
