#include "Sections/GameTools/PRXE/Lineups/ZUNPRXELineupDetailViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNAlertView.h"
#include "General/Controls/ZUNBookmarkButton.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNCycleLikeButton.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "General/Web/Screenshot/ZUNScreenShotManager.h"
#include "General/Web/Share/ZUNShare.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeModel.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeView.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupOperationView.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRaidersTableViewCell.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRecommandTableViewCell.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeroFormView.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNDeployGeneralTableViewController.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNPRXELineupSlotDetail.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Support/HTTP/HTTPRequestOperation.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

const char* const kPRXEDetailDeleteFailed = "删除失败";

}  // namespace

ZUNPRXELineupDetailViewController::ZUNPRXELineupDetailViewController(bool scrollToComment)
    : scrollToComment_(scrollToComment) {}

ZUNPRXELineupDetailViewController::~ZUNPRXELineupDetailViewController() = default;

std::shared_ptr<ZUNPRXELineupDetailViewController> ZUNPRXELineupDetailViewController::initWithScrollToComment(
    bool scrollToComment) {
    return std::make_shared<ZUNPRXELineupDetailViewController>(scrollToComment);
}

void ZUNPRXELineupDetailViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen(kScreenName, [](const Json& arguments) -> std::shared_ptr<UIViewController> {
        auto page = std::make_shared<ZUNPRXELineupDetailViewController>(false);
        page->applyEntryParams(arguments);
        return page;
    });
    // A list row or its bar opens the page with the record it already has.
    ZUNPRXELineupOperationView::setDetailPageFactory(
        [](const std::shared_ptr<ZUNLineupModel>& record, bool shouldScroll,
           const std::shared_ptr<UIViewController>& owner,
           const std::shared_ptr<ZUNPRXELineupOperationView>& bar) -> std::shared_ptr<UIViewController> {
            auto page = initWithScrollToComment(shouldScroll);
            page->view()->setFrame(UIScreen::mainScreen()->bounds());
            page->setModel(record);
            // The list itself, when the bar's owner is the sub-page holding it.
            std::shared_ptr<UIViewController> list = owner;
            if (owner && !std::dynamic_pointer_cast<ZUNDeployGeneralTableViewController>(owner)) {
                for (const auto& child : owner->childViewControllers()) {
                    if (std::dynamic_pointer_cast<ZUNDeployGeneralTableViewController>(child)) list = child;
                }
            }
            page->setRefreshTableOnVC(list);
            std::weak_ptr<ZUNPRXELineupDetailViewController> weakPage = page;
            std::weak_ptr<ZUNPRXELineupOperationView> weakBar = bar;
            if (auto comments = page->commentVC()) {
                comments->totalCommentCountChangedBlock = [weakPage, weakBar] {
                    auto detail = weakPage.lock();
                    auto inner = weakBar.lock();
                    if (!detail || !inner || !inner->commentButton() || !detail->commentVC()) return;
                    inner->commentButton()->setCommentCount(detail->commentVC()->totalCommentCount());
                };
            }
            return page;
        });
}

void ZUNPRXELineupDetailViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    css_ = ZUNPRXEGCStyleSheet::currentStyleSheet();
    ZUNLineupDetailViewController::viewDidLoad();
    ZUNShare::initShare();
    setTitle(kTitle);
    std::weak_ptr<ZUNPRXELineupDetailViewController> weak = self<ZUNPRXELineupDetailViewController>();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self<NSObject>(), bindWeak(weak, &ZUNPRXELineupDetailViewController::setupRightBarItems));
    setupScreenShotManager();
    setupRightBarItems();
}

void ZUNPRXELineupDetailViewController::setupScreenShotManager() {
    ZUN_ASSERT_MAIN_THREAD();
    screenshotManager_ = ZUNScreenShotManager::init();
    screenshotManager_->askToSendScreenShotToFriendOrForumWithGameId(std::string("g10"));
}

void ZUNPRXELineupDetailViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNLineupDetailViewController::viewWillAppear(animated);
    if (screenshotManager_) screenshotManager_->startHandlingScreenShot();
}

