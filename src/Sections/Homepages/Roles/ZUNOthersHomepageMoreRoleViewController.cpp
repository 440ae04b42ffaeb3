#include "Sections/Homepages/Roles/ZUNOthersHomepageMoreRoleViewController.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Homepages/Model/ZUNBaseRoleModel.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"

namespace {

CGFloat moreRoleUnits(CGFloat n) {
    return UIScreen::mainScreen()->bounds().size.width * n / 720.0;
}

}  // namespace

// ---- Row ----

ZUNOtherHomepageMoreRoleCell::ZUNOtherHomepageMoreRoleCell(CGRect frame) : UICollectionViewCell(frame) {
    setup();
}

void ZUNOtherHomepageMoreRoleCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    setup();
}

void ZUNOtherHomepageMoreRoleCell::setup() {
    if (gameRoleView_) gameRoleView_->removeFromSuperview();
    gameRoleView_ = ZUNGameRoleView::create();
    contentView()->addSubview(gameRoleView_);
    ConstraintBuilder::make(gameRoleView_, [&](ConstraintMaker& make) { make.edges().equalTo(contentView()); });
}

void ZUNOtherHomepageMoreRoleCell::updateRoleInfo(const ZUNGameRoleViewRole& info) {
    const auto& view = gameRoleView();
    if (info.role) {
        view->nicknameLabel()->setText(info.role->name);
        view->levelLabel()->setText(info.role->levelString);
        view->serverAreaLabel()->setText(info.role->server);
    }
    view->upBangTextField()->setHidden(!info.onBoard);
    if (info.role && info.role->icon) {
        if (const auto url = NSURL::URLWithString(*info.role->icon)) {
            std::weak_ptr<ZUNOtherHomepageMoreRoleCell> weak = self<ZUNOtherHomepageMoreRoleCell>();
            std::weak_ptr<ZUNGameRoleView> shownView = view;
            ZUNWebImageManager::sharedManager()->downloadImageWithURL(
                url, 0, nullptr,
                [weak, shownView](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, bool finished,
                                  const std::optional<NSURL>&) {
                    auto cell = weak.lock();
                    auto roleView = shownView.lock();
                    // A row reused meanwhile shows another role on a new view.
                    if (!cell || !roleView || roleView != cell->gameRoleView_ || !image || !finished) return;
                    roleView->roleLayers().front()->setContentsImage(image->CGImage());
                });
        }
    }
    view->setRoleCount(1);
}

void ZUNOtherHomepageMoreRoleCell::setGradientColors(const std::vector<std::string>& colors) {
    gameRoleView()->setGradientColors(colors);
}

// ---- Pop-up ----

std::shared_ptr<ZUNOthersHomepageMoreRoleViewController> ZUNOthersHomepageMoreRoleViewController::initWithRoles(
    std::vector<ZUNGameRoleViewRole> roles, std::vector<std::string> colors) {
    return std::make_shared<ZUNOthersHomepageMoreRoleViewController>(PassKey<ZUNOthersHomepageMoreRoleViewController>(),
                                                                     std::move(roles), std::move(colors));
}

ZUNOthersHomepageMoreRoleViewController::ZUNOthersHomepageMoreRoleViewController(
    PassKey<ZUNOthersHomepageMoreRoleViewController>, std::vector<ZUNGameRoleViewRole> roles,
    std::vector<std::string> colors)
    : roles_(std::move(roles)), colors_(std::move(colors)) {}

ZUNOthersHomepageMoreRoleViewController::~ZUNOthersHomepageMoreRoleViewController() = default;

void ZUNOthersHomepageMoreRoleViewController::setHiddenClose(bool hidden) {
    hiddenClose_ = hidden;
    if (closeButton_) closeButton_->setHidden(hidden);
}

void ZUNOthersHomepageMoreRoleViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    const auto background = colorWithHexString(colors_.size() >= 2 ? colors_[1] : kDefaultBackgroundColor, 0.9);
    view()->setBackgroundColor(background ? background : colorWithHexString(kDefaultBackgroundColor, 0.9));
    setupCollectionView();
    setupCloseButton();
}

