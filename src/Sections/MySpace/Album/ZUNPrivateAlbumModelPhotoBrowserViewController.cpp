#include "Sections/MySpace/Album/ZUNPrivateAlbumModelPhotoBrowserViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/MySpace/Album/ZUNUserInfoAlbumManager.h"

namespace {

constexpr const char* kAlbumPageOverlayName = "ZUNPrivateAlbumModelPhotoBrowserSupplementaryView";

// A length on the 720-point design.
CGFloat albumBrowserDesign(CGFloat length) {
    return UIScreen::mainScreen()->bounds().size.width * length / 720;
}

}  // namespace

// ---- Pages ----

ZUNPrivateAlbumModelBrowsable::ZUNPrivateAlbumModelBrowsable(std::shared_ptr<ZUNPrivateAlbumModel> model)
    : ZUNWebImageModelBrowsable(model), albumModel_(std::move(model)) {}

std::shared_ptr<ZUNPrivateAlbumModelBrowsable> ZUNPrivateAlbumModelBrowsable::initWithModel(
    std::shared_ptr<ZUNPrivateAlbumModel> model) {
    return std::make_shared<ZUNPrivateAlbumModelBrowsable>(std::move(model));
}

std::optional<ZUNSupplementaryViewClass> ZUNPrivateAlbumModelBrowsable::supplementaryViewClass() {
    return ZUNSupplementaryViewClass{
        kAlbumPageOverlayName, [] {
            return std::static_pointer_cast<ZUNPhotoBrowserCollectionViewCellSupplementaryView>(
                std::make_shared<ZUNPrivateAlbumModelPhotoBrowserSupplementaryView>());
        }};
}

// ---- Overlay ----

ZUNPrivateAlbumModelPhotoBrowserSupplementaryView::ZUNPrivateAlbumModelPhotoBrowserSupplementaryView() {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    progressLayer_ = std::make_shared<CAShapeLayer>();
    progressLayer_->setStrokeStart(0);
    progressLayer_->setFillColor(css->colorOfBlueTint()->CGColor());
    progressLayer_->setLineWidth(albumBrowserDesign(4));
    progressLayer_->setHidden(true);
    layer()->addSublayer(progressLayer_);

    retryUploadingButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    retryUploadingButton_->setImage(UIImage::imageNamed("ic_reload"), UIControlStateNormal);
    retryUploadingButton_->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    retryUploadingButton_->layer()->setCornerRadius(albumBrowserDesign(8));
    retryUploadingButton_->setHidden(true);
    retryUploadingButton_->addTarget(
        nullptr,
        [this](const std::shared_ptr<UIControl>&) {
            if (retryBlock) retryBlock();
        },
        UIControlEventTouchUpInside);
    addSubview(retryUploadingButton_);
}

ZUNPrivateAlbumModelPhotoBrowserSupplementaryView::~ZUNPrivateAlbumModelPhotoBrowserSupplementaryView() = default;

void ZUNPrivateAlbumModelPhotoBrowserSupplementaryView::drawBar() {
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    const CGFloat width = bounds().size.width;
    const CGFloat height = albumBrowserDesign(4);
    progressLayer_->setFrame(CGRectMake(0, 0, width, height));
    progressLayer_->setPath(UIBezierPath::bezierPathWithRect(CGRectMake(0, 0, width * percent_, height))->CGPath());
    CATransaction::commit();
}

void ZUNPrivateAlbumModelPhotoBrowserSupplementaryView::setPercent(double percent) {
    percent_ = percent;
    drawBar();
    progressLayer_->setHidden(percent == 1);
}

void ZUNPrivateAlbumModelPhotoBrowserSupplementaryView::setIsFailue(bool failed) {
    isFailue_ = failed;
    retryUploadingButton_->setHidden(!failed);
}

