#include "Platform/Foundation/NSDateFormatter.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <mutex>

#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/NSTimeZoneImpl.h"

struct NSDateFormatter::Impl {
    mutable std::mutex mutex;
    std::string pattern;
    NSTimeZone zone = NSTimeZone::defaultTimeZone();
    NSLocale locale = NSLocale::currentLocale();
    mutable std::unique_ptr<icu::SimpleDateFormat> format;  // made on first use after each change

    icu::SimpleDateFormat* formatLocked() const {
        if (format) return format.get();
        UErrorCode status = U_ZERO_ERROR;
        const std::u16string units = utf16FromUTF8(pattern);
        const icu::Locale icuLocale(locale.localeIdentifier().c_str());
        auto made = std::make_unique<icu::SimpleDateFormat>(
            icu::UnicodeString(units.data(), static_cast<int32_t>(units.size())), icuLocale, status);
        if (U_FAILURE(status)) return nullptr;
        made->setTimeZone(*zone.impl().zone);
        made->setLenient(false);
        format = std::move(made);
        return format.get();
    }
};

NSDateFormatter::NSDateFormatter() : impl_(std::make_unique<Impl>()) {}
NSDateFormatter::~NSDateFormatter() = default;

std::string NSDateFormatter::dateFormat() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->pattern;
}

void NSDateFormatter::setDateFormat(std::string_view pattern) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->pattern = std::string(pattern);
    impl_->format.reset();
}

NSTimeZone NSDateFormatter::timeZone() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->zone;
}

void NSDateFormatter::setTimeZone(const NSTimeZone& zone) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->zone = zone;
    impl_->format.reset();
}

NSLocale NSDateFormatter::locale() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->locale;
}

void NSDateFormatter::setLocale(const NSLocale& locale) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->locale = locale;
    impl_->format.reset();
}

std::string NSDateFormatter::stringFromDate(const NSDate& date) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    icu::SimpleDateFormat* format = impl_->formatLocked();
    if (!format) return {};
    icu::UnicodeString out;
    format->format(date.timeIntervalSince1970() * 1000.0, out);
    return utf8FromUTF16(std::u16string_view(out.getBuffer(), static_cast<std::size_t>(out.length())));
}

std::optional<NSDate> NSDateFormatter::dateFromString(std::string_view text) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    icu::SimpleDateFormat* format = impl_->formatLocked();
    if (!format || text.empty()) return std::nullopt;
    const std::u16string units = utf16FromUTF8(text);
    const icu::UnicodeString input(units.data(), static_cast<int32_t>(units.size()));
    icu::ParsePosition position(0);
    const UDate parsed = format->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return NSDate::dateWithTimeIntervalSince1970(parsed / 1000.0);
}

std::optional<std::string> NSDateFormatter::dateFormatFromTemplate(std::string_view templateText,
                                                                   const NSLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.localeIdentifier().c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status) || !generator) return std::nullopt;
    const std::u16string units = utf16FromUTF8(templateText);
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString(units.data(), static_cast<int32_t>(units.size())), status);
    if (U_FAILURE(status) || pattern.isEmpty()) return std::nullopt;
    return utf8FromUTF16(std::u16string_view(pattern.getBuffer(), static_cast<std::size_t>(pattern.length())));
}
