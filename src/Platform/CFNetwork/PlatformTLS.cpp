#include "Platform/CFNetwork/PlatformTLS.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <mutex>

#include "Platform/CFNetwork/PlatformTLSContext.h"

namespace {
struct Anchors {
    std::mutex mutex;
    std::vector<std::string> files;
    std::vector<X509*> certificates;
};
Anchors& anchors() {
    static auto* shared = new Anchors();  // never destroyed: the network thread may read it at exit
    return *shared;
}
}  // namespace

bool PlatformTLS::addTrustAnchorFile(const std::string& path) {
    std::vector<X509*> read;
    if (BIO* bio = BIO_new_file(path.c_str(), "r")) {
        while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) read.push_back(certificate);
        BIO_free(bio);
    }
    if (read.empty()) return false;
    auto& shared = anchors();
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.files.push_back(path);
    shared.certificates.insert(shared.certificates.end(), read.begin(), read.end());
    return true;
}

void PlatformTLS::removeAllTrustAnchors() {
    auto& shared = anchors();
    std::lock_guard<std::mutex> lock(shared.mutex);
    for (X509* certificate : shared.certificates) X509_free(certificate);
    shared.certificates.clear();
    shared.files.clear();
}

std::vector<std::string> PlatformTLS::trustAnchorFiles() {
    auto& shared = anchors();
    std::lock_guard<std::mutex> lock(shared.mutex);
    return shared.files;
}

void PlatformTLSConfigureContext(void* sslContext) {
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (!store) return;
    auto& shared = anchors();
    std::lock_guard<std::mutex> lock(shared.mutex);
    for (X509* certificate : shared.certificates) X509_STORE_add_cert(store, certificate);  // duplicates are refused, harmlessly
}

bool PlatformTLSHasAnchors() {
    auto& shared = anchors();
    std::lock_guard<std::mutex> lock(shared.mutex);
    return !shared.certificates.empty();
}
