#include "Sections/MySpace/MainTab/ZUNMySpaceMainTableViewController.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Navigation/UIViewController+ZUNScrollBehaviors.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/ServerConfig/ZUNServerConfigManager.h"
#include "General/StartupConfig/ZUNStartupModel.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/MySpace/MainTab/UIImage+MySpaceDefaultAvatar.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainHeaderView.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainServices.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainTableViewCell.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNCutImageViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPicker.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNVoiceBubbleView.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Model/JSONAdapter.h"

namespace {

const char* const kBadgeChangedNotification = "ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification";
const char* const kAssetChangedNotification = "ZUNUserAssetModelChangedNotificationName";
const char* const kAssetTypeKey = "ZUNUserAssetModelChangedNotificationUserAssetTypeKey";
const char* const kRemainTaskChangedNotification = "ZUNUserAssetModelRemainTaskChangedNotificationName";
const char* const kHintTypes[] = {"push", "my_message", "system_notification", "my_upload", "my_friend"};

ZUNHomepageStyleSheet* mineSheet() {
    return ZUNHomepageStyleSheet::currentStyleSheet();
}

std::string entryType(const std::shared_ptr<ZUNStartupTabItemModel>& item) {
    if (!item || !item->entry.is_object()) return {};
    auto type = item->entry.find("type");
    return type != item->entry.end() && type->is_string() ? type->get<std::string>() : std::string();
}

bool mineLoggedIn() {
    return ZUNLoginManager::manager()->hasLogin();
}

}  // namespace

ZUNMySpaceMainTableViewController::ZUNMySpaceMainTableViewController() = default;

ZUNMySpaceMainTableViewController::~ZUNMySpaceMainTableViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNMySpaceMainTableViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNMySpaceMainTableViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNMySpaceMainTableViewController>();
                                      });
}

// MARK: Set-up

void ZUNMySpaceMainTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    const auto& css = mineSheet();
    auto me = self<ZUNMySpaceMainTableViewController>();
    std::weak_ptr<ZUNMySpaceMainTableViewController> weakSelf = me;
    ZUNStartupModel::addModelDidChangeTarget(me, bindWeak(weakSelf, &ZUNMySpaceMainTableViewController::reloadItems));
    tableView_ = std::make_shared<ZUNUITableView>(view()->bounds(), UITableViewStyleGrouped);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setDataSource(me);
    tableView_->setDelegate(me);
    view()->addSubview(tableView_);
    setEdgesForExtendedLayout(UIRectEdgeBottom);
    zun_setScrollToDisplayStatusBarBehaviorWithScrollView(*this, tableView_, css->colorOfBackground(),
                                                          css->yOffsetOfDisplay());
    tableView_->registerClass<ZUNMySpaceMainTableViewCell>(ZUNMySpaceMainTableViewCell::kReuseIdentifier);
    // The model cached before anyone followed it may predate the package
    // installed since (the launch reads it first): the rows come from the
    // file as it is now.
    ZUNServerConfigManager::manager()->reloadForClass(ZUNStartupModel::modelClass());
    reloadItems();
    setupHeaderView();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(me, [weakSelf](const auto&, const auto&) {
        auto screen = weakSelf.lock();
        if (!screen) return;
        screen->updateUserInfo();
        screen->tableView_->reloadData();
    });
    ZUNUserInfoManager::manager()->addUserInfoDidChangeForTarget(
        me, bindWeak(weakSelf, &ZUNMySpaceMainTableViewController::updateUserInfo));
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(me, &ZUNMySpaceMainTableViewController::badgeChanged, kBadgeChangedNotification,
                        ZUNMySpaceBadgeManager::manager());
    center->addObserver(me, &ZUNMySpaceMainTableViewController::assetChanged, kAssetChangedNotification);
    center->addObserver(me, &ZUNMySpaceMainTableViewController::assetChanged, kRemainTaskChangedNotification);
    index_ = -1;
}

void ZUNMySpaceMainTableViewController::reloadItems() {
    auto model = ZUNStartupModel::currentModel();
    itemGroupArray_ = model ? model->myFuncs() : ItemGroups{};
    if (tableView_) tableView_->reloadData();
}

