#include "PlatformTest.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "AppHost/AppHost.h"
#include "AppHost/AppHostApplication.h"
#include "AppHost/AppHostCommands.h"
#include "AppHost/ApplicationServer/AppHostDemoServer.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformBundleConfiguration.h"
#include "TestRequirements.h"
#include "Wrenlet/SDK/WrenletLoginManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"
#include "Wrenlet/XMPP/XMPPJID.h"
#include "Wrenlet/XMPP/XMPPSocket.h"
#include "Wrenlet/XMPP/XMPPStream.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemoChatResources = ZUN_TEST_RESOURCES_DIR;
// The demo user's chat account and the friend the chat script plays
// (demo-server/chat.json).
constexpr const char* kDemoChatUser = "u-demo-80012026";
constexpr const char* kDemoChatPassword = "demo-chat-password";
constexpr const char* kDemoChatFriend = "u-demo-friend";

// The host's options for the demo server (and its chat) in the sandbox.
AppHost::Options demoChatHostOptions(const fs::path& sandbox) {
    AppHost::Options options;
    options.home = sandbox / "demo-home";
    options.demoServer = kDemoChatResources / "demo-server";
    return options;
}

// What a chat connection hears (main queue).
class DemoChatRecorder : public XMPPStreamDelegate {
public:
    void xmppStreamDidConnect(XMPPStream&) override { add("connect"); }
    void xmppStreamDidAuthenticate(XMPPStream&) override { add("authenticate"); }
    void xmppStreamDidNotAuthenticate(XMPPStream&, XMPPElement::Ptr) override { add("not-authenticate"); }
    void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr error) override {
        std::lock_guard lock(mutex_);
        events_.push_back("disconnect");
        disconnectError_ = error;
    }
    void xmppStreamDidReceiveMessage(XMPPStream&, XMPPElement::Ptr message) override { keep(message); }
    void xmppStreamDidReceiveIQ(XMPPStream&, XMPPElement::Ptr iq) override { keep(iq); }

    bool has(const std::string& event) {
        std::lock_guard lock(mutex_);
        return std::find(events_.begin(), events_.end(), event) != events_.end();
    }
    NSErrorPtr disconnectError() {
        std::lock_guard lock(mutex_);
        return disconnectError_;
    }
    // The friend's chat messages' bodies, in order.
    std::vector<std::string> answers() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> bodies;
        for (const auto& stanza : stanzas_) {
            if (stanza->localName() != "message" || stanza->type() != "chat") continue;
            if (const auto body = stanza->elementForName("body")) bodies.push_back(body->stringValue());
        }
        return bodies;
    }
    std::vector<std::string> acknowledged() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> ids;
        for (const auto& stanza : stanzas_) {
            if (stanza->localName() == "message" && stanza->type() == "ack") ids.push_back(stanza->elementID());
        }
        return ids;
    }
    XMPPElement::Ptr iqWithID(const std::string& id) {
        std::lock_guard lock(mutex_);
        for (const auto& stanza : stanzas_) {
            if (stanza->localName() == "iq" && stanza->elementID() == id) return stanza;
        }
        return nullptr;
    }

private:
    void add(const std::string& event) {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    void keep(const XMPPElement::Ptr& stanza) {
        std::lock_guard lock(mutex_);
        stanzas_.push_back(stanza);
    }
    std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<XMPPElement::Ptr> stanzas_;
    NSErrorPtr disconnectError_;
};

