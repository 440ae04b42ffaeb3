#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class UIImageView;
class UILabel;
class ZUNNewsBadgeView;

// The friend list's one "新的朋友" row: the round icon, the label and the
// count of new friend requests near the right edge. Main thread only.
class ZUNFriendListRequestTableViewCell : public ZUNUITableViewCell {
public:
    ZUNFriendListRequestTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNFriendListRequestTableViewCell() override;

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<ZUNNewsBadgeView>& badgeView() const { return badgeView_; }

    // The count in the number style, animated (0 hides it).
    void setBadge(long badge);
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<ZUNNewsBadgeView> badgeView_;
};
