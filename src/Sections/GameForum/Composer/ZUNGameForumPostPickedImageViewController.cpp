#include "Sections/GameForum/Composer/ZUNGameForumPostPickedImageViewController.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/UIImageView+ZUNImageUploaderPlaceholder.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController+ImageUploader.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPicker.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNGameForumStyleSheet* gridSheet() {
    return ZUNGameForumStyleSheet::currentStyleSheet();
}

CGFloat gridGap() {
    return gridSheet()->postPickedImageRightMargin();
}

std::string gridHintText(std::int64_t maximum) {
    return "添加图片(0~" + std::to_string(maximum) + "张)";
}

}  // namespace

// MARK: Cell

ZUNGameForumPostPickedImageCollectionViewCell::ZUNGameForumPostPickedImageCollectionViewCell(CGRect frame)
    : ZUNPickedItemCollectionViewCell(frame) {
    createImageView();
}

void ZUNGameForumPostPickedImageCollectionViewCell::createImageView() {
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
    const CGFloat side = gridSheet()->postPickedImageSize();
    setView(imageView_, CGSizeMake(side, side), CGPointMake(0, gridGap() / 2));
}

void ZUNGameForumPostPickedImageCollectionViewCell::setData(const std::shared_ptr<ZUNImageUploader>& uploader) {
    zun_setImageUploader(imageView_, uploader, ZUNDefaultPlaceholderTypeLight, ZUNDefaultPlaceholderSizeSmall, nullptr);
}

// MARK: Grid

ZUNGameForumPostPickedImageViewController::ZUNGameForumPostPickedImageViewController() {
    setAutomaticallyAdjustsScrollViewInsets(false);
}

ZUNGameForumPostPickedImageViewController::~ZUNGameForumPostPickedImageViewController() {
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

void ZUNGameForumPostPickedImageViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    const auto& css = gridSheet();
    const CGFloat side = css->postPickedImageSize() + gridGap();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize(CGSizeMake(side, side));
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    layout->setSectionInset(UIEdgeInsetsMake(0, margin, 0, margin - gridGap()));

    const auto root = view();
    collectionView_ = std::make_shared<UICollectionView>(root->bounds(), layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setScrollEnabled(false);
    collectionView_->setScrollsToTop(false);
    collectionView_->setDataSource(self<ZUNGameForumPostPickedImageViewController>());
    collectionView_->setDelegate(self<ZUNGameForumPostPickedImageViewController>());
    collectionView_->registerClass<ZUNGameForumPostPickedImageCollectionViewCell>(kImageCellIdentifier);
    collectionView_->registerClass<UICollectionViewCell>(kPlainCellIdentifier);
    root->addSubview(collectionView_);
    ConstraintBuilder::make(collectionView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });

    addImageHintLabel_ = std::make_shared<UILabel>();
    addImageHintLabel_->setTextColor(css->colorOfLessDarkText());
    addImageHintLabel_->setFont(css->fontOfH6());
    addImageHintLabel_->setText(gridHintText(maximumPickedImageCount));
    root->addSubview(addImageHintLabel_);
    updateHintLabel();
}

void ZUNGameForumPostPickedImageViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    updateHintLabel();
}

// MARK: Images

void ZUNGameForumPostPickedImageViewController::setImages(Images images) {
    ZUN_ASSERT_MAIN_THREAD();
    images_ = std::move(images);
    if (collectionView_) collectionView_->reloadData();
    imagesChanged();
}

void ZUNGameForumPostPickedImageViewController::appendImages(const Images& images) {
    ZUN_ASSERT_MAIN_THREAD();
    if (images.empty()) return;
    const auto oldCount = static_cast<NSInteger>(images_.size());
    const bool hadAddItem = hasAddItem();
    images_.insert(images_.end(), images.begin(), images.end());
    if (collectionView_ && isViewLoaded()) {
        const auto newCount = static_cast<NSInteger>(images_.size());
        const bool reachedMaximum = newCount == maximumPickedImageCount;
        collectionView_->performBatchUpdates([&] {
            if (hadAddItem && reachedMaximum)
                collectionView_->deleteItemsAtIndexPaths({NSIndexPath::indexPathForItem(oldCount, 0)});
            std::vector<NSIndexPath> inserted;
            for (NSInteger i = oldCount; i < newCount; ++i) inserted.push_back(NSIndexPath::indexPathForItem(i, 0));
            collectionView_->insertItemsAtIndexPaths(inserted);
        });
    }
    imagesChanged();
}

