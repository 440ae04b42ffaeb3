#include "Sections/GameTools/VMRT/Builds/ZUNVMRTDetailViewController.h"

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNAlertView.h"
#include "General/Controls/ZUNBookmarkButton.h"
#include "General/Controls/ZUNCycleLikeButton.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Navigation/UIViewController+ZUNBlurTransition.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewCell.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewController.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCardStyleViewController.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillDetailViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Support/HTTP/HTTPRequestOperation.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTDetailViewController> ZUNVMRTDetailViewController::initWithScrollToComment(
    bool scrollToComment) {
    return std::make_shared<ZUNVMRTDetailViewController>(scrollToComment);
}

ZUNVMRTDetailViewController::ZUNVMRTDetailViewController(bool scrollToComment) : scrollToComment_(scrollToComment) {}
ZUNVMRTDetailViewController::~ZUNVMRTDetailViewController() = default;

void ZUNVMRTDetailViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen("ZUNVMRTDetailViewController",
                                      [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                          auto page = std::make_shared<ZUNVMRTDetailViewController>(false);
                                          page->applyEntryParams(arguments);
                                          return page;
                                      });
}

std::shared_ptr<ZUNVMRTListModel> ZUNVMRTDetailViewController::buildModel() const {
    return std::dynamic_pointer_cast<ZUNVMRTListModel>(model());
}

void ZUNVMRTDetailViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNLineupDetailViewController::viewDidLoad();
    ZUNShare::initShare();
    setTitle(kTitle);
    css_ = ZUNPRXEGCStyleSheet::currentStyleSheet();
    std::weak_ptr<ZUNVMRTDetailViewController> weak = self<ZUNVMRTDetailViewController>();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self<NSObject>(), bindWeak(weak, &ZUNVMRTDetailViewController::setupRightBarItems));
    // A login is announced before its profile has arrived, and ownership is
    // read from the profile: the items follow the profile as well.
    ZUNUserInfoManager::manager()->addUserInfoDidChangeForTarget(
        self<NSObject>(), bindWeak(weak, &ZUNVMRTDetailViewController::setupRightBarItems));
}

void ZUNVMRTDetailViewController::queryData() {
    ZUN_ASSERT_MAIN_THREAD();
    queryDataParsedBy([](const Json& json) { return ZUNVMRTListModel::modelFromJSON(json); }, kDeletedTitle);
}

void ZUNVMRTDetailViewController::setModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    auto source = std::dynamic_pointer_cast<ZUNVMRTListModel>(model);
    if (!source) return;
    // The page's own copy, laid out again for the page.
    auto record = std::make_shared<ZUNVMRTListModel>(*source);
    record->cellFrame = nullptr;
    ZUNLineupDetailViewController::setModel(record);
    setupRightBarItems();

    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    headerView_ = std::make_shared<UIView>();
    headerCell_ = ZUNVMRTListTableViewCell::initWithFrame(CGRectZero);
    auto skills = std::make_shared<ZUNVMRTSkillModel>();

    skillCardStyleVC_ = ZUNVMRTSkillCardStyleViewController::initWithBasicAttribute(record->attribute, false);
    skillCardStyleVC_->view()->setBackgroundColor(UIColor::clearColor());
    skills->positiveSkills = record->positiveSkills;
    skills->negativeSkills = record->nagativeSkills;
    skills->stuntSkills = record->stuntSkills;
    skills->talentSkills = record->talentSkills;
    skillCardStyleVC_->setSkill(skills);
    std::weak_ptr<ZUNVMRTDetailViewController> weak = self<ZUNVMRTDetailViewController>();
    skillCardStyleVC_->didClickSkillIconBlock = bindWeak(weak, &ZUNVMRTDetailViewController::clickSkillIconAction);
    record->setCardContentHeight(skillCardStyleVC_->heightForSkillModel());
    headerCell_->cardView()->addContentView(skillCardStyleVC_->view());

    headerCell_->setNeedOperationView(false);
    headerCell_->lineupLabel()->setFont(ZUNVMRTStyleSheet::currentStyleSheet()->detailTitleLabelFont());
    headerCell_->setIsShowAllSkills(true);
    headerCell_->setSelfView(record, false);
    headerCell_->labelView()->setExpanded(true);
    headerCell_->headerView()->setBackgroundColor(css_ ? css_->colorOfListOrCardBackground() : nullptr);
    headerCell_->setBackgroundColor(UIColor::clearColor());
    headerCell_->contentView()->setBackgroundColor(UIColor::clearColor());
    headerCell_->mainView()->setBackgroundColor(UIColor::clearColor());
    headerCell_->userHeaderControl()->setAuthenticatedButtonTouchedBlock([weak] {
        auto page = weak.lock();
        if (page && page->model()) gotoPersonAuthenticationWithUserInfo(page, page->model()->player);
    });
    headerCell_->setTouchHeader([weak] {
        auto page = weak.lock();
        if (!page || !page->model() || !page->model()->player || !page->model()->player->userId) return;
        gotoUserHomePageWithUid(page, *page->model()->player->userId);
    });

    const CGFloat fullHeight = record->cellFrame ? record->cellFrame->fullCellHeightWithShowAllSkills : 0;
    if (css_) headerView_->setBackgroundColor(css_->colorOfBackground());
    headerCell_->setFrame(CGRectMake(0, 0, width, fullHeight));
    headerView_->addSubview(headerCell_);
    setupBookmarkAndLikeButtonWithModel(record, headerView_, headerCell_);

    auto table = commentVC() ? commentVC()->commentTableView() : nullptr;
    const CGFloat tableWidth = table ? table->frame().size.width : width;
    const CGFloat side = css_ ? css_->bigLikeButtonWidthHeight() : 0;
    headerView_->setFrame(CGRectMake(0, 0, tableWidth, fullHeight + side));
    if (commentVC()) commentVC()->setContentTableViewHeader(headerView_);

    if (scrollToComment_) {
        dispatch_async(dispatch_get_main_queue(), [weak] {
            auto page = weak.lock();
            if (!page || !page->commentVC() || !page->headerView_ || !page->css_) return;
            auto comments = page->commentVC()->commentTableView();
            if (!comments) return;
            comments->setContentOffset(
                CGPointMake(0, CGRectGetMaxY(page->headerView_->frame()) - page->css_->lengthOfNavigationBarHeight()));
        });
    }
}

