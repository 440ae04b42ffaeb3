/*
 * Turns the stream's events into numbered timers. A connection attempt, an authentication, a stop
 * and each newly set timer advance round_, and a timer that finds its number outdated does
 * nothing. The handlers also set or clear armed_; a disconnection with an error starts a timer
 * while armed, and that timer renews itself until it is outdated or reconnecting is off.
 */
#include "Wrenlet/XMPP/XMPPReconnect.h"

#include "Wrenlet/XMPP/XMPPLogging.h"

XMPPReconnect::XMPPReconnect() : XMPPModule("xmpp.reconnect") {}

void XMPPReconnect::stop() {
    armed_ = false;
    auto weak = std::weak_ptr<XMPPReconnect>(self<XMPPReconnect>());
    // round_ belongs to the module queue, so the bump is sent there; armed_ is atomic and already
    // stops a timer that fires first.
    dispatch_async(moduleQueue(), [weak] {
        if (auto me = weak.lock()) ++me->round_;
    });
}

void XMPPReconnect::xmppStreamWillConnect(XMPPStream&) {
    ++round_;  // a connection runs: no timer of ours should start another
    if (reconnectForConnect_ && autoReconnect_) armed_ = true;
}

void XMPPReconnect::xmppStreamDidAuthenticate(XMPPStream&) {
    ++round_;
    if (autoReconnect_) armed_ = true;
}

void XMPPReconnect::xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr error) {
    if (!error) {  // asked for: stay down
        armed_ = false;
        return;
    }
    if (XMPPStreamErrorCondition(error) == "conflict") {
        XMPPLog(XMPPLogFlagWarning, "another client took this resource; not reconnecting");
        armed_ = false;
        return;
    }
    if (armed_ && autoReconnect_) schedule(reconnectDelay_);
}

void XMPPReconnect::schedule(double delay) {
    // If this makes the round 5 and an authentication makes it 6, the timer finds 6 != 5 and
    // returns.
    const uint64_t round = ++round_;
    auto weak = std::weak_ptr<XMPPReconnect>(self<XMPPReconnect>());
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(delay * NSEC_PER_SEC)), moduleQueue(),
                   [weak, round] {
                       auto me = weak.lock();
                       if (!me || me->round_ != round || !me->armed_ || !me->autoReconnect_) return;
                       auto stream = me->xmppStream();
                       if (!stream) return;
                       if (stream->isDisconnected()) {
                           XMPPLog(XMPPLogFlagInfo, "reconnecting");
                           stream->connectWithTimeout(-1);
                       }
                       // Try again later unless the stream gets through (which bumps the round).
                       me->schedule(me->reconnectTimerInterval_);
                   });
}
