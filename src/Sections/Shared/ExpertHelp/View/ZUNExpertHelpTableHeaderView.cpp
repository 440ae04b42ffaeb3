#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableHeaderView.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/NSNumber+ZUNDisplayString.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImageCrop.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpJoinedModel.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpDesignUnits.h"
#include "Support/ImageEffects/UIImage+ImageEffects.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

using expert_help::screenWidth;
using expert_help::u;

constexpr CGFloat kBannerUnits = 450;
constexpr CGFloat kStripUnits = 116;
constexpr CGFloat kJoinedAvatarUnits = 78;

// The first four characters of a label longer than that.
std::string tagText(const std::string& text) {
    if (utf16Length(text) <= 4) return text;
    const auto end = utf8OffsetForUTF16Offset(text, 4);
    return end ? text.substr(0, *end) : text;
}

bool isAttributePair(const Json& element) {
    return element.is_array() && element.size() == 2 && element[0].is_string() && element[1].is_string();
}

}  // namespace

std::shared_ptr<ZUNExpertHelpTableHeaderView> ZUNExpertHelpTableHeaderView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto header = std::make_shared<ZUNExpertHelpTableHeaderView>(PassKey<ZUNExpertHelpTableHeaderView>(), frame);
    header->setupBannerGroup();
    header->setupExpertGroup();
    return header;
}

ZUNExpertHelpTableHeaderView::ZUNExpertHelpTableHeaderView(PassKey<ZUNExpertHelpTableHeaderView>, CGRect frame)
    : UIView(frame), css_(ZUNStyleSheet::currentStyleSheet()), attributes_(Json::array()) {
    setClipsToBounds(false);
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
}

std::shared_ptr<UILabel> ZUNExpertHelpTableHeaderView::getLabelWithTextAlign(long alignment, UIView& container) {
    auto label = std::make_shared<UILabel>();
    label->setTextAlignment(static_cast<NSTextAlignment>(alignment));
    label->setTextColor(css_->colorOfDarkerText());
    label->setFont(css_->fontOfH4());
    container.addSubview(label);
    return label;
}

void ZUNExpertHelpTableHeaderView::setupBannerGroup() {
    std::weak_ptr<ZUNExpertHelpTableHeaderView> weakSelf = self<ZUNExpertHelpTableHeaderView>();
    UIView* header = this;

    bannerImageView_ = std::make_shared<UIImageView>();
    bannerImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    bannerImageView_->setClipsToBounds(true);
    bannerImageView_->setUserInteractionEnabled(true);
    addSubview(bannerImageView_);
    const CGFloat top = css_->topBarHeight();
    ConstraintBuilder::make(bannerImageView_, [header, top](ConstraintMaker& make) {
        make.top().equalTo(header).offset(-top);
        make.centerX().equalTo(header);
        make.width().equalTo(header);
        make.height().equalTo(u(kBannerUnits));
    });
    // The darkening lies over the picture and under the banner's own subviews.
    bannerBlackLayer_ = std::make_shared<CALayer>();
    bannerBlackLayer_->setBackgroundColor(UIColor::blackColor()->CGColor());
    bannerBlackLayer_->setOpacity(0.3);
    bannerImageView_->layer()->insertSublayer(bannerBlackLayer_, 0);
    bannerFrameObservation_ =
        bannerImageView_->addObserver(weakSelf, "frame", NSKeyValueObservingOptionNew,
                                      bindWeak(weakSelf, &ZUNExpertHelpTableHeaderView::layoutBannerBlackLayer));
    UIView* banner = bannerImageView_.get();

    topicValueLabel_ = getLabelWithTextAlign(static_cast<long>(NSTextAlignmentCenter), *bannerImageView_);
    topicValueLabel_->setTextColor(css_->colorOfLighterText());
    topicValueLabel_->setFont(css_->fontOfH2());
    ConstraintBuilder::make(topicValueLabel_, [banner](ConstraintMaker& make) { make.center().equalTo(banner); });

    topicKeyLabel_ = getLabelWithTextAlign(static_cast<long>(NSTextAlignmentCenter), *bannerImageView_);
    topicKeyLabel_->setTextColor(css_->colorOfLighterText());
    topicKeyLabel_->setText(std::string(kTopicKey));
    UIView* value = topicValueLabel_.get();
    ConstraintBuilder::make(topicKeyLabel_, [banner, value](ConstraintMaker& make) {
        make.centerX().equalTo(banner);
        make.bottom().equalTo(ViewAttribute::top(value)).offset(-u(16));
    });

    joinBackgroundImageView_ = std::make_shared<UIImageView>();
    joinBackgroundImageView_->setUserInteractionEnabled(false);
    bannerImageView_->addSubview(joinBackgroundImageView_);
    ConstraintBuilder::make(joinBackgroundImageView_, [banner](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(banner);
        make.height().equalTo(u(kStripUnits));
    });

    moreButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    moreButton_->setTitle(std::string(kMoreTopics), UIControlStateNormal);
    moreButton_->setTitleColor(css_->colorOfLighterText(), UIControlStateNormal);
    moreButton_->titleLabel()->setFont(css_->fontOfH5());
    moreButton_->setBackgroundImage(UIImage::imageNamed("ic_more_bg"), UIControlStateNormal);
    moreButton_->setBackgroundImage(UIImage::imageNamed("ic_more_mask"), UIControlStateHighlighted);
    moreButton_->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>& sender) {
            auto self = weakSelf.lock();
            if (self && self->moreTopicBlock) self->moreTopicBlock(std::dynamic_pointer_cast<UIButton>(sender));
        },
        UIControlEventTouchUpInside, "moreTopic");
    zun_addTransitionToNormalStateBehavior(moreButton_);
    bannerImageView_->addSubview(moreButton_);
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(moreButton_, [header, banner, margin](ConstraintMaker& make) {
        make.width().equalTo(u(150));
        make.height().equalTo(u(46));
        make.trailing().equalTo(header).offset(-margin);
        make.bottom().equalTo(banner).offset(-u(140));
    });
}

