#include "Sections/Shared/Media/ViewController/ZUNPhotoPreviewViewController.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Media/View/ZUNUIImageScrollView.h"

void ZUNPhotoPreviewViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    setupData();
    setupView();
}

void ZUNPhotoPreviewViewController::setupData() {
    css_ = ZUNStyleSheet::currentStyleSheet();
}

void ZUNPhotoPreviewViewController::setupView() {
    setTitle(std::string("预览"));
    view()->setBackgroundColor(css_->colorOfBackground());
    const CGRect screen = UIScreen::mainScreen()->bounds();
    imageView_ = ZUNUIImageScrollView::initWithFrame(
        CGRectMake(0, 0, screen.size.width, screen.size.height - css_->topBarHeight()));
    imageView_->setImageWithURL(std::nullopt, image, nullptr);
    if (auto master = masterView.lock()) master->addSubview(imageView_);
}
