/*
 * Stacks three subviews: the picture at the back, the badge above it and a press mask on top. The
 * ring is the border of the picture's layer, so setUserTag and setUserHeaderBoarderColor write to
 * the same place and the later call wins. Tag colours, badge images and sizes come from the
 * current style sheet. Setters change the subviews at once, while frames and corner radii wait for
 * layoutSubviews.
 */
#include "General/Controls/ZUNUserAvatarView.h"

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

namespace {
// The badge sits on the inscribed circle at the lower right: 0.5 + √2 / 4.
constexpr double kAvatarBadgeCentreFraction = 0.8535533905932737;
}  // namespace

ZUNUserAvatarView::ZUNUserAvatarView() {
    createComponents();
}

ZUNUserAvatarView::ZUNUserAvatarView(CGRect frame) : UIView(frame) {
    createComponents();
}

void ZUNUserAvatarView::createComponents() {
    // Hit testing passes over the avatar, so a press lands on the control around it, which hands
    // the highlight back through setHighlighted.
    setUserInteractionEnabled(false);
    headerImageView_ = std::make_shared<UIImageView>();
    // Fills the square without distortion; clipping then cuts off what overhangs, and later what
    // lies outside the corner radius.
    headerImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    headerImageView_->setClipsToBounds(true);
    addSubview(headerImageView_);
    tagImageView_ = std::make_shared<UIImageView>();
    addSubview(tagImageView_);
    highlightedView_ = std::make_shared<UIView>();
    highlightedView_->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground());
    highlightedView_->setClipsToBounds(true);
    highlightedView_->setHidden(true);
    addSubview(highlightedView_);
}

// Keeps the tag even when the config doesn't know it, so userTag() returns what was set. An absent
// tag takes the same path as an unknown one. An image set by hand has to come after this call,
// since the else branch clears it.
void ZUNUserAvatarView::setUserTag(std::optional<std::string> tag) {
    ZUN_ASSERT_MAIN_THREAD();
    userTag_ = std::move(tag);
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const auto& config = sheet->userHeaderTagConfig();
    const auto found = userTag_ ? config.find(*userTag_) : config.end();
    const auto& layer = headerImageView_->layer();
    if (found != config.end()) {
        layer->setBorderWidth(sheet->userHeaderImageViewBorderWidth());
        if (found->second.color) layer->setBorderColor(found->second.color->CGColor());
        if (found->second.image) tagImageView_->setImage(found->second.image);
    } else {
        layer->setBorderWidth(0);
        tagImageView_->setImage(nullptr);
    }
}

std::shared_ptr<UIImage> ZUNUserAvatarView::userTagImage() const {
    ZUN_ASSERT_MAIN_THREAD();
    return tagImageView_->image();
}

void ZUNUserAvatarView::setUserTagImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    tagImageView_->setImage(std::move(image));
}

std::shared_ptr<UIColor> ZUNUserAvatarView::userHeaderBoarderColor() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto color = headerImageView_->layer()->borderColor();
    return color ? UIColor::colorWithCGColor(*color) : nullptr;
}

void ZUNUserAvatarView::setUserHeaderBoarderColor(const std::shared_ptr<UIColor>& color) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& layer = headerImageView_->layer();
    if (color) {
        layer->setBorderWidth(ZUNStyleSheet::currentStyleSheet()->userHeaderImageViewBorderWidth());
        layer->setBorderColor(color->CGColor());
    } else {
        layer->setBorderWidth(0);
    }
}

void ZUNUserAvatarView::setAvatar(std::optional<NSURL> avatar) {
    ZUN_ASSERT_MAIN_THREAD();
    avatar_ = std::move(avatar);
    // The avatar service's round picture at the largest size avatars take,
    // behind "default_avatar".
    const CGFloat side = ZUNStyleSheet::currentStyleSheet()->userHeaderImageViewMaximumSize();
    zun_setImageWithDefaultUserAvatarPlaceholderWithURL(headerImageView_, avatar_, CGSizeMake(side, side), nullptr);
}

// The mask's hidden flag is the only record of this state.
bool ZUNUserAvatarView::highlighted() const {
    ZUN_ASSERT_MAIN_THREAD();
    return !highlightedView_->isHidden();
}

void ZUNUserAvatarView::setHighlighted(bool highlighted) {
    ZUN_ASSERT_MAIN_THREAD();
    highlightedView_->setHidden(!highlighted);
}

void ZUNUserAvatarView::setupUIForUserInfoModel(const ZUNUserInfoModel& model) {
    ZUN_ASSERT_MAIN_THREAD();
    setAvatar(model.avatarURL());
    setUserTag(model.tag);
}

void ZUNUserAvatarView::layoutSubviews() {
    UIView::layoutSubviews();
    // The badge is centred on the circle's edge. In a 40 by 40 view its centre is at about 34.1 on
    // both axes, so a 16-point badge starts at about 26.1 and sticks out past the view's edge.
    const CGRect bounds = this->bounds();
    headerImageView_->setFrame(bounds);
    highlightedView_->setFrame(bounds);
    const CGFloat side = ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    tagImageView_->setFrame(CGRectMake(kAvatarBadgeCentreFraction * bounds.size.width - side / 2,
                                       kAvatarBadgeCentreFraction * bounds.size.height - side / 2, side, side));
    // Disabled actions let the radii change at once with the frames instead of starting implicit
    // animations. Half the width makes a circle only in a square view: 40 gives 20.
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    headerImageView_->layer()->setCornerRadius(bounds.size.width / 2);
    highlightedView_->layer()->setCornerRadius(bounds.size.width / 2);
    CATransaction::commit();
}