void ZUNExpertHelpTableHeaderView::setupExpertGroup() {
    std::weak_ptr<ZUNExpertHelpTableHeaderView> weakSelf = self<ZUNExpertHelpTableHeaderView>();
    UIView* header = this;
    UIView* banner = bannerImageView_.get();

    avatarImageView_ = std::make_shared<ZUNAvatarImageView>();
    avatarImageView_->setBorderColor(css_->colorOfOrangeTint());
    avatarImageView_->setBorderWidth(u(5));
    avatarImageView_->setUserInteractionEnabled(true);
    avatarImageView_->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(avatarImageView_, [weakSelf](const auto&) {
            auto self = weakSelf.lock();
            if (self && self->touchAvatarBlock) self->touchAvatarBlock();
        }));
    addSubview(avatarImageView_);
    ConstraintBuilder::make(avatarImageView_, [header, banner](ConstraintMaker& make) {
        make.leading().equalTo(header).offset(u(32));
        make.top().equalTo(ViewAttribute::bottom(banner)).offset(u(32));
        make.width().height().equalTo(u(150));
    });

    nameContainerView_ = std::make_shared<UIView>();
    addSubview(nameContainerView_);
    UIView* avatar = avatarImageView_.get();
    // The name block ends the margin inside the header's trailing edge, as the
    // more button does, so long names wrap on the screen.
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(nameContainerView_, [header, avatar, margin](ConstraintMaker& make) {
        make.centerY().equalTo(avatar);
        make.leading().equalTo(ViewAttribute::trailing(avatar)).offset(std::round(u(32)));
        make.trailing().equalTo(header).offset(-margin);
    });
    UIView* container = nameContainerView_.get();
    nickNameLabel_ = getLabelWithTextAlign(static_cast<long>(NSTextAlignmentLeft), *nameContainerView_);
    nickNameLabel_->setFont(css_->fontOfH1());
    ConstraintBuilder::make(nickNameLabel_,
                            [container](ConstraintMaker& make) { make.top().leading().trailing().equalTo(container); });
    identifierLabel_ = getLabelWithTextAlign(static_cast<long>(NSTextAlignmentLeft), *nameContainerView_);
    identifierLabel_->setFont(css_->fontOfH3());
    identifierLabel_->setNumberOfLines(2);
    UIView* name = nickNameLabel_.get();
    ConstraintBuilder::make(identifierLabel_, [container, name](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(name)).offset(6);
        make.leading().trailing().bottom().equalTo(container);
    });
}

void ZUNExpertHelpTableHeaderView::setTopic(std::optional<std::string> topic) {
    if (topic == topic_) return;
    topic_ = std::move(topic);
    topicValueLabel_->setText(topic_);
}

void ZUNExpertHelpTableHeaderView::setNickName(std::optional<std::string> nickName) {
    if (nickName == nickName_) return;
    nickName_ = std::move(nickName);
    nickNameLabel_->setText(nickName_);
}

void ZUNExpertHelpTableHeaderView::setIdentifier(std::optional<std::string> identifier) {
    if (identifier == identifier_) return;
    identifier_ = std::move(identifier);
    identifierLabel_->setText(identifier_);
}

