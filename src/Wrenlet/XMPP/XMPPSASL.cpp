/*
 * Builds the client's SASL payloads and, for SCRAM, checks the server's reply. One SCRAM object
 * follows one exchange in message order: clientFirstMessage keeps the bare text that
 * clientFinalMessage signs, and clientFinalMessage leaves the signature that verifyServerFinal
 * compares. Without the step before it, either of the later two reports failure. Both mechanisms
 * pass the password through XMPPSASLPrepare.
 */
#include "Wrenlet/XMPP/XMPPSASL.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <stringprep.h>

#include <cstring>
#include <vector>

#include "Platform/Foundation/NSData+Base64.h"

namespace {

// Returns raw bytes, 20 for SHA-1. They may include zero bytes, so the string is built from the
// length and not up to a terminator.
std::string xmppSASLHMAC(std::string_view key, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), out, &length);
    return std::string(reinterpret_cast<char*>(out), length);
}

std::string xmppSASLSHA1(std::string_view data) {
    unsigned char out[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out);
    return std::string(reinterpret_cast<char*>(out), sizeof out);
}

std::string xmppSASLBase64(std::string_view bytes) {
    return base64EncodedString(dataFromString(bytes));
}

// "=" and "," in a SCRAM user name.
std::string xmppSASLEscapeName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // A bare comma would end the n= attribute, and "=" starts an escape: "a=b,c" becomes
        // "a=3Db=2Cc".
        if (c == '=')
            out += "=3D";
        else if (c == ',')
            out += "=2C";
        else
            out.push_back(c);
    }
    return out;
}

// The value of "k=" in a SCRAM message; nullopt when absent.
std::optional<std::string> xmppSASLAttribute(std::string_view message, char key) {
    std::size_t at = 0;
    while (at <= message.size()) {
        const std::size_t end = std::min(message.find(',', at), message.size());
        const std::string_view part = message.substr(at, end - at);
        // Only the first two characters are cut off, so "=" inside a value survives, as in Base64
        // padding: key 's' in "r=ab,s=QQ==,i=4096" gives "QQ==". The first match wins.
        if (part.size() >= 2 && part[0] == key && part[1] == '=') return std::string(part.substr(2));
        at = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::string XMPPSASLPrepare(std::string_view text) {
    // stringprep works in place on a zero-terminated string and the result can be longer than the
    // input, hence the spare room; the zero fill supplies the terminator.
    std::vector<char> buffer(text.size() * 4 + 16, '\0');
    std::memcpy(buffer.data(), text.data(), text.size());
    // A zero byte inside the text would end it early for stringprep, so such text skips the
    // profile and is returned whole.
    if (text.find('\0') != std::string_view::npos ||
        stringprep(buffer.data(), buffer.size(), STRINGPREP_NO_UNASSIGNED, stringprep_saslprep) != STRINGPREP_OK) {
        return std::string(text);
    }
    return std::string(buffer.data());
}

std::string XMPPPlainAuthenticationMessage(std::string_view username, std::string_view password) {
    std::string out;
    // Nothing precedes the first zero byte: the authorization identity is empty, and the server
    // derives it from the user name.
    out.push_back('\0');
    out.append(username);
    out.push_back('\0');
    out.append(XMPPSASLPrepare(password));
    return out;
}

XMPPSCRAMSHA1::XMPPSCRAMSHA1(std::string username, std::string password, std::string clientNonce)
    : username_(std::move(username)), password_(std::move(password)), clientNonce_(std::move(clientNonce)) {
    if (clientNonce_.empty()) {
        // 18 bytes divide evenly by three, so Base64 gives 24 characters without padding, and its
        // alphabet has no comma that could split the message.
        unsigned char random[18];
        RAND_bytes(random, sizeof random);
        clientNonce_ = xmppSASLBase64(std::string_view(reinterpret_cast<char*>(random), sizeof random));
    }
}

std::string XMPPSCRAMSHA1::clientFirstMessage() {
    clientFirstBare_ = "n=" + xmppSASLEscapeName(username_) + ",r=" + clientNonce_;
    // The "n,," header stays out of clientFirstBare_, because SCRAM signs the bare message and
    // repeats the header through c= in the final one.
    return "n,," + clientFirstBare_;
}

std::optional<std::string> XMPPSCRAMSHA1::clientFinalMessage(std::string_view serverFirst) {
    if (serverFirst.empty() || serverFirst[0] == 'm') return std::nullopt;  // extensions we do not know
    const auto nonce = xmppSASLAttribute(serverFirst, 'r');
    const auto saltText = xmppSASLAttribute(serverFirst, 's');
    const auto iterationsText = xmppSASLAttribute(serverFirst, 'i');
    if (!nonce || !saltText || !iterationsText || clientFirstBare_.empty()) return std::nullopt;
    // The server must append something of its own: a nonce equal to ours is refused just like one
    // with another beginning.
    if (nonce->size() <= clientNonce_.size() || nonce->compare(0, clientNonce_.size(), clientNonce_) != 0) {
        return std::nullopt;
    }
    // At most nine digits keep std::stoi from overflowing, since 999999999 fits an int; signs and
    // spaces are refused too.
    if (iterationsText->empty() || iterationsText->size() > 9 ||
        iterationsText->find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int iterations = std::stoi(*iterationsText);
    if (iterations < 1 || iterations > maxIterations) return std::nullopt;
    const auto salt = base64DecodedData(*saltText);
    if (!salt || salt->empty()) return std::nullopt;

    const std::string password = XMPPSASLPrepare(password_);
    unsigned char salted[SHA_DIGEST_LENGTH];
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt->data(),
                               static_cast<int>(salt->size()), iterations, sizeof salted, salted) != 1) {
        return std::nullopt;
    }
    const std::string saltedPassword(reinterpret_cast<char*>(salted), sizeof salted);
    OPENSSL_cleanse(salted, sizeof salted);
    const std::string clientKey = xmppSASLHMAC(saltedPassword, "Client Key");
    const std::string storedKey = xmppSASLSHA1(clientKey);
    const std::string withoutProof = "c=biws,r=" + *nonce;
    // The server signs the same three parts, so its message goes in byte for byte as received, not
    // rebuilt from the parsed attributes.
    const std::string authMessage = clientFirstBare_ + "," + std::string(serverFirst) + "," + withoutProof;
    const std::string clientSignature = xmppSASLHMAC(storedKey, authMessage);
    std::string proof = clientKey;
    // Both strings are 20-byte SHA-1 HMACs, so the indexes match. The server can undo the XOR with
    // its own copy of the signature and hash the key to compare it with the stored one.
    for (std::size_t i = 0; i < proof.size(); ++i) proof[i] = static_cast<char>(proof[i] ^ clientSignature[i]);
    const std::string serverKey = xmppSASLHMAC(saltedPassword, "Server Key");
    expectedServerSignature_ = xmppSASLBase64(xmppSASLHMAC(serverKey, authMessage));
    return withoutProof + ",p=" + xmppSASLBase64(proof);
}

bool XMPPSCRAMSHA1::verifyServerFinal(std::string_view serverFinal) const {
    const auto verifier = xmppSASLAttribute(serverFinal, 'v');
    // CRYPTO_memcmp reads the given number of bytes from both sides, so the sizes are compared
    // first; its running time does not depend on where the bytes differ.
    return verifier && !expectedServerSignature_.empty() && verifier->size() == expectedServerSignature_.size() &&
           CRYPTO_memcmp(verifier->data(), expectedServerSignature_.data(), verifier->size()) == 0;
}
