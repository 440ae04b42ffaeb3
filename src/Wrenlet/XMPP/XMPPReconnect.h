#pragma once
#include <atomic>

#include "Wrenlet/XMPP/XMPPModule.h"

// Reconnects the stream after an accidental disconnection: first after
// reconnectDelay, then every reconnectTimerInterval while the stream stays
// down. It arms when the stream authenticates, or already when the stream is
// about to connect while reconnectForConnect is set. A disconnection that
// this side asked for, and a "conflict" stream error (another client took the
// resource), disarm it. Times follow the platform clock.
class XMPPReconnect : public XMPPModule {
public:
    XMPPReconnect();

    bool autoReconnect() const { return autoReconnect_; }
    void setAutoReconnect(bool value) { autoReconnect_ = value; }
    bool reconnectForConnect() const { return reconnectForConnect_; }
    void setReconnectForConnect(bool value) { reconnectForConnect_ = value; }
    double reconnectDelay() const { return reconnectDelay_; }
    void setReconnectDelay(double seconds) { reconnectDelay_ = seconds; }
    double reconnectTimerInterval() const { return reconnectTimerInterval_; }
    void setReconnectTimerInterval(double seconds) { reconnectTimerInterval_ = seconds; }

    // Disarms and cancels a pending reconnection.
    void stop();
    bool isArmed() const { return armed_; }

    void xmppStreamWillConnect(XMPPStream&) override;
    void xmppStreamDidAuthenticate(XMPPStream&) override;
    void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr error) override;

private:
    void schedule(double delay);

    std::atomic<bool> autoReconnect_{true};
    std::atomic<bool> reconnectForConnect_{false};
    std::atomic<double> reconnectDelay_{2.0};
    std::atomic<double> reconnectTimerInterval_{20.0};
    std::atomic<bool> armed_{false};
    uint64_t round_ = 0;  // module queue: the pending reconnection's number
};
