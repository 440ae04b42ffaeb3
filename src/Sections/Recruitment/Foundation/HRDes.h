#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The DES cipher the recruitment server shares with the client: single DES
// in CBC mode with PKCS#7 padding, keyed by the first 8 bytes of the key's
// UTF-8 form, with an 8-byte vector (AppInfo's desVector() unless given), into
// a 1 024-byte buffer: an input of 1 024 bytes or more cannot be enciphered.
// Texts are enciphered as all their UTF-8 bytes; results are standard Base64
// with "=" padding on one line. A key or vector shorter than 8 bytes is
// completed with zero bytes. Stateless; any thread.
class HRDes {
public:
    static constexpr std::size_t kBufferSize = 1024;

    // The Base64 of the cipher text; none when it does not fit or the cipher fails.
    static std::optional<std::string> encryptUseDES(std::string_view text, std::string_view key);
    static std::optional<std::string> encryptUseDES(std::string_view text, std::string_view key,
                                                    std::string_view vector);
    // The deciphered text (characters outside the Base64 alphabet are
    // skipped); none when deciphering fails or the bytes are not UTF-8.
    static std::optional<std::string> decryptUseDES(std::string_view base64, std::string_view key);
    static std::optional<std::string> decryptUseDES(std::string_view base64, std::string_view key,
                                                    std::string_view vector);
};
