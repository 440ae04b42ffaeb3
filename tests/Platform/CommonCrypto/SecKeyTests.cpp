#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

#include "Platform/CommonCrypto/SecCertificate.h"
#include "Platform/CommonCrypto/SecKey.h"

namespace {

struct PKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PKey = std::unique_ptr<EVP_PKEY, PKeyFree>;

// A self-signed certificate for key, DER-encoded.
NSData certificateFor(EVP_PKEY* key) {
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("receiver"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    X509_set_pubkey(certificate.get(), key);
    EXPECT_GT(X509_sign(certificate.get(), key, EVP_sha256()), 0);
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate.get(), &der);
    EXPECT_GT(length, 0);
    NSData out(der, der + length);
    OPENSSL_free(der);
    return out;
}

class SecKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        privateKey_.reset(EVP_RSA_gen(2048));
        ASSERT_TRUE(privateKey_);
        certificateData_ = certificateFor(privateKey_.get());
        auto certificate = SecCertificateCreateWithData(certificateData_);
        ASSERT_TRUE(certificate);
        publicKey_ = SecCertificateCopyKey(*certificate);
        ASSERT_TRUE(publicKey_);
    }

    NSData decrypt(const NSData& block) {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new(privateKey_.get(), nullptr), EVP_PKEY_CTX_free);
        EXPECT_EQ(EVP_PKEY_decrypt_init(context.get()), 1);
        EXPECT_EQ(EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING), 1);
        NSData out(block.size());
        std::size_t length = out.size();
        EXPECT_EQ(EVP_PKEY_decrypt(context.get(), out.data(), &length, block.data(), block.size()), 1);
        out.resize(length);
        return out;
    }

    PKey privateKey_;
    NSData certificateData_;
    std::shared_ptr<SecKey> publicKey_;
};

}  // namespace

TEST_F(SecKeyTest, EnciphersOneBlockThatThePrivateKeyReads) {
    ASSERT_EQ(SecKeyGetBlockSize(*publicKey_), 256u);
    for (const std::size_t length : {0, 1, 100, 245}) {
        SCOPED_TRACE(length);
        NSData plain(length, 0x42);
        const auto result = SecKeyEncrypt(*publicKey_, kSecPaddingPKCS1, plain);
        ASSERT_EQ(result.status, errSecSuccess);
        EXPECT_EQ(result.data.size(), 256u);
        EXPECT_EQ(decrypt(result.data), plain);
    }
}

TEST_F(SecKeyTest, PaddingIsRandomised) {
    const NSData plain(10, 7);
    EXPECT_NE(SecKeyEncrypt(*publicKey_, kSecPaddingPKCS1, plain).data,
              SecKeyEncrypt(*publicKey_, kSecPaddingPKCS1, plain).data);
}

TEST_F(SecKeyTest, InputLongerThanOneBlockOrOtherPaddingIsRejected) {
    const auto tooLong = SecKeyEncrypt(*publicKey_, kSecPaddingPKCS1, NSData(246, 1));
    EXPECT_EQ(tooLong.status, errSecParam);
    EXPECT_TRUE(tooLong.data.empty());
    EXPECT_EQ(SecKeyEncrypt(*publicKey_, 0, NSData(1, 1)).status, errSecParam);
    EXPECT_EQ(SecKeyEncrypt(*publicKey_, 2, NSData(1, 1)).status, errSecParam);
}

TEST_F(SecKeyTest, OnlyWholeDERCertificatesAreRead) {
    NSData trailing = certificateData_;
    trailing.push_back(0);
    const NSData truncated(certificateData_.begin(), certificateData_.end() - 1);
    EXPECT_FALSE(SecCertificateCreateWithData({}));
    EXPECT_FALSE(SecCertificateCreateWithData(dataFromString("-----BEGIN CERTIFICATE-----")));
    EXPECT_FALSE(SecCertificateCreateWithData(trailing));
    EXPECT_FALSE(SecCertificateCreateWithData(truncated));
}

TEST(SecCertificateTest, ACertificateWithoutAnRSAKeyGivesNoKey) {
    PKey ecKey(EVP_EC_gen("P-256"));
    ASSERT_TRUE(ecKey);
    auto certificate = SecCertificateCreateWithData(certificateFor(ecKey.get()));
    ASSERT_TRUE(certificate);
    EXPECT_FALSE(SecCertificateCopyKey(*certificate));
}