void ZUNVMRTDetailViewController::setupBookmarkAndLikeButtonWithModel(const std::shared_ptr<ZUNVMRTListModel>& model,
                                                                      const std::shared_ptr<UIView>& headerView,
                                                                      const std::shared_ptr<UIView>& previewView) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model || !headerView || !css_) return;
    const CGFloat side = css_->bigLikeButtonWidthHeight();
    const CGFloat gap = css_->gapBetweenLikeButtonAndBookmarkButton();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    likeButton_ = configLikeButton();
    if (!likeButton_->superview()) {
        headerView->addSubview(likeButton_);
        const CGFloat append = ZUNVMRTStyleSheet::currentStyleSheet()->headerHeightAppend();
        const CGFloat bottomMargin = css_->likeButtonBottomMargin();
        ConstraintBuilder::make(likeButton_, [&](ConstraintMaker& make) {
            make.width().height().equalTo(side);
            if (previewView) {
                make.top().equalTo(ViewAttribute::bottom(previewView)).offset(-append / 2);
            } else {
                make.bottom().equalTo(ViewAttribute::bottom(headerView)).offset(-bottomMargin);
            }
            make.leading().equalTo(ViewAttribute::leading(headerView)).offset((width - 2 * side - gap) / 2);
        });
    }
    bookmarkButton_ = ZUNBookmarkButton::initWithStyle(2, model->bookmarked);
    bookmarkButton_->setIdentifier(model->identifier);
    bookmarkButton_->setType(ZUNLineupObjectType);
    bookmarkButton_->setAnimationContainerView(headerView);
    std::weak_ptr<ZUNVMRTDetailViewController> weak = self<ZUNVMRTDetailViewController>();
    bookmarkButton_->addTarget(nullptr, bindWeak(weak, &ZUNVMRTDetailViewController::bookmarkButtonClickAction),
                               UIControlEventTouchUpInside);
    headerView->addSubview(bookmarkButton_);
    auto like = likeButton_;
    ConstraintBuilder::make(bookmarkButton_, [&](ConstraintMaker& make) {
        make.width().height().equalTo(side);
        make.top().equalTo(ViewAttribute::top(like));
        make.bottom().equalTo(ViewAttribute::bottom(like));
        make.leading().equalTo(ViewAttribute::trailing(like)).offset(gap);
    });
}

