#include "General/Navigation/ZUNJumpBackSelectionViewController.h"

#include <algorithm>
#include <cmath>

#include "General/Controls/UIView+Snapshot.h"
#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"
#include "General/Navigation/ZUNJumpBackCollectionViewFlowLayout.h"
#include "General/Navigation/ZUNJumpBackNavigationCollectionViewCell.h"
#include "General/Navigation/ZUNJumpBackNavigationDummyTransition.h"
#include "General/Navigation/ZUNJumpBackNavigationSelectionIndicatorView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/ImageEffects/UIImage+ImageEffects.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

const char* const kJumpBackCellIdentifier = "ZUNJumpBackNavigationCollectionViewCell";

std::shared_ptr<UIImage> jumpBackDarkCopy(const std::shared_ptr<UIImage>& image) {
    return image ? applyDarkEffect(*image) : nullptr;
}

}  // namespace

std::shared_ptr<ZUNJumpBackSelectionViewController> ZUNJumpBackSelectionViewController::initWithNavigationController(
    const std::shared_ptr<UINavigationController>& navigation) {
    auto selector = std::make_shared<ZUNJumpBackSelectionViewController>(
        PassKey<ZUNJumpBackSelectionViewController>(), std::make_shared<ZUNJumpBackCollectionViewFlowLayout>());
    selector->navigation_ = navigation;
    selector->prepare();
    selector->exsiting_ = kNoChoice;
    return selector;
}

ZUNJumpBackSelectionViewController::ZUNJumpBackSelectionViewController(PassKey<ZUNJumpBackSelectionViewController>,
                                                                       std::shared_ptr<UICollectionViewLayout> layout)
    : UICollectionViewController(std::move(layout)) {}

ZUNJumpBackSelectionViewController::~ZUNJumpBackSelectionViewController() = default;

void ZUNJumpBackSelectionViewController::loadView() {
    // A fixed full-screen root: the strip scrolls inside it while the
    // background, the indicator and the transition image stay in place.
    UICollectionViewController::loadView();
    auto collection = collectionView();
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->bounds());
    collection->setFrame(root->bounds());
    collection->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(collection);
    setView(root);
}

void ZUNJumpBackSelectionViewController::viewDidLoad() {
    UICollectionViewController::viewDidLoad();
    createComponents();
}

void ZUNJumpBackSelectionViewController::createComponents() {
    auto root = view();
    auto collection = collectionView();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    root->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfTopLevelNavigationBackground());

    backgroundImageView_ = std::make_shared<UIImageView>(CGRectZero);
    root->insertSubviewBelowSubview(backgroundImageView_, collection);
    ConstraintBuilder::make(backgroundImageView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });

    collection->registerClass<ZUNJumpBackNavigationCollectionViewCell>(kJumpBackCellIdentifier);
    collection->setDecelerationRate(UIScrollViewDecelerationRateFast);
    collection->setBackgroundColor(UIColor::clearColor());
    collection->setShowsHorizontalScrollIndicator(false);
    collection->setAlwaysBounceHorizontal(true);
    collection->setBounces(true);

    selectionIndicatorView_ = std::make_shared<ZUNJumpBackNavigationSelectionIndicatorView>(CGRectZero);
    root->addSubview(selectionIndicatorView_);

    std::weak_ptr<ZUNJumpBackSelectionViewController> weak = self<ZUNJumpBackSelectionViewController>();
    indicatorLeftButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    indicatorLeftButton_->addTarget(shared_from_this(),
                                    bindWeak(weak, &ZUNJumpBackSelectionViewController::touchIndicatorLeftButton),
                                    UIControlEventTouchUpInside);
    root->addSubview(indicatorLeftButton_);
    indicatorRightButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    indicatorRightButton_->addTarget(shared_from_this(),
                                     bindWeak(weak, &ZUNJumpBackSelectionViewController::touchIndicatorRightButton),
                                     UIControlEventTouchUpInside);
    root->addSubview(indicatorRightButton_);

    transitionImageView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, screen.size.width, screen.size.height));
    root->addSubview(transitionImageView_);

    transition_ = std::make_shared<ZUNJumpBackNavigationDummyTransition>();
    setModalPresentationStyle(UIModalPresentationCustom);
    setTransitioningDelegate(transition_);
}