void ZUNPRXELineupDetailViewController::viewWillDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNLineupDetailViewController::viewWillDisappear(animated);
    if (screenshotManager_) screenshotManager_->stopHandlingScreenShot();
}

void ZUNPRXELineupDetailViewController::queryData() {
    ZUN_ASSERT_MAIN_THREAD();
    queryDataParsedBy([](const Json& json) { return ZUNPRXELineupModel::modelFromJSON(json); }, kDeletedTitle);
}

void ZUNPRXELineupDetailViewController::setModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    auto prxe = std::dynamic_pointer_cast<ZUNPRXELineupModel>(model);
    if (!prxe) {
        ZUNLineupDetailViewController::setModel(model);
        return;
    }
    if (!css_) css_ = ZUNPRXEGCStyleSheet::currentStyleSheet();
    // The page works on its own copy, laid out with the page's fonts.
    auto copy = std::make_shared<ZUNPRXELineupModel>(*prxe);
    copy->cellFrame = nullptr;
    copy->descriptionLabelFont = css_->fontOfH3();
    ZUNLineupDetailViewController::setModel(copy);
    setupRightBarItems();

    const auto& sheet = *css_;
    auto table = commentVC() ? commentVC()->commentTableView() : nullptr;
    const CGFloat width = table ? table->frame().size.width : view()->frame().size.width;
    const CGFloat fullHeight = copy->cellFrame ? copy->cellFrame->fullCellHeight : 0;
    std::weak_ptr<ZUNPRXELineupDetailViewController> weak = self<ZUNPRXELineupDetailViewController>();

    headerView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, 0));
    headerView_->setBackgroundColor(sheet.colorOfBackground());
    if (copy->type == ZUNLineupTypeSystem) {
        auto cell = ZUNPRXELineupRecommandTableViewCell::initWithStyle(UITableViewCellStyleDefault);
        cell->setFrame(CGRectMake(0, 0, width, fullHeight));
        cell->setNeedOperationView(false);
        cell->topLineView()->setHidden(true);
        cell->nameLabel()->setFont(sheet.detailTitleLabelFont());
        cell->setSelfView(copy, false);
        cell->labelView()->setExpanded(true);
        cell->setPerformanceWithBackgroundColor(sheet.colorOfBackground());
        cell->setBackgroundColor(sheet.colorOfBackground());
        cell->mainView()->setBackgroundColor(sheet.colorOfBackground());
        headerCell_ = cell;
    } else {
        auto cell = ZUNPRXELineupRaidersTableViewCell::initWithStyle(UITableViewCellStyleDefault);
        cell->setFrame(CGRectMake(0, 0, width, fullHeight));
        cell->setNeedOperationView(false);
        cell->lineupLabel()->setFont(sheet.detailTitleLabelFont());
        cell->setSelfView(copy, false);
        cell->labelView()->setExpanded(true);
        cell->headerView()->setBackgroundColor(sheet.colorOfListOrCardBackground());
        cell->setBackgroundColor(UIColor::clearColor());
        cell->contentView()->setBackgroundColor(UIColor::clearColor());
        cell->mainView()->setBackgroundColor(UIColor::clearColor());
        cell->userHeaderControl()->setAuthenticatedButtonTouchedBlock([weak] {
            auto page = weak.lock();
            if (page && page->model()) gotoPersonAuthenticationWithUserInfo(page, page->model()->player);
        });
        cell->setTouchHeader([weak] {
            auto page = weak.lock();
            if (!page || !page->model() || !page->model()->player || !page->model()->player->userId) return;
            gotoUserHomePageWithUid(page, *page->model()->player->userId);
        });
        headerCell_ = cell;
    }
    headerCell_->layoutIfNeeded();
    headerView_->addSubview(headerCell_);
    if (auto formation = headerCell_->heroFormView()) {
        formation->setUserInteractionEnabled(true);
        formation->setTouchHeroBlock([weak](std::int64_t position) {
            auto page = weak.lock();
            if (page && page->model() && position >= 0) {
                page->showDetail(page->model()->heroFormModel ? page->model()->heroFormModel->lineup() : Json(),
                                 static_cast<long>(position));
            }
        });
    }

    attributeView_ = addDetailOfAttributeToView(headerView_, headerCell_);
    setupBookmarkAndLikeButtonWithModel(copy, headerView_, attributeView_);

    const CGFloat height = fullHeight + sheet.headerHeightAppend() + attributeView_->getHeight() +
                           2 * sheet.lengthOfGlobalLeftRightMargin() + sheet.bigLikeButtonWidthHeight();
    headerView_->setFrame(CGRectMake(0, 0, width, height));
    if (commentVC()) commentVC()->setContentTableViewHeader(headerView_);

    if (scrollToComment_) {
        dispatch_async(dispatch_get_main_queue(), [weak] {
            auto page = weak.lock();
            if (!page || !page->headerView_ || !page->commentVC()) return;
            auto comments = page->commentVC()->commentTableView();
            if (!comments) return;
            comments->setContentOffset(
                CGPointMake(0, CGRectGetMaxY(page->headerView_->frame()) - page->css_->lengthOfNavigationBarHeight()));
        });
    }
}

