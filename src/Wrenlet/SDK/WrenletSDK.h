#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Foundation/NSObject.h"

class WrenletLoginManager;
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
// group chat. The stream has no host name: at connect time it looks up the
// SRV records of its JID's domain (the JID comes with the login) and verifies
// the server's certificate against that domain.
//
// Not here yet: message versioning over the message store, image messages and
// the message and conversation managers. Their modules are not activated and
// their getters do not exist; the login manager's hand-over of the account to
// the conversation manager is logged as not available.
//
// Threads: sharedSDK is safe from any thread; the manager getters are for the
// main thread. The stream and each module run on their own queues.
class WrenletSDK : public NSObject {
public:
    static constexpr const char* kSDKVersion = "0.10.0";
    // The folder of the message store inside the app's folder.
    static constexpr const char* kDatabaseSubDir = "WrenletSDK";
    // The app's folder when the bundle names no app.
    static constexpr const char* kFallbackAppFolderName = "WrenletStorage";

    // The one instance, created (and configured) on the first call.
    static std::shared_ptr<WrenletSDK> sharedSDK();

    std::string sdkVersion() const { return kSDKVersion; }

    // Created on first read (main thread), then the same object.
    std::shared_ptr<WrenletLoginManager> loginManager();

    const std::shared_ptr<XMPPStream>& xmppStream() const { return xmppStream_; }
    void setXmppStream(std::shared_ptr<XMPPStream> stream) { xmppStream_ = std::move(stream); }
    const std::shared_ptr<XMPPReconnect>& xmppReconnect() const { return xmppReconnect_; }
    void setXmppReconnect(std::shared_ptr<XMPPReconnect> module) { xmppReconnect_ = std::move(module); }
    const std::shared_ptr<XMPPMessageCarbons>& xmppMessageCarbons() const { return xmppMessageCarbons_; }
    void setXmppMessageCarbons(std::shared_ptr<XMPPMessageCarbons> module) { xmppMessageCarbons_ = std::move(module); }
    const std::shared_ptr<XMPPMUC>& xmppMUC() const { return xmppMUC_; }
    void setXmppMUC(std::shared_ptr<XMPPMUC> module) { xmppMUC_ = std::move(module); }

    // Where the message store lives: the first Application Support folder
    // (else the temporary folder), the app's name (the bundle's
    // "CFBundleDisplayName", else "CFBundleName", else kFallbackAppFolderName),
    // then kDatabaseSubDir. Created when missing (a failure is left to the
    // store's own open to report).
    static std::string databaseDirectory();

    // Builds the stream and modules; use sharedSDK.
    WrenletSDK();
    ~WrenletSDK() override;

private:
    std::shared_ptr<XMPPStream> xmppStream_;
    std::shared_ptr<XMPPReconnect> xmppReconnect_;
    std::shared_ptr<XMPPMessageCarbons> xmppMessageCarbons_;
    std::shared_ptr<XMPPMUC> xmppMUC_;
    std::shared_ptr<WrenletLoginManager> loginManager_;
};