void ZUNExpertHelpTableHeaderView::setAttributes(Json attributes) {
    ZUN_ASSERT_MAIN_THREAD();
    attributes_ = std::move(attributes);
    keyLabels_.clear();
    valueLabels_.clear();
    if (!attributes_.is_array()) return;
    UIView* header = this;
    UIView* avatar = avatarImageView_.get();
    const CGFloat valueWidth = screenWidth() - u(201) - u(32);
    for (const auto& element : attributes_) {
        if (!isAttributePair(element)) continue;
        auto key = getLabelWithTextAlign(static_cast<long>(NSTextAlignmentCenter), *this);
        key->setText(tagText(element[0].get<std::string>()));
        key->layer()->setMasksToBounds(true);
        key->layer()->setCornerRadius(u(20));
        key->setBackgroundColor(css_->colorOfSectionTitleBackground());
        UIView* previousValue = valueLabels_.empty() ? nullptr : valueLabels_.back().get();
        ConstraintBuilder::make(key, [avatar, previousValue](ConstraintMaker& make) {
            make.centerX().equalTo(avatar);
            make.width().equalTo(u(150));
            make.height().equalTo(u(40));
            if (previousValue)
                make.top().equalTo(ViewAttribute::bottom(previousValue)).offset(u(18));
            else
                make.top().equalTo(ViewAttribute::bottom(avatar)).offset(u(32));
        });
        auto value = getLabelWithTextAlign(static_cast<long>(NSTextAlignmentLeft), *this);
        value->setNumberOfLines(2);
        value->setPreferredMaxLayoutWidth(valueWidth);
        value->setText(element[1].get<std::string>());
        UIView* keyView = key.get();
        ConstraintBuilder::make(value, [header, keyView, valueWidth](ConstraintMaker& make) {
            make.top().equalTo(ViewAttribute::top(keyView));
            make.leading().equalTo(ViewAttribute::trailing(keyView)).offset(u(32));
            make.width().equalTo(valueWidth);
            (void)header;
        });
        keyLabels_.push_back(std::move(key));
        valueLabels_.push_back(std::move(value));
    }
}

std::string ZUNExpertHelpTableHeaderView::joinedTextWithUsersCount(std::int64_t count) {
    std::string text = kJoinedFormat;
    const auto at = text.find("%@");
    return text.replace(at, 2, zun_displayStringAsCount(count));
}

long ZUNExpertHelpTableHeaderView::maxAllowedCountWithText(const std::string& text) {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    const CGRect box = boundingRectWithSize(text, CGSizeMake(0, u(30)), NSStringDrawingUsesLineFragmentOrigin,
                                            NSAttributeDictionary{{NSFontAttributeName, css->fontOfH6()}});
    const CGFloat W = screenWidth();
    return static_cast<long>(
        std::floor((W - 2 * u(32) - u(36) - box.size.width + u(10)) / (u(kJoinedAvatarUnits) + u(10))));
}

void ZUNExpertHelpTableHeaderView::setupJoinViewWithInfo(const std::shared_ptr<ZUNExpertHelpJoinedModel>& info) {
    UIView* strip = joinBackgroundImageView_.get();
    joinLabel_ = std::make_shared<UILabel>();
    joinLabel_->setTextAlignment(NSTextAlignmentRight);
    joinLabel_->setNumberOfLines(1);
    joinLabel_->setTextColor(css_->colorOfLighterText());
    joinLabel_->setFont(css_->fontOfH6());
    joinLabel_->setAdjustsFontSizeToFitWidth(true);
    joinLabel_->setLineBreakMode(NSLineBreakByWordWrapping);
    joinBackgroundImageView_->addSubview(joinLabel_);
    ConstraintBuilder::make(joinLabel_, [strip](ConstraintMaker& make) {
        make.trailing().equalTo(strip).offset(-u(32));
        make.centerY().equalTo(strip);
        make.width().equalTo(100);
    });

    const std::int64_t total = info ? info->usersCount : 0;
    const long fitting = maxAllowedCountWithText(joinedTextWithUsersCount(total));
    const long users = info ? static_cast<long>(info->users.size()) : 0;
    for (long i = 0; i < fitting && i < users; ++i) {
        const auto& user = info->users[static_cast<std::size_t>(i)];
        auto avatar = std::make_shared<ZUNAvatarImageView>();
        const CGFloat side = u(kJoinedAvatarUnits);
        zun_setImageWithDefaultUserAvatarPlaceholderWithURL(avatar, user ? user->avatarURL() : std::nullopt,
                                                            CGSizeMake(side, side), nullptr);
        avatar->setBorderWidth(u(3));
        avatar->setBorderColor(i == 0 ? css_->colorOfOrangeTint() : UIColor::colorWithWhite(1, 0.2));
        joinBackgroundImageView_->addSubview(avatar);
        const CGFloat leading = i * side + u(32) + i * u(10);
        ConstraintBuilder::make(avatar, [strip, side, leading](ConstraintMaker& make) {
            make.centerY().equalTo(strip);
            make.width().height().equalTo(side);
            make.leading().equalTo(strip).offset(leading);
        });
        avatar->setAlpha(0);
        UIView::animateWithDuration(0.2 + 0.01 * static_cast<double>(i), [avatar] { avatar->setAlpha(1); });
        joinedAvatarViews_.push_back(std::move(avatar));
    }

    std::weak_ptr<ZUNExpertHelpTableHeaderView> weakSelf = self<ZUNExpertHelpTableHeaderView>();
    joinedButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    joinedButton_->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>& sender) {
            auto self = weakSelf.lock();
            if (self && self->touchJoinedBlock) self->touchJoinedBlock(std::dynamic_pointer_cast<UIButton>(sender));
        },
        UIControlEventTouchUpInside, "touchJoined");
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.1 * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weakSelf] {
                       auto self = weakSelf.lock();
                       if (!self) return;
                       self->bannerImageView_->addSubview(self->joinedButton_);
                       UIView* strip = self->joinBackgroundImageView_.get();
                       ConstraintBuilder::make(self->joinedButton_,
                                               [strip](ConstraintMaker& make) { make.edges().equalTo(strip); });
                   });
}

