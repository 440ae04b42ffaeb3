#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UIView.h"

class NSLayoutConstraint;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class ZUNAnimatedDigitLabelView;
class ZUNIntersectionGameView;
class ZUNItPlayGamesView;
class ZUNOtherHomepageShowVennAndGamesLogic;
class ZUNTwoLineLabelWithStrokeControl;
class ZUNUserInfoModel;
class ZUNVoiceBubbleView;

// Posted (default centre, object none) when a header's tab control that is
// not selected is tapped; user info {"tab": 0 games, 1 photos, 2 posts}.
inline constexpr const char* ZUNTwoLineLabelWithStrokeControlNotification =
    "ZUNTwoLineLabelWithStrokeControlNotification";

// The header at the top of another user's homepage: background picture with
// a blurred copy and a dark veil, the avatar in its ring with the tag's badge
// frame, nickname with gender icon and real-person badge, a one-line
// description, the received-flower count and three tab controls (games,
// photos, posts). On the games tab it also carries the common-games diagram
// and the strip of the owner's games, as the display rules allow.
//
// Each tab screen makes its own header with its own tab index; the homepage
// screen wires the avatar tap and listens for the tab notification. The
// scroll state is one number, the ratio (1 full height, 0 collapsed, above 1
// pulled down): transformWithRatio moves, scales and fades the parts that
// are already laid out, nothing is laid out anew.
//
// Main thread only, except the background blur, which runs on a global
// queue and hands its picture to the main queue.
class ZUNOtherHomepageHeaderView : public UIView {
public:
    ZUNOtherHomepageHeaderView(PassKey<ZUNOtherHomepageHeaderView>, CGRect frame = CGRectZero);
    // Builds every subview (initWithFrame:).
    static std::shared_ptr<ZUNOtherHomepageHeaderView> initWithFrame(CGRect frame);
    // Builds, then sets the rules and the tab index (games: 0 with the tab's
    // rules; photos 1 and posts 2 without).
    static std::shared_ptr<ZUNOtherHomepageHeaderView> initWithFrame(
        CGRect frame, long currentIndex, std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic> showLogic);

    const std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic>& showLogic() const { return showLogic_; }
    void setShowLogic(std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic> logic) { showLogic_ = std::move(logic); }
    long currentIndex() const { return currentIndex_; }
    // Stores it; 0 builds the diagram and the strip the rules allow (each at
    // most once); then selects that tab's control.
    void setCurrentIndex(long index);
    // Unselects the three controls, then selects 0 left, 1 middle, 2 right.
    void setCurrentTab(long tab);

    void updateWithInfo(const std::shared_ptr<ZUNUserInfoModel>& info, std::int64_t gameCount, std::int64_t postCount,
                        std::int64_t flowerCount);
    void updateVoiceBubbleViewWithUserInfo(const std::shared_ptr<ZUNUserInfoModel>& info);
    // Centres flower icon, gap and count as one group on the avatar's centre line.
    void updateFlowerView();
    void setGender(const std::optional<std::string>& gender);
    bool isAuthentication() const { return isAuthentication_; }
    void setIsAuthentication(bool authenticated);
    // The avatar button's touch-up-inside.
    void addForUserInfoWithTarget(const std::shared_ptr<NSObject>& target, std::function<void()> action);
    const std::function<void()>& voiceBubbleBlock() const { return voiceBubbleBlock_; }
    void setVoiceBubbleBlock(std::function<void()> block);

    // The image blurred with the header's tint; none for none.
    static std::shared_ptr<UIImage> applyBlurWithImage(const std::shared_ptr<UIImage>& image);
    static void addTransitionAnimationToImageView(UIImageView& imageView);
    void stopBlurTransion();

    // ---- Scrolling ----
    double ratio() const { return ratio_; }
    // Applies the ratio; needCompensation is true when the homepage re-offsets
    // a header while switching tabs (the diagram and strip then keep their
    // translation).
    void transformWithRatio(double ratio, bool needCompensation);
    // Jumps to `from` without animation, then animates (0.25 s) to `to`.
    void headOffsetFromRatio(double from, double to);
    // The blurred picture's alpha for a ratio.
    static double alphaChangedArea(double ratio);
    static double alphaChangedAreaInPost(double ratio) { return alphaChangedArea(ratio); }

