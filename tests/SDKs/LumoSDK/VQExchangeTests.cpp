/*
 * Tests the exchange between an app and the messenger, which runs over one archived dictionary on
 * the general pasteboard plus a URL opened as the signal. Sending writes the message, the app's
 * info and the user's saved text, then opens the messenger's scheme. The answer comes back as a
 * URL that the app delegate passes to VQApi::handleOpenURL, and a recording delegate keeps what is
 * delivered. Tests prepare and inspect the dictionary as JSON. An app id must be registered first,
 * since it is both the sender's address and the URL scheme that incoming messages are accepted on.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "LumoTestSupport.h"
#include "Platform/Foundation/NSKeyedArchiver.h"
#include "Platform/ThirdParty/LumoMessenger/PlatformLumoMessengerApp.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "SDKs/LumoSDK/APIManager/VQAPIManager.h"
#include "SDKs/LumoSDK/APIObject/VQMediaMessage.h"
#include "SDKs/LumoSDK/VQApi.h"

namespace {

using nlohmann::json;

constexpr const char* kAppKey = "ab0123456789abcdef0123456789abcdef";

// The app's URL handling: every URL goes to the messenger SDK first.
class ExchangeAppDelegate : public UIApplicationDelegate {
public:
    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<UIApplication>&, const NSURL& url,
                                                       const std::optional<std::string>&, const Json&) override {
        return VQApi::handleOpenURL(url, recorder);
    }
    LumoRecordingDelegate recorder;
};

class VQExchange : public LumoTest {
protected:
    void SetUp() override {
        LumoTest::SetUp();
        appDelegate = std::make_shared<ExchangeAppDelegate>();
        // The messenger's answer reaches handleOpenURL through this delegate, so it must be in
        // place before a test lets the messenger answer.
        UIApplication::sharedApplication()->setDelegate(appDelegate);
        VQApi::registerApp(kAppKey);
    }

    static std::shared_ptr<UIPasteboard> board() { return UIPasteboard::generalPasteboard(); }
    // Gives JSON null both when the board holds no SDK data and when the data is not an archive.
    // contains() is false on null, so callers can ask for a key without checking first.
    static json root() {
        const auto data = board()->dataForPasteboardType(VQPasteboardDataType);
        if (!data) return nullptr;
        const auto value = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
        return value ? value->toJson() : json();
    }
    // Puts any dictionary on the board as if the other side had written it. Both conversions are
    // dereferenced directly, so the value must be one that a property list can hold.
    static void writeRoot(const json& value) {
        board()->setData(*NSKeyedArchiver::archivedDataWithRootObject(*PlistValue::fromJson(value)),
                         VQPasteboardDataType);
    }
    // Sender and receiver are filled in when the request is constructed, so it has to be built
    // after registerApp to be sendable.
    static std::shared_ptr<SendMessageToVQReq> textRequest(const std::string& text, int scene = 0) {
        auto request = std::make_shared<SendMessageToVQReq>();
        request->bText = true, request->text = text, request->scene = scene;
        return request;
    }
    LumoRecordingDelegate& received() { return appDelegate->recorder; }

    std::shared_ptr<ExchangeAppDelegate> appDelegate;
};

TEST_F(VQExchange, ProbesAskTheSystemForTheMessengerSchemes) {
    EXPECT_FALSE(VQApi::isVQAppInstalled());
    EXPECT_FALSE(VQApi::openVQApp());
    const auto messenger = PlatformLumoMessengerApp::install();
    EXPECT_TRUE(VQApi::isVQAppInstalled());
    EXPECT_TRUE(VQApi::isVQAppSupportApi());
    EXPECT_TRUE(VQApi::isVQAppSupportOAuth());
    EXPECT_TRUE(VQApi::isVQAppSupportFav());
    EXPECT_TRUE(VQApi::openVQApp());
    const auto& queries = UIApplication::sharedApplication()->canOpenURLQueries();
    // Only the last four count, because the probe made before the installation asked too. They
    // follow the order of the four isVQApp calls, and openVQApp, called after them, adds no query
    // of its own.
    EXPECT_EQ(std::vector<std::string>(queries.end() - 4, queries.end()),
              (std::vector<std::string>{"lumo://product=lumo", "lumoopenapi://product=lumo", "lumooauth://product=lumo",
                                        "lumofav://product=lumo"}));
    messenger->uninstall();
    // The answer follows the uninstall, so an earlier result is not kept.
    EXPECT_FALSE(VQApi::isVQAppInstalled());
}

TEST_F(VQExchange, ShareRoundTripKeepsTheUsersText) {
    const auto messenger = PlatformLumoMessengerApp::install();
    // The share uses the same pasteboard, so this text must travel inside the archive or it would
    // be lost.
    board()->setString("the user's own text");

    EXPECT_TRUE(VQApi::sendReq(textRequest("分享这段文字", 1)));
    ASSERT_EQ(messenger->deliveries().size(), 1u);
    const auto& delivery = messenger->deliveries()[0];
    EXPECT_EQ(delivery.url, "lumoopenapi://product=lumo");
    // Whole equality also proves that unset fields, such as the comment, are left out and not
    // written as null.
    EXPECT_EQ(delivery.message(), (json{{"type", 1},
                                        {"bText", true},
                                        {"text", "分享这段文字"},
                                        {"scene", 1},
                                        {"fromAppID", kAppKey},
                                        {"toAppID", "lumoopenapi"}}));
    EXPECT_EQ(delivery.root[VQPasteboardSavedTextKey], "the user's own text");
    // The app's registration info (name and id; the test bundle has no small icon).
    EXPECT_EQ(delivery.root[VQPasteboardAppInfosKey][kAppKey], (json{{"appName", "ZunApp"}, {"appID", kAppKey}}));

    // The messenger answers: the user cancelled there.
    EXPECT_TRUE(messenger->answerLastRequest(VQErrCodeUserCancel));
    ASSERT_EQ(received().responses.size(), 1u);
    // The type code in the archived message picks the class, so a share must be answered by this
    // one.
    const auto response = std::dynamic_pointer_cast<SendMessageToVQResp>(received().responses[0]);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->code, VQErrCodeUserCancel);
    EXPECT_EQ(response->toAppID, std::optional<std::string>(kAppKey));
    // The last URL this app opened is still the one for the share; receiving the answer made it
    // open nothing further.
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs().back(), "lumoopenapi://product=lumo");
    // Read once: the message is gone; app infos still wait, so the text stays in the archive.
    EXPECT_FALSE(root().contains(VQPasteboardMessageKey));
    EXPECT_TRUE(root().contains(VQPasteboardAppInfosKey));
    // The same URL a second time finds no message and is not handled.
    EXPECT_FALSE(VQApi::handleOpenURL(*NSURL::URLWithString(std::string(kAppKey) + "://product=lumo"), received()));
}

TEST_F(VQExchange, TheReaderPutsTheSavedTextBackWhenNoAppInfosWait) {
    struct Case {
        const char* name;
        bool appInfosWaiting;
        bool restored;
    };
    for (const auto& c : {Case{"nothing waits", false, true}, Case{"app infos wait", true, false}}) {
        SCOPED_TRACE(c.name);
        // Type 3 is the answer to a share, and code 0 reads back as VQSuccess.
        json value = {{VQPasteboardMessageKey, {{"type", 3}, {"code", 0}, {"toAppID", kAppKey}}},
                      {VQPasteboardSavedTextKey, "kept text"}};
        // Another app's info that the messenger has not collected yet.
        if (c.appInfosWaiting) value[VQPasteboardAppInfosKey] = {{"x", {{"appName", "X"}}}};
        writeRoot(value);
        LumoRecordingDelegate delegate;
        EXPECT_TRUE(VQApi::handleOpenURL(*NSURL::URLWithString(std::string(kAppKey) + "://product=lumo"), delegate));
        ASSERT_EQ(delegate.responses.size(), 1u);
        EXPECT_EQ(delegate.responses[0]->code, VQSuccess);
        // With nothing else waiting, taking the message out leaves only the saved text, which goes
        // back on the board as a plain string. In the second case the app infos need the archive
        // to stay, so there is no string to read.
        EXPECT_EQ(board()->string(), c.restored ? std::optional<std::string>("kept text") : std::nullopt);
    }
}

TEST_F(VQExchange, MediaRequestCarriesTheImageAndItsThumbnail) {
    const auto messenger = PlatformLumoMessengerApp::install();
    auto request = std::make_shared<SendMessageToVQReq>();
    request->bText = false;
    // sendReq validates first, and validating a request with bText false clears its text, which is
    // why the delivered message has no "text".
    request->text = "dropped";
    request->message = VQMediaMessage::message();
    // Needed: a message with an image but no thumbnail is invalid and would not be sent.
    request->message->thumbData = NSData{1, 2};
    auto image = VQImageObject::object();
    image->imageData = NSData{3, 4, 5};
    request->message->mediaObject = image;
    EXPECT_TRUE(VQApi::sendReq(request));
    const json message = messenger->deliveries().at(0).message();
    EXPECT_FALSE(message.contains("text"));
    // JSON binary never equals an array of numbers, so this also checks that the bytes stayed data
    // on the way.
    EXPECT_EQ(message["message"], (json{{"thumbData", json::binary({1, 2})},
                                        {"mediaObject", {{"mediaType", 1}, {"imageData", json::binary({3, 4, 5})}}}}));
    EXPECT_TRUE(messenger->answerLastRequest(VQSuccess));
    ASSERT_EQ(received().responses.size(), 1u);
    EXPECT_EQ(received().responses[0]->code, VQSuccess);
}

TEST_F(VQExchange, RefusedSendsTouchNothing) {
    const auto messenger = PlatformLumoMessengerApp::install();
    board()->setString("mine");
    // The count would show even a write that put the same text back.
    const long changes = board()->changeCount();
    // One character over the limit of 10240.
    EXPECT_FALSE(VQApi::sendReq(textRequest(std::string(10241, 'a'))));  // invalid
    auto unaddressed = textRequest("x");
    // Clears the sender that the constructor took from the registration; the text itself is valid.
    unaddressed->fromAppID = std::nullopt;
    EXPECT_FALSE(VQApi::sendReq(unaddressed));
    auto response = std::make_shared<SendMessageToVQResp>();
    // An empty receiver is refused as well; it does not have to be nil.
    response->toAppID = "";
    EXPECT_FALSE(VQApi::sendResp(response));
    EXPECT_EQ(board()->changeCount(), changes);
    EXPECT_EQ(board()->string(), std::optional<std::string>("mine"));
    EXPECT_TRUE(messenger->deliveries().empty());
}

TEST_F(VQExchange, WithoutTheMessengerTheMessageWaitsOnThePasteboard) {
    // False here comes from the URL that no app opens, after the message was written. Unlike the
    // refusals in RefusedSendsTouchNothing, a false result does not mean that the pasteboard is
    // unchanged.
    EXPECT_FALSE(VQApi::sendReq(textRequest("hello")));
    EXPECT_EQ(root()[VQPasteboardMessageKey]["text"], "hello");
}

TEST_F(VQExchange, HandleOpenURLAcceptsOnlyItsOwnSchemeAndAKnownMessage) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string url;
        bool handled;
        int requests, responses;
        // Whether the message is still on the board afterwards.
        bool messageLeft;
    };
    const json response = {{"type", 3}, {"code", 1}, {"toAppID", kAppKey}};
    // The URL's scheme is compared by its beginning: "wx123" is turned away before the message is
    // touched, while the app id followed by "extra" is accepted. After that the type decides: 2
    // arrives as a request, 3 and 4 as responses, and the unknown 9 is taken off the board but
    // delivered to nobody and reported as not handled.
    const std::vector<Case> cases = {
        {"another app's scheme leaves the message",
         [&] {
             writeRoot({{VQPasteboardMessageKey, response}});
         },
         "wx123://product=lumo", false, 0, 0, true},
        {"a scheme that begins with the id",
         [&] {
             writeRoot({{VQPasteboardMessageKey, response}});
         },
         std::string(kAppKey) + "extra://x", true, 0, 1, false},
        {"an empty pasteboard", [] { board()->setString(std::nullopt); }, std::string(kAppKey) + "://product=lumo",
         false, 0, 0, false},
        {"an unknown type code is removed all the same",
         [] {
             writeRoot({{VQPasteboardMessageKey, {{"type", 9}}}});
         },
         std::string(kAppKey) + "://product=lumo", false, 0, 0, false},
        {"data that is not a keyed archive",
         [] { board()->setData(dataFromString("<plist><string>x</string></plist>"), VQPasteboardDataType); },
         std::string(kAppKey) + "://product=lumo", false, 0, 0, false},
        {"a request from the messenger (type 2)",
         [] {
             writeRoot({{VQPasteboardMessageKey, {{"type", 2}, {"fromAppID", "lumoopenapi"}}}});
         },
         std::string(kAppKey) + "://product=lumo", true, 1, 0, false},
        {"an answer of type 4",
         [] {
             writeRoot({{VQPasteboardMessageKey, {{"type", 4}}}});
         },
         std::string(kAppKey) + "://product=lumo", true, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // A new recorder per case, so the counts do not add up across cases.
        LumoRecordingDelegate delegate;
        EXPECT_EQ(VQApi::handleOpenURL(*NSURL::URLWithString(c.url), delegate), c.handled);
        EXPECT_EQ(delegate.requests.size(), static_cast<std::size_t>(c.requests));
        EXPECT_EQ(delegate.responses.size(), static_cast<std::size_t>(c.responses));
        const json left = root();
        // root() is null for an empty board and for data that is not an archive, and both count as
        // no message left.
        EXPECT_EQ(left.is_object() && left.contains(VQPasteboardMessageKey), c.messageLeft);
    }
}

TEST_F(VQExchange, NothingRegisteredRefusesWithALogLine) {
    // Undoes the registration made in SetUp.
    VQAPIManager::sharedManager()->setAppID(std::nullopt);
    writeRoot({{VQPasteboardMessageKey, {{"type", 3}}}});
    LumoRecordingDelegate delegate;
    EXPECT_FALSE(VQApi::handleOpenURL(*NSURL::URLWithString("ab://product=lumo"), delegate));
    // The line is compared whole, so its leading space matters.
    EXPECT_NE(std::find(lines.begin(), lines.end(), " appID setting error, need register app first!"), lines.end());
    // The message stays on the board, so it can still be read once an id is registered.
    EXPECT_TRUE(root().contains(VQPasteboardMessageKey));
}

// Stands in for the messenger's own store of app infos. The flag is the answer given to both save
// calls, which lets a test see what the manager does when storing fails.
class ExchangeCache : public VQAppCacheDelegate {
public:
    explicit ExchangeCache(bool stores) : stores(stores) {}
    // Just this id counts as stored already, so the manager should leave it out of what it hands
    // over.
    bool appInfoCached(const std::string& appID) override { return appID == "known"; }
    bool saveAppInfos(const std::vector<std::shared_ptr<VQShareAppInfo>>& infos) override {
        saved = infos;
        return stores;
    }
    bool saveAppInfo(const std::shared_ptr<VQShareAppInfo>& info) override {
        single.push_back(info);
        return stores;
    }
    bool stores;
    // Batch and single saves are kept apart, to show which way an info came in.
    std::vector<std::shared_ptr<VQShareAppInfo>> saved, single;
};

TEST_F(VQExchange, TheMessengersCacheTakesTheWaitingAppInfos) {
    for (const bool stores : {false, true}) {
        SCOPED_TRACE(stores ? "stored" : "not stored");
        // The infos carry no id of their own; the key they are filed under becomes the appID.
        writeRoot({{VQPasteboardAppInfosKey, {{"known", {{"appName", "K"}}}, {"new", {{"appName", "N"}}}}}});
        auto cache = std::make_shared<ExchangeCache>(stores);
        // Setting the delegate is what triggers the hand-over; there is no separate call.
        VQAPIManager::sharedManager()->setCacheDelegate(cache);
        ASSERT_EQ(cache->saved.size(), 1u);
        EXPECT_EQ(cache->saved[0]->appID, std::optional<std::string>("new"));
        EXPECT_EQ(cache->saved[0]->appName, std::optional<std::string>("N"));
        // The infos leave the board only when the cache says it stored them. After a failed save
        // they stay for another attempt.
        EXPECT_EQ(root().contains(VQPasteboardAppInfosKey), !stores);
    }
    writeRoot({{VQPasteboardAppInfosKey, {{"new", {{"appName", "N"}}}}}});
    auto cache = std::make_shared<ExchangeCache>(true);
    VQAPIManager::sharedManager()->setCacheDelegate(nullptr);
    VQAPIManager::sharedManager()->setCacheDelegate(cache);
    // Written again because the storing cache took the first entry off the board when it was set.
    writeRoot({{VQPasteboardAppInfosKey, {{"new", {{"appName", "N"}}}}}});
    const auto info = VQAPIManager::sharedManager()->infoFromAppID("new");
    ASSERT_NE(info, nullptr);
    // A lookup by id saves the info it finds through the single call, not through the batch.
    EXPECT_EQ(cache->single.size(), 1u);
    EXPECT_EQ(VQAPIManager::sharedManager()->infoFromAppID("absent"), nullptr);
}

}  // namespace
