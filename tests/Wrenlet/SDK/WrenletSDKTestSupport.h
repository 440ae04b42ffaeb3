/*
 * Connects the shared SDK to a scripted chat server on the local machine and records what the SDK
 * reports back. The fixture starts the server, points the stream at its port and certificate, then
 * registers two recorders that the test body can read. Tests start work through the manager or the
 * stream, pump the main queue or step the manual clock, and then look at the recorders. Teardown
 * disconnects the stream before the server goes away.
 */
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FakeChatServer.h"
#include "Platform/Foundation/NSError.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Wrenlet/SDK/WrenletLoginManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"
#include "Wrenlet/XMPP/XMPPStream.h"

// Counts what the login manager tells its delegates (main queue).
class WrenletLoginEvents : public WrenletLoginManagerDelegate {
public:
    void loginManagerDidConnect(WrenletLoginManager& manager) override {
        ++connects;
        // Read inside the callback, so a test sees the manager's state at the moment of the call
        // and not some time later.
        connectedWhenTold = manager.isConnected();
    }
    void loginManagerDidDisconnect(WrenletLoginManager&) override { ++disconnects; }
    void loginManagerTokenExpired(WrenletLoginManager&) override { ++expiries; }
    std::atomic<int> connects{0};
    std::atomic<int> disconnects{0};
    std::atomic<int> expiries{0};
    std::atomic<bool> connectedWhenTold{false};
};

// Records a login's or logout's completion calls.
struct WrenletCompletionRecord {
    int calls = 0;
    NSErrorPtr error;
    // The returned callback keeps a bare pointer to this record, so the record must stay in place
    // and outlive the login or logout. A second call replaces error and raises calls to 2, which
    // reveals a completion called twice.
    WrenletLoginManager::Completion completion() {
        return [this](NSErrorPtr e) {
            ++calls;
            error = std::move(e);
        };
    }
};

// What a stream hears: messages and presences (main queue).
class WrenletStanzaRecorder : public XMPPStreamDelegate {
public:
    void xmppStreamDidReceiveMessage(XMPPStream&, XMPPElement::Ptr message) override { add(message); }
    void xmppStreamDidReceivePresence(XMPPStream&, XMPPElement::Ptr presence) override { add(presence); }
    // Returns a copied list, so the caller can walk it without the lock while more stanzas come
    // in; the elements themselves are shared.
    std::vector<XMPPElement::Ptr> stanzas(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<XMPPElement::Ptr> out;
        for (const auto& s : stanzas_) {
            if (s->localName() == name) out.push_back(s);
        }
        return out;
    }
    int messagesWithBody(const std::string& text) {
        int n = 0;
        for (const auto& m : stanzas("message")) {
            const auto body = m->elementForName("body");
            // The comparison binds tighter than &&, so this adds 1 only when a body exists and its
            // text matches exactly.
            n += body && body->stringValue() == text;
        }
        return n;
    }

private:
    void add(const XMPPElement::Ptr& stanza) {
        std::lock_guard<std::mutex> lock(mutex_);
        stanzas_.push_back(stanza);
    }
    std::mutex mutex_;
    std::vector<XMPPElement::Ptr> stanzas_;
};

// Moves the manual clock in steps until predicate holds: timers that a
// background queue starts later than the call are caught by the next step.
inline bool wrenletAdvanceUntil(const std::function<bool()>& predicate, double step = 2.5, int steps = 10) {
    // Each round moves the clock before it pumps, so at least one step is taken even if the
    // predicate already holds. The defaults move the clock by at most 10 * 2.5 = 25.
    for (int i = 0; i < steps; ++i) {
        advance(step);
        if (runUntil(predicate, 2)) return true;
    }
    return false;
}

// The shared SDK pointed at the scripted chat server, which knows the account
// "u1001" with the token "good-token".
class WrenletFakeChatTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Returning here leaves the pointers below null, which is why TearDown tests stream_
        // first.
        if (!requireFakeChatServer()) return;
        server_ = std::make_unique<FakeChatServer>(sandboxRoot() / "chat");
        ASSERT_TRUE(server_->start());
        server_->addAccount("u1001", "good-token");
        sdk_ = WrenletSDK::sharedSDK();
        stream_ = sdk_->xmppStream();
        stream_->setHostName("127.0.0.1");
        stream_->setHostPort(server_->port());
        stream_->setTLSExtraCAFile(server_->certificateFile());
        stream_->addDelegate(stanzas_, dispatch_get_main_queue());
        manager_ = sdk_->loginManager();
        manager_->addDelegate(events_);
    }
    void TearDown() override {
        if (stream_) stream_->disconnect();
        // Lets work queued by the disconnect run while the server still exists.
        runUntilIdle();
        server_.reset();
        PlatformTest::TearDown();
    }

    std::unique_ptr<FakeChatServer> server_;
    std::shared_ptr<WrenletSDK> sdk_;
    std::shared_ptr<XMPPStream> stream_;
    std::shared_ptr<WrenletLoginManager> manager_;
    std::shared_ptr<WrenletLoginEvents> events_ = std::make_shared<WrenletLoginEvents>();
    std::shared_ptr<WrenletStanzaRecorder> stanzas_ = std::make_shared<WrenletStanzaRecorder>();
};
