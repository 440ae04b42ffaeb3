#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "XMPPTestServer.h"

// Debian's prosody as a test server (see XMPPTestServer): run as root with its
// own configuration file; accounts registered with prosodyctl.
//
//   if (!ProsodyServer::require()) return;  // skipped, or failed under CI (TestRequirements.h)
//   ProsodyServer server(dir);
//   ASSERT_TRUE(server.start()) << server.log();
//   server.registerAccount("alice", "secret");
class ProsodyServer : public XMPPTestServer {
public:
    // prosody, prosodyctl and the openssl tool, through requireTools.
    [[nodiscard]] static bool require();

    explicit ProsodyServer(std::filesystem::path folder, std::string domain = "chat.test",
                           std::vector<std::string> extraHosts = {});
    ~ProsodyServer() override;
    ProsodyServer(const ProsodyServer&) = delete;
    ProsodyServer& operator=(const ProsodyServer&) = delete;

    bool start() override;
    void stop() override;
    bool registerAccount(const std::string& user, const std::string& password, const std::string& host = {}) override;

    uint16_t port() const override { return port_; }
    const std::string& domain() const override { return domain_; }
    std::string certificateFile() const override { return (folder_ / "cert.pem").string(); }
    std::string log() const override;

private:
    bool run(const std::vector<std::string>& arguments) const;

    std::filesystem::path folder_;
    std::string domain_;
    std::vector<std::string> extraHosts_;
    uint16_t port_ = 0;
    pid_t pid_ = -1;
};

// A free TCP port on 127.0.0.1 (nothing listens on it when this returns).
uint16_t ProsodyServerFreePort();

// Starts a program (absolute path first) in its own process group with its
// output appended to logFile; -1 when it cannot start.
pid_t TestPeerSpawn(const std::vector<std::string>& arguments, const std::filesystem::path& logFile);
// Waits (real time) until every port accepts connections on 127.0.0.1; false
// when the process ends first (pid becomes -1) or after the seconds.
bool TestPeerAwaitPorts(pid_t& pid, const std::vector<uint16_t>& ports, int seconds = 20);
// Waits for a process started by TestPeerSpawn to end; its exit status (-1
// when it did not exit normally).
int TestPeerWait(pid_t pid);
// Ends a process started by TestPeerSpawn (TERM, then KILL after 5 s) and reaps it.
void TestPeerStop(pid_t pid);
