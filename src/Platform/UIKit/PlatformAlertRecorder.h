#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

// What one shown alert or action sheet looked like.
struct PlatformAlertRecord {
    std::string kind;  // "alertView", "alert", "actionSheet"
    std::optional<std::string> title;
    std::optional<std::string> message;
    std::vector<std::string> buttonTitles;  // in index order
    long cancelButtonIndex = -1;
};

// A shown alert the recorder can answer for.
class PlatformRecordedAlert {
public:
    virtual ~PlatformRecordedAlert() = default;
    virtual PlatformAlertRecord alertRecord() const = 0;
    // The user's tap on button index: answers false when out of range or the
    // alert cannot take the tap now.
    virtual bool tapButtonAtIndex(long index) = 0;
};

// The alerts, alert controllers and action sheets on screen, and every one
// ever shown, for tests and the app host ("tap button i").
class PlatformAlertRecorder {
public:
    static void alertShown(const std::shared_ptr<PlatformRecordedAlert>& alert);
    static void alertGone(const PlatformRecordedAlert* alert);

    // Every alert shown, oldest first.
    static std::vector<PlatformAlertRecord> shownAlerts();
    // The alerts on screen, oldest first.
    static std::vector<std::shared_ptr<PlatformRecordedAlert>> visibleAlerts();
    // The frontmost alert, or null.
    static std::shared_ptr<PlatformRecordedAlert> frontmostAlert();
    // Taps button index of the frontmost alert; false when there is none or
    // the index is out of range.
    static bool tapButtonAtIndex(long index);
};