void ZUNPrivateAlbumModelPhotoBrowserSupplementaryView::layoutSubviews() {
    ZUNPhotoBrowserCollectionViewCellSupplementaryView::layoutSubviews();
    const CGRect area = bounds();
    const CGFloat side = albumBrowserDesign(120);
    retryUploadingButton_->setFrame(
        CGRectMake(CGRectGetMidX(area) - side / 2, CGRectGetMidY(area) - side / 2, side, side));
    drawBar();
}

void ZUNPrivateAlbumModelPhotoBrowserSupplementaryView::didAddToContentView(
    const std::shared_ptr<UIView>& contentView) {
    if (!contentView) return;
    setFrame(contentView->bounds());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setNeedsLayout();
}

void ZUNPrivateAlbumModelPhotoBrowserSupplementaryView::didSetPhotoBrowsable(
    const std::shared_ptr<ZUNPhotoBrowsable>& photo, const std::shared_ptr<ZUNPhotoBrowserViewController>&) {
    const auto page = std::dynamic_pointer_cast<ZUNPrivateAlbumModelBrowsable>(photo);
    const auto model = page ? page->albumModel() : nullptr;
    if (!model) return;
    setPercent(model->progress);
    setIsFailue(model->state == ZUNPrivateAlbumModel::Failed);
    std::weak_ptr<ZUNPrivateAlbumModel> weakModel = model;
    retryBlock = [weakModel] {
        if (auto record = weakModel.lock()) ZUNUserInfoAlbumManager::manager()->retryUploadWithItem(record);
    };
}

bool ZUNPrivateAlbumModelPhotoBrowserSupplementaryView::pointInside(CGPoint point,
                                                                    const std::shared_ptr<UIEvent>& event) {
    if (!isFailue_) return false;
    return CGRectContainsPoint(retryUploadingButton_->frame(), point) &&
           ZUNPhotoBrowserCollectionViewCellSupplementaryView::pointInside(point, event);
}

// ---- Browser ----

std::shared_ptr<ZUNPrivateAlbumModelPhotoBrowserViewController>
ZUNPrivateAlbumModelPhotoBrowserViewController::initWithCurrentIndex(long index) {
    Photos photos;
    if (const auto records = ZUNUserInfoAlbumManager::manager()->allItemsOfPrivateAlbumModel()) {
        for (const auto& record : *records) photos.push_back(ZUNPrivateAlbumModelBrowsable::initWithModel(record));
    }
    auto browser = std::make_shared<ZUNPrivateAlbumModelPhotoBrowserViewController>(
        PassKey<ZUNPrivateAlbumModelPhotoBrowserViewController>(), std::move(photos), index);
    browser->setSaveImageWhenLongPress(false);
    return browser;
}

ZUNPrivateAlbumModelPhotoBrowserViewController::ZUNPrivateAlbumModelPhotoBrowserViewController(
    PassKey<ZUNPrivateAlbumModelPhotoBrowserViewController>, Photos photos, long startIndex)
    : ZUNPhotoBrowserViewController(std::move(photos), startIndex) {}

ZUNPrivateAlbumModelPhotoBrowserViewController::~ZUNPrivateAlbumModelPhotoBrowserViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNPrivateAlbumModelPhotoBrowserViewController::viewDidLoad() {
    ZUNPhotoBrowserViewController::viewDidLoad();
    deleteButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    deleteButton_->setImage(UIImage::imageNamed("btn_delete_normal"), UIControlStateNormal);
    deleteButton_->setImage(UIImage::imageNamed("btn_delete_pressed_bg"), UIControlStateHighlighted);
    deleteButton_->setAccessibilityLabel(std::string("删除相片"));
    std::weak_ptr<ZUNPrivateAlbumModelPhotoBrowserViewController> weak =
        self<ZUNPrivateAlbumModelPhotoBrowserViewController>();
    deleteButton_->addTarget(nullptr,
                             bindWeak(weak, &ZUNPrivateAlbumModelPhotoBrowserViewController::deleteImageAction),
                             UIControlEventTouchUpInside);
    const CGFloat spacing = ZUNStyleSheet::currentStyleSheet()->lengthOfHorizontalSpacing2();
    deleteButton_->setFrame(CGRectMake(view()->bounds().size.width - spacing - 44, spacing, 44, 44));
    deleteButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleBottomMargin);
    view()->addSubview(deleteButton_);

    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<ZUNPrivateAlbumModelPhotoBrowserViewController>();
    center->addObserver(me, &ZUNPrivateAlbumModelPhotoBrowserViewController::uploadProgressChanged,
                        ZUNUserInfoAlbumNotificationUploadProgress);
    center->addObserver(me, &ZUNPrivateAlbumModelPhotoBrowserViewController::uploadStateChanged,
                        ZUNUserInfoAlbumNotificationUploadState);
}

