#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AppHost/ChatServer/FakeChatServer.h"
#include "Platform/Foundation/Json.h"

// The demo's chat: the scripted chat server with the demo users' accounts and
// scripted peers, described by the "chat" entries of the demo fixtures:
//
//   {"chat": "account", "user": "<id>", "password": "<the /chat/login password>"}
//   {"chat": "peer", "user": "<id>", "replies": [{"to": "<kind>", "answer": {<message body>}}, ...]}
//
// A peer is played by the server itself: a message to it is acknowledged
// (with the next version, as the chat server does) and answered with the
// body of its next reply whose "to" is the message's kind ("image" for a
// picture, else the body's "type", "text" when it has none), the last one of
// a kind again once they are used up; a kind without a reply gets the
// acknowledgement only. Answers come from the peer's address
// with the ids "<peer>-1", "<peer>-2", ... in order. Version queries are
// answered with the last version and what the user has not seen of their
// history (their own messages and the answers, of later versions than the
// query's), upload-token requests with the file service's token (development
// deployment).
class AppHostDemoChat {
public:
    struct UploadToken {
        std::string token;
        std::string product;
    };

    // Throws std::runtime_error naming the fault of an entry that cannot be
    // used.
    static void checkEntry(const Json& entry);

    // entries: checked "chat" entries. The server's certificate names domain.
    AppHostDemoChat(std::filesystem::path folder, std::string domain, const std::vector<Json>& entries,
                    UploadToken uploadToken);

    // False when the server cannot run (failureReason says why).
    bool start();
    const std::string& failureReason() const { return server_.failureReason(); }

    FakeChatServer& server() { return server_; }
    const std::string& domain() const { return server_.domain(); }
    uint16_t port() const { return server_.port(); }
    std::string certificateFile() const { return server_.certificateFile(); }
    bool busy() { return server_.busy(); }

    // The kind a message is answered by (see the class comment).
    static std::string messageKind(const XMPPElement& message);

private:
    bool handle(FakeChatServerSession& session, const XMPPElement::Ptr& stanza);

    struct Peer {
        std::vector<std::pair<std::string, Json>> replies;  // kind -> body
        std::map<std::string, std::size_t> answered;        // by kind
        int sent = 0;
    };
    FakeChatServer server_;
    UploadToken uploadToken_;
    std::mutex mutex_;
    std::map<std::string, Peer> peers_;  // by user
    // Each user's history (own messages and the peers' answers), for the
    // version queries.
    struct Delivered {
        int64_t version = 0;
        std::string to;  // bare
        XMPPElement::Ptr stanza;
    };
    std::vector<Delivered> delivered_;
    int64_t version_ = 0;
};
