#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;
class ZUNPersonAuthenticationStyleSheet;

// The blue header of the verification page. Type 2 (one's own page): the
// large badge in place of an avatar, with the apply border colour, no small
// badge and no text line unless a title is set. Type 1 (another user's page):
// that user's avatar (loaded from avatarURL) with a white border, the small
// badge on its lower trailing corner and the text line. The type is fixed.
// Main thread only.
class ZUNPersonAuthenticationHeadView : public UIView {
public:
    static constexpr long kTypeOther = 1;
    static constexpr long kTypeOwn = 2;

    explicit ZUNPersonAuthenticationHeadView(long type);
    ~ZUNPersonAuthenticationHeadView() override;

    long type() const { return type_; }
    // Kept; loaded into the avatar on another user's page only.
    const std::optional<NSURL>& avatarURL() const { return avatarURL_; }
    void setAvatarURL(const std::optional<NSURL>& url);
    // Shows the text line (also where the type hid it) with the text.
    void setTitle(const std::optional<std::string>& title);

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<UIImageView>& medalImageView() const { return medalImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    void setup();
    void updateForType();

    long type_ = 0;
    ZUNPersonAuthenticationStyleSheet* css_ = nullptr;
    std::optional<NSURL> avatarURL_;
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIImageView> avatarImageView_;
    std::shared_ptr<UIImageView> medalImageView_;
    std::shared_ptr<UILabel> titleLabel_;
};