void ZUNMySpaceMainTableViewController::setupHeaderView() {
    const auto& css = mineSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat height = css->heightOfHeaderView();
    headerView_ = ZUNMySpaceMainHeaderView::make(CGRectMake(0, 0, width, height));
    applyImage(*headerView_->backgroundButton(), UIImageMySpaceDefaultAvatar::mySPaceDefaultBackgroundImage(),
               css->colorOfHighlightedMaskOnLightBackground());
    std::weak_ptr<ZUNMySpaceMainTableViewController> weakSelf = self<ZUNMySpaceMainTableViewController>();
    headerView_->backgroundTouchedBlock = bindWeak(weakSelf, &ZUNMySpaceMainTableViewController::changeBackground);
    headerView_->headerTouchedBlock = [weakSelf] {
        auto screen = weakSelf.lock();
        if (!screen) return;
        if (!mineLoggedIn()) {
            ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(screen, nullptr, nullptr);
            return;
        }
        screen->pushScreen("ZUNUserInfoTableViewController", Json{{"entranceType", 1}}, true);
    };
    headerView_->authenticationBlock = [weakSelf] {
        auto screen = weakSelf.lock();
        if (!screen) return;
        auto info = ZUNUserInfoManager::manager()->userInfo();
        screen->pushScreen("ZUNPersonAuthenticationViewController",
                           Json{{"userInfo", info ? JSONAdapter::JSONDictionaryFromModel(*info) : Json(nullptr)}},
                           true);
    };
    headerView_->rewardedFlowerTouchedBlock = [weakSelf] {
        if (auto screen = weakSelf.lock())
            screen->pushScreen("ZUNPresentFlowerAccountViewController", Json{{"beginWithReceivedFlowerTab", false}},
                               false);
    };
    headerView_->receivedFlowerTouchedBlock = [weakSelf] {
        if (auto screen = weakSelf.lock())
            screen->pushScreen("ZUNPresentFlowerAccountViewController", Json{{"beginWithReceivedFlowerTab", true}},
                               false);
    };
    headerView_->setVoicebubbleBlock([weakSelf] {
        if (auto screen = weakSelf.lock()) screen->pushScreen("ZUNMySpaceVoiceViewController", Json::object(), false);
    });
    auto& services = ZUNMySpaceMainServices::shared();
    if (services.makeAlbumStrip) {
        albumStrip_ = services.makeAlbumStrip(self<ZUNMySpaceMainTableViewController>());
        if (albumStrip_) headerView_->setAlbumView(albumStrip_);
    }
    headerView_->setFrame(CGRectMake(0, -height, width, height));
    tableView_->addSubview(headerView_);
    UIEdgeInsets insets = tableView_->contentInset();
    insets.top = height;
    tableView_->setContentInset(insets);
    tableView_->setContentOffset(CGPointMake(0, -height));
    updateUserInfo();
}

void ZUNMySpaceMainTableViewController::pushScreen(const std::string& className, const Json& arguments,
                                                   bool hidesBottomBar) {
    auto screen = ZUNUnavailableScreenViewController::screenOrUnavailable(className, arguments);
    auto navigation = navigationController();
    if (!screen || !navigation) return;
    if (hidesBottomBar) screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

// MARK: Header

void ZUNMySpaceMainTableViewController::updateUserInfo() {
    if (!headerView_) return;
    headerView_->setForCurrentUser();
    updateHeaderViewFrame();
    adjustTopContentInset(*tableView_, headerView_->intrinsicContentSize().height);
}

void ZUNMySpaceMainTableViewController::updateHeaderViewFrame() {
    if (!headerView_ || !tableView_) return;
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat y = tableView_->contentOffset().y;
    const CGFloat h = headerView_->intrinsicContentSize().height;
    if (y >= -h) {
        headerView_->setFrame(CGRectMake(0, -h, width, h));
    } else {
        headerView_->setFrame(CGRectMake(0, y, width, -y));
    }
}

void ZUNMySpaceMainTableViewController::scrollViewDidScroll(UIScrollView&) {
    updateHeaderViewFrame();
    setNeedsStatusBarAppearanceUpdate();
}

UIStatusBarStyle ZUNMySpaceMainTableViewController::preferredStatusBarStyle() const {
    if (tableView_ && tableView_->contentOffset().y > mineSheet()->yOffsetOfDisplay()) return UIStatusBarStyleDefault;
    return UIStatusBarStyleLightContent;
}

// MARK: Life cycle

void ZUNMySpaceMainTableViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    if (tableView_) {
        for (const auto& selected : tableView_->indexPathsForSelectedRows())
            tableView_->deselectRowAtIndexPath(selected, animated);
    }
    auto& services = ZUNMySpaceMainServices::shared();
    if (albumStrip_ && services.refreshAlbumStrip) services.refreshAlbumStrip(albumStrip_);
}

