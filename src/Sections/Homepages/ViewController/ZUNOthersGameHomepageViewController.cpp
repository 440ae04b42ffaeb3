#include "Sections/Homepages/ViewController/ZUNOthersGameHomepageViewController.h"

#include <cstdlib>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Homepages/Roles/ZUNGameRoleView.h"
#include "Sections/Homepages/Roles/ZUNOthersHomepageMoreRoleViewController.h"
#include "Sections/Homepages/View/ZUNItPlayGamesView.h"
#include "Sections/Homepages/View/ZUNOtherHomepageHeaderView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNIntersectionGameView.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

CGFloat units(CGFloat n) {
    return UIScreen::mainScreen()->bounds().size.width * n / 720;
}

bool systemAtLeast(double version) {
    return std::strtod(UIDevice::currentDevice()->systemVersion().c_str(), nullptr) >= version;
}

std::vector<ZUNGameRoleViewRole> cardRoles(const ZUNOtherHomepageGameInfo& game) {
    std::vector<ZUNGameRoleViewRole> roles;
    for (const auto& role : game.roles)
        if (role) roles.push_back({role, role->onBoard});
    return roles;
}

}  // namespace

ZUNOtherGameHomepageViewCell::ZUNOtherGameHomepageViewCell()
    : UITableViewCell(UITableViewCellStyleDefault, kIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setBackgroundColor(UIColor::clearColor());
    setup();
}

void ZUNOtherGameHomepageViewCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    setup();
}

void ZUNOtherGameHomepageViewCell::setup() {
    if (gameRoleView_) gameRoleView_->removeFromSuperview();
    gameRoleView_ = ZUNGameRoleView::create(CGRectZero);
    contentView()->addSubview(gameRoleView_);
    ConstraintBuilder::make(gameRoleView_, [&](ConstraintMaker& make) { make.edges().equalTo(contentView()); });
}

void ZUNOtherGameHomepageViewCell::updateGameInfo(const ZUNOtherHomepageGameInfo& game) {
    gameRoleView_->setRolesInfo(cardRoles(game));
    gameRoleView_->setGradientColors(game.colors);
}

ZUNOtherHomepageSectionHeaderView::ZUNOtherHomepageSectionHeaderView() : UIView(CGRectZero) {
    gameLabel_ = std::make_shared<UILabel>(CGRectZero);
    gameLabel_->setTextAlignment(NSTextAlignmentCenter);
    gameLabel_->setFont(ZUNStyleSheet::currentStyleSheet()->fontOfBoldH2());
    gameLabel_->setTextColor(colorWithHexString("#101317"));
    addSubview(gameLabel_);
    // The title sits under the section's top spacing.
    ConstraintBuilder::make(gameLabel_, [&](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(this);
        make.height().equalTo(units(37));
    });
}

void ZUNOtherHomepageSectionHeaderView::setTitle(const std::string& title) {
    gameLabel_->setText(title);
}

ZUNOthersGameHomepageViewController::ZUNOthersGameHomepageViewController(PassKey<ZUNOthersGameHomepageViewController>) {
}

std::shared_ptr<ZUNOthersGameHomepageViewController> ZUNOthersGameHomepageViewController::initWithData(
    std::shared_ptr<ZUNOtherHomepageGame> data) {
    auto tab = std::make_shared<ZUNOthersGameHomepageViewController>(PassKey<ZUNOthersGameHomepageViewController>());
    tab->setUpWithData(0, std::move(data));
    tab->updateHeaderView();
    return tab;
}

std::vector<std::shared_ptr<ZUNOtherHomepageGameInfo>> ZUNOthersGameHomepageViewController::allContainRolesGames()
    const {
    std::vector<std::shared_ptr<ZUNOtherHomepageGameInfo>> games;
    if (!data()) return games;
    for (const auto& game : data()->games)
        if (game && !game->roles.empty()) games.push_back(game);
    return games;
}

