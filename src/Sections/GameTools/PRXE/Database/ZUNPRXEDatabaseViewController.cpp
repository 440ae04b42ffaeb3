#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseViewController.h"

#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"

ZUNPRXEDatabaseViewController::ZUNPRXEDatabaseViewController(bool selectionEnabled, std::string databaseTitle)
    : selectionEnabled_(selectionEnabled), databaseTitle_(std::move(databaseTitle)) {
    setTitle(databaseTitle_);
    setAutomaticallyAdjustsScrollViewInsets(false);
}

ZUNPRXEDatabaseViewController::~ZUNPRXEDatabaseViewController() = default;

void ZUNPRXEDatabaseViewController::installDatabaseViews(const std::string& emptyText, const MakeSearch& makeSearch) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = this->self<ZUNPRXEDatabaseViewController>();
    emptyLabel_ = ZUNPRXEMakeEmptyLabel(emptyText);
    view()->addSubview(emptyLabel_);

    searchBar_ = ZUNPRXEMakeSearchBar();
    view()->addSubview(searchBar_);
    search_ = makeSearch(searchBar_);

    remoteParamsManager_ = std::make_shared<ZUNRemoteParamsManager>();
    auto params = remoteParamsManager_->paramsViewController();
    addChildViewController(params);
    view()->addSubview(params->view());
    params->didMoveToParentViewController(self);

    loadingView_ = ZUNLoadingView::initWithFrame(UIScreen::mainScreen()->bounds(), view(),
                                                 std::weak_ptr<ZUNLoadingViewDelegate>(self));
    loadingView_->hide();
    loadData();
}

void ZUNPRXEDatabaseViewController::loadFilterItems(const ZUNRemoteParamItems& items, std::size_t validCount) {
    ZUN_ASSERT_MAIN_THREAD();
    remoteParamsManager_->loadCategorys(ZUNPRXEFilterCategories(databaseTitle_), std::string(kZUNPRXEFilterCategory),
                                        items);
    std::weak_ptr<ZUNPRXEDatabaseViewController> weak = self<ZUNPRXEDatabaseViewController>();
    remoteParamsManager_->paramsChangedBlock = bindWeak(weak, &ZUNPRXEDatabaseViewController::updateCurrentData);
    searchBar_->setHidden(validCount <= 1);
    searchBar_->resignFirstResponder();
    view()->setNeedsLayout();
}

void ZUNPRXEDatabaseViewController::reloadWhenLoaded() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded()) return;
    updateRemoteParamManager();
    updateCurrentData();
}

void ZUNPRXEDatabaseViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    auto* list = databaseList();
    if (list && searchBar_) {
        emptyLabel_->setCenter(CGPointMake(CGRectGetMidX(view()->bounds()), CGRectGetMidY(view()->bounds())));
        const CGFloat guide = isViewLoaded() ? topLayoutGuide()->length() : 0;
        remoteParameterManagerTop_ =
            ZUNPRXELayoutDatabase(guide, view(), *searchBar_, remoteParamsManager_.get(), *list);
    }
    view()->layoutIfNeeded();
}

bool ZUNPRXEDatabaseViewController::searchActive() const {
    return search_ && search_->isActive();
}

void ZUNPRXEDatabaseViewController::willBeginSearch() {
    ZUN_ASSERT_MAIN_THREAD();
    setNeedsStatusBarAppearanceUpdate();
    if (auto* list = databaseList()) list->setScrollsToTop(false);
}

void ZUNPRXEDatabaseViewController::willEndSearch() {
    ZUN_ASSERT_MAIN_THREAD();
    setNeedsStatusBarAppearanceUpdate();
    if (auto* list = databaseList()) list->setScrollsToTop(true);
}

UIStatusBarStyle ZUNPRXEDatabaseViewController::preferredStatusBarStyle() const {
    return searchActive() ? UIStatusBarStyleDefault : UIStatusBarStyleLightContent;
}

std::uint8_t ZUNPRXEDatabaseViewController::preferredNavigationBarStyle() const {
    return searchActive() ? ZUNNavigationBarStyleNone : ZUNNavigationBarStyleOpaque;
}

void ZUNPRXEDatabaseViewController::loadingViewDidTap(ZUNLoadingView&) {
    ZUN_ASSERT_MAIN_THREAD();
    loadData();
}
