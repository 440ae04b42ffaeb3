#include "Sections/Zones/AddZones/ZUNSAEmptyGameViewController.h"

#include <nlohmann/json.hpp>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Zones/AddZones/ZUNSAEmptyGameTableViewCell.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Model/JSONAdapter.h"

namespace {
CGFloat pageRounded(CGFloat units) {
    return ZUNStyleSheet::scaledLength(units);
}
CGFloat pageScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}
}  // namespace

ZUNSAEmptyGameViewController::ZUNSAEmptyGameViewController() = default;

ZUNSAEmptyGameViewController::~ZUNSAEmptyGameViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

ZUNEmptyGameViewControllerStyleSheet ZUNSAEmptyGameViewController::customCss() const {
    return ZUNEmptyGameViewControllerStyleSheet::darkStyleSheet();
}

void ZUNSAEmptyGameViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNContainerViewController::viewDidLoad();
    selectedIndexPath_.clear();
    auto self = this->self<ZUNSAEmptyGameViewController>();
    loadingView_ = ZUNLoadingView::initWithFrame(view()->bounds(), view(), self);
    getGamesData();

    std::weak_ptr<ZUNSAEmptyGameViewController> weakSelf = self;
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self, [weakSelf](const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNLoginUser>& newUser) {
            if (newUser) return;
            if (auto page = weakSelf.lock()) page->removeSelfFromParentViewControllerAndRemoveViewFromSuperView();
        });
    NSNotificationCenter::defaultCenter()->addObserver(self, &ZUNSAEmptyGameViewController::queryZoneDone,
                                                       ZUNCurrentPlayerManager::kZonesRefreshNotification);
}

void ZUNSAEmptyGameViewController::viewDidLayoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNContainerViewController::viewDidLayoutSubviews();
    if (!tableView_) return;
    auto insets = tableView_->contentInset();
    const auto tabBarController = this->tabBarController();
    insets.bottom = tabBarController ? tabBarController->tabBar()->frame().size.height : 0;
    tableView_->setContentInset(insets);
}

void ZUNSAEmptyGameViewController::getGamesData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = ZUNHTTPInterfaceManager::manager();
    std::weak_ptr<ZUNLoadingView> weakLoading = loadingView_;
    manager->loadingStart = [weakLoading] {
        if (auto loading = weakLoading.lock()) loading->showAnimated(nullptr);
    };
    manager->loadingEnd = [weakLoading] {
        if (auto loading = weakLoading.lock()) loading->hide();
    };
    std::weak_ptr<ZUNSAEmptyGameViewController> weakSelf = self<ZUNSAEmptyGameViewController>();
    manager->gamesWithSuccess(
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page) return;
            page->gameInfo_.clear();
            const auto games = JSONAdapter::modelsOfClass<ZUNBaseGameModel>((*response)["games"]);
            if (games) {
                for (const auto& game : *games) {
                    if (game && game->isRecommend) page->gameInfo_.push_back(game);
                }
            }
            page->setupTableView();
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            ZUNProgressHUD::showErrorWithStatus(failure ? failure->message() : std::nullopt);
        });
}

void ZUNSAEmptyGameViewController::setupTableView() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto css = customCss();
    if (tableView_) tableView_->removeFromSuperview();
    tableView_ = std::make_shared<ZUNUITableView>(view()->bounds(), UITableViewStylePlain);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setBackgroundColor(css.bottomBackgroundColor);
    tableView_->setSeparatorColor(css.separatorColor);
    tableView_->setRowHeight(pageRounded(180));
    tableView_->setEstimatedRowHeight(pageRounded(180));
    auto self = this->self<ZUNSAEmptyGameViewController>();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setTableHeaderView(makeHeaderView(css));
    footerView_ = makeFooterView(css);
    tableView_->setTableFooterView(footerView_);
    view()->addSubview(tableView_);
    view()->setNeedsLayout();
}