    // ---- Parts ----
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIImageView>& blurBackgroundImageView() const { return blurBackgroundImageView_; }
    const std::shared_ptr<UIView>& maskBackgroundView() const { return maskBackgroundView_; }
    const std::shared_ptr<UIView>& avatarBaseView() const { return avatarBaseView_; }
    const std::shared_ptr<UIView>& avatarOutsideRoundView() const { return avatarOutsideRoundView_; }
    const std::shared_ptr<UIButton>& avatarButton() const { return avatarButton_; }
    const std::shared_ptr<UIImageView>& decorateAvatarImageView() const { return decorateAvatarImageView_; }
    const std::shared_ptr<UILabel>& nicknameLabel() const { return nicknameLabel_; }
    const std::shared_ptr<UILabel>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<UIImageView>& genderImageView() const { return genderImageView_; }
    const std::shared_ptr<UIImageView>& authenticationView() const { return authenticationView_; }
    const std::shared_ptr<UIImageView>& flowerImageView() const { return flowerImageView_; }
    const std::shared_ptr<ZUNAnimatedDigitLabelView>& flowerCountView() const { return flowerCountView_; }
    const std::shared_ptr<ZUNTwoLineLabelWithStrokeControl>& twolineControlLeft() const { return twolineControlLeft_; }
    const std::shared_ptr<ZUNTwoLineLabelWithStrokeControl>& twolineControlMiddle() const {
        return twolineControlMiddle_;
    }
    const std::shared_ptr<ZUNTwoLineLabelWithStrokeControl>& twolineControlRight() const {
        return twolineControlRight_;
    }
    const std::shared_ptr<UIView>& seperatorLineView() const { return seperatorLineView_; }
    const std::shared_ptr<UIView>& seperatorLineView2() const { return seperatorLineView2_; }
    const std::shared_ptr<ZUNIntersectionGameView>& intersectionGameView() const { return intersectionGameView_; }
    const std::shared_ptr<ZUNItPlayGamesView>& itPlayGameView() const { return itPlayGameView_; }
    const std::shared_ptr<ZUNVoiceBubbleView>& voiceBubbleView() const { return voiceBubbleView_; }

private:
    void build();
    void buildTabControls();
    void tabControlTapped(long tab);

    std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic> showLogic_;
    long currentIndex_ = 0;
    double ratio_ = 1;
    bool isAuthentication_ = false;
    std::function<void()> voiceBubbleBlock_;
    std::function<void()> avatarAction_;

    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIImageView> blurBackgroundImageView_;
    std::shared_ptr<UIView> maskBackgroundView_;
    std::shared_ptr<UIView> avatarBaseView_;
    std::shared_ptr<UIView> avatarOutsideRoundView_;
    std::shared_ptr<UIButton> avatarButton_;
    std::shared_ptr<UIImageView> decorateAvatarImageView_;
    std::shared_ptr<UILabel> nicknameLabel_;
    std::shared_ptr<UILabel> typeLabel_;
    std::shared_ptr<UIImageView> genderImageView_;
    std::shared_ptr<UIImageView> authenticationView_;
    std::shared_ptr<UIImageView> flowerImageView_;
    std::shared_ptr<ZUNAnimatedDigitLabelView> flowerCountView_;
    std::shared_ptr<ZUNTwoLineLabelWithStrokeControl> twolineControlLeft_;
    std::shared_ptr<ZUNTwoLineLabelWithStrokeControl> twolineControlMiddle_;
    std::shared_ptr<ZUNTwoLineLabelWithStrokeControl> twolineControlRight_;
    std::shared_ptr<UIView> seperatorLineView_;
    std::shared_ptr<UIView> seperatorLineView2_;
    std::shared_ptr<ZUNVoiceBubbleView> voiceBubbleView_;
    std::shared_ptr<ZUNIntersectionGameView> intersectionGameView_;
    std::shared_ptr<ZUNItPlayGamesView> itPlayGameView_;
    bool nicknameMovedForTag_ = false;
};

// One blurred copy of the default profile background for every header of
// the process, computed once on a global queue from the first shareModel().
class ZUNOtherHomepageHeaderBackgroundImageModel {
public:
    static ZUNOtherHomepageHeaderBackgroundImageModel& shareModel();
    // None until the blur has finished. Any thread.
    std::shared_ptr<UIImage> blurBackgroundImage() const;

private:
    ZUNOtherHomepageHeaderBackgroundImageModel();
    struct State;
    std::shared_ptr<State> state_;
};

// The collection-view cell that hosts a header as a list's sticky header and
// hands the layout's progress to it as the ratio.
class ZUNOtherHomepageHeaderViewCell : public UICollectionViewCell {
public:
    explicit ZUNOtherHomepageHeaderViewCell(CGRect frame = CGRectZero);

    const std::shared_ptr<ZUNOtherHomepageHeaderView>& headView() const { return headView_; }
    void setHeadView(std::shared_ptr<ZUNOtherHomepageHeaderView> header) { headView_ = std::move(header); }
    // Makes and pins a header when the cell has none.
    void setup();
    void prepareForReuse() override;
    // The progress the list's layout computed for the header.
    void applyProgress(double progress);

private:
    std::shared_ptr<ZUNOtherHomepageHeaderView> headView_;
};
