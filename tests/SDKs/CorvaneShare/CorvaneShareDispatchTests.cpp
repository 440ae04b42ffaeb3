/*
 * Drives the shared CorvaneShare instance from shareContent() to the last report, against
 * simulated outside apps. The fixture registers the app keys, installs the apps' schemes and
 * collects what the completion is told. A test shares some content, reads the request that reached
 * the app, sends an answer back and compares the collected reports. Keys have to be set before a
 * share, because they appear in the requests and in the schemes on which answers arrive.
 */
#include <gtest/gtest.h>

#include <random>

#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/ThirdParty/LumoMessenger/PlatformLumoMessengerApp.h"
#include "Platform/UIKit/UIImage.h"
#include "SDKs/CorvaneShare/CorvaneShareData.h"
#include "ShareTestSupport.h"

namespace {

using Report = std::tuple<int, int>;

// Random pixels hardly compress, so the PNG's size follows from its side: three random bytes a
// pixel make about 4,800 bytes at side 40 and 49,000 at 128. Seeding with the side makes repeated
// calls give the same bytes, which lets tests compare an image from one content() call with that
// of another.
NSData shareDispatchNoisyPNG(std::size_t side) {
    std::mt19937 random(static_cast<unsigned>(side));
    std::vector<uint8_t> rgba(side * side * 4);
    for (auto& byte : rgba) byte = static_cast<uint8_t>(random());
    // Every fourth byte is alpha; setting it to 0xFF makes the picture opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0xFF;
    return *UIImagePNGRepresentation(UIImage::imageWithRGBAData(side, side, std::move(rgba)));
}

class CorvaneShareDispatch : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        UIApplication::sharedApplication()->setDelegate(std::make_shared<ShareTestAppDelegate>());
        wechatKey = shareTestConfiguredKey("WeChatAppKey");
        weiboKey = shareTestConfiguredKey("WeiboAppKey");
        qqId = shareTestConfiguredKey("QQAppId");
        // The keys become part of the URLs and schemes the tests compare, so a missing one ends
        // the test before its body runs.
        ASSERT_FALSE(wechatKey.empty() || weiboKey.empty() || qqId.empty());
        auto share = CorvaneShare::sharedInstance();
        // The second argument numbers the platform and is not a share type. Key 1 serves types 3
        // and 4, key 2 type 5, key 3 types 6 and 7, and key 0 the messenger's types 1 and 2.
        share->setAppkey(wechatKey, 1);
        share->setAppkey(weiboKey, 2);
        share->setAppkey(qqId, 3);
        share->setAppkey(shareTestConfiguredKey("LumoAppKey"), 0);
        share->setWeiboAuthRedirectURL(shareTestConfiguredKey("WeiboRedirectURL"), "all");
        for (const char* scheme : {"weixin", "sinaweibo", "mqqapi"}) apps.install(scheme);
    }
    // The closure holds a pointer to the fixture, so answers must arrive while the test is still
    // running. Each call adds to both lists, but tests clear only reports between cases, so
    // messages is read from its end.
    CorvaneShareMessageCompletion recorder() {
        return [this](int type, int status, const std::string& message) {
            reports.emplace_back(type, status);
            messages.push_back(message);
        };
    }
    // The app's scheme on which each platform answers.
    std::string answerScheme(int type) const {
        // Types 3 and 4 answer on the bare key, the others on a prefix plus the key. Types 6 and 7
        // share the last return; the messenger's types 1 and 2 do not go through here.
        if (type == 3 || type == 4) return wechatKey;
        if (type == 5) return "wb" + weiboKey;
        return "tencent" + qqId;
    }
    // A success answer in each platform's form.
    static Json successAnswer(int type) {
        if (type == 3 || type == 4) return {{"command", "sendResp"}, {"errCode", 0}};
        if (type == 5) return {{"command", "sendResponse"}, {"statusCode", 0}};
        // This platform sends its code as a string under "result", where the other two send a
        // number.
        return {{"command", "sendResp"}, {"result", "0"}};
    }
    // Kind 0 is text, 1 an image and 2 a web page. Every field is filled whatever the kind, so a
    // request shows which of them the share picks for that kind.
    static std::shared_ptr<CorvaneShareContent> content(int kind) {
        auto c = std::make_shared<CorvaneShareContent>();
        c->dataType = kind;
        c->text = "分享的文字";
        c->title = "页面标题";
        c->desc = "页面描述";
        c->imageData = shareDispatchNoisyPNG(16);
        // These nine bytes are no picture. They can still serve as a thumbnail because data within
        // the size limit is passed on unchanged.
        c->thumbnailData = dataFromString("thumbnail");
        c->webpageUrl = "https://example.com/article?id=7";
        return c;
    }

    std::string wechatKey, weiboKey, qqId;
    ShareTestOutsideApps apps;
    // Share type and status in order of arrival. Status 0 marks a share under way, 1 success, 2
    // failure and 4 a missing app.
    std::vector<Report> reports;
    std::vector<std::string> messages;
};