void ZUNOthersHomepageMoreRoleViewController::setupCollectionView() {
    auto flow = std::make_shared<UICollectionViewFlowLayout>();
    flow->setScrollDirection(UICollectionViewScrollDirectionVertical);
    flow->setItemSize(CGSizeMake(UIScreen::mainScreen()->bounds().size.width, moreRoleUnits(520)));
    collectionView_ = std::make_shared<ZUNUICollectionView>(CGRectZero, flow);
    const auto me = self<ZUNOthersHomepageMoreRoleViewController>();
    collectionView_->setDelegate(me);
    collectionView_->setDataSource(me);
    collectionView_->setContentInset(UIEdgeInsetsMake(moreRoleUnits(88), 0, moreRoleUnits(70), 0));
    collectionView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
    collectionView_->registerClass<ZUNOtherHomepageMoreRoleCell>(kCellIdentifier);
    view()->addSubview(collectionView_);
    ConstraintBuilder::make(collectionView_, [&](ConstraintMaker& make) { make.edges().equalTo(view()); });
}

void ZUNOthersHomepageMoreRoleViewController::setupCloseButton() {
    animation_ = 0.3;
    scale_ = 2.0;
    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setFrame(CGRectMake(0, 0, moreRoleUnits(99), moreRoleUnits(99)));
    closeButton_->setImage(UIImage::imageNamed("fab_close_normal"), UIControlStateNormal);
    closeButton_->setImage(UIImage::imageNamed("fab_close_pressed"), UIControlStateHighlighted);
    std::weak_ptr<ZUNOthersHomepageMoreRoleViewController> weak = self<ZUNOthersHomepageMoreRoleViewController>();
    closeButton_->addTarget(nullptr, bindWeak(weak, &ZUNOthersHomepageMoreRoleViewController::close),
                            UIControlEventTouchUpInside, "close");
    closeButton_->setHidden(hiddenClose_);
    view()->addSubview(closeButton_);
    const auto container = view();
    ConstraintBuilder::make(closeButton_, [&](ConstraintMaker& make) {
        make.size().equalTo(CGSizeMake(moreRoleUnits(72), moreRoleUnits(72)));
        make.bottom().equalTo(ViewAttribute::bottom(container)).offset(-moreRoleUnits(40));
        make.centerX().equalTo(container);
    });
}

void ZUNOthersHomepageMoreRoleViewController::show() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    const auto shown = view();
    window->addSubview(shown);
    keepAlive_ = self<ZUNOthersHomepageMoreRoleViewController>();
    shown->setFrame(CGRectMake(0, 0, window->bounds().size.width, window->bounds().size.height));
    shown->layoutIfNeeded();
    shown->setAlpha(0);
    shown->setTransform(CGAffineTransformMakeScale(scale_, scale_));
    UIView::animateWithDuration(animation_, [shown] {
        shown->setTransform(CGAffineTransformIdentity);
        shown->setAlpha(1);
    });
}

void ZUNOthersHomepageMoreRoleViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto shown = view();
    const double factor = scale_;
    std::weak_ptr<ZUNOthersHomepageMoreRoleViewController> weak = self<ZUNOthersHomepageMoreRoleViewController>();
    UIView::animateWithDuration(
        animation_,
        [shown, factor] {
            shown->setTransform(CGAffineTransformMakeScale(factor, factor));
            shown->setAlpha(0);
        },
        [weak, shown](bool) {
            shown->removeFromSuperview();
            // The last reference may be this one: drop it last.
            if (auto popUp = weak.lock()) auto keep = std::move(popUp->keepAlive_);
        });
}

NSInteger ZUNOthersHomepageMoreRoleViewController::numberOfSectionsInCollectionView(UICollectionView&) {
    return static_cast<NSInteger>(roles_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNOthersHomepageMoreRoleViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNOtherHomepageMoreRoleCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    if (!cell) return nullptr;
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (section < roles_.size()) cell->updateRoleInfo(roles_[section]);
    cell->setGradientColors(colors_);
    return cell;
}

std::optional<UIEdgeInsets> ZUNOthersHomepageMoreRoleViewController::insetForSectionAtIndex(UICollectionView&,
                                                                                            UICollectionViewLayout&,
                                                                                            NSInteger) {
    return UIEdgeInsetsMake(moreRoleUnits(42), 0, 0, 0);
}