void ZUNJumpBackSelectionViewController::viewDidAppear(bool animated) {
    UICollectionViewController::viewDidAppear(animated);
    scrollToLastItem();
    beginAnimation();
}

void ZUNJumpBackSelectionViewController::viewDidLayoutSubviews() {
    UICollectionViewController::viewDidLayoutSubviews();
    layoutSelectionIndicatorView();
}

// The capture.

void ZUNJumpBackSelectionViewController::prepare() {
    auto navigation = navigation_.lock();
    if (!navigation || navigation->viewControllers().empty()) return;
    view();
    const auto& stack = navigation->viewControllers();
    const auto count = std::int64_t(stack.size());
    pages_.assign(stack.begin(), stack.end());
    snapshotImages_.assign(stack.size(), nullptr);
    blurrySnapshotImages_ = snapshotImages_;

    createImagesForItem(count - 1);
    setBackgroundImageForItem(count - 1);
    for (const auto& page : stack) page->view()->layoutIfNeeded();

    // The lower pages, newest first, one per main-queue turn so that the
    // selector opens at once.
    pendingCaptures_ = count - 1;
    if (count > 1) captureNextLowerPage(count - 2);

    selectionIndicatorView_->setTotal(count);
    transitionImageView_->setImage(snapshotImages_.back());
}

void ZUNJumpBackSelectionViewController::captureNextLowerPage(std::int64_t index) {
    std::weak_ptr<ZUNJumpBackSelectionViewController> weak = self<ZUNJumpBackSelectionViewController>();
    dispatch_async(dispatch_get_main_queue(), [weak, index] {
        auto me = weak.lock();
        if (!me) return;
        auto image = me->takeSnapshotForItem(index);
        if (index > 0) me->captureNextLowerPage(index - 1);
        if (!image) {
            --me->pendingCaptures_;
            return;
        }
        // The blur reads only the image; the lists are written on the main
        // queue.
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak, index, image] {
            auto blurry = jumpBackDarkCopy(image);
            dispatch_async(dispatch_get_main_queue(), [weak, index, image, blurry] {
                auto selector = weak.lock();
                if (!selector) return;
                selector->storeImages(index, image, blurry);
                --selector->pendingCaptures_;
                auto collection = selector->collectionView();
                const NSIndexPath path = NSIndexPath::indexPathForItem(long(index), 0);
                if (auto cell = std::dynamic_pointer_cast<ZUNJumpBackNavigationCollectionViewCell>(
                        collection->cellForItemAtIndexPath(path)))
                    cell->setImage(image, true);
                else
                    collection->reloadItemsAtIndexPaths({path});
            });
        });
    });
}

std::shared_ptr<UIImage> ZUNJumpBackSelectionViewController::takeSnapshotForItem(std::int64_t index) {
    if (index < 0 || size_t(index) >= pages_.size()) return nullptr;
    auto page = pages_[size_t(index)].lock();
    if (!page) return nullptr;
    const bool last = size_t(index) + 1 == pages_.size();
    if (last && page->isViewLoaded() && std::dynamic_pointer_cast<UITableView>(page->view())) {
        if (auto window = page->view()->window()) return snapshotImage(window);
    }
    if (auto willTakeSnapshot = zun_jumpBackWillTakeSnapshot(*page)) willTakeSnapshot();
    return snapshotImage(page->view());
}

void ZUNJumpBackSelectionViewController::createImagesForItem(std::int64_t index) {
    auto image = takeSnapshotForItem(index);
    if (image) storeImages(index, image, jumpBackDarkCopy(image));
}

void ZUNJumpBackSelectionViewController::storeImages(std::int64_t index, std::shared_ptr<UIImage> image,
                                                     std::shared_ptr<UIImage> blurry) {
    if (index < 0 || size_t(index) >= snapshotImages_.size()) return;
    snapshotImages_[size_t(index)] = std::move(image);
    blurrySnapshotImages_[size_t(index)] = std::move(blurry);
}

// Data source and delegate.

NSInteger ZUNJumpBackSelectionViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return NSInteger(snapshotImages_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNJumpBackSelectionViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNJumpBackNavigationCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kJumpBackCellIdentifier, indexPath));
    if (!cell) return nullptr;
    const auto index = size_t(indexPath.item());
    cell->setImage(index < snapshotImages_.size() ? snapshotImages_[index] : nullptr);
    std::optional<std::string> title;
    if (index < pages_.size())
        if (auto page = pages_[index].lock()) title = ZUNJumpBackPageName(*page, false);
    cell->setTitle(title);
    return cell;
}

void ZUNJumpBackSelectionViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    if (exsiting_ != kNoChoice) return;
    view()->setUserInteractionEnabled(false);
    exsiting_ = indexPath.item();
    if (!scrollToItemAtIndex(exsiting_, true)) endAnimation();
}

void ZUNJumpBackSelectionViewController::scrollViewDidScroll(UIScrollView&) {
    if (!selectionIndicatorView_) return;
    selectionIndicatorView_->setCurrent(currentItemIndex());
    layoutSelectionIndicatorView();
}

void ZUNJumpBackSelectionViewController::scrollViewDidEndDecelerating(UIScrollView&) {
    setBackgroundImageForItem(centredItem());
}

void ZUNJumpBackSelectionViewController::scrollViewDidEndScrollingAnimation(UIScrollView&) {
    if (exsiting_ == kNoChoice) return;
    endAnimation();
}

// Position and scrolling.

double ZUNJumpBackSelectionViewController::currentItemIndex() {
    auto layout = std::static_pointer_cast<ZUNJumpBackCollectionViewFlowLayout>(collectionViewLayout());
    const CGRect bounds = collectionView()->bounds();
    return (CGRectGetMidX(bounds) - layout->sectionInset().left - layout->itemSize().width / 2) / layout->pitch() + 1;
}

std::int64_t ZUNJumpBackSelectionViewController::centredItem() {
    const auto last = std::int64_t(snapshotImages_.size()) - 1;
    const auto k = std::int64_t(std::lround(currentItemIndex())) - 1;
    return std::clamp<std::int64_t>(k, 0, std::max<std::int64_t>(last, 0));
}

bool ZUNJumpBackSelectionViewController::scrollToItemAtIndex(std::int64_t index, bool animated) {
    auto layout = std::static_pointer_cast<ZUNJumpBackCollectionViewFlowLayout>(collectionViewLayout());
    auto collection = collectionView();
    const CGPoint old = collection->contentOffset();
    const CGPoint target = CGPointMake(double(index) * layout->pitch() + layout->sectionInset().left +
                                           layout->itemSize().width / 2 - collection->bounds().size.width / 2,
                                       0);
    const bool changes = old.x != target.x || old.y != 0;
    collection->setContentOffset(target, animated);
    return changes;
}

void ZUNJumpBackSelectionViewController::scrollToLastItem() {
    if (snapshotImages_.empty()) return;
    scrollToItemAtIndex(std::int64_t(snapshotImages_.size()) - 1, false);
}

void ZUNJumpBackSelectionViewController::layoutSelectionIndicatorView() {
    if (!selectionIndicatorView_) return;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGSize size = selectionIndicatorView_->intrinsicContentSize();
    CGRect frame = CGRectMake(0, 0, size.width + 4, size.height + 4);
    frame.origin.x = (screen.width - frame.size.width) / 2;
    frame.origin.y = screen.height * 7 / 8 - frame.size.height / 2;
    selectionIndicatorView_->setFrame(frame);
    const CGRect current = selectionIndicatorView_->convertRect(selectionIndicatorView_->currentRect(), nullptr);
    if (CGRectGetMinX(current) < 0)
        frame.origin.x -= CGRectGetMinX(current);
    else if (CGRectGetMaxX(current) > screen.width)
        frame.origin.x -= CGRectGetMaxX(current) - screen.width;
    selectionIndicatorView_->setFrame(frame);

    const CGRect f = selectionIndicatorView_->convertRect(selectionIndicatorView_->bounds(), nullptr);
    const double leftX = std::max<double>(CGRectGetMinX(f), 0);
    const double leftWidth = screen.width / 2 - leftX;
    indicatorLeftButton_->setFrame(CGRectMake(leftX, CGRectGetMinY(f), leftWidth, f.size.height));
    indicatorRightButton_->setFrame(CGRectMake(screen.width / 2, CGRectGetMinY(f), leftWidth, f.size.height));
}

