#include "Sections/GameForum/Forum/ZUNGameForumViewController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Application/UIApplication+ZUN.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNEasyHitButton.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Lists/ScrollSwitch/UIScrollView+ZUNInteractiveScrollSwitch.h"
#include "General/Navigation/UIViewController+ZUNScrollBehaviors.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostViewController.h"
#include "Sections/GameForum/Forum/ZUNGameForumLastVisitGameModel.h"
#include "Sections/GameForum/Lists/ZUNGameForumFilteredPostListViewController.h"
#include "Sections/GameForum/Lists/ZUNGameForumNewestPostListViewController.h"
#include "Sections/GameForum/Model/ZUNGameForumConfigModel.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"
#include "Sections/Shared/Media/Player/ZUNMediaEntryControl.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Support/Model/JSONAdapter.h"

namespace {

ZUNGameForumStyleSheet* forumSheet() {
    return ZUNGameForumStyleSheet::currentStyleSheet();
}

CGFloat forumScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// The filtered lists: the filter key, then the further tags.
const std::vector<std::vector<std::string>>& forumTagGroups() {
    static const std::vector<std::vector<std::string>> groups = {{"featured"}, {"reward", "reward_flower"}};
    return groups;
}

double forumNow() {
    return NSDate::date().timeIntervalSince1970();
}

}  // namespace

// MARK: Creation

std::shared_ptr<ZUNGameForumViewController> ZUNGameForumViewController::initWithGameId(const std::string& gameId) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!zun_isValidStringAsRemoteData(Json(gameId))) return nullptr;
    auto page = std::make_shared<ZUNGameForumViewController>(PassKey<ZUNGameForumViewController>(), gameId);
    page->setTitle(std::string(kTitle));
    page->setAutomaticallyAdjustsScrollViewInsets(false);
    return page;
}

ZUNGameForumViewController::ZUNGameForumViewController(PassKey<ZUNGameForumViewController>, std::string gameId)
    : gameId_(std::move(gameId)) {}

ZUNGameForumViewController::~ZUNGameForumViewController() = default;

void ZUNGameForumViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen(
        "ZUNGameForumViewController", [](const Json& arguments) -> std::shared_ptr<UIViewController> {
            const Json id = arguments.is_object() ? arguments.value("game_id", Json()) : Json();
            if (!zun_isValidStringAsRemoteData(id)) return nullptr;
            return initWithGameId(id.get<std::string>());
        });
}

std::shared_ptr<ZUNGameForumLastVisitGameModel> ZUNGameForumViewController::lastVisitGame() {
    const auto defaults = NSUserDefaults::standardUserDefaults();
    Json id = defaults->objectForKey(kLastVisitGameIdKey);
    Json name = defaults->objectForKey(kLastVisitGameForumNameKey);
    const Json dictionary = {{"gameId", id}, {"gameForumName", name}};
    NSErrorPtr error;
    auto model = JSONAdapter::modelOfClass<ZUNGameForumLastVisitGameModel>(dictionary, &error);
    if (error) return nullptr;
    return model;
}

std::shared_ptr<ZUNGameForumNewestPostListViewController> ZUNGameForumViewController::newestPostListViewController()
    const {
    if (postListViewControllers_.empty()) return nullptr;
    return std::dynamic_pointer_cast<ZUNGameForumNewestPostListViewController>(postListViewControllers_.front());
}

long ZUNGameForumViewController::currentIndex() const {
    for (std::size_t i = 0; i < postListButtons_.size(); ++i)
        if (postListButtons_[i]->isSelected()) return static_cast<long>(i);
    return -1;
}

std::shared_ptr<ZUNGameForumPostListViewController> ZUNGameForumViewController::currentList() const {
    const long index = currentIndex();
    if (index < 0 || index >= static_cast<long>(postListViewControllers_.size())) return nullptr;
    return postListViewControllers_[static_cast<std::size_t>(index)];
}

// MARK: Composition

void ZUNGameForumViewController::addPostList(const std::shared_ptr<ZUNGameForumPostListViewController>& list) {
    const auto root = view();
    addChildViewController(list);
    const auto listView = list->view();
    listView->setFrame(root->bounds());
    listView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(listView);
    list->didMoveToParentViewController(self<UIViewController>());
    setupInteractiveScrollSwitchForPostButtonOnScrollView(*list->tableView());
    postListViewControllers_.push_back(list);
}

void ZUNGameForumViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    const auto& css = forumSheet();
    const auto root = view();
    const CGFloat width = forumScreenWidth();
    const CGFloat bannerHeight = css->gameForumBannerHeight();
    const CGFloat tabHeight = css->gameForumTabControlHeight();
    std::weak_ptr<ZUNGameForumViewController> weakSelf = self<ZUNGameForumViewController>();
    const auto received = bindWeak(weakSelf, &ZUNGameForumViewController::updateWithReceivedData);

    // 1-2. The lists.
    auto newest = ZUNGameForumNewestPostListViewController::initWithGameId(gameId_);
    addPostList(newest);
    newest->setDataReceivedBlock(received);
    for (const auto& group : forumTagGroups()) {
        const std::vector<std::string> tags(group.begin() + 1, group.end());
        auto filtered =
            ZUNGameForumFilteredPostListViewController::initWithGameId(gameId_, group.front(), tags, newest);
        addPostList(filtered);
        filtered->setDataReceivedBlock(received);
    }
    // 3. Room above the first row for the header.
    for (const auto& list : postListViewControllers_)
        adjustTopContentInset(*list->tableView(), bannerHeight + tabHeight);

    // 4. The compose button.
    postButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    postButton_->setImage(UIImage::imageNamed("fab_compose_normal"), UIControlStateNormal);
    postButton_->setImage(UIImage::imageNamed("fab_compose_pressed"), UIControlStateHighlighted);
    postButton_->addTarget(self<NSObject>(), bindWeak(weakSelf, &ZUNGameForumViewController::postButtonTouched),
                           UIControlEventTouchUpInside);
    root->addSubview(postButton_);

    // 5-6. The tabs and their strip.
    postListButtonContainerView_ = std::make_shared<UIView>(CGRectMake(0, bannerHeight, width, tabHeight));
    postListButtonContainerView_->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    const CGSize tabSize = css->gameForumTabButtonSize();
    CGFloat x = css->lengthOfGlobalLeftRightMargin();
    for (const char* title : {"全部", "精华", "悬赏"}) {
        auto button = createTabButtonWithTitle(title);
        button->setFrame(CGRectMake(x, (tabHeight - tabSize.height) / 2, tabSize.width, tabSize.height));
        x += tabSize.width + css->lengthOfHorizontalSpacing1();
        postListButtonContainerView_->addSubview(button);
        postListButtons_.push_back(button);
    }
    postListButtons_.front()->setSelected(true);
    auto separator = std::make_shared<UIView>(CGRectMake(0, tabHeight - css->lengthOf1px(), width, css->lengthOf1px()));
    separator->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    postListButtonContainerView_->addSubview(separator);

    // 7. The banner.
    bannerImageControl_ = std::make_shared<ZUNMediaEntryControl>(CGRectMake(0, 0, width, bannerHeight));
    bannerImageControl_->setup();
    bannerImageControl_->setType(1);
    bannerImageControl_->setBackgroundColor(css->colorOfListOrCardBackground());
    bannerImageControl_->setClipsToBounds(true);
    bannerImageControl_->setEnabled(false);
    bannerImageControl_->setImageURL(std::nullopt);
    bannerImageControl_->addTarget(self<NSObject>(),
                                   bindWeak(weakSelf, &ZUNGameForumViewController::bannerImageControlTouched),
                                   UIControlEventTouchUpInside);

    // 8. The header, in the newest list's table.
    headerView_ = std::make_shared<UIView>(targetFrameForHeaderView());
    headerView_->setBackgroundColor(css->colorOfListOrCardBackground());
    headerView_->addSubview(bannerImageControl_);
    headerView_->addSubview(postListButtonContainerView_);
    newest->tableView()->addSubview(headerView_);

    // 9. The banner follows every list.
    for (const auto& list : postListViewControllers_) {
        list->tableView()->addObserver(std::weak_ptr<const void>(self<NSObject>()), "contentOffset",
                                       NSKeyValueObservingOptionNew,
                                       bindWeak(weakSelf, &ZUNGameForumViewController::updateBanner));
    }

    // 10.
    switchToIndex(0, false);
    setLastVisitGameForumName(title(), gameId_);
}

