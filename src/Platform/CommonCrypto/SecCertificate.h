#pragma once
#include <memory>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

struct x509_st;
class SecKey;

// An X.509 certificate read from its DER encoding.
class SecCertificate : public NSObject {
public:
    explicit SecCertificate(x509_st* certificate);  // takes ownership
    ~SecCertificate() override;

    x509_st* certificate() const { return certificate_; }

private:
    x509_st* certificate_;
};

// The certificate in data (DER, exactly one certificate with nothing after
// it); nullptr when the bytes are not one.
std::shared_ptr<SecCertificate> SecCertificateCreateWithData(const NSData& data);

// The certificate's public key; nullptr unless it is an RSA key (the only
// kind SecKeyEncrypt serves).
std::shared_ptr<SecKey> SecCertificateCopyKey(const SecCertificate& certificate);