void ZUNMySpaceMainTableViewController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    FlurryWrapper::logEvent("PV_TAB_MINE", true);
    GaugewellWrapper::logMineTab();
}

// MARK: Rows

std::shared_ptr<ZUNStartupTabItemModel> ZUNMySpaceMainTableViewController::itemAt(NSIndexPath indexPath) const {
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= itemGroupArray_.size()) return nullptr;
    const auto& group = itemGroupArray_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= group.size()) return nullptr;
    return group[static_cast<std::size_t>(indexPath.row)];
}

std::optional<NSIndexPath> ZUNMySpaceMainTableViewController::indexPathWithType(const std::string& type) const {
    if (type.empty()) return std::nullopt;
    for (std::size_t section = 0; section < itemGroupArray_.size(); ++section) {
        const auto& group = itemGroupArray_[section];
        for (std::size_t row = 0; row < group.size(); ++row) {
            if (entryType(group[row]) == type)
                return NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), static_cast<NSInteger>(section));
        }
    }
    return std::nullopt;
}

NSInteger ZUNMySpaceMainTableViewController::numberOfSectionsInTableView(UITableView&) {
    return static_cast<NSInteger>(itemGroupArray_.size());
}

NSInteger ZUNMySpaceMainTableViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    if (section < 0 || static_cast<std::size_t>(section) >= itemGroupArray_.size()) return 0;
    return static_cast<NSInteger>(itemGroupArray_[static_cast<std::size_t>(section)].size());
}

CGFloat ZUNMySpaceMainTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return mineSheet()->heightForRowOfMySpace();
}

CGFloat ZUNMySpaceMainTableViewController::heightForHeaderInSection(UITableView&, NSInteger section) {
    return section == 0 ? 0.1 : mineSheet()->heightForHeaderInSectionOfMySpace();
}

std::shared_ptr<UITableViewCell> ZUNMySpaceMainTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                          NSIndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(ZUNMySpaceMainTableViewCell::kReuseIdentifier, indexPath);
    auto item = itemAt(indexPath);
    if (!cell || !item) return cell;
    cell->textLabel()->setText(item->text);
    zun_setImageWithLightDefaultPlaceholderWithURL(cell->imageView(), item->iconURL, ZUNDefaultPlaceholderSizeTiny);
    return cell;
}

void ZUNMySpaceMainTableViewController::applyHint(UITableViewCell& tableCell, const std::string& type, bool) {
    auto* cell = dynamic_cast<ZUNDefaultStyleTableViewCell*>(&tableCell);
    if (!cell) return;
    auto badges = ZUNMySpaceBadgeManager::manager();
    if (type == "push") {
        badges->pushBadge() > 0 ? cell->setEmptyHintString() : cell->hideHint();
    } else if (type == "my_message") {
        if (badges->chatBadge() > 0) {
            cell->setUnreadNumber(badges->chatBadge());
        } else if (badges->systemNotificationBadge() + badges->messageBadge() > 0) {
            cell->setEmptyHintString();
        } else {
            cell->hideHint();
        }
    } else if (type == "system_notification") {
        badges->systemNotificationBadge() > 0 ? cell->setEmptyHintString() : cell->hideHint();
    } else if (type == "my_upload") {
        badges->uploadBadge() > 0 ? cell->setAlertHint() : cell->hideHint();
    } else if (type == "my_friend") {
        badges->friendRequestBadge() > 0 ? cell->setUnreadNumber(badges->friendRequestBadge()) : cell->hideHint();
    } else {
        cell->hideHint();
    }
}

