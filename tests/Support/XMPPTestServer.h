#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A real XMPP server for one test, on a free 127.0.0.1 port with a throw-away
// configuration: its own data folder, a self-signed certificate made with the
// openssl tool for the domain and its group-chat service
// ("conference.<domain>"), STARTTLS required, carbons, ping and group chat on.
// Stopped and removed by the destructor. Two kinds: Debian's prosody and
// ejabberd (both installed by scripts/setup).
//
//   if (!XMPPTestServer::require(kind)) return;  // in SetUp: skipped, or failed under CI
//   auto server = XMPPTestServer::make(kind, dir);
//   ASSERT_TRUE(server->start()) << server->log();
//   server->registerAccount("alice", "secret");
class XMPPTestServer {
public:
    enum class Kind { Prosody, Ejabberd };

    // The server's programs, found on PATH: without them the running test is
    // skipped, or failed under CI=true (requireTools of TestRequirements.h).
    [[nodiscard]] static bool require(Kind kind);
    static const char* name(Kind kind);
    // extraHosts: further virtual hosts served with the same certificate
    // (whose name it does not carry).
    static std::unique_ptr<XMPPTestServer> make(Kind kind, std::filesystem::path folder,
                                                std::string domain = "chat.test",
                                                std::vector<std::string> extraHosts = {});

    virtual ~XMPPTestServer() = default;

    // Writes the configuration and certificate, starts the server and waits
    // (real time, up to 20 s) until it accepts connections.
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool registerAccount(const std::string& user, const std::string& password,
                                 const std::string& host = {}) = 0;

    virtual uint16_t port() const = 0;
    virtual const std::string& domain() const = 0;
    std::string mucDomain() const { return "conference." + domain(); }
    // The certificate, to trust as a root.
    virtual std::string certificateFile() const = 0;
    virtual std::string log() const = 0;
};

// Test names and messages show the kind by its name.
inline void PrintTo(XMPPTestServer::Kind kind, std::ostream* out) {
    *out << XMPPTestServer::name(kind);
}

// The self-signed certificate of a test server: for domain and each name in
// names, written as cert.pem and key.pem into folder with the openssl tool
// (its output appended to logFile). False when the tool fails.
bool XMPPTestServerMakeCertificate(const std::filesystem::path& folder, const std::string& domain,
                                   const std::vector<std::string>& names, const std::filesystem::path& logFile);
