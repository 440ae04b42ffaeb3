#pragma once
#include <string>
#include <string_view>

// A locale by its identifier ("zh_CN", "en_US", "en_US_POSIX"), a plain value.
// The device's locale (currentLocale) is "zh_CN" until the platform sets another.
class NSLocale {
public:
    static NSLocale localeWithLocaleIdentifier(std::string_view identifier);
    static NSLocale currentLocale();
    // The platform's device setting (what currentLocale answers); tests set it.
    static void setCurrentLocale(const NSLocale& locale);

    const std::string& localeIdentifier() const { return identifier_; }

    friend bool operator==(const NSLocale&, const NSLocale&) = default;

private:
    explicit NSLocale(std::string identifier) : identifier_(std::move(identifier)) {}
    std::string identifier_;
};
