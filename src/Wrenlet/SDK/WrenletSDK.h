#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Wrenlet/Messages/WrenletChatStoreClient.h"

class WrenletConversationManager;
class WrenletLoginManager;
class WrenletMessageManager;
class XMPPMessageVersioning;
class XMPPMessageVersioningSQLiteStorage;
class XMPPMultimediaMessage;
class XMPPStream;
class XMPPReconnect;
class XMPPMessageCarbons;
class XMPPMUC;

// The chat library's one entry object: it owns the process's one chat stream,
// the modules working on it and the managers the chat screens use.
//
// Creating it fixes the library's configuration: TLS is required (the stream
// refuses a server without STARTTLS and legacy authentication), the group-chat
// service prefix is "conference", traffic (sent and received stanzas, with
// SASL payloads, tokens and bodies redacted) is logged, and the modules are
// activated on the stream in this order: reconnection, message carbons,
// message versioning (over the message store "XMPPMessageVersioning.sqlite"
// in databaseDirectory(), one-to-one and group conversations), image
// messages, group chat.
// The stream has no host name: at connect time it looks up the SRV records of
// its JID's domain (the JID comes with the login) and verifies the server's
// certificate against that domain.
//
// It is the managers' and live lists' WrenletChatStoreClient.
//
// Threads: sharedSDK is safe from any thread; the manager getters are for the
// main thread. The stream and each module run on their own queues.
class WrenletSDK : public NSObject, public WrenletChatStoreClient {
public:
    static constexpr const char* kSDKVersion = "0.10.0";
    // The folder of the message store inside the app's folder.
    static constexpr const char* kDatabaseSubDir = "WrenletSDK";
    // The app's folder when the bundle names no app.
    static constexpr const char* kFallbackAppFolderName = "WrenletStorage";
    static constexpr const char* kStoreFileName = "XMPPMessageVersioning.sqlite";

    // The one instance, created (and configured) on the first call.
    static std::shared_ptr<WrenletSDK> sharedSDK();
    // Runs `setUp` on the one instance: now when it exists, else once it is
    // made, inside the first sharedSDK() call and before that call (or any
    // other) answers it. For a process's own set-up of the stream (its host,
    // port, extra CA) that should not make the instance, its message store and
    // its stream before something uses the chat. A later call replaces a
    // set-up not run yet.
    static void setUpWhenMade(std::function<void(WrenletSDK&)> setUp);

    std::string sdkVersion() const { return kSDKVersion; }

    // Created on first read (main thread), then the same object.
    std::shared_ptr<WrenletLoginManager> loginManager();
    std::shared_ptr<WrenletMessageManager> messageManager();
    std::shared_ptr<WrenletConversationManager> conversationManager();

    std::shared_ptr<XMPPStream> xmppStream() override { return xmppStream_; }
    void setXmppStream(std::shared_ptr<XMPPStream> stream) { xmppStream_ = std::move(stream); }
    const std::shared_ptr<XMPPReconnect>& xmppReconnect() const { return xmppReconnect_; }
    void setXmppReconnect(std::shared_ptr<XMPPReconnect> module) { xmppReconnect_ = std::move(module); }
    const std::shared_ptr<XMPPMessageCarbons>& xmppMessageCarbons() const { return xmppMessageCarbons_; }
    void setXmppMessageCarbons(std::shared_ptr<XMPPMessageCarbons> module) { xmppMessageCarbons_ = std::move(module); }
    std::shared_ptr<XMPPMessageVersioning> xmppMessageVersioning() override { return xmppMessageVersioning_; }
    void setXmppMessageVersioning(std::shared_ptr<XMPPMessageVersioning> module) {
        xmppMessageVersioning_ = std::move(module);
    }
    // None when the store file could not be opened (nothing is stored then).
    const std::shared_ptr<XMPPMessageVersioningSQLiteStorage>& messageStorage() const { return storage_; }
    std::shared_ptr<XMPPMultimediaMessage> xmppMultimediaMessage() override { return xmppMultimediaMessage_; }
    void setXmppMultimediaMessage(std::shared_ptr<XMPPMultimediaMessage> module) {
        xmppMultimediaMessage_ = std::move(module);
    }
    const std::shared_ptr<XMPPMUC>& xmppMUC() const { return xmppMUC_; }
    void setXmppMUC(std::shared_ptr<XMPPMUC> module) { xmppMUC_ = std::move(module); }

    // Where the message store lives: the first Application Support folder
    // (else the temporary folder), the app's name (the bundle's
    // "CFBundleDisplayName", else "CFBundleName", else kFallbackAppFolderName),
    // then kDatabaseSubDir. Created when missing (a failure is left to the
    // store's own open to report).
    static std::string databaseDirectory();

    // WrenletChatStoreClient (main thread).
    std::shared_ptr<XMPPMessageVersioningReadContext> readContext() override;
    std::shared_ptr<WrenletAccount> userAccount() override;
    void setViewingMode(const XMPPJID& peer, bool viewing) override;
    void setMessagesRead(const XMPPJID& peer) override;
    void removeConversation(const XMPPJID& peer) override;
    bool isGroupJID(const XMPPJID& jid) override;
    bool isConnected() override;
    bool reconnect() override;
    bool disconnect() override;

    // Builds the stream and modules; use sharedSDK.
    WrenletSDK();
    ~WrenletSDK() override;

private:
    std::shared_ptr<XMPPStream> xmppStream_;
    std::shared_ptr<XMPPReconnect> xmppReconnect_;
    std::shared_ptr<XMPPMessageCarbons> xmppMessageCarbons_;
    std::shared_ptr<XMPPMessageVersioningSQLiteStorage> storage_;
    std::shared_ptr<XMPPMessageVersioning> xmppMessageVersioning_;
    std::shared_ptr<XMPPMultimediaMessage> xmppMultimediaMessage_;
    std::shared_ptr<XMPPMUC> xmppMUC_;
    std::shared_ptr<WrenletLoginManager> loginManager_;
    std::shared_ptr<WrenletMessageManager> messageManager_;
    std::shared_ptr<WrenletConversationManager> conversationManager_;
};