std::shared_ptr<ZUNPrivateAlbumModelPhotoBrowserSupplementaryView>
ZUNPrivateAlbumModelPhotoBrowserViewController::viewForNotification(const NSNotification& notification) const {
    const auto model = ZUNUserInfoAlbumEntry::modelOfNotification(notification);
    if (ZUNUserInfoAlbumManager::manager()->indexOfItem(model) < 0) return nullptr;
    const long index = pageOfModel(model);
    if (index < 0) return nullptr;
    return std::dynamic_pointer_cast<ZUNPrivateAlbumModelPhotoBrowserSupplementaryView>(
        supplementaryViewAtIndex(index));
}

void ZUNPrivateAlbumModelPhotoBrowserViewController::uploadProgressChanged(const NSNotification& notification) {
    const double progress = ZUNUserInfoAlbumEntry::progressOfNotification(notification);
    if (progress < 0) return;
    if (const auto overlay = viewForNotification(notification)) overlay->setPercent(progress);
}

void ZUNPrivateAlbumModelPhotoBrowserViewController::uploadStateChanged(const NSNotification& notification) {
    const long state = ZUNUserInfoAlbumEntry::stateOfNotification(notification);
    if (state < 0) return;
    if (const auto overlay = viewForNotification(notification))
        overlay->setIsFailue(state == ZUNPrivateAlbumModel::Failed);
}

void ZUNPrivateAlbumModelPhotoBrowserViewController::deleteImageAction() {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = std::make_shared<ZUNActionSheet>(std::string(kDeleteQuestion));
    std::weak_ptr<ZUNPrivateAlbumModelPhotoBrowserViewController> weak =
        self<ZUNPrivateAlbumModelPhotoBrowserViewController>();
    sheet->addButtonWithStyle(2, "删除", bindWeak(weak, &ZUNPrivateAlbumModelPhotoBrowserViewController::deleteImage));
    sheet->addButtonWithStyle(1, "取消", nullptr);
    sheet->showInContainer(self<ZUNPrivateAlbumModelPhotoBrowserViewController>());
}

long ZUNPrivateAlbumModelPhotoBrowserViewController::pageOfModel(
    const std::shared_ptr<ZUNPrivateAlbumModel>& model) const {
    if (!model) return -1;
    for (std::size_t i = 0; i < photos().size(); ++i) {
        const auto page = std::dynamic_pointer_cast<ZUNPrivateAlbumModelBrowsable>(photos()[i]);
        if (page && page->albumModel() == model) return static_cast<long>(i);
    }
    return -1;
}

void ZUNPrivateAlbumModelPhotoBrowserViewController::deleteImage() {
    const long index = currentIndex();
    if (index < 0 || index == kNotFound || static_cast<std::size_t>(index) >= photos().size()) return;
    // The photo on screen, wherever the album now lists it (a refreshed
    // profile may have moved it since the browser opened).
    const auto page = std::dynamic_pointer_cast<ZUNPrivateAlbumModelBrowsable>(photos()[index]);
    auto album = ZUNUserInfoAlbumManager::manager();
    const long listed = page ? album->indexOfItem(page->albumModel()) : -1;
    if (listed >= 0) album->deleteAtIndex(static_cast<std::size_t>(listed));
    deletePhotoAtIndex(index);
    if (album->countOfItem() == 0) {
        if (auto presenter = presentingViewController()) presenter->dismissViewControllerAnimated(true, nullptr);
    }
}
