#include "Sections/Zones/SingleGame/ZUNSABannerCell.h"

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNScaleImageButton.h"
#include "General/Lists/PagingSwipeView/ZUNPageControl.h"
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Shared/Zones/Model/ZUNSAContentModels.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
// 32 and 64 of the design on a 320-point screen, on every screen.
constexpr CGFloat kBannerLeftButtonX = 14.222222222222221;
constexpr CGFloat kBannerFourButtonMargins = 28.444444444444443;
constexpr CGFloat kBannerWidthFactor = 2.8421052;
constexpr CGFloat kBannerLineHeight = 0.5;
}  // namespace

ZUNSABannerCell::ZUNSABannerCell(CGRect frame) : ZUNDiscoveryCell(frame) {}

void ZUNSABannerCell::initCommon() {
    ZUNDiscoveryCell::initCommon();
    const auto& content = contentView();

    swipeView_ = std::make_shared<ZUNPagingSwipeView>(content->bounds());
    content->addSubview(swipeView_);
    ConstraintBuilder::make(swipeView_, [&content](ConstraintMaker& make) { make.edges().equalTo(content); });

    pageControl_ = std::make_shared<ZUNPageControl>();
    pageControl_->setUserInteractionEnabled(false);
    content->addSubview(pageControl_);
    ConstraintBuilder::make(pageControl_, [&content](ConstraintMaker& make) {
        make.centerX().equalTo(content);
        make.bottom().equalTo(content).offset(-ZUNStyleSheet::designLength(8));
    });

    breakLineView_ = std::make_shared<UIView>();
    breakLineView_->setBackgroundColor(UIColor::colorWithWhite(1, 0.1));
    content->addSubview(breakLineView_);
    ConstraintBuilder::make(breakLineView_, [&content](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(content);
        make.height().equalTo(kBannerLineHeight);
    });

    setupSwipeView();
    pauseAutoscroll(false);
}

void ZUNSABannerCell::setupSwipeView() {
    auto self = this->self<ZUNSABannerCell>();
    swipeView_->setDelegate(self);
    swipeView_->setDataSource(self);
}

void ZUNSABannerCell::updateInfo(const std::shared_ptr<NSObject>& info) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNDiscoveryCell::updateInfo(info);
    auto model = std::dynamic_pointer_cast<ZUNSABannerModel>(info);
    if (!model) return;
    bannerModel_ = model;
    swipeView_->reloadData();
}

long ZUNSABannerCell::itemCount() const {
    const auto model = bannerModel_.lock();
    return model ? static_cast<long>(model->bannerItems.size()) : 0;
}

long ZUNSABannerCell::pageCount() const {
    return (itemCount() + 1) / 2;
}

void ZUNSABannerCell::pauseAutoscroll(bool pause) {
    ZUN_ASSERT_MAIN_THREAD();
    swipeView_->setPagingAutoscroll(!pause && pageCount() > 1 ? kAutoscrollInterval : 0);
}

long ZUNSABannerCell::numberOfItemsInSwipeView(SwipeView&) {
    ZUN_ASSERT_MAIN_THREAD();
    const long pages = pageCount();
    pageControl_->setNumberOfPages(pages);
    pageControl_->setHidden(pages == 1);
    pauseAutoscroll(pages == 1);
    return pages;
}

std::optional<CGSize> ZUNSABannerCell::swipeViewItemSize(SwipeView& swipeView) {
    return swipeView.bounds().size;
}

std::shared_ptr<UIView> ZUNSABannerCell::makePageView(SwipeView& swipeView) {
    auto view = std::make_shared<UIView>(bounds());
    const CGFloat d = ZUNStyleSheet::designLength(110);
    const CGFloat y = ZUNStyleSheet::designLength(46);
    const CGFloat width = swipeView.bounds().size.width;
    const CGFloat rightX = width / 2 + (width - 4 * d - kBannerFourButtonMargins) / 6;
    std::weak_ptr<ZUNSABannerCell> weakSelf = self<ZUNSABannerCell>();
    for (const CGFloat x : {kBannerLeftButtonX, rightX}) {
        auto button = std::make_shared<ZUNScaleImageButton>(CGRectMake(x, y, kBannerWidthFactor * d, d));
        button->imageView()->setContentMode(UIViewContentModeScaleAspectFit);
        zun_addTransitionToNormalStateBehavior(*button);
        button->addTarget(nullptr, bindWeak(weakSelf, &ZUNSABannerCell::buttonTouchDown), UIControlEventTouchDown);
        button->addTarget(nullptr, bindWeak(weakSelf, &ZUNSABannerCell::buttonTouchCancel),
                          UIControlEventTouchCancel | UIControlEventTouchUpOutside);
        button->addTarget(nullptr, bindWeak(weakSelf, &ZUNSABannerCell::buttonAction), UIControlEventTouchUpInside);
        view->addSubview(button);
    }
    return view;
}

std::shared_ptr<UIView> ZUNSABannerCell::swipeViewViewForItemAtIndex(SwipeView& swipeView, long index,
                                                                     std::shared_ptr<UIView> reusingView) {
    ZUN_ASSERT_MAIN_THREAD();
    pageIndex_ = index;
    auto view = reusingView;
    if (!view || view->subviews().size() < 2) {
        view = makePageView(swipeView);
        if (index == 0) {
            for (const auto& button : view->subviews()) {
                auto fade = CABasicAnimation::animationWithKeyPath("opacity");
                fade->fromValue = 0.0;
                fade->toValue = 1.0;
                fade->duration = 0.5;
                fade->removedOnCompletion = true;
                button->layer()->addAnimation(fade, kShowOpacityAnimationKey);
            }
        }
    }
    loadButton(std::dynamic_pointer_cast<UIButton>(view->subviews()[0]), 2 * index);
    loadButton(std::dynamic_pointer_cast<UIButton>(view->subviews()[1]), 2 * index + 1);
    return view;
}

void ZUNSABannerCell::loadButton(const std::shared_ptr<UIButton>& button, long tag) {
    if (!button) return;
    button->setTag(tag);
    const auto model = bannerModel_.lock();
    if (!model || tag >= static_cast<long>(model->bannerItems.size())) {
        button->setHidden(true);
        return;
    }
    button->setHidden(false);
    const auto& item = model->bannerItems[static_cast<size_t>(tag)];
    const std::optional<NSURL> url = item && item->iconURL ? NSURL::URLWithString(*item->iconURL) : std::nullopt;
    setImageWithURL(button, url, UIControlStateNormal, UIImage::imageNamed("ad_placeholder"));
}

void ZUNSABannerCell::swipeViewCurrentItemIndexDidChange(SwipeView&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (pageControl_->currentPage() != pageIndex_) pageControl_->setCurrentPage(static_cast<long>(pageIndex_));
}

void ZUNSABannerCell::buttonTouchDown(const std::shared_ptr<UIControl>&) {
    ZUN_ASSERT_MAIN_THREAD();
    pauseAutoscroll(true);
}

void ZUNSABannerCell::buttonTouchCancel(const std::shared_ptr<UIControl>&) {
    ZUN_ASSERT_MAIN_THREAD();
    pauseAutoscroll(false);
}

void ZUNSABannerCell::buttonAction(const std::shared_ptr<UIControl>& button) {
    ZUN_ASSERT_MAIN_THREAD();
    reportItemAction(button);
    pauseAutoscroll(false);
}

void ZUNSABannerCell::setSelected(bool) {}

void ZUNSABannerCell::setHighlighted(bool) {}
