#include "Sections/Shared/Media/View/ZUNPhotoBrowserCollectionViewCell.h"

#include <cmath>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CommonCrypto/NSUUID.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserCollectionViewCellSupplementaryView.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserView.h"
#include "Support/Indicators/ShimmeringView.h"

namespace {

constexpr double kPhotoCellFadeDuration = 0.35;

double photoCellScaled(double n) {
    return std::round(UIScreen::mainScreen()->bounds().size.width / 720.0 * n);
}

}  // namespace

std::shared_ptr<ZUNPhotoBrowserCollectionViewCell> ZUNPhotoBrowserCollectionViewCell::initWithFrame(CGRect frame) {
    auto cell =
        std::make_shared<ZUNPhotoBrowserCollectionViewCell>(PassKey<ZUNPhotoBrowserCollectionViewCell>(), frame);
    cell->createComponents();
    return cell;
}

ZUNPhotoBrowserCollectionViewCell::ZUNPhotoBrowserCollectionViewCell(PassKey<ZUNPhotoBrowserCollectionViewCell>,
                                                                     CGRect frame)
    : UICollectionViewCell(frame) {}

void ZUNPhotoBrowserCollectionViewCell::createComponents() {
    auto content = contentView();
    browserView_ = ZUNPhotoBrowserView::initWithFrame(content->bounds());
    content->addSubview(browserView_);

    auto sheet = ZUNStyleSheet::currentStyleSheet();
    double side = photoCellScaled(136);
    auto picture = zun_defaultPlaceholderImageWithColor(UIColor::whiteColor(), CGSizeMake(side, side));
    loadingView_ = std::make_shared<UIView>(CGRectZero);
    loadingImageView_ =
        std::make_shared<UIImageView>(picture ? imageMaskedWithColor(*picture, *colorWithHex(0x969696)) : nullptr);
    loadingImageView_->setFrame(CGRectMake(0, 0, side, side));
    loadingView_->addSubview(loadingImageView_);
    shimmeringView_ = std::make_shared<ShimmeringView>(CGRectMake(0, 0, side, side));
    shimmeringView_->pauseDuration = 0.5;
    shimmeringView_->highlightOpacity = 0.25;
    shimmeringView_->speed = 70;
    shimmeringView_->contentOpacity = 1.0;
    auto dark =
        std::make_shared<UIImageView>(picture ? imageMaskedWithColor(*picture, *colorWithHex(0x4A4A4A)) : nullptr);
    dark->setFrame(CGRectMake(0, 0, side, side));
    shimmeringView_->setContentView(dark);
    loadingView_->addSubview(shimmeringView_);

    retryLabel_ = std::make_shared<UILabel>(CGRectZero);
    retryLabel_->setText("网络不给力，请稍候");
    retryLabel_->setTextColor(sheet->colorOfLightText());
    retryLabel_->setFont(sheet->fontOfH4());
    loadingView_->addSubview(retryLabel_);

    retryButton_ = UIButton::buttonWithType(UIButtonTypeSystem);
    retryButton_->setImage(UIImage::imageNamed("btn_republish"), UIControlStateNormal);
    retryButton_->setTitle("重试", UIControlStateNormal);
    if (retryButton_->titleLabel()) retryButton_->titleLabel()->setFont(sheet->fontOfH4());
    retryButton_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 8, 0, -8));
    retryButton_->setContentEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 8));
    std::weak_ptr<ZUNPhotoBrowserCollectionViewCell> weakSelf = self<ZUNPhotoBrowserCollectionViewCell>();
    retryButton_->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            auto cell = weakSelf.lock();
            if (cell && cell->retryBlock) cell->retryBlock();
        },
        UIControlEventTouchUpInside, "retry");
    loadingView_->addSubview(retryButton_);
    content->addSubview(loadingView_);
    setLoadingState(LoadingState::Loading);
}

void ZUNPhotoBrowserCollectionViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    auto content = contentView();
    browserView_->setFrame(content->bounds());
    // Picture, text and button stacked and centred; the stack centred on the page.
    double spacing = photoCellScaled(24);
    CGSize pictureSize = loadingImageView_->frame().size;
    CGSize labelSize = retryLabel_->intrinsicContentSize();
    CGSize buttonSize = retryButton_->intrinsicContentSize();
    double width = std::max({pictureSize.width, labelSize.width, buttonSize.width});
    double height = pictureSize.height + spacing + labelSize.height + spacing + buttonSize.height;
    CGRect bounds = content->bounds();
    loadingView_->setFrame(CGRectMake(std::round((bounds.size.width - width) / 2),
                                      std::round((bounds.size.height - height) / 2), width, height));
    loadingImageView_->setFrame(CGRectMake((width - pictureSize.width) / 2, 0, pictureSize.width, pictureSize.height));
    shimmeringView_->setFrame(loadingImageView_->frame());
    retryLabel_->setFrame(
        CGRectMake((width - labelSize.width) / 2, pictureSize.height + spacing, labelSize.width, labelSize.height));
    retryButton_->setFrame(
        CGRectMake((width - buttonSize.width) / 2, height - buttonSize.height, buttonSize.width, buttonSize.height));
    if (supplementaryView_) content->bringSubviewToFront(supplementaryView_);
}

