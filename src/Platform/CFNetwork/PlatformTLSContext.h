#pragma once

// Internal: adds the trust anchors of PlatformTLS to an OpenSSL SSL_CTX
// (passed as void* to keep OpenSSL out of this header).
void PlatformTLSConfigureContext(void* sslContext);
// Whether any anchor was added (the loader then builds each connection's
// certificate store afresh instead of reusing a cached one).
bool PlatformTLSHasAnchors();
