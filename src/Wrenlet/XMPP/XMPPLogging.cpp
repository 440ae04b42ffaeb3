#include "Wrenlet/XMPP/XMPPLogging.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>
#include <regex>

namespace {

std::atomic<int> xmppLogFlags{XMPPLogFlagError | XMPPLogFlagWarning};

// Where lines go. Never destroyed: streams log from their own queues and from
// the destructors of objects released while the process exits, after static
// objects (spdlog's registry among them) may be gone.
struct XMPPLogOutput {
    // Held while a sink runs, so replacing a sink waits for its running calls.
    // Recursive: a sink may itself write a chat-layer line.
    std::recursive_mutex mutex;
    std::function<void(int, const std::string&)> sink;
    std::shared_ptr<spdlog::logger> standardOutput =
        std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::stdout_color_sink_mt>());
};

XMPPLogOutput& xmppLogOutput() {
    static auto* output = new XMPPLogOutput;
    return *output;
}

constexpr const char* kXMPPLogSASLNamespace = "urn:ietf:params:xml:ns:xmpp-sasl";

bool xmppLogIsSecretAttribute(const std::string& name) {
    return name == "resume_token" || name == "token" || name == "password";
}

// The names of the SASL mechanisms a server offers (<mechanisms><mechanism>)
// are no secret; every other text of the SASL namespace (auth, challenge,
// response, success payloads) is.
bool xmppLogIsOfferedMechanism(const XMPPElement& element, const XMPPElement* parent) {
    return parent && element.xmlns() == kXMPPLogSASLNamespace && element.localName() == "mechanism" &&
           parent->xmlns() == kXMPPLogSASLNamespace && parent->localName() == "mechanisms";
}

void xmppLogRedact(XMPPElement& element, const XMPPElement* parent = nullptr) {
    for (const auto& [name, value] : std::vector(element.attributes())) {
        if (xmppLogIsSecretAttribute(name)) element.addAttribute(name, "[redacted]");
    }
    const auto local = element.localName();
    const bool secretText = (element.xmlns() == kXMPPLogSASLNamespace && !xmppLogIsOfferedMechanism(element, parent)) ||
                            local == "body" || local == "password" || local == "token" || local == "digest";
    if (secretText) {
        std::size_t bytes = 0;
        for (const auto& child : element.children()) bytes += child.element ? 0 : child.text.size();
        auto kept = element.elements();
        element.removeAllChildren();
        if (bytes > 0) element.addText("[redacted " + std::to_string(bytes) + " bytes]");
        for (auto& child : kept) element.addChild(child);
    }
    for (const auto& child : element.elements()) xmppLogRedact(*child, &element);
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
    auto& output = xmppLogOutput();
    std::lock_guard<std::recursive_mutex> lock(output.mutex);
    output.sink = std::move(sink);
}

void XMPPLog(int flag, const std::string& line) {
    if (!XMPPLogEnabled(flag)) return;
    auto& output = xmppLogOutput();
    {
        std::lock_guard<std::recursive_mutex> lock(output.mutex);
        if (output.sink) {
            output.sink(flag, line);
            return;
        }
    }
    if (flag & XMPPLogFlagError)
        output.standardOutput->error("XMPP: {}", line);
    else if (flag & XMPPLogFlagWarning)
        output.standardOutput->warn("XMPP: {}", line);
    else
        output.standardOutput->info("XMPP: {}", line);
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
