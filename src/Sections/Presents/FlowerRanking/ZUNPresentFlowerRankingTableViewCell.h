#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Platform/CoreGraphics/CGGeometry.h"

class NSAttributedString;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class ZUNAnimatedDigitLabelView;
class ZUNFlowLayoutContainerView;
class ZUNPresentFlowerModel;
class ZUNTabView;

// One row of a flower board: the place (with a crown for places 1 to 3), the
// round avatar with a pill of the photo count and a voice marker, nickname,
// manifesto, icons of the first four games, the flower count with rolling
// digits and the "送花" button. A flower given from the row grows out of the
// button, flies to the flower icon and rolls the count to its new number;
// several may fly at once. A reused row drops its flowers in flight, and the
// pending steps of their animations leave the new row alone
// (animationSequenceId). Main thread only.
class ZUNPresentFlowerRankingTableViewCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNPresentFlowerRankingTableViewCell";
    static constexpr const char* kSendButtonTitle = "送花";

    ZUNPresentFlowerRankingTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNPresentFlowerRankingTableViewCell() override;

    const std::shared_ptr<UILabel>& rankingLabel() const { return rankingLabel_; }
    const std::shared_ptr<UIImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<UIImageView>& avatarCrownImageView() const { return avatarCrownImageView_; }
    const std::shared_ptr<ZUNTabView>& photoCountView() const { return photoCountView_; }
    const std::shared_ptr<UILabel>& nicknameLabel() const { return nicknameLabel_; }
    const std::shared_ptr<UILabel>& manifestoLabel() const { return manifestoLabel_; }
    const std::vector<std::shared_ptr<UIImageView>>& gameIcon() const { return gameIcon_; }
    const std::shared_ptr<UIImageView>& flowerIconImageView() const { return flowerIconImageView_; }
    const std::shared_ptr<ZUNAnimatedDigitLabelView>& flowerCountLabel() const { return flowerCountLabel_; }
    const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }
    const std::set<std::shared_ptr<UIImageView>>& flowerIconAnimatedImageViews() const {
        return flowerIconAnimatedImageViews_;
    }
    const std::string& animationSequenceId() const { return animationSequenceId_; }

    const double flowerIconAnimationBeginScale = 0.65;
    const double flowerIconAnimationMaximumScale = 2.2;
    const double flowerIconAnimationScaleUpDuration = 0.35;
    const double flowerIconAnimationScaleDownDuration = 0.3;
    // (−b, 0): b is the design length 16 scaled to the screen and scaled once
    // more (−3 on a 320-point screen, −4 on a 375-point one).
    CGPoint flowerIconAnimationOffset() const;

    std::function<void()> sendButtonTouchedBlock;

    // The whole row: avatar, texts, games, photo pill, place, count, button.
    void setData(const std::shared_ptr<ZUNPresentFlowerModel>& data, bool showButton, bool canSend);
    // Place, crown, the count at once (queued rolls dropped), the button's
    // visibility and enabled state.
    void updateWithData(const std::shared_ptr<ZUNPresentFlowerModel>& data, bool showButton, bool canSend);
    void updateWithCanSend(bool canSend);
    void updateRankingUIWithData(const std::shared_ptr<ZUNPresentFlowerModel>& data);
    // The new place, then the flying flower rolling the count to data's count.
    void updateAnimatedWithData(const std::shared_ptr<ZUNPresentFlowerModel>& data);
    void playSendFlowerAnimationWithNewCount(std::int64_t count);
    bool showingGameIcon() const;
    bool showingSendButton() const;
    void sendButtonTouched();

    void prepareForReuse() override;
    void setHighlighted(bool highlighted, bool animated) override;
    void setSelected(bool selected, bool animated) override;
    void updateConstraints() override;

private:
    void createComponents();
    void remakeVariableConstraints();

    std::shared_ptr<UILabel> rankingLabel_;
    std::shared_ptr<UIImageView> avatarImageView_;
    std::shared_ptr<UIImageView> avatarCrownImageView_;
    std::shared_ptr<ZUNTabView> photoCountView_;
    std::shared_ptr<UIView> middleColumn_;
    std::shared_ptr<UILabel> nicknameLabel_;
    std::shared_ptr<UILabel> manifestoLabel_;
    std::vector<std::shared_ptr<UIImageView>> gameIcon_;
    std::shared_ptr<UIView> rightColumn_;
    std::shared_ptr<UIImageView> flowerIconImageView_;
    std::shared_ptr<ZUNAnimatedDigitLabelView> flowerCountLabel_;
    std::shared_ptr<UIButton> sendButton_;
    std::shared_ptr<UIControl> sendButtonPlaceholderControl_;
    std::set<std::shared_ptr<UIImageView>> flowerIconAnimatedImageViews_;
    std::string animationSequenceId_;
};

// The table header stating the current user's own standing: one line of text,
// optionally followed by a button, centred, with a separator line at the
// bottom. A button title of none or "" hides the button and takes no room.
// Main thread only.
class ZUNPresentFlowerRankingUserInfoView : public UIView {
public:
    explicit ZUNPresentFlowerRankingUserInfoView(CGRect frame = CGRectZero);
    ~ZUNPresentFlowerRankingUserInfoView() override;

    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIButton>& loginButton() const { return loginButton_; }
    const std::shared_ptr<ZUNFlowLayoutContainerView>& containerView() const { return containerView_; }
    std::function<void()> buttonTouchedBlock;

    void setTitle(std::shared_ptr<NSAttributedString> title);
    void setButtonTitle(const std::optional<std::string>& title);
    void buttonTouched();

private:
    void createComponents();

    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIButton> loginButton_;
    std::shared_ptr<ZUNFlowLayoutContainerView> containerView_;
};
