#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A real XMPP server (Debian's prosody) for one test: started on a free
// 127.0.0.1 port with a throw-away configuration (its own data folder, a
// self-signed certificate made with the openssl tool for the domain and its
// group-chat service, STARTTLS required, carbons, ping and group chat on),
// stopped and removed by the destructor. The programs are found on PATH.
//
//   if (!ProsodyServer::require()) return;  // skipped, or failed under CI (TestRequirements.h)
//   ProsodyServer server(dir);
//   ASSERT_TRUE(server.start()) << server.log();
//   server.registerAccount("alice", "secret");
class ProsodyServer {
public:
    // prosody, prosodyctl and the openssl tool, through requireTools.
    [[nodiscard]] static bool require();

    // extraHosts: further virtual hosts served with the same certificate
    // (whose name it does not carry).
    explicit ProsodyServer(std::filesystem::path folder, std::string domain = "chat.test",
                           std::vector<std::string> extraHosts = {});
    ~ProsodyServer();
    ProsodyServer(const ProsodyServer&) = delete;
    ProsodyServer& operator=(const ProsodyServer&) = delete;

    // Writes the configuration and certificate, starts prosody and waits (real
    // time, up to 20 s) until it accepts connections.
    bool start();
    void stop();
    bool registerAccount(const std::string& user, const std::string& password, const std::string& host = {});

    uint16_t port() const { return port_; }
    const std::string& domain() const { return domain_; }
    std::string mucDomain() const { return "conference." + domain_; }
    // The certificate, to trust as a root.
    std::string certificateFile() const { return (folder_ / "cert.pem").string(); }
    std::string log() const;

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
// Ends a process started by TestPeerSpawn (TERM, then KILL after 5 s) and reaps it.
void TestPeerStop(pid_t pid);
