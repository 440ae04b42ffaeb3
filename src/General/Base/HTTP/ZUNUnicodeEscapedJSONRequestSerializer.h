#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/Foundation/NSData.h"
#include "Support/HTTP/JSONRequestSerializer.h"

// The JSON request serializer of the application server: the JSON body is
// pure ASCII, every character outside ASCII written as a "\u" escape
// (lower-case hex; UTF-16 surrogate pairs above U+FFFF), so "中" travels as
// \u4e2d and U+1F600 as \ud83d\ude00. The body bytes that are signed are
// exactly the bytes sent. Parameters of GET, HEAD and DELETE go into the URL
// query unchanged.
class ZUNUnicodeEscapedJSONRequestSerializer : public JSONRequestSerializer {
public:
    ZUNUnicodeEscapedJSONRequestSerializer() = default;
    static std::shared_ptr<ZUNUnicodeEscapedJSONRequestSerializer> serializer();

    // The JSON serializer's request with its body escaped. A body that is not
    // well-formed UTF-8 fails the request (HTTPRequestSerializationError-
    // InvalidParameters) rather than sending it without a body.
    std::optional<NSURLRequest> requestBySerializingRequest(const NSURLRequest& request, const Json& parameters,
                                                            NSErrorPtr* error = nullptr) const override;

    // The bytes with every non-ASCII character escaped; empty for empty input;
    // none unless the input is well-formed UTF-8 (no stray continuation byte,
    // no truncated, overlong or surrogate sequence, nothing above U+10FFFF).
    std::optional<NSData> unicodeEscapedData(const NSData& data) const;

    // The escape of one UTF-8 sequence of `length` bytes (1 to 4): an ASCII
    // byte as it is, else "\uXXXX" or a surrogate pair "\uXXXX\uXXXX"; none
    // for a sequence that is not one well-formed character.
    std::optional<NSData> escapedOneUnicodeCharacterWithBytes(const std::uint8_t* bytes, std::size_t length) const;
};
