#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIView.h"

class UIImage;
class UIImageView;
class ZUNUserInfoModel;

// The round user avatar: the picture, a coloured ring and a small role badge
// for users with a tag of the style sheet's userHeaderTagConfig, and a grey
// mask while its owner is pressed. It takes no touches itself. Main thread
// only.
class ZUNUserAvatarView : public UIView {
public:
    ZUNUserAvatarView();
    explicit ZUNUserAvatarView(CGRect frame);

    const std::shared_ptr<UIImageView>& tagImageView() const { return tagImageView_; }
    const std::shared_ptr<UIImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }

    const std::optional<std::string>& userTag() const { return userTag_; }
    // A known tag: the ring in its colour and its badge; otherwise neither.
    void setUserTag(std::optional<std::string> tag);
    std::shared_ptr<UIImage> userTagImage() const;
    void setUserTagImage(std::shared_ptr<UIImage> image);
    // Null: no ring.
    std::shared_ptr<UIColor> userHeaderBoarderColor() const;
    void setUserHeaderBoarderColor(const std::shared_ptr<UIColor>& color);
    const std::optional<NSURL>& avatar() const { return avatar_; }
    // Shows "default_avatar" until the picture has loaded: the URL resized to
    // the style sheet's userHeaderImageViewMaximumSize square and cut round by
    // the image service (zun_setImageWithDefaultUserAvatarPlaceholderWithURL).
    void setAvatar(std::optional<NSURL> avatar);
    bool highlighted() const;
    void setHighlighted(bool highlighted);

    // From a user record: its avatar, then its tag.
    void setupUIForUserInfoModel(const ZUNUserInfoModel& model);

    void layoutSubviews() override;

private:
    void createComponents();

    std::shared_ptr<UIImageView> tagImageView_;
    std::shared_ptr<UIImageView> headerImageView_;
    std::shared_ptr<UIView> highlightedView_;
    std::optional<std::string> userTag_;
    std::optional<NSURL> avatar_;
};