class AppHostDemoChatServer : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        if (!requireTool("openssl")) return;
        host_ = std::make_unique<AppHost>(demoChatHostOptions(sandboxRoot()));
    }
    void TearDown() override {
        for (const auto& stream : streams_) stream->disconnect();
        runUntilIdle();
        host_.reset();
        PlatformTest::TearDown();
    }

    AppHostDemoChat& chat() { return *host_->demoServer()->chat(); }

    // A stream of its own for user, pointed at the demo's chat server; the
    // demo's certificate trusted only when asked.
    std::shared_ptr<XMPPStream> stream(const std::string& user, bool trustDemoCertificate = true) {
        auto stream = XMPPStream::stream();
        stream->setMyJID(*XMPPJID::jidWithUser(user, chat().domain(), "test"));
        stream->setHostName("127.0.0.1");
        stream->setHostPort(chat().port());
        if (trustDemoCertificate) stream->setTLSExtraCAFile(chat().certificateFile());
        streams_.push_back(stream);
        return stream;
    }
    std::shared_ptr<DemoChatRecorder> listen(const std::shared_ptr<XMPPStream>& stream) {
        auto recorder = std::make_shared<DemoChatRecorder>();
        stream->addDelegate(recorder, dispatch_get_main_queue());
        recorders_.push_back(recorder);
        return recorder;
    }
    // Connects and authenticates; the reason when that fails.
    ::testing::AssertionResult logIn(XMPPStream& stream, DemoChatRecorder& heard, const std::string& password) {
        NSErrorPtr error;
        if (!stream.connectWithTimeout(10, &error)) return ::testing::AssertionFailure() << "connect did not start";
        if (!runUntil([&] { return heard.has("connect") || heard.has("disconnect"); }, 20))
            return ::testing::AssertionFailure() << "no connection";
        if (!heard.has("connect")) {
            const auto reason = heard.disconnectError();
            return ::testing::AssertionFailure() << "disconnected: " << (reason ? reason->localizedDescription() : "");
        }
        if (!stream.authenticateWithPassword(password, &error))
            return ::testing::AssertionFailure() << "authentication did not start";
        if (!runUntil([&] { return heard.has("authenticate") || heard.has("not-authenticate"); }, 20))
            return ::testing::AssertionFailure() << "no authentication answer";
        if (!heard.has("authenticate")) return ::testing::AssertionFailure() << "not authenticated";
        return ::testing::AssertionSuccess();
    }
    XMPPElement::Ptr toFriend(const std::string& id, const std::string& body) {
        auto message = XMPPElement::elementWithName("message");
        message->addAttribute("type", "chat");
        message->addAttribute("to", std::string(kDemoChatFriend) + "@" + chat().domain());
        message->addAttribute("id", id);
        message->addChild(XMPPElement::elementWithName("body", "", body));
        return message;
    }
    static std::string demoDomain() { return PlatformBundleConfigurationValue("WrenletDomainName").get<std::string>(); }

    std::unique_ptr<AppHost> host_;
    std::vector<std::shared_ptr<XMPPStream>> streams_;
    std::vector<std::shared_ptr<DemoChatRecorder>> recorders_;
};

}  // namespace

// The demo's chat server runs for the chat domain the bundle names; the app's
// own chat connection reaches it and takes its certificate, while a
// connection that was not told of that certificate refuses it, and a wrong
// password is refused.
TEST_F(AppHostDemoChatServer, TheAppsChatConnectionReachesTheDemoChatAndOnlyItTrustsItsCertificate) {
    if (!host_) return;
    ASSERT_NE(host_->demoServer()->chat(), nullptr) << host_->demoServer()->chatFailure();
    EXPECT_EQ(chat().domain(), demoDomain());

    const auto app = WrenletSDK::sharedSDK()->xmppStream();
    app->setMyJID(*XMPPJID::jidWithUser(kDemoChatUser, demoDomain(), "app"));
    streams_.push_back(app);
    auto appHeard = listen(app);
    EXPECT_TRUE(logIn(*app, *appHeard, kDemoChatPassword));

    auto untrusting = stream(kDemoChatUser, /*trustDemoCertificate=*/false);
    auto untrustingHeard = listen(untrusting);
    EXPECT_FALSE(logIn(*untrusting, *untrustingHeard, kDemoChatPassword));
    EXPECT_FALSE(untrustingHeard->has("connect"));
    ASSERT_TRUE(untrustingHeard->disconnectError());
    EXPECT_EQ(untrustingHeard->disconnectError()->domain(), XMPPSocketErrorDomain);

    auto wrong = stream(kDemoChatUser);
    auto wrongHeard = listen(wrong);
    EXPECT_FALSE(logIn(*wrong, *wrongHeard, "not-the-password"));
    EXPECT_TRUE(wrongHeard->has("not-authenticate"));
}

