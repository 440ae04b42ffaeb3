#pragma once
#include <memory>

class WrenletAccount;
class XMPPJID;
class XMPPMessageVersioning;
class XMPPMessageVersioningReadContext;
class XMPPMultimediaMessage;
class XMPPStream;

// What the managers and the live lists need of the library: the store's
// main-thread read context, the logged-in account, the store operations that
// go through the synchronisation module, and for sending the stream, the
// module and the login state. The library object implements it; tests drive
// the store directly (the sending side then answers "not available").
class WrenletChatStoreClient {
public:
    virtual ~WrenletChatStoreClient() = default;
    // Main thread only; none before the store exists.
    virtual std::shared_ptr<XMPPMessageVersioningReadContext> readContext() = 0;
    // The logged-in account; none with nobody logged in.
    virtual std::shared_ptr<WrenletAccount> userAccount() = 0;
    // Queued on the store; each returns at once.
    virtual void setViewingMode(const XMPPJID& peer, bool viewing) = 0;
    virtual void setMessagesRead(const XMPPJID& peer) = 0;
    virtual void removeConversation(const XMPPJID& peer) = 0;

    // Sending (main thread). None / false where the library has no such part.
    virtual std::shared_ptr<XMPPStream> xmppStream() { return nullptr; }
    virtual std::shared_ptr<XMPPMessageVersioning> xmppMessageVersioning() { return nullptr; }
    virtual std::shared_ptr<XMPPMultimediaMessage> xmppMultimediaMessage() { return nullptr; }
    // The address is a room of the group-chat service.
    virtual bool isGroupJID(const XMPPJID&) { return false; }
    // The login manager's connection state.
    virtual bool isConnected() { return false; }
    // Asks the login's reconnect helper to reconnect / to disconnect; false
    // when nobody is logged in (no reconnect helper).
    virtual bool reconnect() { return false; }
    virtual bool disconnect() { return false; }
};
