/*
 * Tests the validation rules and dictionary forms of messages and media objects. Tables of cases
 * run isValid() and compare its result with the text found in the captured log lines, where
 * failures handed to the reporter are told apart from lines that are only printed. The form tests
 * encode an object, pass it through the pasteboard's archive format and decode it into a new one,
 * to see which fields, kinds and number widths survive. Addresses are copied from the shared API
 * manager when a message is constructed, so tests that check them register an id first.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "LumoTestSupport.h"
#include "Platform/Foundation/NSKeyedArchiver.h"
#include "SDKs/LumoSDK/APIManager/VQAPIManager.h"
#include "SDKs/LumoSDK/APIObject/VQMediaMessage.h"

namespace {

using nlohmann::json;

// The count is in units, not bytes: a four-byte emoji repeated 256 times is 1024 bytes but 512
// UTF-16 units, which is what the limits count.
std::string repeated(const std::string& unit, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += unit;
    return text;
}

// The content plays no part in the checks that use this; only the length does.
NSData bytes(std::size_t count) {
    return NSData(count, 0x5a);
}

// One row of the media table. The object comes from a function so that it is built inside the loop
// and released after its case, which keeps just one of the ten-megabyte images in memory at a
// time.
struct ValidityCase {
    const char* name;
    std::function<std::shared_ptr<VQMediaObject>()> make;
    bool valid;
    std::string report;   // "<class> <failure>" handed to the reporter, "" for none
    std::string console;  // a line only printed, "" for none
};

// Builds an object and sets its fields in one expression, so a table row can hold both. T has to
// be named by the caller, because it cannot be deduced from a lambda passed as std::function.
template <typename T>
std::shared_ptr<T> with(const std::function<void(T&)>& fill) {
    auto object = std::make_shared<T>();
    fill(*object);
    return object;
}

// Nil and empty are different here: an empty image URL or empty fileData is enough to be valid,
// while an empty webpageUrl is not. Some objects need just one usable field and, when none is
// found, report the last one tried. That is why an overlong extInfo is reported as a missing
// fileData.
std::vector<ValidityCase> validityCases() {
    using Image = VQImageObject;
    using Music = VQMusicObject;
    using Extend = VQAppExtendObject;
    using Page = VQWebpageObject;
    using Video = VQVideoObject;
    // The texts must match the SDK's output letter for letter, including "imagUrl" and "valid!".
    // The emoji URL shows the unit of the limit: 5121 characters of two UTF-16 units each make the
    // 10242 in its text, although the string has 20484 bytes.
    return {
        {"image without data or url", [] { return with<Image>([](Image&) {}); }, false,
         "VQImageObject imageUrl & imageData == nil", ""},
        {"image with only an empty url", [] { return with<Image>([](Image& o) { o.imageUrl = ""; }); }, true, "", ""},
        {"image data at the limit", [] { return with<Image>([](Image& o) { o.imageData = bytes(10485760); }); }, true,
         "", ""},
        {"image data over the limit", [] { return with<Image>([](Image& o) { o.imageData = bytes(10485761); }); },
         false, "VQImageObject imageData 10485761 > 10485760", ""},
        {"image url over the limit", [] { return with<Image>([](Image& o) { o.imageUrl = repeated("u", 10241); }); },
         false, "VQImageObject imagUrl 10241 > 10240", ""},
        {"music: long musicUrl but a short data url",
         [] {
             return with<Music>([](Music& o) {
                 // The length of musicUrl is not what gets reported: here the short data URL makes
                 // the object valid, and in the next case, without it, the text complains about
                 // the missing musicLowBandDataUrl instead.
                 o.musicUrl = repeated("m", 20000);
                 o.musicDataUrl = "http://a/b";
             });
         },
         true, "", ""},
        {"music: only the long musicUrl",
         [] { return with<Music>([](Music& o) { o.musicUrl = repeated("m", 20000); }); }, false,
         "VQMusicObject musicLowBandDataUrl == nil!", ""},
        {"music: long low-band data url",
         [] { return with<Music>([](Music& o) { o.musicLowBandDataUrl = repeated("m", 10241); }); }, false,
         "VQMusicObject musicLowBandDataUrl 10241 > 10240", ""},
        {"app data: an empty fileData", [] { return with<Extend>([](Extend& o) { o.fileData = NSData{}; }); }, true, "",
         ""},
        {"app data: nothing", [] { return with<Extend>([](Extend&) {}); }, false, "VQAppExtendObject fileData == nil!",
         ""},
        {"app data: extInfo too long", [] { return with<Extend>([](Extend& o) { o.extInfo = repeated("e", 2049); }); },
         false, "VQAppExtendObject fileData == nil!", ""},
        {"web page: empty url", [] { return with<Page>([](Page& o) { o.webpageUrl = ""; }); }, false,
         "VQWebpageObject webpageUrl nil!", ""},
        {"web page: url too long (UTF-16 units)",
         [] { return with<Page>([](Page& o) { o.webpageUrl = repeated("\xF0\x9F\x98\x80", 5121); }); }, false,
         "VQWebpageObject webpageUrl 10242 > 10240", ""},
        {"web page: url", [] { return with<Page>([](Page& o) { o.webpageUrl = "https://zun.example/a"; }); }, true, "",
         ""},
        {"video: nothing", [] { return with<Video>([](Video&) {}); }, false, "VQVideoObject videoLowBandUrl == nil",
         ""},
        {"public-account audio: nothing", [] { return with<VQPAAudioObject>([](VQPAAudioObject&) {}); }, false, "",
         "paAudio;audioDuration valid!"},
        {"public-account audio: a duration",
         [] { return with<VQPAAudioObject>([](VQPAAudioObject& o) { o.audioDuration = 1; }); }, true, "", ""},
        {"public-account card: no id", [] { return with<VQPACardObject>([](VQPACardObject&) {}); }, false, "",
         "pACardObject;paID nil!"},
    };
}

class VQMediaValidity : public LumoTest {};

TEST_F(VQMediaValidity, EachRuleAndItsFailureText) {
    for (const auto& c : validityCases()) {
        SCOPED_TRACE(c.name);
        // Leaves only this case's lines for the checks below.
        lines.clear();
        const auto object = c.make();
        EXPECT_EQ(object->isValid(), c.valid);
        const auto reports = reportedFailures();
        if (c.report.empty()) {
            EXPECT_TRUE(reports.empty());
        } else {
            // Compares the whole list, so a second report for the same failure would fail the case
            // too.
            EXPECT_EQ(reports, std::vector<std::string>{c.report});
        }
        // The public-account objects only print their failure, so their rows expect a console line
        // and an empty report.
        if (!c.console.empty()) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.console), lines.end());
        }
    }
}

TEST_F(VQMediaValidity, MediaMessageLimitsCountUTF16UnitsAndBytes) {
    struct Case {
        const char* name;
        std::function<void(VQMediaMessage&)> fill;
        bool valid;
        std::string report;
    };
    // Attaches a valid web page, so that only the title or description can fail. The media kind
    // also appears in the text, as "webpage" here.
    const auto page = [](VQMediaMessage& m) {
        auto object = VQWebpageObject::object();
        object->webpageUrl = "https://zun.example/";
        m.mediaObject = object;
    };
    // An emoji is two units, so the title goes from 512 straight to 514 with one more. The
    // thumbnail is counted in bytes, with 65536 as the last accepted size. Without a media object
    // the kind in the text is empty, which leaves two spaces before "thumbData". An invalid media
    // object is reported under its own class, and the message adds no second report.
    const std::vector<Case> cases = {
        {"no media object, short texts",
         [](VQMediaMessage& m) {
             m.title = "t";
             m.description = "d";
         },
         true, ""},
        {"title of 512 units (256 emoji)",
         [&](VQMediaMessage& m) {
             page(m);
             m.title = repeated("\xF0\x9F\x98\x80", 256);
         },
         true, ""},
        {"title of 514 units",
         [&](VQMediaMessage& m) {
             page(m);
             m.title = repeated("\xF0\x9F\x98\x80", 257);
         },
         false, "VQMediaMessage webpage title 514 > 512"},
        {"description of 1024", [&](VQMediaMessage& m) { page(m), m.description = repeated("d", 1024); }, true, ""},
        {"description of 1025", [&](VQMediaMessage& m) { page(m), m.description = repeated("d", 1025); }, false,
         "VQMediaMessage webpage description 1025 > 1024"},
        {"thumbnail of 65536 bytes", [](VQMediaMessage& m) { m.thumbData = bytes(65536); }, true, ""},
        {"thumbnail of 65537 bytes, no media object", [](VQMediaMessage& m) { m.thumbData = bytes(65537); }, false,
         "VQMediaMessage  thumbData 65537 > 65536"},
        {"image without thumbnail",
         [](VQMediaMessage& m) {
             // Valid on its own, so the failure comes from the message's rule that an image needs
             // a thumbnail.
             auto image = VQImageObject::object();
             image->imageData = bytes(3);
             m.mediaObject = image;
         },
         false, "VQMediaMessage image thumbData == nil"},
        {"invalid media object", [](VQMediaMessage& m) { m.mediaObject = VQWebpageObject::object(); }, false,
         "VQWebpageObject webpageUrl nil!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        auto message = VQMediaMessage::message();
        c.fill(*message);
        // Taken before isValid() because validation may change an object: a SendMessageToVQReq
        // drops fields there. A media message must come out as it went in.
        const json before = message->encodeToNSDict();
        EXPECT_EQ(message->isValid(), c.valid);
        EXPECT_EQ(message->encodeToNSDict(), before);  // validation changes nothing
        const auto reports = reportedFailures();
        if (c.report.empty()) {
            EXPECT_TRUE(reports.empty());
        } else {
            EXPECT_EQ(reports, std::vector<std::string>{c.report});
        }
    }
}

class VQDictionaryForms : public LumoTest {};

// The dictionary form after a trip through the pasteboard's archive.
json throughArchive(const json& dictionary) {
    const auto value = PlistValue::fromJson(dictionary);
    // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions that
    // return void.
    EXPECT_TRUE(value.has_value());
    const auto data = NSKeyedArchiver::archivedDataWithRootObject(*value);
    EXPECT_TRUE(data.has_value());
    const auto back = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
    EXPECT_TRUE(back.has_value());
    // JSON null stands for an archive that gave nothing back.
    return back ? back->toJson() : json();
}

TEST_F(VQDictionaryForms, MediaObjectsSurviveTheArchiveAsTheirKinds) {
    struct Case {
        const char* name;
        std::shared_ptr<VQMediaObject> object;
        json expectedMedia;  // the read-back media object's form; null for none
    };
    // The fields of an object get different values, so two of them swapped on the way would be
    // noticed.
    auto image = VQImageObject::object();
    image->imageData = NSData{1, 2, 3};
    image->imageUrl = "https://i/x.png";
    auto music = VQMusicObject::object();
    music->musicUrl = "m1", music->musicDataUrl = "m2", music->musicLowBandUrl = "m3",
    music->musicLowBandDataUrl = "m4";
    auto extend = VQAppExtendObject::object();
    extend->url = "u", extend->extInfo = "e", extend->fileData = NSData{9};
    auto page = VQWebpageObject::object();
    page->webpageUrl = "https://zun.example/p";
    auto video = VQVideoObject::object();
    video->videoUrl = "v1", video->videoLowBandUrl = "v2";
    // The audio object is written with mediaType 2, the same number as music, and the reader goes
    // by that number. It therefore comes back as a music object, which takes none of the
    // publicAccount keys, and encoding that gives the mediaType alone.
    auto audio = VQPAAudioObject::object();
    audio->paID = "pa", audio->iconURL = "i", audio->audioURL = "a", audio->audioDuration = 12;
    auto card = VQPACardObject::object();
    card->paID = "pa";
    // The first five rows expect the object's own encoding, which proves that nothing is lost but
    // not that the keys are right. The two literal comparisons after the table pin the keys for
    // audio and image.
    const std::vector<Case> cases = {
        {"image", image, image->encodeToNSDict()},
        {"music", music, music->encodeToNSDict()},
        {"app data", extend, extend->encodeToNSDict()},
        {"web page", page, page->encodeToNSDict()},
        {"video", video, video->encodeToNSDict()},
        {"public-account audio reads back as music without urls", audio, json{{"mediaType", 2}}},
        {"public-account card reads back as no media object", card, nullptr},
    };
    EXPECT_EQ(audio->encodeToNSDict(), (json{{"mediaType", 2},
                                             {"publicAccountID", "pa"},
                                             {"publicAccountIconURL", "i"},
                                             {"publicAccountAudioURL", "a"},
                                             {"publicAccountAudioDuration", 12}}));
    EXPECT_EQ(image->encodeToNSDict(),
              (json{{"mediaType", 1}, {"imageUrl", "https://i/x.png"}, {"imageData", json::binary({1, 2, 3})}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto message = VQMediaMessage::message();
        message->title = "标题";
        message->thumbData = NSData{7, 7};
        message->mediaObject = c.object;
        const json form = throughArchive(message->encodeToNSDict());
        // A fresh message, so whatever it holds afterwards came from the archive.
        auto back = VQMediaMessage::message();
        back->decodeFromNSDict(form);
        EXPECT_EQ(back->title, std::optional<std::string>("标题"));
        // A field that was never set reads back as nil, not as an empty string.
        EXPECT_EQ(back->description, std::nullopt);
        EXPECT_EQ(back->thumbData, (NSData{7, 7}));
        if (c.expectedMedia.is_null()) {
            EXPECT_EQ(back->mediaObject, nullptr);
        } else {
            ASSERT_NE(back->mediaObject, nullptr);
            EXPECT_EQ(back->mediaObject->encodeToNSDict(), c.expectedMedia);
        }
    }
}

TEST_F(VQDictionaryForms, DescriptionsForReports) {
    auto message = VQMediaMessage::message();
    // Despite the method's name this is not JSON: keys and values are unquoted, and unset fields
    // print as nil. Binary fields such as thumbData do not appear at all.
    EXPECT_EQ(message->stringifyToJSONString(), "{title:nil,desc:nil}");
    message->title = "a", message->description = "b";
    EXPECT_EQ(message->stringifyToJSONString(), "{title:a,desc:b}");
    auto music = VQMusicObject::object();
    music->musicDataUrl = "d";
    EXPECT_EQ(music->stringifyToJSONString(),
              "{musicUrl:nil,musicDataUrl:d,musicLowBandUrl:nil,musicLowBandDataUrl:nil}");
    auto extend = VQAppExtendObject::object();
    // fileData is left out as well; just the two text fields are described.
    EXPECT_EQ(extend->stringifyToJSONString(), "{url:nil,extInfo:nil}");
    auto request = std::make_shared<SendMessageToVQReq>();
    request->scene = 1;
    // The same text stands after "data:" in the comment that the exception logger files for a
    // request.
    EXPECT_EQ(request->stringifyToJSONString(), "{text:nil,scene:1}");
}

TEST_F(VQDictionaryForms, MessagesKeepTheirKeysAndNumberWidths) {
    // Has to come before the request is built, or its fromAppID would be nil.
    VQAPIManager::sharedManager()->registerApp("ab0123456789abcdef0123456789abcdef");
    auto request = std::make_shared<SendMessageToVQReq>();
    request->bText = true, request->text = "hi", request->scene = 1, request->comment = "c";
    // The message field is unset and must not appear as a key.
    EXPECT_EQ(request->encodeToNSDict(), (json{{"type", 1},
                                               {"bText", true},
                                               {"text", "hi"},
                                               {"comment", "c"},
                                               {"scene", 1},
                                               {"fromAppID", "ab0123456789abcdef0123456789abcdef"},
                                               {"toAppID", "lumoopenapi"}}));

    auto oauth = std::make_shared<SendOAuthToVQResp>();
    // 1099511627779, which does not fit in 32 bits, so a narrower read would lose the upper part.
    oauth->exprieSeonds = (std::int64_t{1} << 40) + 3;
    oauth->code = (std::int64_t{1} << 32) + 5;  // read back as a 32-bit value
    oauth->authCode = "ac", oauth->state = "st";
    SendOAuthToVQResp back;
    back.decodeFromNSDict(throughArchive(oauth->encodeToNSDict()));
    EXPECT_EQ(back.exprieSeonds, (std::int64_t{1} << 40) + 3);
    // 4294967301 is 2^32 + 5, and its low 32 bits are 5.
    EXPECT_EQ(back.code, 5);
    EXPECT_EQ(back.type, VQMessageTypeSendOAuthToVQResp);
    EXPECT_EQ(back.authCode, std::optional<std::string>("ac"));

    SendMessageToVQResp response;
    // Decoded straight from JSON, without the archive, so that toAppID can be given a number where
    // a string belongs.
    response.decodeFromNSDict(json{{"type", 3}, {"code", -2}, {"errDescription", "cancelled"}, {"toAppID", 5}});
    EXPECT_EQ(response.code, VQErrCodeUserCancel);
    EXPECT_EQ(response.errDescription, std::optional<std::string>("cancelled"));
    EXPECT_EQ(response.toAppID, std::nullopt);  // a value of another kind reads as nothing
}

class VQRequestValidity : public LumoTest {};

TEST_F(VQRequestValidity, TextAndMediaRequestsDropWhatTheyDoNotCarry) {
    auto message = VQMediaMessage::message();
    auto page = VQWebpageObject::object();
    page->webpageUrl = "https://zun.example/";
    message->mediaObject = page;

    auto text = std::make_shared<SendMessageToVQReq>();
    // Sets both kinds of content on purpose; bText decides which one is kept.
    text->bText = true, text->text = "hello", text->message = message;
    EXPECT_TRUE(text->isValid());
    // isValid() is not a pure check for requests: it clears the content that the request will not
    // carry. A caller that needs the dropped part has to keep its own reference.
    EXPECT_EQ(text->message, nullptr);

    auto media = std::make_shared<SendMessageToVQReq>();
    media->bText = false, media->text = "hello", media->message = message;
    EXPECT_TRUE(media->isValid());
    EXPECT_EQ(media->text, std::nullopt);
    // Dropping content is not a failure, so nothing is reported for either request.
    EXPECT_TRUE(reportedFailures().empty());

    struct Case {
        const char* name;
        bool bText;
        std::optional<std::string> text;
        bool valid;
        std::string report;
    };
    // 10240 is the last accepted length and 10241 the first refused. In the last row the text "x"
    // does not help, because bText is false and the missing message is what counts.
    const std::vector<Case> cases = {
        {"text of 10240", true, repeated("a", 10240), true, ""},
        {"text of 10241", true, repeated("a", 10241), false, "SendMessageToVQReq text;10241 > 10240"},
        {"no text", true, std::nullopt, false, "SendMessageToVQReq text == nil"},
        {"media request without a message: refused, not reported", false, "x", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the report from the 10241 case would still be in the list when the next
        // case is compared.
        lines.clear();
        auto request = std::make_shared<SendMessageToVQReq>();
        request->bText = c.bText, request->text = c.text;
        EXPECT_EQ(request->isValid(), c.valid);
        const auto reports = reportedFailures();
        if (c.report.empty()) {
            EXPECT_TRUE(reports.empty());
        } else {
            EXPECT_EQ(reports, std::vector<std::string>{c.report});
        }
    }
}

TEST_F(VQRequestValidity, AddressesComeFromTheRegistration) {
    // Built before any registration: the sender is nil, while the receiver already defaults to the
    // messenger.
    SendMessageToVQReq early;
    EXPECT_EQ(early.fromAppID, std::nullopt);
    EXPECT_EQ(early.toAppID, std::optional<std::string>("lumoopenapi"));

    const auto manager = VQAPIManager::sharedManager();
    manager->registerApp("ab0123456789abcdef0123456789abcdef");
    SendMessageToVQResp response;
    // A response takes its sender from the registration too, not just a request.
    EXPECT_EQ(response.fromAppID, std::optional<std::string>("ab0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(manager->isLumoApp());

    // Inside the messenger: its id on the exchange, and no default receiver.
    manager->registerApp(VQAPIManager::lumoAppRegistrationID);
    EXPECT_TRUE(manager->isLumoApp());
    // The registration id is not what goes on the exchange: the manager then answers with the
    // address that ordinary apps send to by default.
    EXPECT_EQ(manager->appID(), std::optional<std::string>("lumoopenapi"));
    ShowMessageFromVQReq fromMessenger;
    EXPECT_EQ(fromMessenger.fromAppID, std::optional<std::string>("lumoopenapi"));
    // The default receiver is the messenger itself, which makes no sense as its own target, so
    // here it stays nil until a caller names an app.
    EXPECT_EQ(fromMessenger.toAppID, std::nullopt);
}

}  // namespace
