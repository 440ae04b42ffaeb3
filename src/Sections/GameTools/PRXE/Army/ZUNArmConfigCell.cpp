#include "Sections/GameTools/PRXE/Army/ZUNArmConfigCell.h"

#include <cmath>

#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

// ---- ZUNArmConfigCell ----

ZUNArmConfigCell::ZUNArmConfigCell(CGRect frame) : UICollectionViewCell(frame) {}
ZUNArmConfigCell::~ZUNArmConfigCell() = default;

void ZUNArmConfigCell::buildViews() {
    iconImageView_ = std::make_shared<UIImageView>(CGRectZero);
    iconImageView_->setImage(defaultImage());
    deleteButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    deleteButton_->setImage(UIImage::imageNamed("hero_close"), UIControlStateNormal);
    // The button lives inside the cell, so the cell outlives its actions.
    ZUNArmConfigCell* cell = this;
    deleteButton_->addTarget(
        nullptr,
        [cell](const std::shared_ptr<UIControl>&) {
            if (cell->deleteBlock) cell->deleteBlock();
        },
        UIControlEventTouchUpInside);
    croseImageView_ = std::make_shared<UIImageView>(CGRectZero);
    croseImageView_->setImage(croseImage());
    nameLabel_ = std::make_shared<UILabel>(CGRectZero);
    contentView()->addSubview(iconImageView_);
    contentView()->addSubview(deleteButton_);
    contentView()->addSubview(croseImageView_);
    contentView()->addSubview(nameLabel_);
    highlightedLayer_ = std::make_shared<CALayer>();
    highlightedLayer_->setBackgroundColor(ZUNPRXEGCStyleSheet::currentStyleSheet()->highlightColorOfCell()->CGColor());
    highlightedLayer_->setHidden(true);
    layer()->addSublayer(highlightedLayer_);
}

void ZUNArmConfigCell::setName(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    name_ = name;
    nameLabel_->setText(name);
}

void ZUNArmConfigCell::setIconURL(const std::optional<std::string>& iconURL) {
    ZUN_ASSERT_MAIN_THREAD();
    iconURL_ = iconURL;
    if (iconURL && !iconURL->empty()) {
        setImageWithURL(iconImageView_, NSURL::URLWithString(*iconURL), defaultImage(), ZUNWebImageDelayPlaceholder);
    } else {
        cancelCurrentImageLoad(*iconImageView_);
        iconImageView_->setImage(defaultImage());
    }
}

void ZUNArmConfigCell::setIsAllowedDelete(bool allowed) {
    ZUN_ASSERT_MAIN_THREAD();
    isAllowedDelete_ = allowed;
    deleteButton_->setHidden(!allowed);
}

void ZUNArmConfigCell::setCornerRadius(CGFloat radius) {
    layer()->setCornerRadius(radius);
    layer()->setMasksToBounds(true);
    highlightedLayer_->setCornerRadius(radius);
}

void ZUNArmConfigCell::setNameLabelColor(std::shared_ptr<UIColor> color) {
    nameLabel_->setTextColor(std::move(color));
}

bool ZUNArmConfigCell::isUseringDefaultImage() const {
    const auto shown = iconImageView_->image();
    return !shown || shown == defaultImage();
}

void ZUNArmConfigCell::setHighlighted(bool highlighted) {
    ZUN_ASSERT_MAIN_THREAD();
    UICollectionViewCell::setHighlighted(highlighted);
    if (!canHighlighted()) return;
    layoutIfNeeded();
    CATransaction::begin();
    CATransaction::setAnimationDuration(0);
    CATransaction::setDisableActions(true);
    highlightedLayer_->setFrame(bounds());
    highlightedLayer_->setHidden(!highlighted);
    CATransaction::commit();
}

// ---- ZUNPRXEArmConfigHeroCell ----

namespace {

std::shared_ptr<UIImage> prxeArmHeroDefaultImage() {
    static const auto image = UIImage::imageNamed("img_default_wjsjk_small");
    return image;
}

std::shared_ptr<UIImage> prxeArmSkillDefaultImage() {
    static const auto image = UIImage::imageNamed("img_default_zf2");
    return image;
}

}  // namespace

ZUNPRXEArmConfigHeroCell::ZUNPRXEArmConfigHeroCell(CGRect frame) : ZUNArmConfigCell(frame) {
    buildViews();
    const auto css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    setCornerRadius(css->cornerOfView());
    nameLabel()->setTextAlignment(NSTextAlignmentCenter);
    nameLabel()->setTextColor(css->colorOfLighterText());
    nameLabel()->setFont(css->fontOfH3());
    nameLabel()->setBackgroundColor(css->heroBackgroundColor());
    deleteButton()->setImageEdgeInsets(css->defaultButtonImageEdge());
    tipsLabel_ = std::make_shared<UILabel>(CGRectZero);
    tipsLabel_->setText(kTip);
    tipsLabel_->setFont(css->fontOfH6());
    tipsLabel_->setTextColor(css->colorOfDarkText());
    tipsLabel_->setTextAlignment(NSTextAlignmentCenter);
    contentView()->addSubview(tipsLabel_);
    setDefault();
}

std::shared_ptr<UIImage> ZUNPRXEArmConfigHeroCell::defaultImage() const {
    return prxeArmHeroDefaultImage();
}
std::shared_ptr<UIImage> ZUNPRXEArmConfigHeroCell::croseImage() const {
    return UIImage::imageNamed("ic_add_big");
}