void ZUNPhotoBrowserCollectionViewCell::setLoadingState(LoadingState state) {
    switch (state) {
        case LoadingState::Loading:
            loadingView_->setHidden(false);
            retryLabel_->setHidden(true);
            retryButton_->setHidden(true);
            shimmeringView_->setShimmering(true);
            break;
        case LoadingState::Complete:
            loadingView_->setHidden(true);
            shimmeringView_->setShimmering(false);
            break;
        case LoadingState::Failure:
            loadingView_->setHidden(false);
            retryLabel_->setHidden(false);
            retryButton_->setHidden(false);
            shimmeringView_->setShimmering(false);
            break;
    }
}

void ZUNPhotoBrowserCollectionViewCell::setPhoto(const std::shared_ptr<ZUNPhotoBrowsable>& photo,
                                                 std::shared_ptr<UIImage> placeholder) {
    ZUN_ASSERT_MAIN_THREAD();
    std::string tag = NSUUID::UUID().UUIDString();
    currentTaskTag_ = tag;
    if (placeholder) {
        browserView_->setImage(std::move(placeholder));
        setLoadingState(LoadingState::Complete);
    } else {
        setLoadingState(LoadingState::Loading);
    }
    if (photo) {
        auto returned = std::make_shared<bool>(false);
        std::weak_ptr<ZUNPhotoBrowserCollectionViewCell> weakSelf = self<ZUNPhotoBrowserCollectionViewCell>();
        std::weak_ptr<ZUNPhotoBrowsable> weakPhoto = photo;
        photo->beginShowPhotoWithCompletion([tag, weakSelf, weakPhoto, returned](std::shared_ptr<UIImage> image) {
            auto cell = weakSelf.lock();
            if (!cell || cell->currentTaskTag_ != tag) return;
            cell->completeWithImage(image, weakPhoto.lock(), *returned);
        });
        *returned = true;
    }
    setupSupplementaryViewWithPhoto(photo);
}

void ZUNPhotoBrowserCollectionViewCell::completeWithImage(const std::shared_ptr<UIImage>& image,
                                                          const std::shared_ptr<ZUNPhotoBrowsable>& photo,
                                                          bool animated) {
    if (!image) {
        if (!browserView_->image()) setLoadingState(LoadingState::Failure);
        return;
    }
    browserView_->setImage(image);
    eligibleForSaving_ = true;
    if (animated) {
        browserView_->layer()->removeAnimationForKey(kCATransition);
        auto fade = CATransition::animation();
        fade->type = kCATransitionFade;
        fade->duration = kPhotoCellFadeDuration;
        browserView_->layer()->addAnimation(fade, kCATransition);
    }
    setLoadingState(LoadingState::Complete);
    if (imageCompletedWithPhoto) imageCompletedWithPhoto(photo, image);
}

void ZUNPhotoBrowserCollectionViewCell::setupSupplementaryViewWithPhoto(
    const std::shared_ptr<ZUNPhotoBrowsable>& photo) {
    std::optional<ZUNSupplementaryViewClass> wanted = photo ? photo->supplementaryViewClass() : std::nullopt;
    if (wanted && !wanted->make) wanted.reset();
    if (supplementaryView_ && (!wanted || wanted->name != supplementaryClassName_)) {
        supplementaryView_->removeFromSuperview();
        supplementaryView_.reset();
        supplementaryClassName_.clear();
    }
    if (wanted && !supplementaryView_) {
        supplementaryView_ = wanted->make();
        if (!supplementaryView_) return;
        supplementaryClassName_ = wanted->name;
        contentView()->addSubview(supplementaryView_);
        supplementaryView_->didAddToContentView(contentView());
        supplementaryView_->setAlpha(viewingMode_ == ZUNPhotoBrowserViewingModeDedicated ? 0 : 1);
    }
}

void ZUNPhotoBrowserCollectionViewCell::setViewingMode(ZUNPhotoBrowserViewingMode mode) {
    viewingMode_ = mode;
    if (supplementaryView_) supplementaryView_->setAlpha(mode == ZUNPhotoBrowserViewingModeDedicated ? 0 : 1);
    browserView_->setBlurBackgroundHidden(mode != ZUNPhotoBrowserViewingModeNormal);
}

void ZUNPhotoBrowserCollectionViewCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    currentTaskTag_.clear();
    eligibleForSaving_ = false;
    browserView_->prepareForReuse();
}
