#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerReceivedTableViewCell.h"

#include <cstdio>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerReceivedRecordModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::string receivedFormat(const char* format, std::int64_t value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<long>(value));
    return buffer;
}

}  // namespace

ZUNPresentFlowerReceivedTableViewCell::ZUNPresentFlowerReceivedTableViewCell(UITableViewCellStyle style,
                                                                             std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    createComponents();
}

ZUNPresentFlowerReceivedTableViewCell::~ZUNPresentFlowerReceivedTableViewCell() = default;

void ZUNPresentFlowerReceivedTableViewCell::createComponents() {
    const auto css = ZUNPresentStyleSheet::currentStyleSheet();
    const auto& content = contentView();
    UIView* box = content.get();
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();

    const CGFloat avatarSize = css->flowerRankingListAvatarSize();
    avatarView_ = std::make_shared<UIImageView>();
    avatarView_->layer()->setCornerRadius(css->flowerReceivedListAvatarSize() / 2);
    avatarView_->setClipsToBounds(true);
    content->addSubview(avatarView_);
    ConstraintBuilder::make(avatarView_, [box, margin, avatarSize](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(box)).offset(margin);
        make.centerY().equalTo(ViewAttribute::centerY(box));
        make.size().equalTo(CGSizeMake(avatarSize, avatarSize));
    });
    UIView* avatar = avatarView_.get();

    auto info = std::make_shared<UIView>();
    content->addSubview(info);
    const CGFloat spacing2 = css->lengthOfHorizontalSpacing2();
    ConstraintBuilder::make(info, [box, avatar, spacing2](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(avatar)).offset(spacing2);
        make.centerY().equalTo(ViewAttribute::centerY(box));
    });
    UIView* block = info.get();

    flowLayoutContainerView_ = std::make_shared<ZUNFlowLayoutContainerView>();
    info->addSubview(flowLayoutContainerView_);
    ConstraintBuilder::make(flowLayoutContainerView_, [block](ConstraintMaker& make) {
        make.top().leading().equalTo(block);
        make.trailing().lessThanOrEqualTo(ViewAttribute::trailing(block));
    });
    nicknameLabel_ = std::make_shared<UILabel>();
    nicknameLabel_->setFont(css->fontOfH3());
    nicknameLabel_->setTextColor(css->colorOfDarkerText());
    nicknameLabel_->setAdjustsFontSizeToFitWidth(true);
    nicknameLabel_->setContentCompressionResistancePriority(749, UILayoutConstraintAxisHorizontal);
    flowLayoutContainerView_->addSubview(nicknameLabel_, UIEdgeInsets{0, 0, 0, 0});
    authenticatedButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    authenticatedButton_->setImage(UIImage::imageNamed("icn_badge_real"), UIControlStateNormal);
    flowLayoutContainerView_->addSubview(authenticatedButton_, UIEdgeInsets{0, css->lengthOfVerticalSpacing4(), 0, 0});
    flowLayoutContainerView_->setSubviewHidden(authenticatedButton_, true);
    UIView* lineOne = flowLayoutContainerView_.get();

    countLabel_ = std::make_shared<UILabel>();
    countLabel_->setFont(css->fontOfH4());
    countLabel_->setTextColor(css->colorOfDarkText());
    countLabel_->setText(std::string("送我"));
    info->addSubview(countLabel_);
    const CGFloat spacing3 = css->lengthOfVerticalSpacing3();
    ConstraintBuilder::make(countLabel_, [block, lineOne, spacing3](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(block));
        make.top().equalTo(ViewAttribute::bottom(lineOne)).offset(spacing3);
        make.bottom().equalTo(ViewAttribute::bottom(block));
    });
    UIView* count = countLabel_.get();
    auto flowerImage = UIImage::imageNamed("gift_flower_short");
    auto flower = std::make_shared<UIImageView>(flowerImage);
    info->addSubview(flower);
    const CGFloat lineHeight = css->fontOfH4() ? css->fontOfH4()->lineHeight() : 14;
    const CGFloat flowerWidth = flowerImage && flowerImage->size().height > 0
                                    ? lineHeight * flowerImage->size().width / flowerImage->size().height
                                    : lineHeight;
    const CGFloat spacing4 = css->lengthOfHorizontalSpacing4();
    ConstraintBuilder::make(flower, [count, spacing4, lineHeight, flowerWidth](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(count)).offset(spacing4);
        make.centerY().equalTo(ViewAttribute::centerY(count));
        make.size().equalTo(CGSizeMake(flowerWidth, lineHeight));
    });
    UIView* flowerView = flower.get();
    timeLabel_ = std::make_shared<UILabel>();
    timeLabel_->setFont(css->fontOfH4());
    timeLabel_->setTextColor(css->colorOfDarkText());
    timeLabel_->setContentHuggingPriority(249, UILayoutConstraintAxisHorizontal);
    info->addSubview(timeLabel_);
    ConstraintBuilder::make(timeLabel_, [block, flowerView, spacing4](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(flowerView)).offset(spacing4);
        make.trailing().bottom().equalTo(block);
    });

    chatButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applyHollowStyleWithTintColor(*chatButton_, *css->colorOfDarkerText());
    chatButton_->setTitle(std::string(kChatButtonTitle), UIControlStateNormal);
    chatButton_->titleLabel()->setFont(css->fontOfH4());
    content->addSubview(chatButton_);
    const CGSize chatSize = css->flowerReceivedListChatButtonSize();
    const CGFloat spacing1 = css->lengthOfHorizontalSpacing1();
    ConstraintBuilder::make(chatButton_, [box, block, margin, chatSize, spacing1](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(box)).offset(-margin);
        make.centerY().equalTo(ViewAttribute::centerY(box));
        make.size().equalTo(chatSize);
        make.leading().greaterThanOrEqualTo(ViewAttribute::trailing(block)).offset(spacing1);
    });
    // The controls belong to the cell and never outlive it.
    chatButton_->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { chatButtonTouched(); }, UIControlEventTouchUpInside);
    authenticatedButton_->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { authenticatedButtonTouched(); },
        UIControlEventTouchUpInside);
}

