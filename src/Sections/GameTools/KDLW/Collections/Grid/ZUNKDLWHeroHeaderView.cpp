#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroHeaderView.h"

#include <cmath>

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/Areas/ZUNKDLWStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {

const char* const kDefaultHeaderImageName = "img_default_wjsjk_small";
const char* const kCheckedImageName = "checkbox_selected";

// Layer changes without implicit animation.
template <class F>
void withoutLayerAnimation(F&& changes) {
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    CATransaction::setAnimationDuration(0);
    changes();
    CATransaction::commit();
}

}  // namespace

ZUNKDLWHeroHeaderView::ZUNKDLWHeroHeaderView(PassKey<ZUNKDLWHeroHeaderView>, CGRect frame) : UIControl(frame) {}

ZUNKDLWHeroHeaderView::~ZUNKDLWHeroHeaderView() = default;

std::shared_ptr<ZUNKDLWHeroHeaderView> ZUNKDLWHeroHeaderView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNKDLWHeroHeaderView>(PassKey<ZUNKDLWHeroHeaderView>(), frame);
    view->build();
    view->setupUI();
    return view;
}

void ZUNKDLWHeroHeaderView::build() {
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    const CGRect bounds = this->bounds();

    headerImageView_ = std::make_shared<UIImageView>(bounds);
    headerImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(headerImageView_);

    nameLabel_ = std::make_shared<UILabel>(CGRectZero);
    nameLabel_->setTextAlignment(NSTextAlignmentCenter);
    nameLabel_->setTextColor(css->colorOfLighterText());
    nameLabel_->setFont(css->fontOfH6());
    addSubview(nameLabel_);

    highlightedLayer_ = std::make_shared<CALayer>();
    highlightedLayer_->setBackgroundColor(css->colorOfHighlightedMaskOnDarkBackground()->CGColor());
    highlightedLayer_->setHidden(true);
    layer()->addSublayer(highlightedLayer_);

    checkedLayer_ = std::make_shared<CALayer>();
    checkedLayer_->setBackgroundColor(css->colorOfHighlightedMaskOnDarkBackground()->CGColor());
    layer()->addSublayer(checkedLayer_);

    checkbox_ = std::make_shared<UIImageView>(CGRectZero);
    addSubview(checkbox_);

    layer()->setBorderColor(css->colorOfBlueTint()->CGColor());
    layer()->setCornerRadius(css->heroHeaderViewBorderRadius());
    setClipsToBounds(true);
    zun_addTransitionToNormalStateBehavior(*this);

    updateCheckedState();
    setNeedsLayout();
}

void ZUNKDLWHeroHeaderView::layoutSubviews() {
    UIControl::layoutSubviews();
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    const CGRect bounds = this->bounds();
    if (headerImageView_) headerImageView_->setFrame(bounds);
    if (nameLabel_) {
        const CGFloat labelHeight = bounds.size.width * css->heroHeaderViewLabelHeightRatio();
        nameLabel_->setFrame(CGRectMake(0, bounds.size.height - labelHeight, bounds.size.width, labelHeight));
        // Small tiles get a proportionally smaller name.
        const CGFloat standard = css->heroCollectionViewCellSize();
        const CGFloat height = bounds.size.height;
        if (height != fontScaledForHeight_) {
            fontScaledForHeight_ = height;
            if (standard > 0 && height > 0 && height != standard)
                nameLabel_->setFont(css->fontOfH6()->fontWithSize(css->fontOfH6()->pointSize() * height / standard));
            else
                nameLabel_->setFont(css->fontOfH6());
        }
    }
    if (checkbox_) {
        const CGFloat side = css->heroCellSelectedIconSize();
        const CGFloat margin = css->heroCellSelectedIconMargin();
        checkbox_->setFrame(CGRectMake(bounds.size.width - margin - side, margin, side, side));
    }
    withoutLayerAnimation([&] {
        if (checkedLayer_) checkedLayer_->setFrame(bounds);
    });
}

