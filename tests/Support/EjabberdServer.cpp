/*
 * Runs an ejabberd process for a test and creates accounts on it through its loopback HTTP API.
 * start() makes the certificate, picks two ports, writes the configuration, spawns the Erlang
 * runtime and waits for both ports. registerAccount posts to the second port, which is 0 until
 * start() has chosen it, so accounts can only be added after a successful start. stop() ends the
 * process and also runs from the destructor.
 */
#include "EjabberdServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformNumberText.h"
#include "ProsodyServer.h"
#include "TestRequirements.h"

namespace fs = std::filesystem;

namespace {

// Where Debian installs ejabberd's Erlang applications.
constexpr const char* kEjabberdLibraries = "/usr/lib/x86_64-linux-gnu";

int ejabberdServerConnect(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One HTTP/1.1 POST of a JSON body to the loopback API port; the answer's
// status (0 when there is none).
int ejabberdServerPost(uint16_t port, const std::string& path, const std::string& body, std::string* answer) {
    const int fd = ejabberdServerConnect(port);
    if (fd < 0) return 0;
    // Bounds each recv, not the whole exchange: a server that stays silent for 10 seconds ends the
    // read loop below.
    timeval timeout{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // "Connection: close" asks the server to close after its answer, which is how the read loop
    // finds the end; it does not parse the answer's Content-Length.
    const std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n" + body;
    std::size_t sent = 0;
    while (sent < request.size()) {
        // send may take only part of the request, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the server into an error return; without it SIGPIPE would end the test
        // process.
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    std::string received;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // The caller gets the raw answer, status line and headers included, even when no status can be
    // read from it.
    if (answer) *answer = received;
    if (received.rfind("HTTP/1.", 0) != 0 || received.size() < 12) return 0;
    // In "HTTP/1.1 200 OK" the status is the three characters from offset 9, so at least 12
    // characters are needed; text that is no number gives 0.
    return static_cast<int>(PlatformNumberText::integerFromText(received.substr(9, 3), false).value_or(0));
}

}  // namespace

bool EjabberdServer::require() {
    return requireTools({"erl", "ejabberdctl", "env", "openssl"});
}

EjabberdServer::EjabberdServer(fs::path folder, std::string domain, std::vector<std::string> extraHosts)
    : folder_(std::move(folder)), domain_(std::move(domain)), extraHosts_(std::move(extraHosts)) {}

EjabberdServer::~EjabberdServer() {
    stop();
}

std::string EjabberdServer::log() const {
    std::stringstream text;
    for (const char* name : {"ejabberd.log", "stdout.log"}) {
        std::ifstream in(folder_ / name);
        text << in.rdbuf();
    }
    return text.str();
}

bool EjabberdServer::start() {
    std::error_code ec;
    fs::create_directories(folder_ / "spool", ec);
    if (!XMPPTestServerMakeCertificate(folder_, domain_, {mucDomain()}, folder_ / "tools.log")) return false;
    {
        // ejabberd reads the certificate and its key from one file.
        std::ofstream both(folder_ / "cert-and-key.pem");
        // The enclosing block closes the joined file, and so flushes it, before the server is
        // spawned.
        std::ifstream cert(certificateFile());
        std::ifstream key(folder_ / "key.pem");
        both << cert.rdbuf() << key.rdbuf();
    }
    port_ = ProsodyServerFreePort();
    // Nothing listens on the first port yet, so a second draw can return the same number; it is
    // repeated until the two differ.
    apiPort_ = ProsodyServerFreePort();
    while (apiPort_ == port_) apiPort_ = ProsodyServerFreePort();
    std::ofstream config(folder_ / "ejabberd.yml");
    config << "hosts:\n  - \"" << domain_ << "\"\n";
    for (const auto& host : extraHosts_) config << "  - \"" << host << "\"\n";
    config << "loglevel: info\n"
           << "log_rotate_count: 0\n"
           << "certfiles:\n  - \"" << (folder_ / "cert-and-key.pem").string() << "\"\n"
           << "listen:\n"
           << "  -\n    port: " << port_ << "\n    ip: \"127.0.0.1\"\n    module: ejabberd_c2s\n"
           << "    starttls_required: true\n"
           << "  -\n    port: " << apiPort_ << "\n    ip: \"127.0.0.1\"\n    module: ejabberd_http\n"
           << "    request_handlers:\n      /api: mod_http_api\n"
           << "auth_method: internal\n"
           << "auth_password_format: scram\n"
           << "access_rules:\n  local:\n    allow: all\n  c2s:\n    allow: all\n  muc_create:\n    allow: all\n"
           << "api_permissions:\n  \"registration from loopback\":\n    from:\n      - mod_http_api\n"
           << "    who:\n      ip: 127.0.0.0/8\n    what:\n      - register\n"
           << "modules:\n"
           << "  mod_caps: {}\n  mod_carboncopy: {}\n  mod_disco: {}\n  mod_ping: {}\n  mod_roster: {}\n"
           << "  mod_muc:\n    host: \"conference.@HOST@\"\n    access: all\n    access_create: muc_create\n"
           << "    access_persistent: muc_create\n    access_admin: none\n";
    // Flushes the configuration to disk; the process spawned next could otherwise read a partial
    // file.
    config.close();
    // env sets the variables for this child only and then becomes erl, so pid_ is the process that
    // env was started as. The Mnesia folder carries its own double quotes because Erlang parses
    // that argument as a term, where a string must be quoted. When the wait below fails, pid_
    // stays set and stop() can still end the process.
    pid_ = TestPeerSpawn(
        {toolCommand("env"), "EJABBERD_CONFIG_PATH=" + (folder_ / "ejabberd.yml").string(),
         "EJABBERD_LOG_PATH=" + (folder_ / "ejabberd.log").string(), std::string("ERL_LIBS=") + kEjabberdLibraries,
         "ERL_CRASH_DUMP_BYTES=0", "HOME=" + folder_.string(), toolCommand("erl"), "-noinput", "-mnesia", "dir",
         "\"" + (folder_ / "spool").string() + "\"", "-s", "ejabberd"},
        folder_ / "stdout.log");
    // The Erlang VM and ejabberd's applications take 10-20 s to start on an idle
    // machine and much longer on a busy one: the limit only bounds a start that hangs.
    return TestPeerAwaitPorts(pid_, {port_, apiPort_}, 120);
}

void EjabberdServer::stop() {
    TestPeerStop(pid_);
    // Forgets the process, so a destructor that runs after an explicit stop() does not pass on an
    // id the system may have given to another process.
    pid_ = -1;
}

// An empty host means the server's main domain. Only status 200 counts as success; anything else,
// including 0 for no answer, is noted in tools.log with the text received.
bool EjabberdServer::registerAccount(const std::string& user, const std::string& password, const std::string& host) {
    const nlohmann::json body{{"user", user}, {"host", host.empty() ? domain_ : host}, {"password", password}};
    std::string answer;
    const int status = ejabberdServerPost(apiPort_, "/api/register", body.dump(), &answer);
    if (status != 200) {
        std::ofstream(folder_ / "tools.log", std::ios::app) << "register " << user << ": " << answer << "\n";
    }
    return status == 200;
}
