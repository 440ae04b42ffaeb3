#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAdaptorDefaultAfterTakePictureViewController.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAssetsPickerControllerAdaptor.h"
#include "Support/Layout/ConstraintBuilder.h"

void ZUNAPCAdaptorDefaultAfterTakePictureViewController::setImage(std::shared_ptr<UIImage> image,
                                                                  FinishBlock finishBlock, CancelBlock cancelBlock) {
    setImage(std::move(image));
    finishBlock_ = std::move(finishBlock);
    cancelBlock_ = std::move(cancelBlock);
}

void ZUNAPCAdaptorDefaultAfterTakePictureViewController::setImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    image_ = std::move(image);
    if (imageView_) imageView_->setImage(image_);
}

void ZUNAPCAdaptorDefaultAfterTakePictureViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());

    imageView_ = std::make_shared<UIImageView>();
    imageView_->setContentMode(UIViewContentModeScaleAspectFit);
    imageView_->setImage(image_);
    root->addSubview(imageView_);
    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });

    bottomBar_ = std::make_shared<UIView>();
    bottomBar_->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    root->addSubview(bottomBar_);
    ConstraintBuilder::make(bottomBar_, [&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(root);
        make.height().equalTo(kBarHeight);
    });

    std::weak_ptr<ZUNAPCAdaptorDefaultAfterTakePictureViewController> weak =
        self<ZUNAPCAdaptorDefaultAfterTakePictureViewController>();
    auto makeButton = [&](const char* name, void (ZUNAPCAdaptorDefaultAfterTakePictureViewController::*action)()) {
        auto button = ZUNAssetsPickerControllerAdaptor::cameraButton(name);
        button->addTarget(
            nullptr,
            [weak, action](const std::shared_ptr<UIControl>&) {
                if (auto strong = weak.lock()) ((*strong).*action)();
            },
            UIControlEventTouchUpInside);
        bottomBar_->addSubview(button);
        return button;
    };
    retakeButton_ = makeButton("Back", &ZUNAPCAdaptorDefaultAfterTakePictureViewController::cancel);
    useButton_ = makeButton("Done", &ZUNAPCAdaptorDefaultAfterTakePictureViewController::finish);
    ConstraintBuilder::make(retakeButton_, [&](ConstraintMaker& make) {
        make.left().equalTo(bottomBar_).offset(kButtonSideInset);
        make.top().equalTo(bottomBar_).offset(kButtonVerticalInset);
        make.bottom().equalTo(bottomBar_).offset(-kButtonVerticalInset);
        make.width().equalTo(ViewAttribute::height(retakeButton_));
    });
    ConstraintBuilder::make(useButton_, [&](ConstraintMaker& make) {
        make.right().equalTo(bottomBar_).offset(-kButtonSideInset);
        make.top().equalTo(bottomBar_).offset(kButtonVerticalInset);
        make.bottom().equalTo(bottomBar_).offset(-kButtonVerticalInset);
        make.width().equalTo(ViewAttribute::height(useButton_));
    });
}

void ZUNAPCAdaptorDefaultAfterTakePictureViewController::finish() {
    if (finishBlock_) finishBlock_(image_);
}

void ZUNAPCAdaptorDefaultAfterTakePictureViewController::cancel() {
    if (cancelBlock_) cancelBlock_();
}