CGRect ZUNKDLWHeroHeaderView::uncoveredAreaFrame() {
    layoutIfNeeded();
    const CGRect bounds = this->bounds();
    const CGFloat bandTop = nameLabel_ ? CGRectGetMinY(nameLabel_->frame()) : bounds.size.height;
    return CGRectMake(bounds.origin.x, bounds.origin.y, bounds.size.width, bandTop - bounds.origin.y);
}

void ZUNKDLWHeroHeaderView::setHeroModel(std::shared_ptr<ZUNKDLWHeroModel> heroModel) {
    ZUN_ASSERT_MAIN_THREAD();
    heroModel_ = std::move(heroModel);
    setupUI();
}

void ZUNKDLWHeroHeaderView::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!heroModel_ || !nameLabel_) return;
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    nameLabel_->setText(heroModel_->name.value_or(""));
    nameLabel_->setBackgroundColor(heroModel_->colorData
                                       ? heroModel_->colorData->colorWithAlphaComponent(css->heroHeaderViewColorAlpha())
                                       : nullptr);
    updateHeaderImage();
}

void ZUNKDLWHeroHeaderView::showImageWithoutAnimation(const std::shared_ptr<UIImage>& image) {
    headerImageView_->layer()->removeAllAnimations();
    headerImageView_->setImage(image);
}

void ZUNKDLWHeroHeaderView::updateHeaderImage() {
    cancelCurrentImageLoad(*headerImageView_);
    auto hero = heroModel_;
    if (useCachedBlurryImage && hero->blurryCachedHeaderImage) {
        showImageWithoutAnimation(hero->blurryCachedHeaderImage);
        return;
    }
    showImageWithoutAnimation(UIImage::imageNamed(kDefaultHeaderImageName));
    std::optional<NSURL> url;
    if (hero->icon) url = NSURL::URLWithString(*hero->icon);
    std::weak_ptr<ZUNKDLWHeroHeaderView> weak = self<ZUNKDLWHeroHeaderView>();
    std::weak_ptr<ZUNKDLWHeroModel> weakHero = hero;
    setImageWithURL(headerImageView_, url, nullptr, ZUNWebImageDelayPlaceholder, nullptr,
                    [weak, weakHero](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType,
                                     const std::optional<NSURL>&) {
                        auto strong = weak.lock();
                        auto requested = weakHero.lock();
                        if (!strong || !image || error || !requested || strong->heroModel_ != requested) return;
                        if (strong->useCachedBlurryImage) requested->blurryCachedHeaderImage = image;
                        if (strong->animateToBlurryImage) {
                            UIView::transitionWithView(
                                strong->headerImageView_, 0.3, UIViewAnimationOptionTransitionCrossDissolve,
                                [strong, image] { strong->headerImageView_->setImage(image); }, nullptr);
                        } else {
                            strong->showImageWithoutAnimation(image);
                        }
                        strong->setNeedsLayout();
                    });
}

void ZUNKDLWHeroHeaderView::setHighlighted(bool highlighted) {
    UIControl::setHighlighted(highlighted);
    if (!showHighlightState || !highlightedLayer_) return;
    const CGRect area = uncoveredAreaFrame();
    withoutLayerAnimation([&] {
        highlightedLayer_->setFrame(area);
        highlightedLayer_->setHidden(!highlighted);
    });
}

void ZUNKDLWHeroHeaderView::setSelected(bool selected) {
    UIControl::setSelected(selected);
    updateCheckedState();
}

void ZUNKDLWHeroHeaderView::updateCheckedState() {
    if (!checkedLayer_) return;
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    const bool selected = isSelected();
    withoutLayerAnimation([&] {
        checkedLayer_->setFrame(bounds());
        checkedLayer_->setHidden(!selected);
    });
    checkbox_->setImage(selected ? UIImage::imageNamed(kCheckedImageName) : nullptr);
    layer()->setBorderWidth(selected ? css->heroCellSelectedBorderWidth() : 0);
    // The check mark stays above the mask.
    bringSubviewToFront(checkbox_);
}
