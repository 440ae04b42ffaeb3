#include "Sections/ExpertHelp/Area/ZUNExpertHelpRootViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"
#include "General/Navigation/UIViewController+ZUNScrollBehaviors.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpEntryListViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpQuestionDetailViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpTableViewController.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModel.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableHeaderView.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNExpertHelpRootViewController> ZUNExpertHelpRootViewController::initWithEntryParams(
    const Json& params) {
    if (!params.is_object()) return nullptr;
    const auto found = params.find(kHelpIdParameter);
    if (found == params.end() || !found->is_string() || found->get<std::string>().empty()) return nullptr;
    auto page = initWithHelpId(found->get<std::string>());
    page->entryParams = params;
    return page;
}

std::shared_ptr<ZUNExpertHelpRootViewController> ZUNExpertHelpRootViewController::initWithHelpId(
    const std::string& helpId) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = std::make_shared<ZUNExpertHelpRootViewController>(helpId);
    if (auto counts = ZUNObjectViewCountDatabase::database())
        counts->increaseViewCountForObject(helpId, kViewCountType, ZUNObjectViewCountDatabase::Increase{1});
    return page;
}

ZUNExpertHelpRootViewController::ZUNExpertHelpRootViewController(std::string helpId) : helpId_(std::move(helpId)) {}

void ZUNExpertHelpRootViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    css_ = ZUNStyleSheet::currentStyleSheet();
    manager_ = std::make_shared<ZUNHTTPInterfaceManager>();

    tableViewController_ = ZUNExpertHelpTableViewController::initWithHelpId(helpId_, self<UIViewController>());
    addChildViewController(tableViewController_);
    const auto& listView = tableViewController_->view();
    view()->addSubview(listView);
    UIView* page = view().get();
    const CGFloat top = css_->topBarHeight();
    ConstraintBuilder::make(listView, [page, top](ConstraintMaker& make) {
        make.edges().equalTo(page).insets(UIEdgeInsets{top, 0, 0, 0});
    });
    setNavigationGradient();

    CGRect frame = view()->bounds();
    frame.origin.y += top;
    frame.size.height -= top;
    loadingView_ = ZUNLoadingView::initWithFrame(
        frame, view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNExpertHelpRootViewController>()));
    ZUNShare::initShare();
    loadHomePage();
}

bool ZUNExpertHelpRootViewController::prefersStatusBarHidden() const {
    return tableViewController_ && tableViewController_->isFullScreen();
}

void ZUNExpertHelpRootViewController::loadingViewDidTap(ZUNLoadingView& view) {
    if (&view == loadingView_.get()) loadHomePage();
}

void ZUNExpertHelpRootViewController::loadHomePage() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNExpertHelpRootViewController> weakSelf = self<ZUNExpertHelpRootViewController>();
    manager_->loadingStart = [weakSelf] {
        if (auto page = weakSelf.lock()) page->loadingView_->showAnimated(false, nullptr);
    };
    manager_->loadingEnd = [weakSelf] {
        if (auto page = weakSelf.lock()) page->loadingView_->hide();
    };
    manager_->getExpertHelpWithHelpId(
        helpId_,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page) return;
            page->loadingView_->hide();
            auto model = response ? ZUNExpertHelpModel::modelFromJSON(response->responseObject()) : nullptr;
            if (model) page->setupWithModel(model);
        },
        [weakSelf](const auto&) {
            if (auto page = weakSelf.lock()) page->loadingView_->failed();
        });
}

void ZUNExpertHelpRootViewController::setupWithModel(const std::shared_ptr<ZUNExpertHelpModel>& model) {
    model_ = model;
    setZun_jumpBackNavigationNote(*this, model->topic.value_or(""));
    const auto& list = tableViewController_;
    list->setupTableSectionView(model->tabTitle);
    list->setupTableHeaderViewWithHiddenMoreButton(model->gameExpertHelpCount < 2);
    list->setIsLoadHomePageSuccess(true);
    list->articleId = model->introductionId.value_or("");
    list->gameId = model->gameId.value_or("");
    list->setExpertId(model->expert && model->expert->userId ? *model->expert->userId : std::string());
    list->updateHeaderWithInfo(model);
    setTitle(list->titleName());
    setupQAView();
    setNavigationGradient();
    if (model->shareData) setupRightBarButtonItemWithShareInfo(model->shareData);
    list->loadJoinedInfo();
    list->loadFistPageQuestion();
}

