#pragma once
#include <string>
#include <vector>

// The TLS policy of the URL loading system: server certificates are always
// verified against the trusted roots and the host name is always checked.
// Nothing turns this off.
//
// Besides the system's roots, certificates added here are trusted as
// anchors, for every connection made afterwards (tests add the root of the
// certificates their loopback servers use).
class PlatformTLS {
public:
    PlatformTLS() = delete;

    // Adds the PEM certificates of the file as trust anchors. Answers false
    // (and adds nothing) when the file holds no readable certificate.
    static bool addTrustAnchorFile(const std::string& path);
    static void removeAllTrustAnchors();
    static std::vector<std::string> trustAnchorFiles();
};