void ZUNJumpBackSelectionViewController::setBackgroundImageForItem(std::int64_t index) {
    if (!backgroundImageView_) return;
    std::shared_ptr<UIImage> image;
    if (index >= 0 && size_t(index) < blurrySnapshotImages_.size()) image = blurrySnapshotImages_[size_t(index)];
    auto background = backgroundImageView_;
    UIView::transitionWithView(
        background, 0.25, UIViewAnimationOptionTransitionCrossDissolve,
        [background, image] { background->setImage(image); }, nullptr);
}

void ZUNJumpBackSelectionViewController::touchIndicatorLeftButton() {
    auto collection = collectionView();
    if (collection->isTracking() || collection->isDragging() || collection->isDecelerating()) return;
    scrollToItemAtIndex(std::max<std::int64_t>(centredItem() - 1, 0), true);
}

void ZUNJumpBackSelectionViewController::touchIndicatorRightButton() {
    auto collection = collectionView();
    if (collection->isTracking() || collection->isDragging() || collection->isDecelerating()) return;
    const auto k = centredItem();
    const auto last = std::int64_t(snapshotImages_.size()) - 1;
    scrollToItemAtIndex(k < last ? k + 1 : k, true);
}

void ZUNJumpBackSelectionViewController::setIndicatorButtonsEnabled(bool enabled) {
    indicatorLeftButton_->setEnabled(enabled);
    indicatorRightButton_->setEnabled(enabled);
}

// Animations.

void ZUNJumpBackSelectionViewController::beginAnimation() {
    auto root = view();
    auto image = snapshotImages_.empty() ? nullptr : snapshotImages_.back();
    auto transitionView = transitionImageView_;
    transitionView->setImage(image);
    transitionView->setTransform(CGAffineTransformIdentity);
    transitionView->sizeToFit();
    transitionView->setCenter(CGPointMake(CGRectGetMidX(root->bounds()), CGRectGetMidY(root->bounds())));
    transitionView->setHidden(false);
    root->setUserInteractionEnabled(false);
    std::weak_ptr<UIView> weakRoot = root;
    UIView::animateWithDuration(
        0.4, [transitionView] { transitionView->setTransform(CGAffineTransformMakeScale(0.5, 0.5)); },
        [transitionView, weakRoot](bool) {
            transitionView->setHidden(true);
            if (auto view = weakRoot.lock()) view->setUserInteractionEnabled(true);
        });
}

void ZUNJumpBackSelectionViewController::endAnimation() {
    std::shared_ptr<UIImage> image;
    if (exsiting_ >= 0 && size_t(exsiting_) < snapshotImages_.size()) image = snapshotImages_[size_t(exsiting_)];
    if (!image) {
        finishChoice();
        return;
    }
    auto root = view();
    auto transitionView = transitionImageView_;
    transitionView->setImage(image);
    transitionView->setTransform(CGAffineTransformIdentity);
    transitionView->sizeToFit();
    transitionView->setCenter(CGPointMake(CGRectGetMidX(root->bounds()), CGRectGetMidY(root->bounds())));
    transitionView->setTransform(CGAffineTransformMakeScale(0.5, 0.5));
    transitionView->setHidden(false);
    std::weak_ptr<ZUNJumpBackSelectionViewController> weak = self<ZUNJumpBackSelectionViewController>();
    UIView::animateWithDuration(
        0.4, [transitionView] { transitionView->setTransform(CGAffineTransformIdentity); },
        bindWeak(weak, &ZUNJumpBackSelectionViewController::finishChoice));
}

void ZUNJumpBackSelectionViewController::finishChoice() {
    auto self = this->self<ZUNJumpBackSelectionViewController>();  // lives through the dismissal
    if (exsiting_ >= 0 && size_t(exsiting_) < pages_.size()) {
        if (auto page = pages_[size_t(exsiting_)].lock())
            if (auto willAppear = zun_jumpBackWillAppear(*page)) willAppear();
    }
    if (auto presenter = presentingViewController()) presenter->dismissViewControllerAnimated(false, [] {});
    if (jumpBackSelected) jumpBackSelected(exsiting_);
}