void ZUNExpertHelpTableHeaderView::updateJoinedInfo(const std::shared_ptr<ZUNExpertHelpJoinedModel>& info) {
    ZUN_ASSERT_MAIN_THREAD();
    setupJoinViewWithInfo(info);
    if (!info || info->users.size() < 4)
        joinLabel_->setText(std::string(kAskPrompt));
    else
        joinLabel_->setText(joinedTextWithUsersCount(info->usersCount));
}

void ZUNExpertHelpTableHeaderView::setBlurForJoinBackgroundImageView() {
    ZUN_ASSERT_MAIN_THREAD();
    layoutIfNeeded();
    const CGSize bannerSize = bannerImageView_->frame().size;
    const CGFloat stripHeight = joinBackgroundImageView_->frame().size.height;
    if (bannerSize.width <= 0 || bannerSize.height <= 0 || stripHeight <= 0) return;
    // The banner with its darkening, at scale 1.
    UIGraphicsBeginImageContextWithOptions(bannerSize, false, 1);
    bannerImageView_->layer()->renderInContext(UIGraphicsGetCurrentContext());
    auto shot = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    if (!shot) return;
    const CGRect band = CGRectMake(0, bannerSize.height - stripHeight, bannerSize.width, stripHeight);
    const CGImageRef cut = CGImageCreateWithImageInRect(shot->CGImage(), band);
    if (!cut) return;
    auto bandImage = UIImage::imageWithCGImage(cut, 1);
    if (!bandImage) return;
    // Three box passes of radius 10 stand for the blur's three iterations.
    auto blurred = applyBlurWithRadius(*bandImage, 10, UIColor::colorWithWhite(0.5, 0.3), 1.8, nullptr);
    if (blurred) joinBackgroundImageView_->setImage(blurred);
}

CGFloat ZUNExpertHelpTableHeaderView::getBannerHeight() const {
    return u(kBannerUnits);
}

CGFloat ZUNExpertHelpTableHeaderView::getHeight() const {
    const auto font = css_->fontOfH3();
    const CGFloat width = screenWidth() - std::round(u(233));
    CGFloat sum = 0;
    for (const auto& value : valueLabels_) {
        const std::string text = value->text().value_or("");
        const CGRect box = boundingRectWithSize(text, CGSizeMake(width, 0), NSStringDrawingUsesLineFragmentOrigin,
                                                NSAttributeDictionary{{NSFontAttributeName, font}});
        CGFloat height = box.size.height;
        if (height < 2 * u(31))
            height = u(40);
        else if (height > 3 * u(32))
            height = 2 * u(32);
        sum += height + u(18);
    }
    return sum - u(18) + getBannerHeight() + u(246) - css_->topBarHeight();
}

void ZUNExpertHelpTableHeaderView::layoutBannerBlackLayer() {
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    bannerBlackLayer_->setFrame(bannerImageView_->bounds());
    CATransaction::commit();
}

void ZUNExpertHelpTableHeaderView::layoutSubviews() {
    UIView::layoutSubviews();
    layoutBannerBlackLayer();
}