std::shared_ptr<ZUNDetailOfAttributeView> ZUNPRXELineupDetailViewController::addDetailOfAttributeToView(
    const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& preview) {
    auto bonus = ZUNDetailOfAttributeView::initWithTitle(kBonusTitle);
    const CGFloat top = (preview ? CGRectGetMaxY(preview->frame()) : 0) - css_->heightOfOperationView();
    const CGFloat width = view->frame().size.width;
    bonus->setFrame(CGRectMake(0, top, width, bonus->getHeight()));
    view->addSubview(bonus);
    std::weak_ptr<ZUNDetailOfAttributeView> weakBonus = bonus;
    ZUNDetailOfAttributeModel::getDetailOfAttributeModelWithLineupModel(
        std::dynamic_pointer_cast<ZUNPRXELineupModel>(model()),
        bindWeak(weakBonus, &ZUNDetailOfAttributeView::setModel));
    return bonus;
}

void ZUNPRXELineupDetailViewController::setupBookmarkAndLikeButtonWithModel(
    const std::shared_ptr<ZUNLineupModel>& model, const std::shared_ptr<UIView>& headerView,
    const std::shared_ptr<UIView>& preview) {
    const auto& sheet = *css_;
    const CGFloat side = sheet.bigLikeButtonWidthHeight();
    const CGFloat gap = sheet.gapBetweenLikeButtonAndBookmarkButton();
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat left = headerView->frame().origin.x + (screenWidth - 2 * side - gap) / 2;
    likeButton_ = configLikeButton();
    likeButton_->setSideLength(side);
    headerView->addSubview(likeButton_);
    const CGFloat top = preview ? CGRectGetMaxY(preview->frame()) + sheet.lengthOfVerticalSpacing2()
                                : headerView->frame().size.height - sheet.likeButtonBottomMargin() - side;
    likeButton_->setFrame(CGRectMake(left, top, side, side));

    bookmarkButton_ = ZUNBookmarkButton::initWithStyle(2, model->bookmarked);
    bookmarkButton_->setIdentifier(model->identifier);
    bookmarkButton_->setType(ZUNLineupObjectType);
    bookmarkButton_->setAnimationContainerView(headerView);
    bookmarkButton_->setFrame(CGRectMake(left + side + gap, top, side, side));
    std::weak_ptr<ZUNPRXELineupDetailViewController> weak = self<ZUNPRXELineupDetailViewController>();
    bookmarkButton_->addTarget(nullptr, bindWeak(weak, &ZUNPRXELineupDetailViewController::bookmarkButtonAction),
                               UIControlEventTouchUpInside);
    headerView->addSubview(bookmarkButton_);
}

void ZUNPRXELineupDetailViewController::bookmarkButtonAction() {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = bookmarkButton_;
    if (!button) return;
    std::weak_ptr<ZUNPRXELineupDetailViewController> weak = self<ZUNPRXELineupDetailViewController>();
    auto toggle = [weak] {
        auto page = weak.lock();
        if (!page || !page->bookmarkButton_) return;
        page->bookmarkButton_->doAction();
        if (page->model()) page->model()->bookmarked = page->bookmarkButton_->bookmarked();
    };
    auto login = ZUNLoginManager::manager();
    if (login->hasLogin()) {
        toggle();
        return;
    }
    std::weak_ptr<ZUNBookmarkButton> weakButton = button;
    login->presentLoginPopUpViewControllerFromViewController(
        self<UIViewController>(), [toggle](const auto&...) { toggle(); },
        bindWeak(weakButton, &ZUNBookmarkButton::reset));
}