void ZUNPRXEArmConfigHeroCell::setDefault() {
    ZUN_ASSERT_MAIN_THREAD();
    nameLabel()->setHidden(true);
    setIsAllowedDelete(false);
    tipsLabel_->setHidden(false);
    setIsShowCrose(true);
}

void ZUNPRXEArmConfigHeroCell::setName(const std::string& name) {
    ZUNArmConfigCell::setName(name);
    nameLabel()->setHidden(name.empty());
    tipsLabel_->setHidden(!name.empty());
}

void ZUNPRXEArmConfigHeroCell::setIconURL(const std::optional<std::string>& iconURL) {
    ZUNArmConfigCell::setIconURL(iconURL);
    croseImageView()->setHidden(iconURL && !iconURL->empty());
}

void ZUNPRXEArmConfigHeroCell::layoutSubviews() {
    ZUNArmConfigCell::layoutSubviews();
    const auto css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const CGRect box = contentView()->bounds();
    iconImageView()->setFrame(box);
    const CGFloat bandHeight = box.size.width * css->heroHeaderViewLabelHeightRatio();
    nameLabel()->setFrame(CGRectMake(0, box.size.height - bandHeight, box.size.width, bandHeight));
    const CGFloat side = css->minWidthOfButton();
    deleteButton()->setFrame(CGRectMake(box.size.width - side, 0, side, side));
    const CGSize mark = croseImageView()->image() ? croseImageView()->image()->size() : CGSizeMake(0, 0);
    croseImageView()->setFrame(
        CGRectMake((box.size.width - mark.width) / 2, (box.size.height - mark.height) / 2, mark.width, mark.height));
    const CGFloat tipTop = CGRectGetMaxY(croseImageView()->frame()) + css->lengthOfVerticalSpacing1();
    tipsLabel_->setFrame(CGRectMake(0, tipTop, box.size.width, css->fontOfH6()->lineHeight()));
}

// ---- ZUNPRXEArmConfigSkillCell ----

ZUNPRXEArmConfigSkillCell::ZUNPRXEArmConfigSkillCell(CGRect frame) : ZUNArmConfigCell(frame) {
    buildViews();
    const auto css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    setCornerRadius(css->cornerOfView());
    contentView()->layer()->setBorderColor(css->colorOfSectionTitleBackground()->CGColor());
    contentView()->layer()->setBorderWidth(css->borderOfSkillCell());
    nameLabel()->setFont(css->fontOfH6());
    nameLabel()->setTextColor(css->colorOfLessDarkText());
    nameLabel()->setTextAlignment(NSTextAlignmentCenter);
    setDefault();
}

std::shared_ptr<UIImage> ZUNPRXEArmConfigSkillCell::defaultImage() const {
    return prxeArmSkillDefaultImage();
}
std::shared_ptr<UIImage> ZUNPRXEArmConfigSkillCell::croseImage() const {
    return UIImage::imageNamed("ic_add_small");
}

void ZUNPRXEArmConfigSkillCell::setDefault() {
    ZUN_ASSERT_MAIN_THREAD();
    setName("");
    setIconURL(std::nullopt);
    setIsAllowedDelete(false);
    setIsShowCrose(false);
}

void ZUNPRXEArmConfigSkillCell::setIsShowCrose(bool show) {
    ZUNArmConfigCell::setIsShowCrose(show);
    croseImageView()->setHidden(!show);
}

void ZUNPRXEArmConfigSkillCell::setIsDefaultSkill(bool isDefaultSkill) {
    ZUN_ASSERT_MAIN_THREAD();
    isDefaultSkill_ = isDefaultSkill;
    if (!isDefaultSkill) return;
    setIsAllowedDelete(false);
    setIsShowCrose(false);
}

bool ZUNPRXEArmConfigSkillCell::canHighlighted() const {
    return (isAllowedDelete() || isShowCrose()) && !isDefaultSkill_;
}

void ZUNPRXEArmConfigSkillCell::layoutSubviews() {
    ZUNArmConfigCell::layoutSubviews();
    const auto css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const CGRect box = contentView()->bounds();
    const CGFloat iconSide = box.size.width - css->skillIconImageLeading() - css->skillIconImageTrailing();
    iconImageView()->setFrame(CGRectMake(css->skillIconImageLeading(), css->skillIconImageToTop(), iconSide, iconSide));
    const CGFloat nameTop = CGRectGetMaxY(iconImageView()->frame()) + css->nameLabelToTop();
    nameLabel()->setFrame(CGRectMake(0, nameTop, box.size.width, css->fontOfH6()->lineHeight()));
    const CGFloat side = css->defaultButtonWidth();
    const CGPoint centre = CGPointMake(box.size.width - css->defaultXCenterOffset(), css->defaultYCenterOffset());
    deleteButton()->setFrame(CGRectMake(centre.x - side / 2, centre.y - side / 2, side, side));
    const CGSize mark = croseImageView()->image() ? croseImageView()->image()->size() : CGSizeMake(0, 0);
    const CGRect icon = iconImageView()->frame();
    croseImageView()->setFrame(CGRectMake(CGRectGetMidX(icon) - mark.width / 2, CGRectGetMidY(icon) - mark.height / 2,
                                          mark.width, mark.height));
}