void ZUNVMRTDetailViewController::bookmarkButtonClickAction() {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = bookmarkButton_;
    if (!button) return;
    auto login = ZUNLoginManager::manager();
    const bool adding = !button->bookmarked();
    FlurryWrapper::logBookmarkInVMRT(adding, login->hasLogin());
    GaugewellWrapper::logBookmarkInVMRT(adding, login->hasLogin());
    std::weak_ptr<ZUNVMRTDetailViewController> weak = self<ZUNVMRTDetailViewController>();
    // The button tells the server and announces the accepted change, which
    // the rows' bars follow.
    auto toggle = [weak] {
        auto page = weak.lock();
        if (!page || !page->bookmarkButton_) return;
        page->bookmarkButton_->doAction();
    };
    if (login->hasLogin()) {
        toggle();
        return;
    }
    const std::weak_ptr<ZUNBookmarkButton> weakButton = button;
    login->presentLoginPopUpViewControllerFromViewController(
        self<UIViewController>(), [toggle](const auto&...) { toggle(); },
        bindWeak(weakButton, &ZUNBookmarkButton::reset));
}

void ZUNVMRTDetailViewController::setupRightBarItems() {
    ZUN_ASSERT_MAIN_THREAD();
    auto record = model();
    if (!record) return;
    auto me = ZUNUserInfoManager::manager()->userInfo();
    const bool owner =
        me && me->userId && record->player && record->player->userId && *me->userId == *record->player->userId;
    std::weak_ptr<ZUNVMRTDetailViewController> weak = self<ZUNVMRTDetailViewController>();
    auto share = ZUNUINavigationController::createShareBarButtonItemWithTarget(
        weak, bindWeak(weak, &ZUNVMRTDetailViewController::shareButtonClickAction));
    std::vector<std::shared_ptr<UIBarButtonItem>> items{share};
    if (owner) {
        items.push_back(ZUNUINavigationController::createDeleteBarButtonItemWithTarget(
            weak, bindWeak(weak, &ZUNVMRTDetailViewController::deleteButtonClickAction)));
    }
    navigationItem()->setRightBarButtonItems(std::move(items));
}

void ZUNVMRTDetailViewController::shareButtonClickAction() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto record = model()) ZUNShare::shareWebPageWithShareData(record->shareData, self<UIViewController>());
}

void ZUNVMRTDetailViewController::clickSkillIconAction(const std::shared_ptr<ZUNVMRTSkillItemModel>& item,
                                                       bool isTalentModel) {
    ZUN_ASSERT_MAIN_THREAD();
    auto detail = ZUNVMRTSkillDetailViewController::initWithSkillItemModel(item);
    detail->setIsTalentItemModel(isTalentModel);
    zun_presentViewControllerWithBlurTransition(*this, detail, true, nullptr);
}

void ZUNVMRTDetailViewController::refreshSubViewForSubVC(const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto list = std::dynamic_pointer_cast<ZUNVMRTListTableViewController>(controller)) {
        if (list->tableView()) list->tableView()->reloadData();
    }
}

void ZUNVMRTDetailViewController::deleteButtonClickAction() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNVMRTDetailViewController> weak = self<ZUNVMRTDetailViewController>();
    auto alert = std::make_shared<ZUNAlertView>(std::nullopt, std::string(kDeleteMessage));
    alert->addButtonWithTitle("取消", nullptr);
    alert->addButtonWithTitle("删除", bindWeak(weak, &ZUNVMRTDetailViewController::deleteLineup));
    alert->show();
}

void ZUNVMRTDetailViewController::deleteLineup() {
    ZUN_ASSERT_MAIN_THREAD();
    auto record = model();
    if (!record || deleting_) return;
    deleting_ = true;
    const std::string identifier = record->identifier;
    std::weak_ptr<ZUNVMRTDetailViewController> weak = self<ZUNVMRTDetailViewController>();
    // The lists drop the build and the page closes only once the server has
    // deleted it; a refusal leaves everything as it was.
    ZUNHTTPInterfaceManager::manager()->VMRTDeleteWithID(
        identifier,
        [weak, identifier](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            NSNotificationCenter::defaultCenter()->postNotificationName(ZUNVMRTDeletLineupNotification, nullptr,
                                                                        Json{{ZUNVMRTDeletLineupIDKey, identifier}});
            auto page = weak.lock();
            if (!page) return;
            page->deleting_ = false;
            if (auto navigation = page->navigationController()) navigation->popViewControllerAnimated(true);
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            auto page = weak.lock();
            if (page) page->deleting_ = false;
            const auto message = failure ? failure->message() : std::nullopt;
            ZUNProgressHUD::showErrorWithStatus(message && !message->empty() ? *message : std::string(kDeleteFailed));
        });
}
