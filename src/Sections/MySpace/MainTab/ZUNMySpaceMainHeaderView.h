#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class NSNotification;
class UIButton;
class UIControl;
class UIImage;
class UIImageView;
class UILabel;
class ZUNNewsBadgeView;
class ZUNVoiceBubbleView;

// The header of the mine tab. Logged in: the profile background, the avatar
// in a light ring with its decoration, the voice bubble, the nickname with the
// verification badge, the share of the profile still to complete
// ("%.f%%信息待完善", hidden when complete), the giveable ("可送") and received
// ("已收") flower counters with the new-flower badge, and the album strip on
// the bottom edge. Logged out: the default background and avatar and "点击登录"
// only.
//
// The header owns no data: setForCurrentUser reads the login state, the
// profile, the flower counts and the badge; the flower and badge
// notifications refresh their labels. Taps go to the owner's callbacks:
// enlarged targets lead the nickname and the column under the avatar to the
// avatar, a band of lengthOfVerticalSpacing3 above and below each flower
// counter (and the received badge while it shows a number) to that counter,
// and empty parts to the background. Only controls that show take taps: the
// hidden flower row of a visitor never reaches its callbacks.
//
// Its height is intrinsicContentSize (logged out, with or without the
// completion hint); a taller frame stretches the background and keeps the
// content centred and the album strip at the bottom. Main thread only.
class ZUNMySpaceMainHeaderView : public UIView {
public:
    using Block = std::function<void()>;
    static constexpr const char* kLoggedOutNickname = "点击登录";
    static constexpr const char* kMissingNickname = "未设置昵称";
    static constexpr const char* kRecordPrompt = "录制语音";

    // The header with its observers (the flower counts and the badge), which
    // live until it is released.
    static std::shared_ptr<ZUNMySpaceMainHeaderView> make(CGRect frame);
    ZUNMySpaceMainHeaderView(PassKey<ZUNMySpaceMainHeaderView>, CGRect frame);
    ~ZUNMySpaceMainHeaderView() override;

    // The album strip's place: the owner puts the strip in (filling the slot);
    // until then the slot says the strip is not available.
    const std::shared_ptr<UIView>& albumView() const { return albumView_; }
    void setAlbumView(std::shared_ptr<UIView> albumView);

    const std::shared_ptr<ZUNVoiceBubbleView>& voiceBubbleView() const { return voiceBubbleView_; }
    const std::shared_ptr<UIButton>& avatarButton() const { return avatarButton_; }
    const std::shared_ptr<UIImageView>& decorateAvatarImageView() const { return decorateAvatarImageView_; }
    const std::shared_ptr<UIButton>& backgroundButton() const { return backgroundButton_; }
    const std::shared_ptr<UILabel>& nicknameLabel() const { return nicknameLabel_; }
    const std::shared_ptr<UIView>& coverView() const { return coverView_; }
    const std::shared_ptr<UIButton>& authenticationButton() const { return authenticationButton_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UIView>& incompleteInformationView() const { return incompleteInformationView_; }
    const std::shared_ptr<UILabel>& incompleteInformationLabel() const { return incompleteInformationLabel_; }
    const std::shared_ptr<UIView>& flowerView() const { return flowerView_; }
    const std::shared_ptr<UIControl>& rewardedFlowerControl() const { return rewardedFlowerControl_; }
    const std::shared_ptr<UIControl>& receivedFlowerControl() const { return receivedFlowerControl_; }
    const std::shared_ptr<UILabel>& rewardedFlowerCountLabel() const { return rewardedFlowerCountLabel_; }
    const std::shared_ptr<UILabel>& receivedFlowerCountLabel() const { return receivedFlowerCountLabel_; }
    const std::shared_ptr<ZUNNewsBadgeView>& receivedFlowerBadgeView() const { return receivedFlowerBadgeView_; }

    Block headerTouchedBlock;
    Block backgroundTouchedBlock;
    Block authenticationBlock;
    Block receivedFlowerTouchedBlock;
    Block rewardedFlowerTouchedBlock;
    const Block& voicebubbleBlock() const { return voicebubbleBlock_; }
    // Stored and handed to the bubble as its action.
    void setVoicebubbleBlock(Block block);

    void setForCurrentUser();
    // The background picture of the URL (the current one as placeholder), or
    // the default one without a URL; pressed, it darkens with the mask.
    void setBackgroundImageWithURL(const std::optional<NSURL>& url);
    void updateVoiceBubbleView();
    void updateAuthenticationButton();
    void updateReceivedFlowerBadge();
    void addTransitionToHeaderAvatarButton();
    void addTransitionToHeaderBackgroundButton();
    // Animates the avatar's corner radius in 0.1 s to half its width (round)
    // or to 0 (square), under the key "corner radius animation"; the
    // completion, if any, runs when the animation ends.
    void showAvatarButtonRoundedCorner(bool rounded, std::function<void()> completion);

    // "ic_badge_real_inprogress" for "init", "icn_badge_real" for "pass",
    // "ic_badge_real_fail" for any other status.
    static std::string authenticationStateButtonImageName(const std::optional<std::string>& status);
    std::shared_ptr<UIImage> authenticationStateButtonImage() const;
    CGSize authenticationStateButtonSize() const;
    // The completion hint's text: "%.f%%信息待完善" with round((1 - completion) × 100).
    static std::string incompleteInformationText(double completion);

    void flowerCountChangedNotification(const NSNotification& notification);
    void receivedFlowerCountChangedNotification(const NSNotification& notification);
    void badgeNumberChangedNotification(const NSNotification& notification);

    CGSize intrinsicContentSize() const override;
    void layoutSubviews() override;
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    void setup();
    void setupFlowerControl(const std::shared_ptr<UIControl>& control, const std::string& title,
                            const std::shared_ptr<UILabel>& countLabel);
    void layoutFlowerControl(UIControl& control, CGFloat edgeX, bool trailing, CGFloat top);
    void setFlowerControlPressed(UIControl& control, bool pressed);
    void registerObservers();
    bool completionHintShown() const;

    std::shared_ptr<ZUNVoiceBubbleView> voiceBubbleView_;
    std::shared_ptr<UIButton> avatarButton_;
    std::shared_ptr<UIView> avatarOutsideRoundView_;
    std::shared_ptr<UIImageView> decorateAvatarImageView_;
    std::shared_ptr<UIButton> backgroundButton_;
    std::shared_ptr<UILabel> nicknameLabel_;
    std::shared_ptr<UIView> coverView_;
    std::shared_ptr<UIButton> authenticationButton_;
    std::shared_ptr<UIView> albumView_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIView> incompleteInformationView_;
    std::shared_ptr<UIImageView> incompleteInformationImageView_;
    std::shared_ptr<UILabel> incompleteInformationLabel_;
    std::shared_ptr<UIView> flowerView_;
    std::shared_ptr<UIView> flowerSeparatorView_;
    std::shared_ptr<UIControl> rewardedFlowerControl_;
    std::shared_ptr<UIControl> receivedFlowerControl_;
    std::shared_ptr<UILabel> rewardedFlowerCountLabel_;
    std::shared_ptr<UILabel> receivedFlowerCountLabel_;
    std::shared_ptr<ZUNNewsBadgeView> receivedFlowerBadgeView_;
    Block voicebubbleBlock_;
    bool loggedIn_ = false;
    bool observersRegistered_ = false;
};
