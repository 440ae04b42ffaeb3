#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class UIButton;
class UILabel;
class ZUNFriendRequestModel;
class ZUNSpinningAnimationView;
class ZUNUserAvatarView;

// A friend request row: the requester's avatar and nickname over the greeting
// "请求添加你为好友", and at the right either the accept button "接受", the
// accepted mark "已添加" or a spinner while the accept runs.
//
// A touch of the button runs willTouchButtonBlock, swaps the button for a new
// spinner and, when the spinner's start has played, runs buttonBlock; the
// screen answers with stopLoadingWithSuccess. Main thread only.
class ZUNFriendRequestTableViewCell : public ZUNUITableViewCell {
public:
    using Block = std::function<void()>;

    ZUNFriendRequestTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNFriendRequestTableViewCell() override;

    const std::shared_ptr<ZUNUserAvatarView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<UILabel>& nicknameLabel() const { return nicknameLabel_; }
    const std::shared_ptr<UILabel>& greetingLabel() const { return greetingLabel_; }
    const std::shared_ptr<UIButton>& rightButton() const { return rightButton_; }
    const std::shared_ptr<UILabel>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<ZUNSpinningAnimationView>& loadingView() const { return loadingView_; }

    Block willTouchButtonBlock;
    Block buttonBlock;

    // The request's look: open (button), accepted (mark) or loading (a new
    // spinner, spinning at once).
    void setData(const std::shared_ptr<ZUNFriendRequestModel>& request, bool loading);
    // Ends the spinner: with a tick, then the mark (YES), or back to the
    // button (NO).
    void stopLoadingWithSuccess(bool success);
    void buttonTouched();

private:
    void createComponents();
    void recreateLoadingView();
    void showAccepted(bool accepted);

    std::shared_ptr<ZUNUserAvatarView> avatarImageView_;
    std::shared_ptr<UILabel> nicknameLabel_;
    std::shared_ptr<UILabel> greetingLabel_;
    std::shared_ptr<UIButton> rightButton_;
    std::shared_ptr<UILabel> rightLabel_;
    std::shared_ptr<ZUNSpinningAnimationView> loadingView_;
    std::shared_ptr<UIView> rightView_;
    bool buttonActionAttached_ = false;
};