void ZUNExpertHelpRootViewController::setupRightBarButtonItemWithShareInfo(
    const std::shared_ptr<ZUNShareWebPageModel>& shareData) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!shareData) return;
    std::weak_ptr<ZUNExpertHelpRootViewController> weakSelf = self<ZUNExpertHelpRootViewController>();
    shareBarButtonItem_ =
        ZUNUINavigationController::createShareBarButtonItemWithTarget(weakSelf, [weakSelf, shareData] {
            auto page = weakSelf.lock();
            if (!page || zun_checkAndShowNetworkFailure()) return;
            // The sheet's targets are the process's: set them for this area.
            ZUNShare::prepareShareSheetForData(*shareData);
            ZUNShare::shareWebPageWithShareData(shareData, page);
        });
    navigationItem()->setRightBarButtonItem(shareBarButtonItem_);
    if (auto navigation = navigationController()) navigation->navigationBar()->setTintColor(UIColor::whiteColor());
}

void ZUNExpertHelpRootViewController::setNavigationGradient() {
    const auto& header = tableViewController_->headerView();
    const CGFloat banner = header ? header->getBannerHeight() : 0;
    zun_setHideNavigationBarBehaviorWithScrollView(*this, tableViewController_->tableView(),
                                                   banner - css_->topBarHeight(), 0,
                                                   css_->colorOfTopLevelNavigationBackground());
}

void ZUNExpertHelpRootViewController::setupQAView() {
    if (questioningAskingButton_) return;
    const CGFloat s = css_->addButtonWidthHeight();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    questioningAskingButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    questioningAskingButton_->setFrame(CGRectMake((screen.width - s) * 0.5, screen.height - s - 10, s, s));
    questioningAskingButton_->setBackgroundImage(UIImage::imageNamed("fab_add_questions"), UIControlStateNormal);
    questioningAskingButton_->setBackgroundImage(UIImage::imageNamed("fab_add_questions_pressed"),
                                                 UIControlStateHighlighted);
    std::weak_ptr<ZUNExpertHelpTableViewController> weakList = tableViewController_;
    questioningAskingButton_->addTarget(
        nullptr, bindWeak(weakList, &ZUNExpertHelpTableViewController::handleQuestioningAskingAction),
        UIControlEventTouchUpInside, "handleQuestioningAskingAction");
    view()->addSubview(questioningAskingButton_);
}

void ZUNExpertHelpRootViewController::hideQuestioningAskingButton() {
    if (!questioningAskingButton_) return;
    const CGSize size = view()->bounds().size;
    if (!(questioningAskingButton_->frame().origin.y < size.height)) return;
    const CGFloat s = css_->addButtonWidthHeight();
    auto button = questioningAskingButton_;
    UIView::animateWithDuration(
        0.3, [button, size, s] { button->setCenter(CGPointMake(size.width * 0.5, size.height + s * 0.5)); });
}

void ZUNExpertHelpRootViewController::showQuestioningAskingButton() {
    if (!questioningAskingButton_) return;
    const CGSize size = view()->bounds().size;
    if (!(questioningAskingButton_->frame().origin.y >= size.height - 64)) return;
    const CGFloat s = css_->addButtonWidthHeight();
    auto button = questioningAskingButton_;
    UIView::animateWithDuration(
        0.2, [button, size, s] { button->setCenter(CGPointMake(size.width * 0.5, size.height - s * 0.5 - 15)); });
}

void ZUNExpertHelpScreens::registerScreens() {
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNExpertHelpRootViewController>("ZUNExpertHelpRootViewController");
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNExpertHelpEntryListViewController>(
        "ZUNExpertHelpEntryListViewController");
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNExpertHelpQuestionDetailViewController>(
        ZUNExpertHelpTableViewController::kQuestionDetailScreen);
}