void ZUNMySpaceMainTableViewController::willDisplayCell(UITableView&, UITableViewCell& cell, NSIndexPath indexPath) {
    const std::string type = entryType(itemAt(indexPath));
    applyHint(cell, type, false);
    if (type == "my-diamond") updateMyDiamondCell(std::dynamic_pointer_cast<UITableViewCell>(cell.shared_from_this()));
}

void ZUNMySpaceMainTableViewController::badgeChanged(const NSNotification&) {
    refreshHints();
}

void ZUNMySpaceMainTableViewController::refreshHints() {
    if (!tableView_) return;
    for (const char* type : kHintTypes) {
        auto path = indexPathWithType(type);
        if (!path) continue;
        if (auto cell = tableView_->cellForRowAtIndexPath(*path)) applyHint(*cell, type, true);
    }
}

std::string ZUNMySpaceMainTableViewController::diamondText(std::int64_t diamonds, std::int64_t tasks) {
    std::string text = std::to_string(diamonds) + "钻石";
    if (tasks > 0) text += "｜" + std::to_string(tasks) + "任务可做";
    return text;
}

void ZUNMySpaceMainTableViewController::updateMyDiamondCell(const std::shared_ptr<UITableViewCell>& cell) {
    if (!cell || !mineLoggedIn()) return;
    auto& services = ZUNMySpaceMainServices::shared();
    const std::int64_t diamonds = services.diamondCount ? std::max<std::int64_t>(services.diamondCount(), 0) : 0;
    const std::int64_t tasks = services.remainTaskCount ? services.remainTaskCount() : 0;
    cell->detailTextLabel()->setText(diamondText(diamonds, tasks));
}

void ZUNMySpaceMainTableViewController::assetChanged(const NSNotification& notification) {
    if (notification.name() == kAssetChangedNotification) {
        const Json& info = notification.userInfo();
        auto type = info.is_object() ? info.find(kAssetTypeKey) : info.end();
        if (!info.is_object() || type == info.end() || !type->is_number() || type->get<double>() != 0) return;
    }
    auto path = indexPathWithType("my-diamond");
    if (path && tableView_) updateMyDiamondCell(tableView_->cellForRowAtIndexPath(*path));
}

void ZUNMySpaceMainTableViewController::openItem(const std::shared_ptr<ZUNStartupTabItemModel>& item) {
    if (!item) return;
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(item->entry);
    if (!screen) {
        // A row whose screen class is not registered opens as its visible placeholder.
        const std::string type = entryType(item);
        for (const auto& route : ZUNEntryHandler::routingTable()) {
            if (route.type != type || ZUNScreenRegistry::isAvailable(route.screenClass)) continue;
            screen = ZUNUnavailableScreenViewController::screenOrUnavailable(route.screenClass, Json::object());
            break;
        }
    }
    auto navigation = navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
}

void ZUNMySpaceMainTableViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto item = itemAt(indexPath);
    if (!item) return;
    const bool needsLogin = entryType(item) != "setting";
    if (!needsLogin || mineLoggedIn()) {
        openItem(item);
        return;
    }
    std::weak_ptr<ZUNMySpaceMainTableViewController> weakSelf = self<ZUNMySpaceMainTableViewController>();
    std::weak_ptr<ZUNStartupTabItemModel> weakItem = item;
    ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
        self<ZUNMySpaceMainTableViewController>(),
        [weakSelf, weakItem](const auto&, const auto&) {
            auto screen = weakSelf.lock();
            if (screen) screen->openItem(weakItem.lock());
        },
        [weakSelf, indexPath] {
            auto screen = weakSelf.lock();
            if (screen && screen->tableView_) screen->tableView_->deselectRowAtIndexPath(indexPath, true);
        });
}

// MARK: Background picture

