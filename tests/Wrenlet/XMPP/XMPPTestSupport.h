#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Wrenlet/XMPP/XMPPMessageCarbons.h"
#include "Wrenlet/XMPP/XMPPStream.h"

// Records what a stream reports (on the main queue) for the chat-layer tests.
class XMPPStreamRecorder : public XMPPStreamDelegate {
public:
    void xmppStreamDidConnect(XMPPStream&) override { add("connect"); }
    void xmppStreamConnectDidTimeout(XMPPStream&) override { add("timeout"); }
    void xmppStreamDidSecure(XMPPStream&) override { add("secure"); }
    void xmppStreamDidAuthenticate(XMPPStream&) override { add("authenticate"); }
    void xmppStreamDidNotAuthenticate(XMPPStream&, XMPPElement::Ptr) override { add("not-authenticate"); }
    void xmppStreamDidReceiveMessage(XMPPStream&, XMPPElement::Ptr message) override {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(message);
    }
    void xmppStreamDidReceivePresence(XMPPStream&, XMPPElement::Ptr presence) override {
        std::lock_guard<std::mutex> lock(mutex_);
        presences_.push_back(presence);
    }
    void xmppStreamDidReceiveError(XMPPStream&, XMPPElement::Ptr) override { add("stream-error"); }
    void xmppStreamDidChangeMyJID(XMPPStream&) override { add("jid-changed"); }
    // Messages as "sent:<body>" / "unsent:<body>".
    void xmppStreamDidSendElement(XMPPStream&, XMPPElement::Ptr element) override { addSend("sent:", *element); }
    void xmppStreamDidFailToSendElement(XMPPStream&, XMPPElement::Ptr element, NSErrorPtr) override {
        addSend("unsent:", *element);
    }
    void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        disconnectError_ = error;
        events_.push_back("disconnect");
    }

    bool has(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& e : events_) {
            if (e == event) return true;
        }
        return false;
    }
    int count(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const auto& e : events_) n += e == event;
        return n;
    }
    std::vector<XMPPElement::Ptr> messages() {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }
    std::vector<XMPPElement::Ptr> presences() {
        std::lock_guard<std::mutex> lock(mutex_);
        return presences_;
    }
    // Messages with a body equal to text.
    int messagesWithBody(const std::string& text) {
        int n = 0;
        for (const auto& m : messages()) {
            const auto body = m->elementForName("body");
            n += body && body->stringValue() == text;
        }
        return n;
    }
    NSErrorPtr disconnectError() {
        std::lock_guard<std::mutex> lock(mutex_);
        return disconnectError_;
    }

private:
    void add(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    void addSend(const char* outcome, const XMPPElement& element) {
        const auto body = element.elementForName("body");
        if (element.localName() == "message" && body) add(outcome + body->stringValue());
    }
    std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<XMPPElement::Ptr> messages_;
    std::vector<XMPPElement::Ptr> presences_;
    NSErrorPtr disconnectError_;
};

// Records carbon copies as "sent:<body>" / "received:<body>" (main queue).
class XMPPCarbonsRecorder : public XMPPMessageCarbonsDelegate {
public:
    void xmppMessageCarbonsDidEnable(XMPPMessageCarbons&) override { enabled = true; }
    void xmppMessageCarbonsWillReceiveMessage(XMPPMessageCarbons&, XMPPElement::Ptr message, bool outgoing) override {
        const auto body = message->elementForName("body");
        std::lock_guard<std::mutex> lock(mutex);
        copies.push_back(std::string(outgoing ? "sent:" : "received:") + (body ? body->stringValue() : ""));
    }
    bool hasCopy(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& c : copies) {
            if (c == text) return true;
        }
        return false;
    }
    std::atomic<bool> enabled{false};
    std::mutex mutex;
    std::vector<std::string> copies;
};