void ZUNPresentFlowerReceivedTableViewCell::setData(const std::shared_ptr<ZUNPresentFlowerReceivedRecordModel>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto css = ZUNPresentStyleSheet::currentStyleSheet();
    const auto& user = data ? data->user : nullptr;
    const CGFloat size = css->flowerRankingListAvatarSize();
    zun_setImageWithDefaultUserAvatarPlaceholderWithURL(avatarView_, user ? user->avatarURL() : std::nullopt,
                                                        CGSizeMake(size, size), nullptr);
    nicknameLabel_->setText(user ? user->nickname : std::nullopt);
    const std::int64_t type = data ? data->type : ZUNPresentFlowerReceivedRecordModel::kRanking;
    auto timeText = [&] {
        return ZUNDateManager::manager()->serverTimeToDetailDisplayString(static_cast<std::int64_t>(data->time), true);
    };
    if (type == ZUNPresentFlowerReceivedRecordModel::kRanking) {
        countLabel_->setText(receivedFormat("送我%ld朵", data ? data->count : 0));
        timeLabel_->setHidden(true);
    } else if (type == ZUNPresentFlowerReceivedRecordModel::kGift) {
        countLabel_->setText(std::string("送我"));
        timeLabel_->setHidden(false);
        timeLabel_->setText(timeText());
    } else if (type == ZUNPresentFlowerReceivedRecordModel::kThreadRewarded) {
        countLabel_->setText(receivedFormat("悬赏%ld朵", data->flowerCount));
        timeLabel_->setHidden(false);
        timeLabel_->setText(timeText());
    }
    const bool verified = user && user->personAuthenticationStatus == "pass";
    flowLayoutContainerView_->setSubviewHidden(authenticatedButton_, !verified);
}

void ZUNPresentFlowerReceivedTableViewCell::chatButtonTouched() {
    if (chatButtonTouchedBlock) chatButtonTouchedBlock();
}

void ZUNPresentFlowerReceivedTableViewCell::authenticatedButtonTouched() {
    if (authenticationIconTouchedBlock) authenticationIconTouchedBlock();
}

std::shared_ptr<UIView> ZUNPresentFlowerReceivedTableViewCell::hitTest(CGPoint point,
                                                                       const std::shared_ptr<UIEvent>& event) {
    if (authenticatedButton_ && !authenticatedButton_->isHidden() && authenticatedButton_->isUserInteractionEnabled() &&
        authenticatedButton_->superview()) {
        const CGRect frame = convertRectFrom(authenticatedButton_->frame(), authenticatedButton_->superview());
        const CGPoint centre = CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
        const CGRect area = CGRectMake(centre.x - 22, centre.y - 44, 44, 88);
        if (CGRectContainsPoint(area, point)) return authenticatedButton_;
    }
    return ZUNUITableViewCell::hitTest(point, event);
}
