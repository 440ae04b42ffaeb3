#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class UIImageView;
class ZUNNewsBadgeView;

// The row of the settings-style lists: an optional 25-point icon, a title, a
// detail text on the right, a right arrow and a badge beside the title for
// unread numbers, a dot or an alert mark. Always a value-1 cell, whatever
// style is asked for. Its lengths are those of a 320-point screen on every
// screen. Main thread only.
class ZUNDefaultStyleTableViewCell : public ZUNUITableViewCell {
public:
    ZUNDefaultStyleTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<ZUNNewsBadgeView>& badgeView() const { return badgeView_; }
    const std::shared_ptr<UIImageView>& indicatorImageView() const { return indicatorImageView_; }

    void setUnreadNumber(long number);
    void setEmptyHintString();
    void setAlertHint();
    void hideHint();

    void prepareForReuse() override;
    void setSelected(bool selected, bool animated) override;
    void layoutSubviews() override;

    static constexpr CGFloat kContentHeight = 49.77777777777778;
    static constexpr CGFloat kTitleFontSize = 15.11111111111111;
    static constexpr CGFloat kDetailFontSize = 12.444444444444445;
    static constexpr CGFloat kArrowRightMargin = 14.222222222222221;
    static constexpr CGFloat kIconLeft = 13.333333333333334;
    static constexpr CGFloat kIconSize = 25;
    static constexpr CGFloat kTitleLeftWithIcon = 49.77777777777778;
    static constexpr CGFloat kSeparatorLeftWithIcon = 51.55555555555556;

private:
    void setupForDefaultStyleCell();

    std::shared_ptr<ZUNNewsBadgeView> badgeView_;
    std::shared_ptr<UIImageView> indicatorImageView_;
};