std::shared_ptr<UIImage> ZUNMySpaceMainTableViewController::scaledBackgroundImage(
    const std::shared_ptr<UIImage>& picked) {
    if (!picked) return nullptr;
    const CGSize size = picked->size();
    if (size.width <= 0 || size.height <= 0) return nullptr;
    const CGFloat maxWidth = mineSheet()->maxSizeOfImage().width;
    return resizedImageClampedWithMinimumSize(*picked, CGSizeZero,
                                              CGSizeMake(maxWidth, maxWidth * size.height / size.width), 1);
}

void ZUNMySpaceMainTableViewController::changeBackground() {
    if (!mineLoggedIn()) {
        ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
            self<ZUNMySpaceMainTableViewController>(), nullptr, nullptr);
        return;
    }
    const auto& css = mineSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width - 4 * css->lengthOfGlobalLeftRightMargin();
    auto cutter = ZUNCutImageViewController::rectangleCutImageViewControllerWithSize(
        CGSizeMake(width, width * css->backgroundImageRate()));
    std::weak_ptr<ZUNMySpaceMainTableViewController> weakSelf = self<ZUNMySpaceMainTableViewController>();
    ZUNPhotoPicker::picker()->singlePickPhotoFromViewController(
        self<ZUNMySpaceMainTableViewController>(),
        [weakSelf](const std::shared_ptr<ZUNAPCAsset>& asset) {
            auto screen = weakSelf.lock();
            if (!screen || !asset) return;
            screen->changeBackgroundWithImage(asset->fullResolutionImage());
        },
        cutter, true, false);
}

void ZUNMySpaceMainTableViewController::changeBackgroundWithImage(const std::shared_ptr<UIImage>& picked) {
    auto image = scaledBackgroundImage(picked);
    if (!image) return;
    std::weak_ptr<ZUNMySpaceMainTableViewController> weakSelf = self<ZUNMySpaceMainTableViewController>();
    ZUNHTTPInterfaceManager::manager()->getFilePickerImageTokenWithSuccess(
        [weakSelf, image](const std::string& token) {
            auto screen = weakSelf.lock();
            if (!screen) return;
            auto task = QWDSFilePickerTask::initWithImage(image, token, screen->self<QWDSFilePickerTaskDelegate>());
            if (!task) {
                zun_showNetworkFailure();
                return;
            }
            screen->uploadTask_ = task;
            task->start();
        },
        [](const auto&) { zun_showNetworkFailure(); });
    ZUNProgressHUD::showProgress(0, std::string(kUploadingStatus));
}

void ZUNMySpaceMainTableViewController::filePickerTaskDidUpdateProgress(const std::shared_ptr<QWDSFilePickerTask>&,
                                                                        float progress) {
    ZUNProgressHUD::showProgress(progress, std::string(kUploadingStatus));
}

void ZUNMySpaceMainTableViewController::filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>&,
                                                                       const NSErrorPtr&) {
    uploadTask_.reset();
    zun_showNetworkFailure();
}

void ZUNMySpaceMainTableViewController::filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) {
    uploadTask_.reset();
    const auto url = task && task->fileUrl ? NSURL::URLWithString(*task->fileUrl) : std::nullopt;
    if (!url) {
        zun_showNetworkFailure();
        return;
    }
    std::weak_ptr<ZUNMySpaceMainTableViewController> weakSelf = self<ZUNMySpaceMainTableViewController>();
    ZUNHTTPInterfaceManager::manager()->mySpaceChangeBackground(
        url->absoluteString(),
        [weakSelf, url](const auto&) {
            ZUNProgressHUD::dismiss();
            // The profile record keeps the new picture, so the next redraw
            // of the header shows it rather than the old one.
            if (auto info = ZUNUserInfoManager::manager()->userInfo()) info->backgroundURL = url;
            if (auto screen = weakSelf.lock()) screen->showBackgroundWithURL(url);
        },
        [](const auto&) { zun_showNetworkFailure(); });
}

void ZUNMySpaceMainTableViewController::showBackgroundWithURL(const std::optional<NSURL>& url) {
    if (headerView_) headerView_->setBackgroundImageWithURL(url);
}