std::shared_ptr<UIView> ZUNSAEmptyGameViewController::makeHeaderView(const ZUNEmptyGameViewControllerStyleSheet& css) {
    const auto& style = ZUNStyleSheet::currentStyleSheet();
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, pageScreenWidth(), css.headerViewHeight));
    header->setBackgroundColor(css.backgroundColor);

    auto picture = std::make_shared<UIImageView>(css.headerViewImage);
    header->addSubview(picture);
    ConstraintBuilder::make(picture, [&](ConstraintMaker& make) {
        make.top().equalTo(header).offset(css.headerViewTopSpace);
        make.leading().equalTo(header).offset(ZUNStyleSheet::designLength(100));
        make.width().height().equalTo(ZUNStyleSheet::designLength(90));
    });

    auto title = std::make_shared<UILabel>();
    title->setText(kTitle);
    title->setFont(style->fontOfH3());
    title->setTextColor(css.textColor);
    header->addSubview(title);
    ConstraintBuilder::make(title, [&](ConstraintMaker& make) {
        make.top().equalTo(picture).offset(ZUNStyleSheet::designLength(6));
        make.leading().equalTo(ViewAttribute::trailing(picture)).offset(ZUNStyleSheet::designLength(20));
    });

    auto subtitle = std::make_shared<UILabel>();
    subtitle->setText(kSubtitle);
    subtitle->setFont(style->fontOfH4());
    subtitle->setTextColor(css.textColor);
    header->addSubview(subtitle);
    ConstraintBuilder::make(subtitle, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(title)).offset(ZUNStyleSheet::designLength(8));
        make.leading().equalTo(title);
    });

    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(css.separatorColor);
    header->addSubview(line);
    ConstraintBuilder::make(line, [&](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(header);
        make.height().equalTo(ZUNStyleSheet::designLength(2));
    });
    return header;
}

std::shared_ptr<UIView> ZUNSAEmptyGameViewController::makeFooterView(const ZUNEmptyGameViewControllerStyleSheet& css) {
    const auto& style = ZUNStyleSheet::currentStyleSheet();
    auto footer = std::make_shared<UIView>(CGRectMake(0, 0, pageScreenWidth(), pageRounded(256)));
    footer->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<ZUNSAEmptyGameViewController> weakSelf = self<ZUNSAEmptyGameViewController>();

    confirmButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    confirmButton_->setTitle(kConfirmTitle, UIControlStateNormal);
    confirmButton_->titleLabel()->setFont(style->fontOfH2());
    applySolidStyleNormalWithBlueDisableWithGray(*confirmButton_);
    if (css.buttonDisableColor)
        confirmButton_->setBackgroundImage(imageWithColor(*css.buttonDisableColor, CGSizeMake(1, 1)),
                                           UIControlStateDisabled);
    confirmButton_->setTitleColor(css.buttonDisableTextColor, UIControlStateDisabled);
    confirmButton_->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            if (auto page = weakSelf.lock()) page->clickConfirmButton();
        },
        UIControlEventTouchUpInside);
    footer->addSubview(confirmButton_);
    ConstraintBuilder::make(confirmButton_, [&](ConstraintMaker& make) {
        make.top().leading().equalTo(footer).offset(pageRounded(32));
        make.trailing().equalTo(footer).offset(-pageRounded(32));
        make.height().equalTo(ZUNStyleSheet::designLength(96));
    });

    showAllGamesButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    showAllGamesButton_->setTitle(kShowAllGamesTitle, UIControlStateNormal);
    showAllGamesButton_->titleLabel()->setFont(style->fontOfH4());
    showAllGamesButton_->setTitleColor(style->colorOfBlueTint(), UIControlStateNormal);
    showAllGamesButton_->setTitleColor(style->colorOfBlueTint()->colorWithAlphaComponent(0.6),
                                       UIControlStateHighlighted);
    showAllGamesButton_->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            if (auto page = weakSelf.lock()) page->clickShowAllGamesButton();
        },
        UIControlEventTouchUpInside);
    footer->addSubview(showAllGamesButton_);
    ConstraintBuilder::make(showAllGamesButton_, [&](ConstraintMaker& make) {
        make.trailing().equalTo(confirmButton_);
        make.top().equalTo(ViewAttribute::bottom(confirmButton_)).offset(pageRounded(46));
    });

    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(css.separatorColor);
    footer->addSubview(line);
    ConstraintBuilder::make(line, [&](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(footer);
        make.height().equalTo(ZUNStyleSheet::designLength(2));
    });
    updateConfirmButton();
    return footer;
}

void ZUNSAEmptyGameViewController::updateConfirmButton() {
    if (confirmButton_) confirmButton_->setEnabled(!selectedIndexPath_.empty());
}

NSInteger ZUNSAEmptyGameViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<NSInteger>(gameInfo_.size());
}

