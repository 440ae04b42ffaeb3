#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetsPreviewViewController.h"

#include <cmath>

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCCheckMark.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"

void ZUNAPCAssetsPreviewViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNAPCViewController::viewDidLoad();
    setTitle(std::string("预览"));
    auto me = self<ZUNAPCAssetsPreviewViewController>();
    std::weak_ptr<ZUNAPCAssetsPreviewViewController> weak = me;
    scrollView_ = std::make_shared<UIScrollView>(view()->bounds());
    scrollView_->setBackgroundColor(UIColor::blackColor());
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(me));
    view()->addSubview(scrollView_);
    auto tap = std::make_shared<UITapGestureRecognizer>(
        me, bindWeak(weak, &ZUNAPCAssetsPreviewViewController::toggleBarHidden));
    scrollView_->addGestureRecognizer(tap);
    setupAssets();
}

void ZUNAPCAssetsPreviewViewController::setupNavigationItemAndToolbarItem() {
    ZUNAPCViewController::setupNavigationItemAndToolbarItem();
    std::weak_ptr<ZUNAPCAssetsPreviewViewController> weak = self<ZUNAPCAssetsPreviewViewController>();
    checkMark_ = std::make_shared<ZUNAPCCheckMark>(0, CGRectMake(0, 0, 20, 20));
    auto tap = std::make_shared<UITapGestureRecognizer>(
        checkMark_, bindWeak(weak, &ZUNAPCAssetsPreviewViewController::toggleAssetChosen));
    checkMark_->addGestureRecognizer(tap);
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(checkMark_));
    if (const auto& previewItem = leftToolBarButton()) {
        previewItem->setTitle(std::string());
        previewItem->setEnabled(false);
    }
}

void ZUNAPCAssetsPreviewViewController::setupAssets() {
    assets_.clear();
    assetIsChosen_.clear();
    for (const auto& page : pages_) page->removeFromSuperview();
    pages_.clear();
    if (!pickerController) return;
    for (long i = 0; i < pickerController->assetsCount(); ++i) {
        auto asset = pickerController->assetAtIndex(i);
        if (!asset) continue;
        assets_.push_back(asset);
        assetIsChosen_.push_back(true);
        auto page = std::make_shared<UIImageView>(CGRectZero);
        page->setImage(asset->fullResolutionImage());
        page->setContentMode(UIViewContentModeScaleAspectFit);
        page->setBackgroundColor(UIColor::blackColor());
        scrollView_->addSubview(page);
        pages_.push_back(page);
    }
    view()->setNeedsLayout();
}

void ZUNAPCAssetsPreviewViewController::viewDidLayoutSubviews() {
    ZUNAPCViewController::viewDidLayoutSubviews();
    if (!scrollView_) return;
    // The pages side by side, each the size of the screen: the content is
    // exactly the row of pages.
    const CGRect bounds = view()->bounds();
    scrollView_->setFrame(bounds);
    for (size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->setFrame(
            CGRectMake(static_cast<CGFloat>(i) * bounds.size.width, 0, bounds.size.width, bounds.size.height));
    scrollView_->setContentSize(
        CGSizeMake(static_cast<CGFloat>(pages_.size()) * bounds.size.width, bounds.size.height));
}

long ZUNAPCAssetsPreviewViewController::currentPage() const {
    if (!scrollView_) return 0;
    const CGFloat width = scrollView_->frame().size.width;
    if (std::fabs(width) < 0.000001) return 0;
    return static_cast<long>((scrollView_->contentOffset().x + width * 0.5) / width);
}

void ZUNAPCAssetsPreviewViewController::updateToolbar() {
    ZUNAPCViewController::updateToolbar();
    if (const auto& previewItem = leftToolBarButton()) {
        previewItem->setTitle(std::string());
        previewItem->setEnabled(false);
    }
    const long page = currentPage();
    if (checkMark_ && page >= 0 && page < static_cast<long>(assetIsChosen_.size()))
        checkMark_->setChecked(assetIsChosen_[static_cast<size_t>(page)]);
}

void ZUNAPCAssetsPreviewViewController::toggleAssetChosen() {
    const long page = currentPage();
    if (!pickerController || page < 0 || page >= static_cast<long>(assets_.size())) return;
    const auto index = static_cast<size_t>(page);
    if (assetIsChosen_[index]) {
        pickerController->removeAsset(assets_[index]);
        assetIsChosen_[index] = false;
    } else {
        long before = 0;
        for (size_t i = 0; i < index; ++i) before += assetIsChosen_[i] ? 1 : 0;
        pickerController->insertAsset(assets_[index], before);
        assetIsChosen_[index] = true;
    }
    updateToolbar();
}

void ZUNAPCAssetsPreviewViewController::toggleBarHidden() {
    auto navigation = navigationController();
    if (!navigation) return;
    navigation->setNavigationBarHidden(!navigation->isNavigationBarHidden(), true);
    navigation->setToolbarHidden(!navigation->isToolbarHidden(), true);
}

void ZUNAPCAssetsPreviewViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    const CGPoint offset = scrollView.contentOffset();
    if (offset.y != 0) scrollView.setContentOffset(CGPointMake(offset.x, 0));
}

void ZUNAPCAssetsPreviewViewController::scrollViewDidEndDecelerating(UIScrollView&) {
    updateToolbar();
}

void ZUNAPCAssetsPreviewViewController::libraryDidChange() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}