void ZUNOthersGameHomepageViewController::updateHeaderView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto header = headerView();
    auto record = data();
    if (!record) return;
    auto diagram = header->intersectionGameView();
    if (diagram) {
        std::weak_ptr<ZUNOthersGameHomepageViewController> weak = self<ZUNOthersGameHomepageViewController>();
        auto download = [weak](const std::optional<NSURL>& url, bool left) {
            if (!url) return;
            ZUNWebImageManager::sharedManager()->downloadImageWithURL(
                url, 0, nullptr,
                [weak, left](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, bool,
                             const std::optional<NSURL>&) {
                    auto tab = weak.lock();
                    if (!tab || !image) return;
                    auto view = tab->headerView()->intersectionGameView();
                    if (!view) return;
                    if (left)
                        view->setLeftAvatarImage(image);
                    else
                        view->setRightAvatarImage(image);
                });
        };
        if (auto viewer = ZUNUserInfoManager::manager()->userInfo()) download(viewer->avatarURL(), true);
        if (record->userInfo) download(record->userInfo->avatarURL(), false);
        diagram->setCommonGameCount(record->commonGameCount);
    }
}

void ZUNOthersGameHomepageViewController::refreshWithData(std::shared_ptr<ZUNOtherHomepageGame> data) {
    ZUNOtherHomepageTabViewController::refreshWithData(std::move(data));
    updateHeaderView();
}

void ZUNOthersGameHomepageViewController::viewDidLoad() {
    ZUNOtherHomepageTabViewController::viewDidLoad();
    auto list = tableView();
    list->setSeparatorStyle(0);
    list->setAllowsSelection(false);
    view()->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfBackground());
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Under the header: the rows' top.
    loadingView_ =
        ZUNLoadingView::initWithFrame(CGRectMake(0, 0, screen.width, screen.height - fullHeaderHeight()), list);
    if (data() && data()->games.empty())
        loadingView_->emptyWithTitle(showLogic()->thirdPersionOrMeString() + "还没玩任何游戏", std::nullopt);
}

void ZUNOthersGameHomepageViewController::viewWillAppear(bool animated) {
    ZUNOtherHomepageTabViewController::viewWillAppear(animated);
    const auto owner = data() && data()->userInfo ? data()->userInfo->userId : std::nullopt;
    if (showLogic()->isShowVennDigram() && !showLogic()->isFirstTimeSeeItsHomepage(owner))
        if (auto diagram = headerView()->intersectionGameView()) diagram->showWithoutAnimate();
}

void ZUNOthersGameHomepageViewController::viewDidAppear(bool animated) {
    ZUNOtherHomepageTabViewController::viewDidAppear(animated);
    const auto owner = data() && data()->userInfo ? data()->userInfo->userId : std::nullopt;
    if (showLogic()->isShowVennDigram() && showLogic()->isFirstTimeSeeItsHomepage(owner)) {
        if (auto diagram = headerView()->intersectionGameView()) diagram->showAnimate();
        showLogic()->alreadySeenItsHomepage(owner);
    }
}

void ZUNOthersGameHomepageViewController::showMoreRoles(NSIndexPath indexPath) {
    const auto games = allContainRolesGames();
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= games.size()) return;
    const auto& game = *games[static_cast<std::size_t>(indexPath.section)];
    ZUNOthersHomepageMoreRoleViewController::initWithRoles(cardRoles(game), game.colors)->show();
}

CGFloat ZUNOthersGameHomepageViewController::sectionTopInset() const {
    return units(32);
}

CGFloat ZUNOthersGameHomepageViewController::sectionBottomInset() const {
    const auto record = data();
    if (record && record->games.size() == 1 && showLogic()->isShowRole() && record->games.front() &&
        !record->games.front()->roles.empty() && systemAtLeast(8.0))
        return units(260);
    return units(56);
}

NSInteger ZUNOthersGameHomepageViewController::numberOfSectionsInTableView(UITableView&) {
    return showLogic() && showLogic()->isShowRole() ? static_cast<NSInteger>(allContainRolesGames().size()) : 0;
}

NSInteger ZUNOthersGameHomepageViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return 1;
}

CGFloat ZUNOthersGameHomepageViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return units(520);
}

