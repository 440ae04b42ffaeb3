#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIControl.h"

class UIButton;
class UIImage;
class UILabel;
class ZUNUserAvatarView;
class ZUNUserInfoModel;

// The author line of posts, comments and answers: the round avatar with its
// role badge, the nickname, decorator views after it (the first is the
// real-person badge "icn_badge_real") and the publish time below. A host adds
// targets to it (a tap opens the user's homepage); pressing it darkens the
// avatar. The real-person badge takes taps within a 44-point square around
// its centre. Main thread only.
class ZUNUserHeaderControl : public UIControl {
public:
    ZUNUserHeaderControl();
    explicit ZUNUserHeaderControl(CGRect frame);

    const std::vector<std::shared_ptr<UIView>>& decoratorViews() const { return decoratorViews_; }
    std::vector<std::shared_ptr<UIView>> visibleDecoratorViews() const;
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& publishDateLabel() const { return publishDateLabel_; }
    const std::shared_ptr<ZUNUserAvatarView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<UIButton>& authenticatedButton() const { return authenticatedButton_; }

    std::optional<NSURL> avatar() const;
    void setAvatar(std::optional<NSURL> avatar);
    const std::optional<std::string>& nickname() const { return nickname_; }
    void setNickname(std::optional<std::string> nickname);
    double date() const { return date_; }
    // Server seconds; 0 or less hides the time (one blank keeps its height).
    void setDate(double date);
    bool authenticated() const;
    // Nothing when unchanged.
    void setAuthenticated(bool authenticated);
    std::optional<std::string> userTag() const;
    void setUserTag(std::optional<std::string> tag);
    std::shared_ptr<UIImage> userTagImage() const;
    void setUserTagImage(std::shared_ptr<UIImage> image);
    std::shared_ptr<UIColor> userHeaderBoarderColor() const;
    void setUserHeaderBoarderColor(const std::shared_ptr<UIColor>& color);
    void setAuthenticatedButtonTouchedBlock(std::function<void()> block) {
        authenticatedButtonTouchedBlock_ = std::move(block);
    }
    void authenticatedButtonTouched();
    // A view already present is ignored.
    void addDecoratorView(const std::shared_ptr<UIView>& view);

    void setHighlighted(bool highlighted) override;
    // The nickname label, so headers align with text by its baseline.
    std::shared_ptr<UIView> viewForBaselineLayout() const;
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
    void layoutSubviews() override;
    CGSize intrinsicContentSize() const override;

    // From the logged-in user's profile record, without a time.
    void setupUIForCurrentUserWithoutDate();
    // From a record: avatar, nickname, tag and real-person badge ("pass").
    void setupUIForUserInfoModel(const ZUNUserInfoModel& model);

private:
    void createComponents();
    void contentChanged();

    std::vector<std::shared_ptr<UIView>> decoratorViews_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> publishDateLabel_;
    std::shared_ptr<ZUNUserAvatarView> avatarView_;
    std::shared_ptr<UIButton> authenticatedButton_;
    std::optional<std::string> nickname_;
    double date_ = 0;
    std::function<void()> authenticatedButtonTouchedBlock_;
};
