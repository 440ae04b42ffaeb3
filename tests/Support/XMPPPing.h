#pragma once
// A round trip to a real XMPP server, for a check that something did not
// come. Header only: its tests link the chat library.
#include <atomic>
#include <memory>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "RunLoopPump.h"
#include "Wrenlet/XMPP/XMPPStream.h"

// Until the server has answered a ping sent now on the stream (a result, or
// an error from a server without pings: every IQ get is answered), and the
// main loop has run what the stream's delegates heard by then. A server
// handles a stream's stanzas in order, so what it sent this client before
// it answered has arrived by then. False after timeoutSeconds.
[[nodiscard]] inline bool runUntilServerAnswersPing(XMPPStream& stream, double timeoutSeconds = 20) {
    struct Answer : XMPPStreamDelegate {
        std::string id;
        std::atomic<bool> answered{false};
        void xmppStreamDidReceiveIQ(XMPPStream&, XMPPElement::Ptr iq) override {
            const auto type = iq->attributeStringValue("type");
            if (iq->attributeStringValue("id") == id && (type == "result" || type == "error")) answered = true;
        }
    };
    auto answer = std::make_shared<Answer>();
    answer->id = "ping-" + XMPPStream::generateUUID();
    stream.addDelegate(answer, dispatch_get_main_queue());
    auto ping = XMPPElement::elementWithName("iq");
    ping->addAttribute("type", "get");
    ping->addAttribute("id", answer->id);
    if (const auto me = stream.myJID()) ping->addAttribute("to", me->domain());
    ping->addChild(XMPPElement::elementWithName("ping", "urn:xmpp:ping"));
    stream.sendElement(ping);
    const bool answered = runUntil([&] { return answer->answered.load(); }, timeoutSeconds);
    runUntilIdle();
    stream.removeDelegate(answer.get());
    return answered;
}