// The friend answers by the script: each kind with its own answers in turn
// (the last one again once they are used up), a kind without answers is only
// acknowledged; what the user missed comes with the next version query.
TEST_F(AppHostDemoChatServer, TheScriptedFriendAnswersByKindAndWhatWasMissedComesWithTheVersionQuery) {
    if (!host_) return;
    ASSERT_NE(host_->demoServer()->chat(), nullptr) << host_->demoServer()->chatFailure();
    auto me = stream(kDemoChatUser);
    auto heard = listen(me);
    ASSERT_TRUE(logIn(*me, *heard, kDemoChatPassword));

    auto picture = toFriend("m3", "[图片]");
    auto image = XMPPElement::elementWithName("image", "urn:qwds:wrenlet", "http://127.0.0.1/p.png");
    picture->addChild(image);
    struct Step {
        XMPPElement::Ptr message;
        std::string answer;  // empty: none
    };
    const std::vector<Step> steps = {
        {toFriend("m1", R"({"type":"text","text":"你好"})"), "你好呀！我也正想找人一起玩。"},
        {toFriend("m2", R"({"type":"sticker","pack":"revav","index":1})"), ""},
        {picture, "这张照片拍得真好看！在哪里拍的？"},
        {toFriend("m4", "plain words, no JSON"), "哈哈，这个表情好可爱。"},
        {toFriend("m5", R"({"type":"text","text":"晚上玩吗"})"), "好的，晚上见！"},
        {toFriend("m6", R"({"type":"text","text":"一言为定"})"), "好的，晚上见！"},
    };
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        me->sendElement(steps[i].message);
        ASSERT_TRUE(runUntil([&] { return heard->acknowledged().size() == i + 1; }, 20)) << i;
        EXPECT_EQ(heard->acknowledged().back(), steps[i].message->elementID());
        if (!steps[i].answer.empty()) {
            expected.push_back(steps[i].answer);
            ASSERT_TRUE(runUntil([&] { return heard->answers().size() == expected.size(); }, 20)) << i;
        }
    }
    std::vector<std::string> answers;
    for (const auto& body : heard->answers()) answers.push_back(Json::parse(body).value("text", ""));
    EXPECT_EQ(answers, expected);

    // Gone before the acknowledgement and the answer could be read: the next
    // connection's version query, from the version it has, brings the own
    // message and the answer.
    const std::string seen = std::to_string(steps.size() + expected.size());
    me->sendElement(toFriend("m7", R"({"type":"text","text":"我先下线了"})"));
    me->disconnectAfterSending();
    ASSERT_TRUE(runUntil([&] { return heard->has("disconnect"); }, 20));
    auto again = stream(kDemoChatUser);
    auto heardAgain = listen(again);
    ASSERT_TRUE(logIn(*again, *heardAgain, kDemoChatPassword));
    auto query = XMPPElement::elementWithName("iq");
    query->addAttribute("type", "get");
    query->addAttribute("id", "sync");
    auto element = XMPPElement::elementWithName("query", "urn:qwds:msgver");
    element->addAttribute("ver", seen);
    query->addChild(element);
    again->sendElement(query);
    ASSERT_TRUE(runUntil([&] { return heardAgain->iqWithID("sync") != nullptr; }, 20));
    const auto answer = heardAgain->iqWithID("sync")->elementForName("query", "urn:qwds:msgver");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->attributeStringValue("version"), std::to_string(steps.size() + expected.size() + 2));
    std::vector<std::string> missed;
    for (const auto& child : answer->elements()) {
        if (const auto body = child->elementForName("body"))
            missed.push_back(Json::parse(body->stringValue()).value("text", ""));
    }
    EXPECT_EQ(missed, (std::vector<std::string>{"我先下线了", "好的，晚上见！"}));
}

namespace {

// The app itself on the demo server and its chat server, on the manual clock,
// driven by the host's commands as a person drives it.
class AppHostDemoChatAfterALogin : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        if (!requireTool("openssl")) return;
        AppHost::Options options = demoChatHostOptions(sandboxRoot());
        options.manualClock = true;
        host_ = std::make_unique<AppHost>(options);
        host_->setApplication(AppHostTheApplication());
    }
    void TearDown() override {
        host_.reset();
        PlatformTest::TearDown();
    }
    // Runs the commands in order; what the last one printed.
    std::string run(std::initializer_list<const char*> lines) {
        std::string printed;
        for (const char* line : lines) {
            const auto result = host_->commands().execute(line);
            EXPECT_TRUE(result.ok) << line << ": " << result.message;
            if (!result.ok) return "";
            printed = result.message;
        }
        return printed;
    }
    // The chat messages the chat server received whose text is `text`.
    int received(const std::string& text) {
        int count = 0;
        for (const auto& stanza : host_->demoServer()->chat()->server().receivedStanzas()) {
            const auto body = stanza->elementForName("body");
            if (stanza->localName() != "message" || !body) continue;
            const Json parsed = Json::parse(body->stringValue(), nullptr, false);
            count += parsed.is_object() && parsed.value("text", "") == text;
        }
        return count;
    }
    static bool titled(const std::string& tree, const std::string& title) {
        return tree.find("<UINavigationBar; frame = (0 20; 375 44); title = \"" + title + "\">") != std::string::npos;
    }
    // Launched logged out, logged in by mail from the friends row, the list
    // of friends shown.
    void logInByMailFromTheFriendsRow() {
        run({"launch",    "wait-idle",        "advance 1",        "wait-idle",
             "tap 我",    "advance 0.5",      "wait-idle",        "tap 我的好友",
             "wait-idle", "advance 1",        "wait-idle",        "tap 澜庭邮箱",
             "advance 1", "wait-idle",        "tap 澜庭邮箱帐号", "type demo@lantingmail.com",
             "tap 密码",  "type lanting2026", "tap 登录",         "wait-idle",
             "advance 1", "wait-idle",        "advance 1",        "wait-idle"});
    }
    // Her chat from her homepage, the keyboard up: its first live list asks
    // about the notifications this device has off (确定 takes the alert
    // away), and the first tap takes the long-press back hint away.
    std::string openHerChat() {
        return run({"tap 山间小径", "wait-idle", "advance 1", "wait-idle", "tap 发私信", "wait-idle", "advance 1",
                    "wait-idle", "tap 确定", "wait-idle", "tap 0.0.0.1.2", "advance 1", "wait-idle", "tap 0.0.0.1.2",
                    "wait-idle", "advance 1", "wait-idle", "tree"});
    }

    std::unique_ptr<AppHost> host_;
};

}  // namespace

