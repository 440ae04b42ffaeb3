#include "AppHost/ChatServer/AppHostDemoChat.h"

#include <algorithm>
#include <stdexcept>

#include "Wrenlet/XMPP/XMPPJID.h"

namespace {

constexpr const char* kDemoChatVersionNamespace = "urn:qwds:msgver";
constexpr const char* kDemoChatWrenletNamespace = "urn:qwds:wrenlet";

std::string demoChatText(const Json& entry, const char* key) {
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string() || found->get<std::string>().empty())
        throw std::runtime_error(std::string("a chat entry has no \"") + key + "\" text");
    return found->get<std::string>();
}

}  // namespace

void AppHostDemoChat::checkEntry(const Json& entry) {
    const std::string kind = demoChatText(entry, "chat");
    demoChatText(entry, "user");
    if (kind == "account") {
        demoChatText(entry, "password");
        return;
    }
    if (kind != "peer") throw std::runtime_error("a chat entry is neither \"account\" nor \"peer\"");
    const auto replies = entry.find("replies");
    if (replies == entry.end() || !replies->is_array()) throw std::runtime_error("a chat peer has no \"replies\" list");
    for (const auto& reply : *replies) {
        if (!reply.is_object()) throw std::runtime_error("a chat peer's reply is not an object");
        demoChatText(reply, "to");
        const auto answer = reply.find("answer");
        if (answer == reply.end() || !answer->is_object())
            throw std::runtime_error("a chat peer's reply has no \"answer\" object");
    }
}

AppHostDemoChat::AppHostDemoChat(std::filesystem::path folder, std::string domain, const std::vector<Json>& entries,
                                 UploadToken uploadToken)
    : server_(std::move(folder), std::move(domain)), uploadToken_(std::move(uploadToken)) {
    for (const auto& entry : entries) {
        checkEntry(entry);
        const std::string user = entry["user"].get<std::string>();
        if (entry["chat"] == "account") {
            server_.addAccount(user, entry["password"].get<std::string>());
            continue;
        }
        auto& peer = peers_[user];
        for (const auto& reply : entry["replies"])
            peer.replies.emplace_back(reply["to"].get<std::string>(), reply["answer"]);
    }
    server_.setStanzaHandler(
        [this](FakeChatServerSession& session, const XMPPElement::Ptr& stanza) { return handle(session, stanza); });
}

bool AppHostDemoChat::start() {
    return server_.start();
}

std::string AppHostDemoChat::messageKind(const XMPPElement& message) {
    if (message.elementForName("image", kDemoChatWrenletNamespace)) return "image";
    const auto body = message.elementForName("body");
    if (!body) return "text";
    const Json parsed = Json::parse(body->stringValue(), nullptr, false);
    if (parsed.is_object()) {
        const auto type = parsed.find("type");
        if (type != parsed.end() && type->is_string() && !type->get<std::string>().empty())
            return type->get<std::string>();
    }
    return "text";
}

bool AppHostDemoChat::handle(FakeChatServerSession& session, const XMPPElement::Ptr& stanza) {
    const std::string name(stanza->localName());
    if (const auto query = name == "iq" ? stanza->elementForName("query", kDemoChatVersionNamespace) : nullptr) {
        // What the user missed since the version the app has (all of it for
        // an empty one): answers that were on their way when a connection
        // closed, say.
        const std::string has = query->attributeStringValue("ver");
        int64_t since = 0;
        if (!has.empty()) {
            try {
                since = std::stoll(has);
            } catch (const std::exception&) {
                since = 0;
            }
        }
        const auto me = XMPPJID::jidWithString(session.jid());
        std::optional<int64_t> last;
        std::vector<XMPPElement::Ptr> missed;
        {
            std::lock_guard lock(mutex_);
            if (version_ > 0) last = version_;
            for (const auto& sent : delivered_) {
                if (sent.version > since && me && sent.to == me->bare()) missed.push_back(sent.stanza);
            }
        }
        session.send(FakeChatServer::versionAnswer(stanza->elementID(), last, missed));
        return true;
    }
    if (name == "iq" && stanza->elementForName("fp_token", kDemoChatWrenletNamespace)) {
        session.send(
            FakeChatServer::uploadTokenAnswer(stanza->elementID(), uploadToken_.token, uploadToken_.product, true));
        return true;
    }
    if (name != "message" || !stanza->elementForName("body")) return false;
    const auto to = XMPPJID::jidWithString(stanza->attributeStringValue("to"));
    std::optional<Json> answer;
    std::string answerID;
    int64_t ackVersion = 0;
    int64_t answerVersion = 0;
    bool toPeer = false;
    {
        std::lock_guard lock(mutex_);
        ackVersion = ++version_;
        const auto peer = to && to->domain() == server_.domain() ? peers_.find(to->user()) : peers_.end();
        toPeer = peer != peers_.end();
        if (toPeer) {
            const std::string kind = messageKind(*stanza);
            std::vector<const Json*> candidates;
            for (const auto& [wanted, body] : peer->second.replies) {
                if (wanted == kind) candidates.push_back(&body);
            }
            if (!candidates.empty()) {
                const std::size_t turn = peer->second.answered[kind]++;
                answer = *candidates[std::min(turn, candidates.size() - 1)];
                answerID = peer->first + "-" + std::to_string(++peer->second.sent);
                answerVersion = ++version_;
            }
        }
    }
    // The user's own message is part of their history too: a version query
    // gives it back (its acknowledgement may have been lost with the
    // connection that carried it).
    if (const auto me = XMPPJID::jidWithString(session.jid()); me && !stanza->elementID().empty()) {
        auto own = stanza->copy();
        own->addAttribute("from", session.jid());
        own->removeAttribute("ack");
        own->addChild(FakeChatServer::versionElement(ackVersion));
        std::lock_guard lock(mutex_);
        delivered_.push_back({ackVersion, me->bare(), own});
    }
    if (!stanza->elementID().empty()) session.send(FakeChatServer::acknowledgement(stanza->elementID(), ackVersion));
    if (answer) {
        auto reply = FakeChatServer::chatMessage(session.jid(), answer->dump());
        reply->addAttribute("id", answerID);
        reply->addAttribute("from", to->bare() + "/demo");
        reply->addChild(FakeChatServer::versionElement(answerVersion));
        if (const auto me = XMPPJID::jidWithString(session.jid())) {
            std::lock_guard lock(mutex_);
            delivered_.push_back({answerVersion, me->bare(), reply->copy()});
        }
        session.send(reply);
    }
    // A message to anyone else is routed as usual.
    return toPeer;
}
