#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;
class ZUNFlowLayoutContainerView;
class ZUNPresentFlowerReceivedRecordModel;

// One line of the received flowers, for both tabs: the sender's round
// avatar, the nickname with the real-person badge (only for the status
// "pass"; a hidden badge takes no room), the count line and the "私信"
// button. The count line by record type: a ranking entry "送我%ld朵" with
// count and no time; a plain gift "送我" with its time; a thread reward
// "悬赏%ld朵" with flower_count and its time; the flower picture follows the
// count in every row. The badge's touch area is widened to 44 × 88 points
// about its centre. What a tap does is the owner's (the two callbacks).
// Main thread only.
class ZUNPresentFlowerReceivedTableViewCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNPresentFlowerReceivedTableViewCell";
    static constexpr const char* kChatButtonTitle = "私信";

    ZUNPresentFlowerReceivedTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNPresentFlowerReceivedTableViewCell() override;

    const std::shared_ptr<UIImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<UILabel>& nicknameLabel() const { return nicknameLabel_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UIButton>& chatButton() const { return chatButton_; }
    const std::shared_ptr<UIButton>& authenticatedButton() const { return authenticatedButton_; }
    const std::shared_ptr<ZUNFlowLayoutContainerView>& flowLayoutContainerView() const {
        return flowLayoutContainerView_;
    }
    std::function<void()> chatButtonTouchedBlock;
    std::function<void()> authenticationIconTouchedBlock;

    void setData(const std::shared_ptr<ZUNPresentFlowerReceivedRecordModel>& data);
    void chatButtonTouched();
    void authenticatedButtonTouched();
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    void createComponents();

    std::shared_ptr<UIImageView> avatarView_;
    std::shared_ptr<UILabel> nicknameLabel_;
    std::shared_ptr<UILabel> countLabel_;
    std::shared_ptr<UILabel> timeLabel_;
    std::shared_ptr<UIButton> chatButton_;
    std::shared_ptr<UIButton> authenticatedButton_;
    std::shared_ptr<ZUNFlowLayoutContainerView> flowLayoutContainerView_;
};