// Launched logged out, logged in by mail, straight to a friend's chat: the
// chat logged in with the login (not only once the message centre opened),
// the title is her name, not "(离线)", and a text sent reaches the chat
// server (and she answers).
TEST_F(AppHostDemoChatAfterALogin, AChatOpenedRightAfterALoginIsOnlineAndItsTextReachesTheServer) {
    if (!host_) return;
    ASSERT_NE(host_->demoServer()->chat(), nullptr) << host_->demoServer()->chatFailure();
    logInByMailFromTheFriendsRow();
    EXPECT_NE(openHerChat().find("screen: ZUNChatViewController"), std::string::npos);
    // Connected with the login (its negotiation may still run on a loaded
    // machine), not only once the message centre opens.
    ASSERT_TRUE(runUntil([] { return WrenletSDK::sharedSDK()->loginManager()->isConnected(); }, 20));
    const std::string tree = run({"wait-idle", "tree"});
    EXPECT_TRUE(titled(tree, "山间小径")) << tree;
    run({"type 你好，在吗", "return", "wait-idle", "advance 1", "wait-idle"});
    EXPECT_EQ(received("你好，在吗"), 1);
    const std::string after = run({"tree"});
    EXPECT_NE(after.find("text = \"你好，在吗\""), std::string::npos) << after;
    EXPECT_NE(after.find("text = \"你好呀！我也正想找人一起玩。\""), std::string::npos) << "her answer";
}

// The chat connection drops while her chat is open: the title says so, a
// text written then shows as not sent and stays, and leaves as soon as the
// chat has connected again.
TEST_F(AppHostDemoChatAfterALogin, ATextWrittenWhileTheChatIsOfflineShowsAndLeavesOnceItConnects) {
    if (!host_) return;
    ASSERT_NE(host_->demoServer()->chat(), nullptr) << host_->demoServer()->chatFailure();
    logInByMailFromTheFriendsRow();
    openHerChat();
    ASSERT_TRUE(runUntil([] { return WrenletSDK::sharedSDK()->loginManager()->isConnected(); }, 20));
    host_->demoServer()->chat()->server().dropConnections();
    // The app hears of it when its read meets the closed connection.
    ASSERT_TRUE(runUntil([] { return !WrenletSDK::sharedSDK()->loginManager()->isConnected(); }, 20));
    const std::string offline = run({"wait-idle", "tree"});
    ASSERT_TRUE(titled(offline, "山间小径(离线)")) << offline;
    run({"type 等你上线", "return", "wait-idle"});
    const std::string kept = run({"tree"});
    EXPECT_NE(kept.find("text = \"等你上线\""), std::string::npos) << "shown, not dropped: " << kept;
    EXPECT_EQ(received("等你上线"), 0);
    // The library reconnects by itself (2 s after the drop); the kept text
    // leaves then.
    run({"advance 3"});
    ASSERT_TRUE(runUntil([] { return WrenletSDK::sharedSDK()->loginManager()->isConnected(); }, 20));
    run({"wait-idle", "advance 1", "wait-idle"});
    EXPECT_EQ(received("等你上线"), 1);
    EXPECT_TRUE(titled(run({"tree"}), "山间小径"));
}

// Without the openssl tool the demo has no chat certificate: the demo runs on
// and says chat is not available, and the app's chat keeps its own settings.
TEST_F(PlatformTest, WithoutTheOpensslToolTheDemoSaysChatIsNotAvailable) {
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    const fs::path empty = sandboxRoot() / "no-tools";
    fs::create_directories(empty);
    setenv("PATH", empty.c_str(), 1);
    const AppHost::Options options = demoChatHostOptions(sandboxRoot());
    testing::internal::CaptureStderr();
    {
        AppHost host(options);
        EXPECT_EQ(host.demoServer()->chat(), nullptr);
        EXPECT_NE(host.demoServer()->chatFailure().find("openssl"), std::string::npos);
        EXPECT_GT(host.demoServer()->routeCount(), 0u);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    setenv("PATH", saved.c_str(), 1);
    EXPECT_NE(said.find("zun-app: chat is not available in this demo: the openssl tool is not installed"),
              std::string::npos)
        << said;
}