std::shared_ptr<UIButton> ZUNGameForumViewController::createTabButtonWithTitle(const std::string& title) {
    const auto& css = forumSheet();
    auto button = std::make_shared<ZUNEasyHitButton>();
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(css->fontOfH6());
    const auto layer = button->layer();
    layer->setBorderWidth(1);
    layer->setBorderColor(css->colorOfDarkText()->CGColor());
    layer->setCornerRadius(css->gameForumTabButtonSize().height / 2);
    layer->setMasksToBounds(true);
    applyBackgroundColor(*button, css->colorOfListOrCardBackground(), css->colorOfBlueTint(),
                         css->colorOfHighlightedMaskOnLightBackground());
    button->setTitleColor(css->colorOfDarkerText(), UIControlStateNormal);
    button->setTitleColor(css->colorOfDarkerText(), UIControlStateHighlighted);
    button->setTitleColor(css->colorOfLighterText(), UIControlStateSelected);
    button->setTitleColor(css->colorOfLighterText(), UIControlStateSelected | UIControlStateHighlighted);
    std::weak_ptr<ZUNGameForumViewController> weakSelf = self<ZUNGameForumViewController>();
    std::weak_ptr<UIButton> weakButton = button;
    button->addTarget(
        self<NSObject>(),
        [weakSelf, weakButton](auto&) {
            auto page = weakSelf.lock();
            auto tapped = weakButton.lock();
            if (page && tapped) page->tabButtonTouched(tapped);
        },
        UIControlEventTouchUpInside);
    return button;
}

void ZUNGameForumViewController::setupInteractiveScrollSwitchForPostButtonOnScrollView(UIScrollView& scrollView) {
    std::weak_ptr<ZUNGameForumViewController> weakSelf = self<ZUNGameForumViewController>();
    zun_interactiveScrollSwitchHelper(scrollView)->threshold = 50;
    setZun_interactiveScrollSwitchOffBlock(
        scrollView, bindWeak(weakSelf, &ZUNGameForumViewController::setPostButtonHidden, true, true));
    setZun_interactiveScrollSwitchOnBlock(
        scrollView, bindWeak(weakSelf, &ZUNGameForumViewController::setPostButtonHidden, false, true));
}

// MARK: Tabs and header

void ZUNGameForumViewController::tabButtonTouched(const std::shared_ptr<UIButton>& button) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto found = std::find(postListButtons_.begin(), postListButtons_.end(), button);
    if (found == postListButtons_.end()) return;
    const long index = static_cast<long>(found - postListButtons_.begin());
    if (index != currentIndex()) switchToIndex(index, true);
}

void ZUNGameForumViewController::switchToIndex(long index, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded()) return;
    const auto& css = forumSheet();
    for (std::size_t i = 0; i < postListButtons_.size(); ++i) {
        const bool selected = static_cast<long>(i) == index;
        postListButtons_[i]->setSelected(selected);
        postListButtons_[i]->layer()->setBorderWidth(selected ? 0 : 1);
    }
    zun_clearAssociateObject(*this);
    for (std::size_t i = 0; i < postListViewControllers_.size(); ++i) {
        const auto& list = postListViewControllers_[i];
        const bool current = static_cast<long>(i) == index;
        list->view()->setHidden(!current);
        list->tableView()->setScrollsToTop(current);
        if (current) {
            zun_setHideNavigationBarBehaviorWithScrollView(
                *this, list->tableView(), 0, -(css->gameForumBannerHeight() + css->gameForumTabControlHeight()),
                css->colorOfTopLevelNavigationBackground());
        }
    }
    updateCurrentPage(animated);
    setPostButtonHidden(false, animated);
}

CGRect ZUNGameForumViewController::targetFrameForHeaderView() const {
    const auto& css = forumSheet();
    const CGFloat height = css->gameForumTabControlHeight() + css->gameForumBannerHeight();
    return CGRectMake(0, -height, forumScreenWidth(), height);
}