void ZUNPRXELineupDetailViewController::setupRightBarItems() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNPRXELineupDetailViewController> weak = self<ZUNPRXELineupDetailViewController>();
    std::vector<std::shared_ptr<UIBarButtonItem>> items;
    items.push_back(ZUNUINavigationController::createShareBarButtonItemWithTarget(
        weak, bindWeak(weak, &ZUNPRXELineupDetailViewController::shareAction)));
    auto me = ZUNUserInfoManager::manager()->userInfo();
    const auto& record = model();
    if (me && me->userId && record && record->player && record->player->userId &&
        *me->userId == *record->player->userId) {
        items.push_back(ZUNUINavigationController::createDeleteBarButtonItemWithTarget(
            weak, bindWeak(weak, &ZUNPRXELineupDetailViewController::deleteAction)));
    }
    navigationItem()->setRightBarButtonItems(std::move(items));
}

void ZUNPRXELineupDetailViewController::shareAction() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model()) return;
    ZUNShare::shareWebPageWithShareData(model()->shareData, self<UIViewController>());
}

void ZUNPRXELineupDetailViewController::deleteAction() {
    ZUN_ASSERT_MAIN_THREAD();
    auto alert = std::make_shared<ZUNAlertView>(std::nullopt, std::string(kDeleteMessage));
    std::weak_ptr<ZUNPRXELineupDetailViewController> weak = self<ZUNPRXELineupDetailViewController>();
    alert->addButtonWithTitle("取消", nullptr);
    alert->addButtonWithTitle("删除", bindWeak(weak, &ZUNPRXELineupDetailViewController::deleteLineup));
    alert->show();
}

void ZUNPRXELineupDetailViewController::deleteLineup() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model() || deleting_) return;
    deleting_ = true;
    const std::string lineupId = model()->identifier;
    std::weak_ptr<ZUNPRXELineupDetailViewController> weak = self<ZUNPRXELineupDetailViewController>();
    // The lists drop the line-up and the page leaves only once the server
    // has deleted it; a refusal says so and changes nothing.
    ZUNHTTPInterfaceManager::manager()->PRXEDeleteLineupWithID(
        lineupId,
        [weak, lineupId](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            NSNotificationCenter::defaultCenter()->postNotificationName(kDeleteNotification, nullptr,
                                                                        Json{{"lineupID", lineupId}});
            auto page = weak.lock();
            if (!page) return;
            page->deleting_ = false;
            if (auto navigation = page->navigationController()) navigation->popViewControllerAnimated(true);
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            auto page = weak.lock();
            if (page) page->deleting_ = false;
            std::optional<std::string> message = failure ? failure->message() : std::nullopt;
            ZUNProgressHUD::showErrorWithStatus(message && !message->empty() ? message
                                                                             : std::string(kPRXEDetailDeleteFailed));
        });
}

void ZUNPRXELineupDetailViewController::showDetail(const Json& lineup, long index) {
    ZUN_ASSERT_MAIN_THREAD();
    zunPRXEShowSlot(self<UIViewController>(), lineup, index);
}

void ZUNPRXELineupDetailViewController::showDetailOfHeroWithId(const Json& heroId, const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    zunPRXEShowGeneral(self<UIViewController>(), heroId, name);
}

void ZUNPRXELineupDetailViewController::showDetailOfSkillWithId(const Json& skillId) {
    ZUN_ASSERT_MAIN_THREAD();
    zunPRXEShowTactic(self<UIViewController>(), skillId);
}

void ZUNPRXELineupDetailViewController::refreshSubViewForSubVC(const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto list = std::dynamic_pointer_cast<ZUNDeployGeneralTableViewController>(controller)) {
        if (list->tableView()) list->tableView()->reloadData();
    }
}
