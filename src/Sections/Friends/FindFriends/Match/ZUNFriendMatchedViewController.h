#pragma once
#include <functional>
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"

class NSTimer;
class UIButton;
class UIImageView;
class UILabel;
class ZUNUserInfoModel;

// The match screen of friend finding, presented over a blurred copy of the
// screen below: the two users' avatars fly in and meet under a red heart,
// "相见恨晚" and "原来%@也想认识你" spring in, and a message button
// ("发私信") and a close button come up. With countingDown the message
// button counts three seconds down after the entrance and then opens the
// chat by itself. The message way dismisses the screen and pushes the chat
// page with the matched user onto the navigation stack under it; the close
// way only dismisses. The chat opens at most once, and never after the close
// button. Main thread only.
class ZUNFriendMatchedViewController : public ZUNUIViewController {
public:
    explicit ZUNFriendMatchedViewController(PassKey<ZUNFriendMatchedViewController>);
    ~ZUNFriendMatchedViewController() override;
    // Sets the inputs, then the blur transition (which loads the view).
    static std::shared_ptr<ZUNFriendMatchedViewController> initWithMatchedUser(
        const std::shared_ptr<ZUNUserInfoModel>& matchedUser, bool countingDown);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<ZUNUserInfoModel>& matchedUser() const { return matchedUser_; }
    bool countingDown() const { return countingDown_; }
    std::function<void()> dismissedBlock;
    NSInteger secondsToWait = 3;
    double redHeartMinimumScale = 0.3;
    double titleLabelMinimumScale = 0.6;
    double titleLabelTranslationY = -0.0;
    double redHeartAnimationDuration = 0.31;
    double avatarViewAnimationDuration = 0.25;
    double labelAnimationDuration = 0.37;

    void chatButtonTouched();
    void exitButtonTouched();
    void beginChat();
    void updateButtonTitle();
    void timerTicked();

    const std::shared_ptr<UIImageView>& redHeartImageView() const { return redHeartImageView_; }
    const std::shared_ptr<UIImageView>& leftImageView() const { return leftImageView_; }
    const std::shared_ptr<UIImageView>& rightImageView() const { return rightImageView_; }
    const std::shared_ptr<UILabel>& titleLabel1() const { return titleLabel1_; }
    const std::shared_ptr<UILabel>& titleLabel2() const { return titleLabel2_; }
    const std::shared_ptr<UIButton>& chatButton() const { return chatButton_; }
    const std::shared_ptr<UIButton>& exitButton() const { return exitButton_; }
    const std::shared_ptr<NSTimer>& timer() const { return timer_; }

private:
    void createComponents();
    void layout();
    void prepareForAnimation();
    void animate();
    void startTimer();
    double redHeartTopMargin() const;
    double elapsed() const;

    std::shared_ptr<ZUNUserInfoModel> matchedUser_;
    bool countingDown_ = false;
    bool chatOpened_ = false;
    bool closed_ = false;
    std::optional<double> beginTime_;
    std::shared_ptr<NSTimer> timer_;
    std::shared_ptr<UIImageView> redHeartImageView_;
    std::shared_ptr<UIImageView> leftImageView_;
    std::shared_ptr<UIImageView> rightImageView_;
    std::shared_ptr<UILabel> titleLabel1_;
    std::shared_ptr<UILabel> titleLabel2_;
    std::shared_ptr<UIButton> chatButton_;
    std::shared_ptr<UIButton> exitButton_;
};