std::shared_ptr<UITableViewCell> ZUNSAEmptyGameViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNSAEmptyGameTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNSAEmptyGameTableViewCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<ZUNSAEmptyGameTableViewCell>(
            UITableViewCellStyleDefault, ZUNSAEmptyGameTableViewCell::kReuseIdentifier, customCss());
    }
    const auto row = static_cast<size_t>(indexPath.row);
    cell->applyGameInfo(row < gameInfo_.size() ? gameInfo_[row] : nullptr, selectedIndexPath_.contains(indexPath));
    return cell;
}

CGFloat ZUNSAEmptyGameViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return pageRounded(180);
}

CGFloat ZUNSAEmptyGameViewController::estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return pageRounded(180);
}

void ZUNSAEmptyGameViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!selectedIndexPath_.erase(indexPath)) selectedIndexPath_.insert(indexPath);
    tableView.reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationNone);
    updateConfirmButton();
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void ZUNSAEmptyGameViewController::clickShowAllGamesButton() {
    ZUN_ASSERT_MAIN_THREAD();
    // The list of all games comes from the games section; until it is
    // registered the registry answers none and logs it as not available.
    auto list = ZUNScreenRegistry::make(kGameListScreenClass, Json::object());
    auto navigation = navigationController();
    if (!list || !navigation) return;
    list->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(list, true);
}

void ZUNSAEmptyGameViewController::clickConfirmButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (selectedIndexPath_.empty() || spinner_ || !footerView_) return;
    Json codes = Json::array();
    for (const auto& indexPath : selectedIndexPath_) {
        const auto row = static_cast<size_t>(indexPath.row);
        if (row < gameInfo_.size() && gameInfo_[row] && gameInfo_[row]->code) codes.push_back(*gameInfo_[row]->code);
    }
    const auto& style = ZUNStyleSheet::currentStyleSheet();
    spinner_ =
        std::make_shared<ZUNSpinningAnimationView>(confirmButton_->frame(), style->colorOfBlueTint(),
                                                   tableView_->backgroundColor(), style->colorOfLighterText(), 1);
    footerView_->addSubview(spinner_);

    auto self = this->self<ZUNSAEmptyGameViewController>();
    spinner_->startSpinWithCompletionBlock([self, codes] {
        ZUNHTTPInterfaceManager::manager()->addSpecialAreaWithGameArray(
            codes,
            [self](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
                ZUNCurrentPlayerManager::manager()->refreshZonesWithSuccess(
                    [self](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
                        auto spinner = self->spinner_;
                        if (!spinner) return;
                        spinner->endSpinShowTickWithCompletionBlock(
                            [self] { self->removeSelfFromParentViewControllerAndRemoveViewFromSuperView(); });
                    },
                    [self](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
                        self->addFailed(failure ? failure->message() : std::nullopt);
                    });
            },
            [self](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
                self->addFailed(failure ? failure->message() : std::nullopt);
            });
    });
}

void ZUNSAEmptyGameViewController::addFailed(const std::optional<std::string>& message) {
    auto spinner = std::move(spinner_);
    spinner_.reset();
    if (spinner) spinner->endSpinWithCompletionBlock([spinner] { spinner->removeFromSuperview(); });
    ZUNProgressHUD::showErrorWithStatus(message);
}

void ZUNSAEmptyGameViewController::queryZoneDone(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& info = notification.userInfo();
    if (!info.is_object() || info.value("status", Json()) != ZUNCurrentPlayerManager::kZonesRefreshNotificationSuccess)
        return;
    if (!isViewLoaded() || view()->window()) return;
    if (ZUNCurrentPlayerManager::manager()->zones().empty()) return;
    std::weak_ptr<ZUNSAEmptyGameViewController> weakSelf = self<ZUNSAEmptyGameViewController>();
    dispatch_async(dispatch_get_main_queue(), [weakSelf] {
        if (auto page = weakSelf.lock()) page->removeSelfFromParentViewControllerAndRemoveViewFromSuperView();
    });
}

void ZUNSAEmptyGameViewController::removeSelfFromParentViewControllerAndRemoveViewFromSuperView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = this->self<ZUNSAEmptyGameViewController>();
    auto pageView = view();
    UIView::animateWithDuration(
        kFadeOutDuration, [pageView] { pageView->setAlpha(0); },
        [self](bool) {
            self->willMoveToParentViewController(nullptr);
            self->view()->removeFromSuperview();
            self->removeFromParentViewController();
        });
}
