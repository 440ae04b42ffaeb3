#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSTimeZone.h"

// Formats and reads dates with a fixed pattern (Unicode TR35 date-format
// patterns, "yyyy-MM-dd HH:mm:ss", via ICU) in a time zone and locale. A new
// formatter takes the default time zone and the current locale of the moment
// it is made, and the empty pattern. Safe to share between threads.
class NSDateFormatter : public NSObject {
public:
    NSDateFormatter();
    ~NSDateFormatter() override;

    std::string dateFormat() const;
    void setDateFormat(std::string_view pattern);
    NSTimeZone timeZone() const;
    void setTimeZone(const NSTimeZone& zone);
    NSLocale locale() const;
    void setLocale(const NSLocale& locale);

    std::string stringFromDate(const NSDate& date) const;
    // The date the whole text gives under the pattern; none when the text does
    // not match it (the empty text never matches; reading is strict: text left over after the pattern, a
    // literal that differs or an impossible value all give none). Fields the
    // pattern lacks take their values from 1970-01-01 00:00:00 in the
    // formatter's time zone.
    std::optional<NSDate> dateFromString(std::string_view text) const;

    // The locale's own pattern for the fields a template names ("yMMMd" →
    // "y年M月d日" in zh_CN, "MMM d, y" in en_US); none when ICU has no
    // pattern for it. The options argument of the device's call is always 0.
    static std::optional<std::string> dateFormatFromTemplate(std::string_view templateText, const NSLocale& locale);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
