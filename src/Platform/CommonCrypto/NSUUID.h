#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A universally unique identifier, as a value.
class NSUUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // A new random identifier (RFC 4122 version 4).
    static NSUUID UUID();
    // Parses the 36-character form (8-4-4-4-12 hexadecimal digits in either
    // case, joined by hyphens); none for anything else.
    static std::optional<NSUUID> initWithUUIDString(std::string_view text);

    explicit NSUUID(const Bytes& bytes) : bytes_(bytes) {}

    // The 36-character form with upper-case digits.
    std::string UUIDString() const;
    const Bytes& bytes() const { return bytes_; }

    friend bool operator==(const NSUUID&, const NSUUID&) = default;

private:
    Bytes bytes_;
};
