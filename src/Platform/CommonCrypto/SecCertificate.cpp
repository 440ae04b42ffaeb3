#include "Platform/CommonCrypto/SecCertificate.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "Platform/CommonCrypto/SecKey.h"

SecCertificate::SecCertificate(x509_st* certificate) : certificate_(certificate) {}

SecCertificate::~SecCertificate() {
    X509_free(certificate_);
}

std::shared_ptr<SecCertificate> SecCertificateCreateWithData(const NSData& data) {
    const unsigned char* cursor = data.data();
    X509* certificate = data.empty() ? nullptr : d2i_X509(nullptr, &cursor, static_cast<long>(data.size()));
    if (certificate == nullptr || cursor != data.data() + data.size()) {
        X509_free(certificate);
        ERR_clear_error();
        return nullptr;
    }
    return std::make_shared<SecCertificate>(certificate);
}

std::shared_ptr<SecKey> SecCertificateCopyKey(const SecCertificate& certificate) {
    EVP_PKEY* key = X509_get_pubkey(certificate.certificate());  // a new reference
    if (key == nullptr || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        ERR_clear_error();
        return nullptr;
    }
    return std::make_shared<SecKey>(key);
}
