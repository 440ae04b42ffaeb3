#include "Sections/Homepages/ViewController/ZUNOthersPhotosHomepageViewController.h"

#include <algorithm>
#include <limits>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Homepages/View/ZUNOtherHomepageHeaderView.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotosWallViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

CGFloat maximumHeight() {
    return ZUNHomepageStyleSheet::currentStyleSheet()->maximumHeightOfOtherHeaderView();
}
CGFloat minimumHeight() {
    return ZUNHomepageStyleSheet::currentStyleSheet()->minimumHeightOfOtherHeaderView();
}

// The album as the wall shows it: one picture per photo with an address.
std::vector<std::shared_ptr<ZUNWebImageModel>> wallPhotos(const ZUNOtherHomepageGame& record) {
    std::vector<std::shared_ptr<ZUNWebImageModel>> photos;
    if (!record.userInfo) return photos;
    for (const auto& photo : record.userInfo->images) {
        if (!photo || !photo->icon) continue;
        auto model = std::make_shared<ZUNWebImageModel>();
        model->icon = photo->icon;
        model->desc = photo->desc;
        photos.push_back(std::move(model));
    }
    return photos;
}

}  // namespace

ZUNOthersPhotosHomepageViewController::ZUNOthersPhotosHomepageViewController(
    PassKey<ZUNOthersPhotosHomepageViewController>) {}

ZUNOthersPhotosHomepageViewController::~ZUNOthersPhotosHomepageViewController() {
    if (wall_ && offsetObservation_) wall_->collectionView()->removeObserver(offsetObservation_);
}

std::shared_ptr<ZUNOthersPhotosHomepageViewController> ZUNOthersPhotosHomepageViewController::initWithData(
    std::shared_ptr<ZUNOtherHomepageGame> data) {
    auto tab =
        std::make_shared<ZUNOthersPhotosHomepageViewController>(PassKey<ZUNOthersPhotosHomepageViewController>());
    tab->setUpWithData(1, std::move(data));
    return tab;
}

void ZUNOthersPhotosHomepageViewController::viewDidLoad() {
    ZUNOtherHomepageTabViewController::viewDidLoad();
    createComponents();
    setupUI();
}

void ZUNOthersPhotosHomepageViewController::createComponents() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat top = maximumHeight();
    wall_ = ZUNPhotosWallViewController::initWithPhotos({});
    std::weak_ptr<ZUNOthersPhotosHomepageViewController> weak = self<ZUNOthersPhotosHomepageViewController>();
    wall_->setPhotoTouchedBlock([weak](long index) {
        auto tab = weak.lock();
        if (!tab || !tab->data() || !tab->data()->userInfo) return;
        const auto owner = tab->data()->userInfo->userId.value_or("");
        FlurryWrapper::logGalleryViewedWithUserId(owner, index);
        GaugewellWrapper::logGalleryViewedWithUserId(owner, index);
    });
    addChildViewController(wall_);
    wall_->view()->setBackgroundColor(UIColor::clearColor());
    auto collection = wall_->collectionView();
    collection->setContentInset(UIEdgeInsetsMake(top, 0, 0, 0));
    collection->setAlwaysBounceVertical(false);
    view()->addSubview(wall_->view());
    ConstraintBuilder::make(wall_->view(), [&](ConstraintMaker& make) { make.edges().equalTo(view()); });
    wall_->didMoveToParentViewController(self<UIViewController>());

    loadingView_ = ZUNLoadingView::initWithFrame(CGRectMake(0, top, screen.width, screen.height - top), view());
    loadingView_->setHidden(true);

    auto header = headerView();
    header->setFrame(CGRectMake(0, -top, screen.width, top));
    header->layer()->setZPosition(std::numeric_limits<float>::max());
    collection->addSubview(header);

    offsetObservation_ = collection->addObserver(std::weak_ptr<const void>(weak), "contentOffset",
                                                 NSKeyValueObservingOptions{}, [weak](const PlatformObservedChange&) {
                                                     auto tab = weak.lock();
                                                     if (tab && tab->view()->window()) tab->updateHeaderView();
                                                 });
}

void ZUNOthersPhotosHomepageViewController::refreshWithData(std::shared_ptr<ZUNOtherHomepageGame> data) {
    ZUNOtherHomepageTabViewController::refreshWithData(std::move(data));
    setupUI();
}

void ZUNOthersPhotosHomepageViewController::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded() || !data() || !wall_) return;
    auto photos = wallPhotos(*data());
    if (!photos.empty()) {
        loadingView_->hide();
        loadingView_->setHidden(true);
    } else {
        const std::string pronoun = data()->userInfo ? data()->userInfo->thirdPersonGenderString() : std::string("TA");
        loadingView_->emptyWithTitle(pronoun + "还没上传任何照片哦", std::nullopt);
        if (auto parent = loadingView_->superview()) parent->sendSubviewToBack(loadingView_);
        loadingView_->setHidden(false);
    }
    wall_->setPhotos(std::move(photos));
}

void ZUNOthersPhotosHomepageViewController::viewDidLayoutSubviews() {
    ZUNOtherHomepageTabViewController::viewDidLayoutSubviews();
    updateHeaderView();
}

void ZUNOthersPhotosHomepageViewController::updateHeaderView() {
    if (!wall_) return;
    auto collection = wall_->collectionView();
    auto header = headerView();
    const CGFloat top = maximumHeight();
    const CGFloat bottom = minimumHeight();
    const CGFloat y = collection->contentOffset().y;
    const double ratio = std::max(0.0, (-top - y) / (top - bottom) + 1);
    header->transformWithRatio(ratio, false);
    const CGFloat height = y < -bottom ? -y : bottom;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto parent = header->superview();
    if (!parent) return;
    const CGRect frame = parent->convertRectFrom(CGRectMake(0, 0, screen.width, height), nullptr);
    header->setFrame(CGRectMake(0, frame.origin.y, frame.size.width, frame.size.height));
    parent->bringSubviewToFront(header);
}
