/*
 * Maps a server kind to its class for the requirement check, the name and the construction, and
 * makes the certificate such a server presents. The certificate is made by running the openssl
 * tool as a child process and waiting for it, so the files are complete when the call returns
 * true.
 */
#include "XMPPTestServer.h"

#include "EjabberdServer.h"
#include "ProsodyServer.h"
#include "TestRequirements.h"

// Here, in name() and in make(), whatever is not Prosody is taken as ejabberd, so a further Kind
// needs a branch in all three.
bool XMPPTestServer::require(Kind kind) {
    return kind == Kind::Prosody ? ProsodyServer::require() : EjabberdServer::require();
}

const char* XMPPTestServer::name(Kind kind) {
    return kind == Kind::Prosody ? "prosody" : "ejabberd";
}

std::unique_ptr<XMPPTestServer> XMPPTestServer::make(Kind kind, std::filesystem::path folder, std::string domain,
                                                     std::vector<std::string> extraHosts) {
    if (kind == Kind::Prosody) {
        return std::make_unique<ProsodyServer>(std::move(folder), std::move(domain), std::move(extraHosts));
    }
    return std::make_unique<EjabberdServer>(std::move(folder), std::move(domain), std::move(extraHosts));
}

bool XMPPTestServerMakeCertificate(const std::filesystem::path& folder, const std::string& domain,
                                   const std::vector<std::string>& names, const std::filesystem::path& logFile) {
    // For chat.test with the name conference.chat.test this gives
    // "DNS:chat.test,DNS:conference.chat.test"; with no names, just the domain.
    std::string alternatives = "DNS:" + domain;
    for (const auto& name : names) alternatives += ",DNS:" + name;
    // With -nodes the key is stored unencrypted, so openssl does not stop to ask for a passphrase.
    // CA:TRUE lets a client take this self-signed certificate as a root. It is valid for two days,
    // so it has to be made anew rather than kept.
    const pid_t pid = TestPeerSpawn({toolCommand("openssl"),
                                     "req",
                                     "-x509",
                                     "-newkey",
                                     "ec",
                                     "-pkeyopt",
                                     "ec_paramgen_curve:P-256",
                                     "-nodes",
                                     "-keyout",
                                     (folder / "key.pem").string(),
                                     "-out",
                                     (folder / "cert.pem").string(),
                                     "-days",
                                     "2",
                                     "-subj",
                                     "/CN=" + domain,
                                     "-addext",
                                     "subjectAltName=" + alternatives,
                                     "-addext",
                                     "basicConstraints=critical,CA:TRUE"},
                                    logFile);
    // A pid that is not positive means nothing was started, and the short circuit then skips the
    // wait.
    return pid > 0 && TestPeerWait(pid) == 0;
}
