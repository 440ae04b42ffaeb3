#include "ProsodyServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestRequirements.h"

namespace fs = std::filesystem;

namespace {

bool prosodyServerAcceptsConnections(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Runs a program with its output appended to logFile; its exit status.
int prosodyServerRun(const std::vector<std::string>& arguments, const fs::path& logFile, bool wait, pid_t* pidOut) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, 0);
        setpgid(0, 0);
        std::vector<char*> argv;
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return -1;
    if (pidOut) *pidOut = pid;
    if (!wait) return 0;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

pid_t TestPeerSpawn(const std::vector<std::string>& arguments, const fs::path& logFile) {
    pid_t pid = -1;
    return prosodyServerRun(arguments, logFile, false, &pid) == 0 ? pid : -1;
}

bool TestPeerAwaitPorts(pid_t& pid, const std::vector<uint16_t>& ports, int seconds) {
    if (pid < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::all_of(ports.begin(), ports.end(), prosodyServerAcceptsConnections)) return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int TestPeerWait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TestPeerStop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

uint16_t ProsodyServerFreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool ProsodyServer::require() {
    return requireTools({"prosody", "prosodyctl", "openssl"});
}

ProsodyServer::ProsodyServer(fs::path folder, std::string domain, std::vector<std::string> extraHosts)
    : folder_(std::move(folder)), domain_(std::move(domain)), extraHosts_(std::move(extraHosts)) {}

ProsodyServer::~ProsodyServer() {
    stop();
}

std::string ProsodyServer::log() const {
    std::ifstream in(folder_ / "prosody.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ProsodyServer::run(const std::vector<std::string>& arguments) const {
    return prosodyServerRun(arguments, folder_ / "tools.log", true, nullptr) == 0;
}

bool ProsodyServer::start() {
    std::error_code ec;
    fs::create_directories(folder_ / "data", ec);
    if (!XMPPTestServerMakeCertificate(folder_, domain_, {mucDomain()}, folder_ / "tools.log")) return false;
    port_ = ProsodyServerFreePort();
    std::ofstream config(folder_ / "prosody.cfg.lua");
    config
        << "run_as_root = true\n"
        << "daemonize = false\n"
        << "pidfile = \"" << (folder_ / "prosody.pid").string() << "\"\n"
        << "data_path = \"" << (folder_ / "data").string() << "\"\n"
        << "log = { { levels = { min = \"info\" }, to = \"file\", filename = \"" << (folder_ / "prosody.log").string()
        << "\" } }\n"
        << "modules_enabled = { \"roster\", \"saslauth\", \"tls\", \"disco\", \"carbons\", \"ping\", \"presence\" }\n"
        << "modules_disabled = { \"s2s\", \"offline\", \"c2s_limits\", \"limits\" }\n"
        << "c2s_ports = { " << port_ << " }\n"
        << "c2s_interfaces = { \"127.0.0.1\" }\n"
        << "s2s_ports = { }\nhttp_ports = { }\nhttps_ports = { }\nc2s_direct_tls_ports = { }\n"
        << "c2s_require_encryption = true\n"
        << "allow_registration = false\n"
        << "authentication = \"internal_hashed\"\n"
        << "storage = \"internal\"\n"
        << "ssl = { key = \"" << (folder_ / "key.pem").string() << "\", certificate = \"" << certificateFile()
        << "\" }\n"
        << "VirtualHost \"" << domain_ << "\"\n";
    for (const auto& host : extraHosts_) config << "VirtualHost \"" << host << "\"\n";
    config << "Component \"" << mucDomain() << "\" \"muc\"\n"
           << "  restrict_room_creation = false\n";
    config.close();
    pid_ = TestPeerSpawn({toolCommand("prosody"), "--config", (folder_ / "prosody.cfg.lua").string()},
                         folder_ / "stdout.log");
    return TestPeerAwaitPorts(pid_, {port_});
}

void ProsodyServer::stop() {
    TestPeerStop(pid_);
    pid_ = -1;
}

bool ProsodyServer::registerAccount(const std::string& user, const std::string& password, const std::string& host) {
    return run({toolCommand("prosodyctl"), "--config", (folder_ / "prosody.cfg.lua").string(), "register", user,
                host.empty() ? domain_ : host, password});
}