CGRect ZUNGameForumViewController::bannerImageViewFrameForOffsetY(CGFloat offsetY) const {
    const auto& css = forumSheet();
    const CGFloat tab = css->gameForumTabControlHeight();
    const CGFloat banner = css->gameForumBannerHeight();
    const CGFloat width = forumScreenWidth();
    if (offsetY <= -tab) return CGRectMake(0, offsetY + tab + banner, width, -offsetY - tab);
    return CGRectMake(0, banner, width, 0);
}

void ZUNGameForumViewController::updateBanner() {
    auto list = currentList();
    if (!list || !bannerImageControl_) return;
    bannerImageControl_->setFrame(bannerImageViewFrameForOffsetY(list->tableView()->contentOffset().y));
}

void ZUNGameForumViewController::updateCurrentPage(bool animated) {
    auto list = currentList();
    if (!list || !headerView_) return;
    const auto table = list->tableView();
    const CGFloat height = headerView_->frame().size.height;
    const auto clampToWindow = [height](CGRect rect) {
        rect.origin.y = std::max(rect.origin.y, -height);
        return rect;
    };
    // 1-2. Keep the header where it is on screen while it changes table.
    CGRect start = headerView_->frame();
    if (auto super = headerView_->superview()) start = super->convertRect(start, nullptr);
    start = clampToWindow(start);
    const CGFloat startOffset = -height - start.origin.y;
    headerView_->removeFromSuperview();
    headerView_->setFrame(table->convertRectFrom(start, nullptr));
    bannerImageControl_->setFrame(bannerImageViewFrameForOffsetY(startOffset));
    table->addSubview(headerView_);
    // 3.
    const CGRect target = targetFrameForHeaderView();
    const CGRect endInWindow = clampToWindow(table->convertRect(target, nullptr));
    const CGRect end = table->convertRectFrom(endInWindow, nullptr);
    const CGFloat endOffset = -height - endInWindow.origin.y;
    std::weak_ptr<ZUNGameForumViewController> weakSelf = self<ZUNGameForumViewController>();
    if (!animated) {
        headerView_->setFrame(target);
        updateBanner();
        return;
    }
    UIView::animateWithDuration(
        0.35, 0, 1.0, 0, UIViewAnimationOptionBeginFromCurrentState,
        [weakSelf, end, endOffset] {
            auto page = weakSelf.lock();
            if (!page) return;
            page->headerView_->setFrame(end);
            page->bannerImageControl_->setFrame(page->bannerImageViewFrameForOffsetY(endOffset));
        },
        [weakSelf, target](bool) {
            auto page = weakSelf.lock();
            if (!page) return;
            page->headerView_->setFrame(target);
            page->updateBanner();
        });
}

bool ZUNGameForumViewController::pointHitInOwnedNavigationBar(CGPoint) {
    auto list = currentList();
    if (!list) return false;
    const auto& table = list->tableView();
    return table->contentOffset().y - minimumYContentOffset(*table) > 20;
}

// MARK: Data of the lists

void ZUNGameForumViewController::updateWithReceivedData(const Json& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data.is_object()) return;
    const Json title = data.value("title", Json());
    const Json banners = data.value("banners", Json());
    if (!zun_isValidStringAsRemoteData(title) || !banners.is_array() || banners.empty()) return;
    const Json received = {{"title", title}, {"banners", banners}};
    if (received == bannerData_) return;
    const Json flowers = data.value("my_flower_count", Json());
    if (flowers.is_number()) {
        auto info = ZUNUserInfoManager::manager()->userInfo();
        const std::string userId = info && info->userId ? *info->userId : std::string();
        ZUNPresentManager::manager()->updateServerFlowerCount(JsonNumber::integerValue(flowers), userId);
    }
    bannerData_ = received;
    setTitle(title.get<std::string>());
    const Json& first = banners.front();
    const Json entry = first.is_object() ? first.value("entry", Json()) : Json();
    const Json cover = first.is_object() ? first.value("cover_url", Json()) : Json();
    bannerImageControl_->setEnabled(entry.is_object());
    if (zun_isValidStringAsRemoteData(cover)) {
        bannerImageControl_->setImageURL(NSURL::URLWithString(cover.get<std::string>()));
    } else {
        bannerImageControl_->setImageURL(std::nullopt);
    }
}

