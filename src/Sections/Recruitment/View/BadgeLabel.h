#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/UILabel.h"

class NSNotification;

// The red, pill-shaped count badge of the personal centre's rows. A count of
// 0 (or below) hides it; counts above maxValue show "99", and from 100 on a
// small "+" at the top right of the number. A badge with a non-empty Id also
// takes its count from the notification kBadgeLabelUpdateNotificationName
// whose user info names it ("BadgeLabelIdKey") and carries the count
// ("BadgeLabelValueKey", a number or a text). Made only through
// initWithFrame (which registers the observation; it ends with the badge).
// Main thread only.
class BadgeLabel : public UILabel {
public:
    static constexpr const char* kBadgeLabelUpdateNotificationName = "BadgeLabelUpdateNotificationName";
    static constexpr const char* kBadgeLabelIdKey = "BadgeLabelIdKey";
    static constexpr const char* kBadgeLabelValueKey = "BadgeLabelValueKey";

    static std::shared_ptr<BadgeLabel> initWithFrame(CGRect frame);
    ~BadgeLabel() override;

    std::string Id;
    std::int64_t maxValue = 99;

    std::int64_t value() const { return value_; }
    void setValue(std::int64_t value);
    const std::shared_ptr<UILabel>& plusLabel() const { return plusLabel_; }

    void onUpdateNotification(const NSNotification& notification);
    void layoutSubviews() override;

private:
    explicit BadgeLabel(CGRect frame);

    std::int64_t value_ = 0;
    std::shared_ptr<UILabel> plusLabel_;
};
