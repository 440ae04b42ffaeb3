#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "XMPPTestServer.h"

// Debian's ejabberd as a test server (see XMPPTestServer). The Erlang runtime
// is started directly (not through ejabberdctl, which would switch to the
// ejabberd user and start the Erlang port mapper): no distribution, so
// nothing listens but the two ports of the configuration, both on 127.0.0.1:
// the client port (STARTTLS required) and an HTTP port that serves only the
// "register" command of the HTTP API, to loopback callers, through which
// registerAccount adds accounts. Its database (Mnesia), log and
// configuration live in the folder; group chat on "conference.<domain>",
// any user may create rooms.
class EjabberdServer : public XMPPTestServer {
public:
    // The Erlang runtime, ejabberdctl (the sign that ejabberd is installed),
    // env and the openssl tool, through requireTools.
    [[nodiscard]] static bool require();

    explicit EjabberdServer(std::filesystem::path folder, std::string domain = "chat.test",
                            std::vector<std::string> extraHosts = {});
    ~EjabberdServer() override;
    EjabberdServer(const EjabberdServer&) = delete;
    EjabberdServer& operator=(const EjabberdServer&) = delete;

    bool start() override;
    void stop() override;
    bool registerAccount(const std::string& user, const std::string& password, const std::string& host = {}) override;

    uint16_t port() const override { return port_; }
    const std::string& domain() const override { return domain_; }
    std::string certificateFile() const override { return (folder_ / "cert.pem").string(); }
    std::string log() const override;

private:
    std::filesystem::path folder_;
    std::string domain_;
    std::vector<std::string> extraHosts_;
    uint16_t port_ = 0;
    uint16_t apiPort_ = 0;
    pid_t pid_ = -1;
};
