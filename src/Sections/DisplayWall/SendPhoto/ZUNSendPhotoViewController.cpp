#include "Sections/DisplayWall/SendPhoto/ZUNSendPhotoViewController.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "General/Base/UploadManager/ZUNUploadManager.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformStoryboardRegistry.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/DisplayWall/Upload/ZUNSendPhotoOperation.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr CGFloat kSendPhotoMargin = 10;
constexpr CGFloat kSendPhotoTextHeight = 120;
constexpr CGFloat kSendPhotoItemSide = 80;

std::string sendPhotoIdentifierText(const Json& identifier) {
    if (identifier.is_string()) return identifier.get<std::string>();
    if (identifier.is_number()) return identifier.dump();
    return {};
}

}  // namespace

ZUNSendPhotoCollectionViewCell::ZUNSendPhotoCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    imageView_ = std::make_shared<UIImageView>(CGRect{{0, 0}, frame.size});
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

ZUNSendPhotoViewController::ZUNSendPhotoViewController() = default;
ZUNSendPhotoViewController::~ZUNSendPhotoViewController() = default;

void ZUNSendPhotoViewController::registerScene() {
    PlatformStoryboardRegistry::registerScene(
        kStoryboardName, kSceneIdentifier,
        []() -> std::shared_ptr<UIViewController> { return std::make_shared<ZUNSendPhotoViewController>(); });
}

std::string ZUNSendPhotoViewController::sendingIdentifierForTime(double secondsSince1970) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", secondsSince1970);
    return text;
}

void ZUNSendPhotoViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    const auto root = view();
    const CGFloat width = root->bounds().size.width;
    auto self = this->self<ZUNSendPhotoViewController>();
    std::weak_ptr<ZUNSendPhotoViewController> weak = self;

    // The description and its limits.
    textView_ = ZUNWarningLengthFlowTextView::initWithFrame(
        CGRect{{kSendPhotoMargin, kSendPhotoMargin}, {width - 2 * kSendPhotoMargin, kSendPhotoTextHeight}});
    textView_->setDelegate(std::static_pointer_cast<UITextViewDelegate>(self));
    const auto validators = ZUNInputValidatorModel::currentModel();
    limits_ = validators ? validators->displayWall : nullptr;
    if (limits_ && limits_->maxLength >= 1) textView_->setLengthThreshold(limits_->maxLength);
    root->addSubview(textView_);

    // The photos.
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize(CGSize{kSendPhotoItemSide, kSendPhotoItemSide});
    const CGFloat gridTop = kSendPhotoMargin * 2 + kSendPhotoTextHeight;
    collectionView_ = UICollectionView::initWithFrame(
        CGRect{{kSendPhotoMargin, gridTop}, {width - 2 * kSendPhotoMargin, kSendPhotoItemSide}}, layout);
    collectionView_->registerClass<ZUNSendPhotoCollectionViewCell>(ZUNSendPhotoCollectionViewCell::kReuseIdentifier);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(self));
    root->addSubview(collectionView_);

    style_ = ZUNStyleSheet::currentStyleSheet();
    uploadManager_ = ZUNUploadManager::manager();

    setAutomaticallyAdjustsScrollViewInsets(false);
    root->setBackgroundColor(style_->colorOfBackground());
    textView_->becomeFirstResponder();

    setTitle(std::string("发送照片"));
    auto item = navigationItem();
    item->setLeftBarButtonItem(UIBarButtonItem::initWithTitle("取消", UIBarButtonItemStylePlain, {},
                                                              bindWeak(weak, &ZUNSendPhotoViewController::cancel)));
    rightButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    rightButton_->setTitle("发送", UIControlStateNormal);
    rightButton_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    rightButton_->setTitleColor(style_->colorOfLighterText(), UIControlStateNormal);
    rightButton_->setTitleColor(style_->colorOfLessLightText(), UIControlStateHighlighted);
    rightButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    rightButton_->addTarget(nullptr, bindWeak(weak, &ZUNSendPhotoViewController::sendPhoto),
                            UIControlEventTouchUpInside);
    rightButton_->sizeToFit();
    auto space = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFixedSpace, {}, nullptr);
    space->setWidth(-10);
    item->setRightBarButtonItems({space, UIBarButtonItem::initWithCustomView(rightButton_)});
}

void ZUNSendPhotoViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidAppear(animated);
    if (textView_ && !textView_->isFirstResponder()) textView_->becomeFirstResponder();
}

void ZUNSendPhotoViewController::textViewDidChange(const std::shared_ptr<UITextView>& changed) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!rightButton_ || !changed) return;
    rightButton_->setEnabled(!limits_ || limits_->checkString(changed->text()) == ZUNInputValidatorResultValid);
}

void ZUNSendPhotoViewController::sendPhoto() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string desc = stringByTrimmingWhitespaceAndNewlines(textView_ ? textView_->text() : std::string());
    if (limits_) {
        const auto result = limits_->checkString(desc);
        if (result != ZUNInputValidatorResultValid) {
            ZUNProgressHUD::showErrorWithStatus(limits_->defaultDescriptionForResult(result));
            return;
        }
    }
    const auto wall = activity.lock();
    auto operation = std::make_shared<ZUNSendPhotoOperation>();
    operation->imageArray = imageArray;
    operation->wallId = wall ? sendPhotoIdentifierText(wall->identifier) : std::string();
    operation->desc = desc;
    operation->setIdentifier(sendingIdentifierForTime(NSDate::date().timeIntervalSince1970()));
    if (uploadManager_) uploadManager_->sendOperation(operation);
    if (sendAction) {
        sendAction(desc, imageArray, operation->identifier(), operation->wallId,
                   wall && wall->title ? *wall->title : std::string(), wall ? wall->endTime : 0);
    }
    leave();
}

