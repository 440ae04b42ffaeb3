#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class UILabel;
class UIImageView;
class ZUNChatConversationModel;
class ZUNNewsBadgeView;
class ZUNUserAvatarView;

// A row of the conversation list: the peer's avatar with the unread badge on
// its rim, the nickname, the time of the last message, and the draft (with
// the draft mark) or the last message's preview (with a sending or failed
// mark). Main thread only.
class ZUNChatConversationTableViewCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNChatConversationTableViewCell";

    ZUNChatConversationTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // Everything, the badge without animation.
    void setData(const std::shared_ptr<ZUNChatConversationModel>& model);
    // Everything, the badge animated on the main queue's next turn.
    void updateData(const std::shared_ptr<ZUNChatConversationModel>& model);
    void setupUIExceptBadge(const std::shared_ptr<ZUNChatConversationModel>& model);

    const std::shared_ptr<ZUNUserAvatarView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<UILabel>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<UIImageView>& stateImageView() const { return stateImageView_; }
    // The name of the state image shown; none while hidden.
    const std::optional<std::string>& stateImageName() const { return stateImageName_; }
    const std::shared_ptr<ZUNNewsBadgeView>& badgeView() const { return badgeView_; }

    void layoutSubviews() override;
    void updateConstraints() override;
    void prepareForReuse() override;

private:
    void createComponents();

    std::shared_ptr<ZUNUserAvatarView> avatarView_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> contentLabel_;
    std::shared_ptr<UILabel> dateLabel_;
    std::shared_ptr<UIImageView> stateImageView_;
    std::optional<std::string> stateImageName_;
    std::shared_ptr<ZUNNewsBadgeView> badgeView_;
    std::shared_ptr<NSLayoutConstraint> contentLeadingToContainer_;
    std::shared_ptr<NSLayoutConstraint> contentLeadingToState_;
};
