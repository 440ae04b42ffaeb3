#include "Wrenlet/XMPP/XMPPLogging.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>
#include <regex>

namespace {

std::atomic<int> xmppLogFlags{XMPPLogFlagError | XMPPLogFlagWarning};

std::mutex& xmppLogSinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(int, const std::string&)>& xmppLogSink() {
    static std::function<void(int, const std::string&)> sink;
    return sink;
}

constexpr const char* kXMPPLogSASLNamespace = "urn:ietf:params:xml:ns:xmpp-sasl";

bool xmppLogIsSecretAttribute(const std::string& name) {
    return name == "resume_token" || name == "token" || name == "password";
}

void xmppLogRedact(XMPPElement& element) {
    for (const auto& [name, value] : std::vector(element.attributes())) {
        if (xmppLogIsSecretAttribute(name)) element.addAttribute(name, "[redacted]");
    }
    const auto local = element.localName();
    const bool secretText = element.xmlns() == kXMPPLogSASLNamespace || local == "body" || local == "password" ||
                            local == "token" || local == "digest";
    if (secretText) {
        std::size_t bytes = 0;
        for (const auto& child : element.children()) bytes += child.element ? 0 : child.text.size();
        auto kept = element.elements();
        element.removeAllChildren();
        if (bytes > 0) element.addText("[redacted " + std::to_string(bytes) + " bytes]");
        for (auto& child : kept) element.addChild(child);
    }
    for (const auto& child : element.elements()) xmppLogRedact(*child);
}

}  // namespace

void XMPPSetLogLevel(int flags) {
    xmppLogFlags = flags;
}
int XMPPLogLevel() {
    return xmppLogFlags;
}
bool XMPPLogEnabled(int flag) {
    return (xmppLogFlags.load() & flag) != 0;
}

void XMPPSetLogSink(std::function<void(int flag, const std::string& line)> sink) {
    std::lock_guard<std::mutex> lock(xmppLogSinkMutex());
    xmppLogSink() = std::move(sink);
}

void XMPPLog(int flag, const std::string& line) {
    if (!XMPPLogEnabled(flag)) return;
    std::function<void(int, const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(xmppLogSinkMutex());
        sink = xmppLogSink();
    }
    if (sink) {
        sink(flag, line);
        return;
    }
    if (flag & XMPPLogFlagError)
        spdlog::error("XMPP: {}", line);
    else if (flag & XMPPLogFlagWarning)
        spdlog::warn("XMPP: {}", line);
    else
        spdlog::info("XMPP: {}", line);
}

std::string XMPPRedactedString(const XMPPElement& element) {
    auto copy = element.copy();
    xmppLogRedact(*copy);
    return copy->XMLString();
}

std::string XMPPRedactedHeader(const std::string& header) {
    static const std::regex token(R"((resume_token\s*=\s*)(['"])[^'"]*\2)");
    return std::regex_replace(header, token, "$1$2[redacted]$2");
}
