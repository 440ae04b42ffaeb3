#include "Platform/CommonCrypto/NSUUID.h"

#include <uuid/uuid.h>

NSUUID NSUUID::UUID() {
    Bytes bytes;
    uuid_generate_random(bytes.data());
    return NSUUID(bytes);
}

std::optional<NSUUID> NSUUID::initWithUUIDString(std::string_view text) {
    Bytes bytes;
    if (uuid_parse_range(text.data(), text.data() + text.size(), bytes.data()) != 0) {
        return std::nullopt;
    }
    return NSUUID(bytes);
}

std::string NSUUID::UUIDString() const {
    char text[37];
    uuid_unparse_upper(bytes_.data(), text);
    return std::string(text, 36);
}
