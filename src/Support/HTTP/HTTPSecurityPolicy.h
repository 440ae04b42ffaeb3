#pragma once
#include <memory>

#include "Platform/Foundation/NSObject.h"

// How server certificates are judged. The one policy this layer offers is
// the standard one: the system's trust (PlatformTLS: the trusted roots plus
// the anchors added there) with the host name checked against the
// certificate. No pinning; nothing here can turn verification off, so a
// manager or operation configured with a policy always verifies.
enum class HTTPSSLPinningMode {
    None,  // trust as the system judges it
};

class HTTPSecurityPolicy : public NSObject {
public:
    static std::shared_ptr<HTTPSecurityPolicy> defaultPolicy();

    HTTPSSLPinningMode SSLPinningMode() const { return HTTPSSLPinningMode::None; }
    // Always true: the host name is part of every verification.
    bool validatesDomainName() const { return true; }
    // Always false: certificates that do not verify fail the load.
    bool allowInvalidCertificates() const { return false; }
};