std::shared_ptr<UITableViewCell> ZUNOthersGameHomepageViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                            NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNOtherGameHomepageViewCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNOtherGameHomepageViewCell::kIdentifier));
    if (!cell) cell = std::make_shared<ZUNOtherGameHomepageViewCell>();
    const auto games = allContainRolesGames();
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= games.size()) return cell;
    if (systemAtLeast(9.0)) {
        // Only the role view the row shows may offer a preview.
        std::erase_if(previews_, [&](auto& entry) {
            auto row = entry.first.lock();
            if (row && row != cell) return false;
            unregisterForPreviewingWithContext(entry.second);
            return true;
        });
        previews_.emplace_back(
            cell, registerForPreviewingWithDelegate(std::dynamic_pointer_cast<UIViewControllerPreviewingDelegate>(
                                                        self<ZUNOthersGameHomepageViewController>()),
                                                    cell->gameRoleView()->roleBackgroundView()));
    }
    cell->updateGameInfo(*games[static_cast<std::size_t>(indexPath.section)]);
    std::weak_ptr<ZUNOthersGameHomepageViewController> weak = self<ZUNOthersGameHomepageViewController>();
    cell->gameRoleView()->showMoreAction =
        bindWeak(weak, &ZUNOthersGameHomepageViewController::showMoreRoles, indexPath);
    return cell;
}

std::shared_ptr<UIView> ZUNOthersGameHomepageViewController::viewForHeaderInSection(UITableView&, NSInteger section) {
    const auto games = allContainRolesGames();
    auto header = std::make_shared<ZUNOtherHomepageSectionHeaderView>();
    if (section >= 0 && static_cast<std::size_t>(section) < games.size())
        header->setTitle(games[static_cast<std::size_t>(section)]->name.value_or(""));
    return header;
}

CGFloat ZUNOthersGameHomepageViewController::heightForHeaderInSection(UITableView&, NSInteger) {
    return sectionTopInset() + units(37);
}

std::shared_ptr<UIView> ZUNOthersGameHomepageViewController::viewForFooterInSection(UITableView&, NSInteger) {
    return std::make_shared<UIView>(CGRectZero);
}

CGFloat ZUNOthersGameHomepageViewController::heightForFooterInSection(UITableView&, NSInteger) {
    return sectionBottomInset();
}

std::shared_ptr<UIViewController> ZUNOthersGameHomepageViewController::previewingContextViewControllerForLocation(
    const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) {
    if (std::dynamic_pointer_cast<ZUNOthersHomepageMoreRoleViewController>(presentedViewController())) return nullptr;
    auto list = tableView();
    auto source = context ? context->sourceView() : nullptr;
    if (!list || !source) return nullptr;
    const CGPoint point = source->convertPoint(location, list);
    const auto indexPath = list->indexPathForRowAtPoint(point);
    if (!indexPath) return nullptr;
    auto cell = std::dynamic_pointer_cast<ZUNOtherGameHomepageViewCell>(list->cellForRowAtIndexPath(*indexPath));
    if (!cell) return nullptr;
    auto roles = cell->gameRoleView();
    const CGRect more = roles->moreRoleLayerRect();
    if (!roles->hasMoreRole() || !CGRectContainsPoint(roles->convertRect(more, list), point)) return nullptr;
    const auto games = allContainRolesGames();
    if (static_cast<std::size_t>(indexPath->section) >= games.size()) return nullptr;
    const auto& game = *games[static_cast<std::size_t>(indexPath->section)];
    auto popUp = ZUNOthersHomepageMoreRoleViewController::initWithRoles(cardRoles(game), game.colors);
    popUp->setHiddenClose(true);
    context->setSourceRect(roles->convertRect(more, source));
    FlurryWrapper::logPeekEventInOtherHomePageMoreRole();
    GaugewellWrapper::logPeekEventInOtherHomePageMoreRole();
    return popUp;
}

void ZUNOthersGameHomepageViewController::previewingContextCommitViewController(
    const std::shared_ptr<UIViewControllerPreviewing>&, const std::shared_ptr<UIViewController>& controller) {
    auto popUp = std::dynamic_pointer_cast<ZUNOthersHomepageMoreRoleViewController>(controller);
    if (!popUp) return;
    popUp->setHiddenClose(false);
    popUp->show();
}