void ZUNGameForumPostPickedImageViewController::deleteImageAt(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= static_cast<long>(images_.size())) return;
    const bool hadAddItem = hasAddItem();
    images_.erase(images_.begin() + index);
    if (collectionView_ && isViewLoaded()) {
        collectionView_->performBatchUpdates([&] {
            collectionView_->deleteItemsAtIndexPaths({NSIndexPath::indexPathForItem(index, 0)});
            if (!hadAddItem && hasAddItem()) {
                collectionView_->insertItemsAtIndexPaths(
                    {NSIndexPath::indexPathForItem(static_cast<NSInteger>(images_.size()), 0)});
            }
        });
    }
    imagesChanged();
}

void ZUNGameForumPostPickedImageViewController::imagesChanged() {
    if (imagesChangedBlock) imagesChangedBlock();
    updateHintLabel();
}

void ZUNGameForumPostPickedImageViewController::updateHintLabel() {
    if (!addImageHintLabel_ || !collectionView_) return;
    addImageHintLabel_->sizeToFit();
    CGRect item = CGRectZero;
    if (collectionView_->numberOfItemsInSection(0) > 0) {
        if (auto attributes = collectionView_->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)))
            item = collectionView_->convertRect(attributes->frame(), view());
    }
    CGRect frame = addImageHintLabel_->frame();
    frame.origin.x = CGRectGetMaxX(item) + gridGap();
    frame.origin.y = CGRectGetMidY(item) - frame.size.height / 2;
    addImageHintLabel_->setFrame(frame);
    addImageHintLabel_->setAlpha(images_.empty() ? 1 : 0);
}

CGFloat ZUNGameForumPostPickedImageViewController::intrinsicHeight() const {
    const auto items = static_cast<std::int64_t>(images_.size()) + (hasAddItem() ? 1 : 0);
    const std::int64_t rows = (items + 4) / 5;
    if (rows == 0) return 0;
    const CGFloat itemHeight = gridSheet()->postPickedImageSize() + gridGap();
    return rows * itemHeight + (rows - 1) * 0;
}

bool ZUNGameForumPostPickedImageViewController::validHitPoint(CGPoint point) const {
    if (!collectionView_) return false;
    const auto root = collectionView_->superview();
    if (!root) return false;
    return collectionView_->indexPathForItemAtPoint(collectionView_->convertPointFrom(point, root)).has_value();
}

// MARK: Adding

void ZUNGameForumPostPickedImageViewController::addImageButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameForumPostPickedImageViewController> weakSelf =
        self<ZUNGameForumPostPickedImageViewController>();
    ZUNPhotoPicker::picker()->pickPhotoFromViewController(
        self<UIViewController>(), static_cast<long>(maximumPickedImageCount - static_cast<long>(images_.size())),
        [weakSelf](const std::optional<std::vector<std::shared_ptr<ZUNAPCAsset>>>& assets) {
            auto controller = weakSelf.lock();
            if (!controller || !assets || assets->empty()) return;
            Images uploaders;
            for (const auto& asset : *assets) {
                if (auto uploader = ZUNImageUploader::initWithAsset(asset)) uploaders.push_back(uploader);
            }
            controller->appendImages(uploaders);
        });
}

// MARK: Data source and delegate

NSInteger ZUNGameForumPostPickedImageViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(images_.size()) + (hasAddItem() ? 1 : 0);
}

std::shared_ptr<UICollectionViewCell> ZUNGameForumPostPickedImageViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    const long item = indexPath.item();
    if (item < static_cast<long>(images_.size())) {
        auto cell = std::dynamic_pointer_cast<ZUNGameForumPostPickedImageCollectionViewCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(kImageCellIdentifier, indexPath));
        cell->setData(images_[static_cast<std::size_t>(item)]);
        std::weak_ptr<ZUNGameForumPostPickedImageViewController> weakSelf =
            self<ZUNGameForumPostPickedImageViewController>();
        std::weak_ptr<ZUNGameForumPostPickedImageCollectionViewCell> weakCell = cell;
        cell->deleteBlock = [weakSelf, weakCell] {
            auto controller = weakSelf.lock();
            auto current = weakCell.lock();
            if (!controller || !current || !controller->collectionView_) return;
            if (auto path = controller->collectionView_->indexPathForCell(*current))
                controller->deleteImageAt(static_cast<long>(path->item()));
        };
        return cell;
    }
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kPlainCellIdentifier, indexPath);
    const auto content = cell->contentView();
    if (!content->viewWithTag(addButtonCellTag())) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setImage(UIImage::imageNamed("btn_addpicture"), UIControlStateNormal);
        button->setImage(UIImage::imageNamed("btn_addpicture_pressed"), UIControlStateHighlighted);
        button->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentFill);
        button->setContentVerticalAlignment(UIControlContentVerticalAlignmentFill);
        zun_addTransitionToNormalStateBehavior(button);
        std::weak_ptr<ZUNGameForumPostPickedImageViewController> weakSelf =
            self<ZUNGameForumPostPickedImageViewController>();
        button->addTarget(self<NSObject>(),
                          bindWeak(weakSelf, &ZUNGameForumPostPickedImageViewController::addImageButtonTouched),
                          UIControlEventTouchUpInside);
        button->setTag(addButtonCellTag());
        content->addSubview(button);
        ConstraintBuilder::make(button, [&](ConstraintMaker& make) {
            make.edges().equalTo(content).insets(UIEdgeInsetsMake(gridGap(), 0, 0, gridGap()));
        });
    }
    return cell;
}

void ZUNGameForumPostPickedImageViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const long index = indexPath.item();
    if (index < 0 || index >= static_cast<long>(images_.size())) return;
    auto browser = imageUploaderPhotoBrowserViewControllerForImageUploaders(images_, index);
    if (!browser) return;
    presentingSourceIndex_ = index;
    presentedBrowser_ = browser;
    if (willPresentImageBlock) willPresentImageBlock();
    std::weak_ptr<ZUNGameForumPostPickedImageViewController> weakSelf =
        self<ZUNGameForumPostPickedImageViewController>();
    browser->willExitByTapped = [weakSelf] {
        auto controller = weakSelf.lock();
        if (!controller || !controller->collectionView_) return;
        for (const auto& path : controller->collectionView_->indexPathsForSelectedItems())
            controller->collectionView_->deselectItemAtIndexPath(path, true);
    };
    browser->didExitByTapped = [weakSelf] {
        auto controller = weakSelf.lock();
        if (controller && controller->didDismissImageBlock) controller->didDismissImageBlock();
    };
    browser->presentedWithImageZoomTransitionFromViewController(self<UIViewController>(), self<NSObject>());
}

// MARK: Zoom transition source

long ZUNGameForumPostPickedImageViewController::indexForContext(const Json& context) const {
    if (context.is_object()) {
        auto found = context.find(ZUNPhotoBrowserViewControllerZoomTransitionIndexKey);
        if (found != context.end() && found->is_number_integer())
            return static_cast<long>(JsonNumber::integerValue(*found));
    }
    return presentingSourceIndex_;
}

std::shared_ptr<ZUNGameForumPostPickedImageCollectionViewCell>
ZUNGameForumPostPickedImageViewController::visibleImageCell(long index) const {
    if (!collectionView_ || index < 0) return nullptr;
    return std::dynamic_pointer_cast<ZUNGameForumPostPickedImageCollectionViewCell>(
        collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
}

std::shared_ptr<UIImage> ZUNGameForumPostPickedImageViewController::imageForIndex(long index) const {
    if (index >= 0 && index < static_cast<long>(images_.size())) {
        const auto& uploader = images_[static_cast<std::size_t>(index)];
        if (uploader && uploader->image()) return uploader->image();
    }
    if (auto cell = visibleImageCell(index)) return cell->imageView()->image();
    return nullptr;
}

CGRect ZUNGameForumPostPickedImageViewController::frameForIndex(long index) const {
    auto cell = visibleImageCell(index);
    if (!cell) return CGRectZero;
    const auto& imageView = cell->imageView();
    return imageView->convertRect(imageView->bounds(), nullptr);
}

std::shared_ptr<UIImage> ZUNGameForumPostPickedImageViewController::imageZoomTransitionSourceImage() {
    return imageForIndex(presentingSourceIndex_);
}

CGRect ZUNGameForumPostPickedImageViewController::imageZoomTransitionSourceImageFrame() {
    return frameForIndex(presentingSourceIndex_);
}

CGRect ZUNGameForumPostPickedImageViewController::imageZoomTransitionSourceImageFrameForContext(const Json& context) {
    return frameForIndex(indexForContext(context));
}

std::shared_ptr<UIImage> ZUNGameForumPostPickedImageViewController::imageZoomTransitionSourceImageForContext(
    const Json& context) {
    return imageForIndex(indexForContext(context));
}

std::optional<UIViewContentMode> ZUNGameForumPostPickedImageViewController::imageZoomTransitionSourceContentMode() {
    return UIViewContentModeScaleAspectFill;
}

std::optional<UIViewContentMode>
ZUNGameForumPostPickedImageViewController::imageZoomTransitionSourceContentModeForContext(const Json&) {
    return UIViewContentModeScaleAspectFill;
}
