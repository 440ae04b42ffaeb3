#include "Sections/Shared/PhotoPicking/ViewController/ZUNDefaultAfterTakePictureViewController.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

void ZUNDefaultAfterTakePictureViewController::setImage(std::shared_ptr<UIImage> image, FinishBlock finishBlock,
                                                        CancelBlock cancelBlock) {
    setImage(std::move(image));
    finishBlock_ = std::move(finishBlock);
    cancelBlock_ = std::move(cancelBlock);
}

void ZUNDefaultAfterTakePictureViewController::setImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    image_ = std::move(image);
    if (imageView_) imageView_->setImage(image_);
}

void ZUNDefaultAfterTakePictureViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    imageView_ = std::make_shared<UIImageView>(root->bounds());
    imageView_->setContentMode(UIViewContentModeScaleAspectFit);
    imageView_->setImage(image_);
    root->addSubview(imageView_);

    const CGRect frame = root->frame();
    auto bar = std::make_shared<UIView>(
        CGRectMake(CGRectGetMinX(frame), CGRectGetMaxY(frame) - kBarHeight, frame.size.width, kBarHeight));
    bar->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    root->addSubview(bar);

    std::weak_ptr<ZUNDefaultAfterTakePictureViewController> weak = self<ZUNDefaultAfterTakePictureViewController>();
    auto makeButton = [&](const char* title, CGFloat x, void (ZUNDefaultAfterTakePictureViewController::*action)()) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, 0, kBarHeight, kBarHeight));
        button->setTitle(std::string(title), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->addTarget(
            nullptr,
            [weak, action](const std::shared_ptr<UIControl>&) {
                if (auto strong = weak.lock()) ((*strong).*action)();
            },
            UIControlEventTouchUpInside);
        bar->addSubview(button);
    };
    makeButton("重拍", 0, &ZUNDefaultAfterTakePictureViewController::cancel);
    makeButton("使用照片", bar->bounds().size.width - kBarHeight, &ZUNDefaultAfterTakePictureViewController::finish);
}

void ZUNDefaultAfterTakePictureViewController::cancel() {
    if (cancelBlock_) cancelBlock_();
}

void ZUNDefaultAfterTakePictureViewController::finish() {
    if (finishBlock_) finishBlock_(image_);
}