void ZUNGameForumViewController::bannerImageControlTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    const Json banners = bannerData_.is_object() ? bannerData_.value("banners", Json()) : Json();
    if (!banners.is_array() || banners.empty() || !banners.front().is_object()) return;
    const Json entry = banners.front().value("entry", Json());
    if (!entry.is_object()) return;
    ZUNEntryHandler::handler()->processEntry(entry, self<UIViewController>());
}

// MARK: Compose button

void ZUNGameForumViewController::setPostButtonHidden(bool hidden, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    postButtonHidden_ = hidden;
    if (!postButton_) return;
    const auto& css = forumSheet();
    const CGRect bounds = view()->bounds();
    const CGFloat side = css->postButtonSize();
    const CGFloat y = hidden ? bounds.size.height + css->lengthOfVerticalGroupSpacing()
                             : bounds.size.height - css->lengthOfVerticalGroupSpacing() - side;
    const CGRect frame = CGRectMake((bounds.size.width - side) / 2, y, side, side);
    std::weak_ptr<UIButton> weakButton = postButton_;
    const auto apply = bindWeak(weakButton, &UIButton::setFrame, frame);
    if (animated) {
        UIView::animateWithDuration(0.5, 0, 1.0, 0, 0, apply, nullptr);
    } else {
        apply();
    }
}

void ZUNGameForumViewController::postButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameForumViewController> weakSelf = self<ZUNGameForumViewController>();
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weakSelf] {
            auto page = weakSelf.lock();
            if (!page || !page->checkPostTimeInterval()) return;
            auto composer = ZUNGameForumPostViewController::initWithGameId(page->gameId_);
            if (!composer) return;
            composer->setPostModelUploaderCreatedBlock(
                [weakSelf](const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader) {
                    auto strong = weakSelf.lock();
                    if (!strong || !uploader) return;
                    uploader->upload();
                    if (auto newest = strong->newestPostListViewController())
                        newest->commitPostModelUploaders({uploader});
                    if (strong->currentIndex() != 0) strong->switchToIndex(0, true);
                    strong->savePostTime();
                });
            page->presentViewController(ZUNUINavigationController::initWithRootViewController(composer), true, nullptr);
        },
        self<UIViewController>());
}

bool ZUNGameForumViewController::checkPostTimeInterval() {
    ZUN_ASSERT_MAIN_THREAD();
    auto config = ZUNGameForumConfigModel::currentModel();
    const Json stored = NSUserDefaults::standardUserDefaults()->objectForKey(kPostTimeKey);
    if (!stored.is_number() || !config) return true;
    if (forumNow() - stored.get<double>() >= config->interval) return true;
    showInfoWithStatus(config->intervalHint);
    return false;
}

void ZUNGameForumViewController::savePostTime() {
    const auto defaults = NSUserDefaults::standardUserDefaults();
    (void)defaults->setObject(Json(forumNow()), kPostTimeKey);
    (void)defaults->synchronize();
}

// MARK: Last visited forum

void ZUNGameForumViewController::setLastVisitGameForumName(const std::optional<std::string>& name,
                                                           const std::string& gameId) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto defaults = NSUserDefaults::standardUserDefaults();
    const bool validName = name && zun_isValidStringAsRemoteData(Json(*name));
    const bool validId = zun_isValidStringAsRemoteData(Json(gameId));
    if (validName) {
        (void)defaults->setObject(Json(*name), kLastVisitGameForumNameKey);
        (void)defaults->synchronize();
    }
    if (validId) {
        (void)defaults->setObject(Json(gameId), kLastVisitGameIdKey);
        (void)defaults->synchronize();
    }
    if (!validName || !validId) return;
    if (PlatformDevice::compareSystemVersion("9.0") == NSOrderedAscending) return;
    auto item = std::make_shared<UIApplicationShortcutItem>(
        zun_composeTypeOfApplicationShortCutItemWithId(kQuickActionId), *name, std::string("最近浏览"),
        std::string("ic_quickactionmenu_circle"), Json{{"gameId", gameId}, {"forumName", *name}});
    zun_insertOnDuplicateUpdateShortCutItems(item);
}
