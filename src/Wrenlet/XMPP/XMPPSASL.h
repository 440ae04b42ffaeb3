#pragma once
#include <optional>
#include <string>
#include <string_view>

// Client sides of the SASL mechanisms the chat stream uses. Payloads are the
// raw (not Base64) bytes; the stream does the Base64 and the XML.

// SCRAM-SHA-1 (RFC 5802), without channel binding ("n,,").
class XMPPSCRAMSHA1 {
public:
    // clientNonce "" picks a random one.
    XMPPSCRAMSHA1(std::string username, std::string password, std::string clientNonce = {});

    std::string clientFirstMessage();
    // The client's final message for the server's challenge; nullopt when
    // the challenge is malformed, does not extend our nonce, or asks for an
    // iteration count outside [1, maxIterations].
    std::optional<std::string> clientFinalMessage(std::string_view serverFirst);
    // True when the server's final message proves it knows the password.
    bool verifyServerFinal(std::string_view serverFinal) const;

    static constexpr int maxIterations = 1000000;

private:
    std::string username_;
    std::string password_;
    std::string clientNonce_;
    std::string clientFirstBare_;
    std::string expectedServerSignature_;
};

// PLAIN (RFC 4616): "\0user\0password". Sent only over TLS.
std::string XMPPPlainAuthenticationMessage(std::string_view username, std::string_view password);

// SASLprep of a password (RFC 4013); the text unchanged when the profile refuses it.
std::string XMPPSASLPrepare(std::string_view text);
