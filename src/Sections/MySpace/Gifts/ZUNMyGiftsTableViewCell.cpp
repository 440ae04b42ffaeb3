#include "Sections/MySpace/Gifts/ZUNMyGiftsTableViewCell.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNSystemNotificationStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Sections/MySpace/Gifts/ZUNMyGiftModel.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr CGFloat kGiftIconSide = 56;
constexpr CGFloat kGiftIconCornerRadius = 10;
constexpr CGFloat kGiftButtonWidth = 64;
constexpr CGFloat kGiftButtonHeight = 28;

}  // namespace

ZUNMyGiftsTableViewCell::ZUNMyGiftsTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    setup();
}

void ZUNMyGiftsTableViewCell::setup() {
    const auto css = ZUNSystemNotificationStyleSheet::defaultStyleSheet();
    auto content = contentView();
    iconImageView_ = std::make_shared<UIImageView>();
    iconImageView_->layer()->setMasksToBounds(true);
    iconImageView_->layer()->setCornerRadius(kGiftIconCornerRadius);
    content->addSubview(iconImageView_);
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(css->fontOfH3());
    nameLabel_->setTextColor(css->colorOfDarkerText());
    content->addSubview(nameLabel_);
    descriptionLabel_ = std::make_shared<UILabel>();
    descriptionLabel_->setFont(css->fontOfH4());
    descriptionLabel_->setTextColor(css->colorOfDarkText());
    content->addSubview(descriptionLabel_);
    downloadOrOpenButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applyHollowStyle(*downloadOrOpenButton_);
    downloadOrOpenButton_->titleLabel()->setFont(css->fontOfBoldH4());
    downloadOrOpenButton_->setTitleEdgeInsets(css->downloadOrOpenButtonTitleInsets());
    downloadOrOpenButton_->setTitle(std::string(kButtonTitle), UIControlStateNormal);
    zun_addTransitionToNormalStateBehavior(downloadOrOpenButton_);
    content->addSubview(downloadOrOpenButton_);
    // The button belongs to the cell and never outlives it.
    downloadOrOpenButton_->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { touchDownloadButton(); }, UIControlEventTouchUpInside);
    // Covers of the separator under the icon column (look only).
    auto cover = std::make_shared<UIView>();
    cover->setBackgroundColor(css->colorOfBackground());
    separatorCoverViews_.push_back(cover);
}

void ZUNMyGiftsTableViewCell::layoutSubviews() {
    ZUNUITableViewCell::layoutSubviews();
    const auto css = ZUNSystemNotificationStyleSheet::defaultStyleSheet();
    const CGRect bounds = contentView()->bounds();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat spacing = css->lengthOfHorizontalSpacing3();
    const CGFloat midY = bounds.size.height / 2;
    iconImageView_->setFrame(CGRectMake(margin, midY - kGiftIconSide / 2, kGiftIconSide, kGiftIconSide));
    const CGFloat buttonX = bounds.size.width - margin - kGiftButtonWidth;
    downloadOrOpenButton_->setFrame(
        CGRectMake(buttonX, midY - kGiftButtonHeight / 2, kGiftButtonWidth, kGiftButtonHeight));
    const CGFloat textX = margin + kGiftIconSide + spacing;
    const CGFloat textWidth = std::max<CGFloat>(0, buttonX - spacing - textX);
    nameLabel_->setFrame(CGRectMake(textX, midY - 22, textWidth, 20));
    descriptionLabel_->setFrame(CGRectMake(textX, midY + 2, textWidth, 20));
}

void ZUNMyGiftsTableViewCell::setGiftModel(std::shared_ptr<ZUNMyGiftModel> giftModel) {
    ZUN_ASSERT_MAIN_THREAD();
    giftModel_ = std::move(giftModel);
    nameLabel_->setText(giftModel_ ? giftModel_->title : std::nullopt);
    descriptionLabel_->setText(giftModel_ ? giftModel_->key : std::nullopt);
    if (giftModel_ && giftModel_->imageURL && !giftModel_->imageURL->absoluteString().empty()) {
        zun_setImageWithDefaultPlaceholderWithURL(iconImageView_, giftModel_->imageURL, ZUNDefaultPlaceholderTypeLight,
                                                  ZUNDefaultPlaceholderSizeSmall, nullptr);
    }
}

void ZUNMyGiftsTableViewCell::touchDownloadButton() {
    ZUN_ASSERT_MAIN_THREAD();
    UIPasteboard::generalPasteboard()->setString(descriptionLabel_->text());
    ZUNProgressHUD::showSuccessWithStatus(std::string(kCopiedMessage));
}