// Every kind to every outside platform: what reaches the platform's app, and
// its answer coming back as the final report.
TEST_F(CorvaneShareDispatch, EachKindReachesEachPlatformAndItsAnswerComesBack) {
    const NSData image = content(1)->imageData.value();
    const std::string imageBase64 = base64EncodedString(image);
    const std::string thumbBase64 = base64EncodedString(dataFromString("thumbnail"));
    struct Case {
        int kind, type;
        const char* url;  // what the app opened, up to the payload
        Json expected;    // fields the payload must hold (a subset)
    };
    // This prefix holds a key known only at run time, so the table leaves url empty for types 3
    // and 4 and the loop puts wx in its place.
    const std::string wx = "weixin://app/" + wechatKey + "/sendreq/?payload=";
    // An image has no title of its own, so its text goes out as title, text or description,
    // depending on the platform. For type 5 a page's title and description are joined with a space
    // to form the text.
    const Case cases[] = {
        {0, 3, "", {{"scene", 0}, {"bText", true}, {"text", "分享的文字"}}},
        {1,
         3,
         "",
         {{"scene", 0},
          {"bText", false},
          {"message",
           {{"title", "分享的文字"},
            {"thumbData", imageBase64},
            {"mediaObject", {{"kind", "image"}, {"imageData", imageBase64}}}}}}},
        {2,
         4,
         "",
         {{"scene", 1},
          {"bText", false},
          {"message",
           {{"title", "页面标题"},
            {"description", "页面描述"},
            {"thumbData", thumbBase64},
            {"mediaObject", {{"kind", "webpage"}, {"webpageUrl", "https://example.com/article?id=7"}}}}}}},
        {0,
         5,
         "sinaweibo://request?payload=",
         {{"message", {{"text", "分享的文字"}}},
          {"redirectURI", shareTestConfiguredKey("WeiboRedirectURL")},
          {"scope", "all"},
          {"userInfo", {{"ShareMessageFrom", "CorvaneShareManager"}}}}},
        {1, 5, "sinaweibo://request?payload=", {{"message", {{"text", "分享的文字"}, {"imageData", imageBase64}}}}},
        {2,
         5,
         "sinaweibo://request?payload=",
         {{"message",
           {{"text", "页面标题 页面描述"},
            {"webpage",
             {{"objectID", "weiboDataId"},
              {"title", "页面标题"},
              {"description", "页面描述"},
              {"thumbnailData", thumbBase64},
              {"webpageUrl", "https://example.com/article?id=7"}}}}}}},
        {0, 6, "mqqapi://share/to_fri?payload=", {{"content", {{"kind", "text"}, {"text", "分享的文字"}}}}},
        {1,
         6,
         "mqqapi://share/to_fri?payload=",
         {{"content", {{"kind", "image"}, {"data", imageBase64}, {"description", "分享的文字"}}}}},
        {2,
         6,
         "mqqapi://share/to_fri?payload=",
         {{"content",
           {{"kind", "news"},
            {"url", "https://example.com/article?id=7"},
            {"title", "页面标题"},
            {"description", "页面描述"},
            {"previewImageData", thumbBase64},
            {"targetContentType", 3}}}}},
        {2,
         7,
         "mqqapi://share/to_qzone?payload=",
         {{"content", {{"kind", "news"}, {"url", "https://example.com/article?id=7"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " to type " << c.type);
        reports.clear();
        apps.clear();
        auto shared = content(c.kind);
        if (c.kind == 1) shared->thumbnailData.reset();  // the image's own bytes stand in
        CorvaneShare::sharedInstance()->shareContent(*shared, c.type, recorder());
        // The first report has to be there as soon as shareContent() returns, before any answer is
        // sent.
        ASSERT_EQ(reports, std::vector<Report>{Report(c.type, 0)});
        const auto opened = apps.opened();
        ASSERT_EQ(opened.size(), 1u);
        const std::string prefix = *c.url ? c.url : wx;
        EXPECT_EQ(opened[0].url.rfind(prefix, 0), 0u) << opened[0].url;
        const Json& payload = opened[0].payload;
        EXPECT_EQ(payload.value("command", ""), c.type == 5 ? "sendRequest" : "sendReq");
        // Compares down to three levels, so message.mediaObject.kind is reached as key, inner and
        // leaf. Fields that the payload holds beyond the expected ones do not fail the test.
        for (const auto& [key, value] : c.expected.items()) {
            ASSERT_TRUE(payload.contains(key)) << key;
            if (value.is_object()) {
                for (const auto& [inner, innerValue] : value.items()) {
                    ASSERT_TRUE(payload[key].contains(inner)) << key << "." << inner;
                    if (innerValue.is_object()) {
                        for (const auto& [leaf, leafValue] : innerValue.items())
                            EXPECT_EQ(payload[key][inner][leaf], leafValue) << key << "." << inner << "." << leaf;
                    } else {
                        EXPECT_EQ(payload[key][inner], innerValue) << key << "." << inner;
                    }
                }
            } else {
                EXPECT_EQ(payload[key], value) << key;
            }
        }
        ASSERT_TRUE(ShareTestOutsideApps::answer(answerScheme(c.type), successAnswer(c.type)));
        // Exactly two reports: the start, then the outcome under the same share type.
        EXPECT_EQ(reports, (std::vector<Report>{{c.type, 0}, {c.type, 1}}));
        EXPECT_EQ(messages.back(), "分享结果");
    }
}

// The messenger's two targets: the message it finds on the pasteboard, and its
// answers coming back through the app's URL.
TEST_F(CorvaneShareDispatch, EachKindReachesTheMessengerAndItsAnswerComesBack) {
    const auto messenger = PlatformLumoMessengerApp::install();
    const NSData image = content(1)->imageData.value();
    // The messenger's request carries raw bytes, so they are compared as JSON binary values and
    // not as base64 text.
    const Json imageBytes = Json::binary(std::vector<std::uint8_t>(image.begin(), image.end()));
    const NSData thumb = dataFromString("thumbnail");
    const Json thumbBytes = Json::binary(std::vector<std::uint8_t>(thumb.begin(), thumb.end()));
    struct Case {
        int kind, type;
        Json expected;  // fields of the request the messenger reads (a subset)
        // The code the messenger answers with, followed by the status it must become: 0 gives 1,
        // -2 gives 3 and -5 gives 2.
        std::int64_t answer;
        int status;
    };
    const Case cases[] = {
        {0, 1, {{"type", 1}, {"scene", 0}, {"bText", true}, {"text", "分享的文字"}}, 0, 1},
        {1,
         2,
         {{"type", 1},
          {"scene", 1},
          {"bText", false},
          {"message", {{"thumbData", imageBytes}, {"mediaObject", {{"mediaType", 1}, {"imageData", imageBytes}}}}}},
         -2,
         3},
        {2,
         1,
         {{"bText", false},
          {"message",
           {{"title", "页面标题"},
            {"description", "页面描述"},
            {"thumbData", thumbBytes},
            {"mediaObject", {{"mediaType", 4}, {"webpageUrl", "https://example.com/article?id=7"}}}}}},
         -5,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " to type " << c.type);
        reports.clear();
        // Deliveries pile up over the cases, so the check is for one more than before and not for
        // a fixed count.
        const size_t before = messenger->deliveries().size();
        auto shared = content(c.kind);
        // Without a thumbnail the image's bytes are used, which is why that case expects
        // imageBytes in both places.
        if (c.kind == 1) shared->thumbnailData.reset();
        CorvaneShare::sharedInstance()->shareContent(*shared, c.type, recorder());
        ASSERT_EQ(reports, std::vector<Report>{Report(c.type, 0)});
        ASSERT_EQ(messenger->deliveries().size(), before + 1);
        const Json message = messenger->deliveries().back().message();
        // A missing field reads as null and so fails the comparison. Only the top level is a
        // subset here: a nested object such as message has to match in full, so an extra field
        // inside it would fail.
        for (const auto& [key, value] : c.expected.items()) EXPECT_EQ(message.value(key, Json()), value) << key;
        EXPECT_EQ(message.value("fromAppID", ""), shareTestConfiguredKey("LumoAppKey"));
        // A text request carries no media message, a media request no text.
        EXPECT_FALSE(message.contains(c.kind == 0 ? "message" : "text"));
        ASSERT_TRUE(messenger->answerLastRequest(c.answer));
        EXPECT_EQ(reports, (std::vector<Report>{{c.type, 0}, {c.type, c.status}}));
    }
    messenger->uninstall();
    reports.clear();
    CorvaneShare::sharedInstance()->shareContent(*content(0), 2, recorder());
    // With the messenger gone, status 4 is the only report; no status 0 comes before it.
    EXPECT_EQ(reports, std::vector<Report>{Report(2, 4)});
}

// The same code means different things by platform: -1 becomes status 3 for type 5 but status 2
// for types 3 and 6. Status 3 comes from -2, -1 and -4 on the three platforms, and a result that
// is not a number counts as a failure.
TEST_F(CorvaneShareDispatch, PlatformAnswersMapToStatuses) {
    struct Case {
        int type;
        Json answer;
        int status;
    };
    const Case cases[] = {
        {3, {{"command", "sendResp"}, {"errCode", 0}}, 1},
        {3, {{"command", "sendResp"}, {"errCode", -2}}, 3},
        {3, {{"command", "sendResp"}, {"errCode", -1}}, 2},
        {4, {{"command", "sendResp"}, {"errCode", -3}, {"errStr", "refused"}}, 2},
        {5, {{"command", "sendResponse"}, {"statusCode", 0}}, 1},
        {5, {{"command", "sendResponse"}, {"statusCode", -1}}, 3},
        {5, {{"command", "sendResponse"}, {"statusCode", -3}}, 2},
        {6, {{"command", "sendResp"}, {"result", "0"}}, 1},
        {6, {{"command", "sendResp"}, {"result", "-4"}}, 3},
        {6, {{"command", "sendResp"}, {"result", "-1"}}, 2},
        {6, {{"command", "sendResp"}, {"result", "not a number"}}, 2},
        {7, {{"command", "sendResp"}, {"result", "-4"}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " answer " << c.answer.dump());
        reports.clear();
        // Kind 2 is used throughout because type 7 accepts nothing else.
        CorvaneShare::sharedInstance()->shareContent(*content(2), c.type, recorder());
        ASSERT_TRUE(ShareTestOutsideApps::answer(answerScheme(c.type), c.answer));
        EXPECT_EQ(reports, (std::vector<Report>{{c.type, 0}, {c.type, c.status}}));
    }
}

TEST_F(CorvaneShareDispatch, ALaterAnswerDoesNotReportAgain) {
    CorvaneShare::sharedInstance()->shareContent(*content(0), 3, recorder());
    ASSERT_TRUE(ShareTestOutsideApps::answer(wechatKey, successAnswer(3)));
    // The same answer again, and one of another platform: taken by the SDKs,
    // but the share is over.
    EXPECT_TRUE(ShareTestOutsideApps::answer(wechatKey, successAnswer(3)));
    // If this answer were counted it would add a failure, as "-1" maps to status 2.
    EXPECT_TRUE(ShareTestOutsideApps::answer("tencent" + qqId, {{"command", "sendResp"}, {"result", "-1"}}));
    EXPECT_EQ(reports, (std::vector<Report>{{3, 0}, {3, 1}}));
}

TEST_F(CorvaneShareDispatch, MissingAppsAndUnsendableKinds) {
    apps.remove("weixin");
    CorvaneShare::sharedInstance()->shareContent(*content(0), 3, recorder());
    // A missing app ends the share with status 4 alone, unlike type 5 further down, which reports
    // its start and then a failure.
    EXPECT_EQ(reports, std::vector<Report>{Report(3, 4)});
    EXPECT_TRUE(apps.opened().empty());

    // The space takes web pages only: nothing is sent and the share fails at once.
    for (int kind : {0, 1}) {
        reports.clear();
        CorvaneShare::sharedInstance()->shareContent(*content(kind), 7, recorder());
        EXPECT_EQ(reports, (std::vector<Report>{{7, 0}, {7, 2}})) << "kind " << kind;
    }
    EXPECT_TRUE(apps.opened().empty());

    // Without the microblog app (the SDK has no web page in its place) the share fails.
    apps.remove("sinaweibo");
    reports.clear();
    CorvaneShare::sharedInstance()->shareContent(*content(0), 5, recorder());
    EXPECT_EQ(reports, (std::vector<Report>{{5, 0}, {5, 2}}));

    // The app's own target, and a type nobody knows.
    reports.clear();
    CorvaneShare::sharedInstance()->shareContent(*content(0), 0, recorder());
    CorvaneShare::sharedInstance()->shareContent(*content(0), 12, recorder());
    // The app's own target succeeds at once, without a start report. The unknown type 12 is
    // reported as started, but its end comes under type -1 with status 3, so a caller cannot match
    // the two by type.
    EXPECT_EQ(reports, (std::vector<Report>{{0, 1}, {12, 0}, {-1, 3}}));
}

TEST_F(CorvaneShareDispatch, ThumbnailsAreFittedToTheLimit) {
    // Sends the content to type 3 and returns the decoded thumbnail from the request. Clearing the
    // opened list first makes the count of one hold on each call; a thumbnail that cannot be
    // decoded comes back empty.
    auto share = [&](const CorvaneShareContent& c) {
        apps.clear();
        CorvaneShare::sharedInstance()->shareContent(c, 3, recorder());
        EXPECT_EQ(apps.opened().size(), 1u);
        return base64DecodedData(apps.opened().back().payload["message"].value("thumbData", "")).value_or(NSData{});
    };
    const NSData large = shareDispatchNoisyPNG(128);
    const NSData small = shareDispatchNoisyPNG(40);
    // Both sizes are checked first, since the cases below mean something only if one picture lies
    // above the limit and the other below it.
    ASSERT_GT(large.size(), CorvaneShareManager::kThumbnailByteLimit);
    ASSERT_LT(small.size(), CorvaneShareManager::kThumbnailByteLimit);

    auto image = content(1);
    // With no thumbnail set, the image's own bytes become the thumbnail and go through the same
    // fitting.
    image->thumbnailData.reset();
    image->imageData = large;
    const auto redrawn = UIImage::imageWithData(share(*image));
    ASSERT_NE(redrawn, nullptr);
    // Above the limit the 128 by 128 PNG is redrawn as a JPEG of 100 by 100.
    EXPECT_EQ(redrawn->format(), UIImage::Format::JPEG);
    EXPECT_EQ(redrawn->pixelSize().width, 100);
    EXPECT_EQ(redrawn->pixelSize().height, 100);
    image->imageData = small;
    // Below the limit the PNG is sent byte for byte, neither re-encoded nor enlarged to 100.
    EXPECT_EQ(share(*image), small);

    auto page = content(2);
    // The filler bytes are no image, so getting them back unchanged also shows that data within
    // the limit is not redrawn.
    page->thumbnailData = NSData(CorvaneShareManager::kThumbnailByteLimit, 0x5A);
    EXPECT_EQ(share(*page), *page->thumbnailData);  // exactly at the limit: kept
    page->thumbnailData = large;
    const auto pageThumb = UIImage::imageWithData(share(*page));
    ASSERT_NE(pageThumb, nullptr);
    EXPECT_EQ(pageThumb->pixelSize().width, 100);
}

// A URL is taken only if its scheme matches in full and its payload holds an answer code. The
// third URL starts with "wb" and has a well-formed payload, but what follows the prefix is not the
// registered key.
TEST_F(CorvaneShareDispatch, URLsNoSDKTakesAreRefused) {
    const char* urls[] = {
        "zunapp://common_entry?entry=%7B%7D",
        "weixin://app/whatever",
        "wbother://answer?payload=%7B%22command%22%3A%22sendResponse%22%2C%22statusCode%22%3A0%7D",
    };
    for (const char* text : urls) EXPECT_FALSE(CorvaneShare::handleOpenURL(*NSURL::URLWithString(text))) << text;
    // Here the scheme is right, yet without "errCode" the URL is not taken.
    EXPECT_FALSE(ShareTestOutsideApps::answer(wechatKey, {{"command", "sendResp"}}));  // no code
    EXPECT_TRUE(reports.empty());
}

}  // namespace