void ZUNSendPhotoViewController::cancel() {
    ZUN_ASSERT_MAIN_THREAD();
    cancelAlert_ =
        std::make_shared<UIAlertView>(std::string(kCancelQuestion), std::nullopt,
                                      std::static_pointer_cast<UIAlertViewDelegate>(self<ZUNSendPhotoViewController>()),
                                      std::string("取消"), std::vector<std::string>{"确定"});
    cancelAlert_->show();
}

void ZUNSendPhotoViewController::alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert,
                                                               long buttonIndex) {
    ZUN_ASSERT_MAIN_THREAD();
    if (alert != cancelAlert_) return;
    cancelAlert_.reset();
    if (buttonIndex == 1) leave();
}

void ZUNSendPhotoViewController::leave() {
    if (textView_) textView_->resignFirstResponder();
    dismissViewControllerAnimated(true, nullptr);
}

NSInteger ZUNSendPhotoViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(imageArray.size());
}

std::shared_ptr<UICollectionViewCell> ZUNSendPhotoViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell =
        std::dynamic_pointer_cast<ZUNSendPhotoCollectionViewCell>(collectionView.dequeueReusableCellWithReuseIdentifier(
            ZUNSendPhotoCollectionViewCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    if (!cell->imageView()->superview()) cell->contentView()->addSubview(cell->imageView());
    const auto item = static_cast<std::size_t>(indexPath.item());
    cell->imageView()->setImage(item < imageArray.size() ? imageArray[item] : nullptr);
    return cell;
}

void ZUNSendPhotoViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& make = ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser;
    if (!make) {
        ZUNAppEventLog::shared().notAvailable("event", "ZUNSendPhotoViewController open browser", "photo browser");
        ZUNProgressHUD::showErrorWithStatus(std::string(ZUNPhotoBrowserNotAvailable));
        return;
    }
    ZUNPhotoBrowserServices::WebImageModels models;
    for (const auto& image : imageArray) {
        auto model = std::make_shared<ZUNWebImageModel>();
        model->image = image;
        models.push_back(std::move(model));
    }
    auto browser = make(std::move(models), static_cast<long>(indexPath.item()));
    if (!browser) return;
    browser->presentedWithImageZoomTransitionFromViewController(self<ZUNSendPhotoViewController>(),
                                                                self<ZUNSendPhotoViewController>());
}

CGRect ZUNSendPhotoViewController::windowFrameOfItem(NSInteger item) const {
    if (!collectionView_ || item < 0 || item >= static_cast<NSInteger>(imageArray.size())) return CGRectZero;
    const auto attributes = collectionView_->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0));
    if (!attributes) return CGRectZero;
    return collectionView_->convertRect(attributes->frame(), nullptr);
}

std::shared_ptr<UIImage> ZUNSendPhotoViewController::imageZoomTransitionSourceImage() {
    if (!collectionView_) return nullptr;
    const auto selected = collectionView_->indexPathsForSelectedItems();
    if (selected.empty()) return nullptr;
    const auto item = static_cast<std::size_t>(selected.front().item());
    return item < imageArray.size() ? imageArray[item] : nullptr;
}

CGRect ZUNSendPhotoViewController::imageZoomTransitionSourceImageFrame() {
    if (!collectionView_) return CGRectZero;
    const auto selected = collectionView_->indexPathsForSelectedItems();
    return selected.empty() ? CGRectZero : windowFrameOfItem(selected.front().item());
}

std::shared_ptr<UIImage> ZUNSendPhotoViewController::imageZoomTransitionSourceImageForContext(const Json& context) {
    const auto index =
        context.is_object() ? context.value(ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, Json()) : Json();
    if (!index.is_number_integer() || index.get<long long>() < 0) return nullptr;
    const auto item = static_cast<std::size_t>(index.get<long long>());
    return item < imageArray.size() ? imageArray[item] : nullptr;
}

CGRect ZUNSendPhotoViewController::imageZoomTransitionSourceImageFrameForContext(const Json& context) {
    const auto index =
        context.is_object() ? context.value(ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, Json()) : Json();
    if (!index.is_number_integer()) return CGRectZero;
    return windowFrameOfItem(static_cast<NSInteger>(index.get<long long>()));
}

std::shared_ptr<UIColor> ZUNSendPhotoViewController::imageZoomTransitionSourcePlaceholderColor() {
    return ZUNStyleSheet::currentStyleSheet()->defaultPlaceholderLightBackgroundColor();
}

std::shared_ptr<UIView> ZUNSendPhotoViewController::imageZoomTransitionSourcePlaceholderSuperview() {
    return view();
}

std::optional<UIViewContentMode> ZUNSendPhotoViewController::imageZoomTransitionSourceContentModeForContext(
    const Json&) {
    return UIViewContentModeScaleAspectFill;
}
