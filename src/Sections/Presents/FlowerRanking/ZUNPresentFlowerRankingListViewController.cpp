#include "Sections/Presents/FlowerRanking/ZUNPresentFlowerRankingListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerRankingListModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

const char* const kFixedCategories[] = {"weekly", "monthly", "totally"};

}  // namespace

ZUNPresentFlowerRankingListViewController::ZUNPresentFlowerRankingListViewController(std::optional<std::string> gameId)
    : initialGameId_(std::move(gameId)) {
    setAutomaticallyAdjustsScrollViewInsets(false);
}

ZUNPresentFlowerRankingListViewController::~ZUNPresentFlowerRankingListViewController() = default;

std::shared_ptr<ZUNPresentFlowerRankingListViewController> ZUNPresentFlowerRankingListViewController::initWithGameId(
    const std::optional<std::string>& gameId) {
    return std::make_shared<ZUNPresentFlowerRankingListViewController>(gameId);
}

void ZUNPresentFlowerRankingListViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(kScreenName, [](const Json& arguments) -> std::shared_ptr<UIViewController> {
        std::optional<std::string> gameId;
        if (arguments.is_object() && arguments.contains("game_id") && arguments["game_id"].is_string() &&
            !arguments["game_id"].get<std::string>().empty())
            gameId = arguments["game_id"].get<std::string>();
        return initWithGameId(gameId);
    });
}

std::vector<std::shared_ptr<ZUNPresentFlowerRankingListTableViewController>>
ZUNPresentFlowerRankingListViewController::lists() const {
    std::vector<std::shared_ptr<ZUNPresentFlowerRankingListTableViewController>> found;
    for (const auto& child : childViewControllers())
        if (auto list = std::dynamic_pointer_cast<ZUNPresentFlowerRankingListTableViewController>(child))
            found.push_back(list);
    return found;
}

void ZUNPresentFlowerRankingListViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    std::optional<Params> params;
    if (initialGameId_ && !initialGameId_->empty()) params = Params{{"game_id", *initialGameId_}};
    switchToCategory(std::string("weekly"), params);
    FlurryWrapper::logPresentFlowerRankingList();
    GaugewellWrapper::logPresentFlowerRankingList();
}

void ZUNPresentFlowerRankingListViewController::createComponents() {
    paramManager_ = std::make_shared<ZUNRemoteParamsManager>();
    auto bar = paramManager_->paramsViewController();
    addChildViewController(bar);
    view()->addSubview(bar->view());
    bar->view()->setHidden(true);
    bar->didMoveToParentViewController(self<UIViewController>());
    pinFilterBar();
    std::weak_ptr<ZUNPresentFlowerRankingListViewController> weakSelf =
        self<ZUNPresentFlowerRankingListViewController>();
    paramManager_->paramsChangedBlock = [weakSelf](const auto&) {
        auto screen = weakSelf.lock();
        if (!screen) return;
        screen->switchToCategory(screen->paramManager_->currentCategory, screen->paramManager_->currentParams());
    };

    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    auto normal = UIImage::imageNamed("btn_mygift");
    button->setImage(normal, UIControlStateNormal);
    button->setImage(UIImage::imageNamed("btn_mygift_pressed"), UIControlStateHighlighted);
    if (normal) button->setFrame(CGRectMake(0, 0, normal->size().width, normal->size().height));
    button->addTarget(nullptr,
                      bindWeak(weakSelf, &ZUNPresentFlowerRankingListViewController::lastWeekRankingBarButtonTouched),
                      UIControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(button));
    titleViewBlinkProblemWorkAround();
}

void ZUNPresentFlowerRankingListViewController::titleViewBlinkProblemWorkAround() {
    const auto css = ZUNStyleSheet::currentStyleSheet();
    fixedTitleControl_ =
        std::make_shared<ZUNUISegmentedControl>(std::vector<std::string>{"周新增榜", "月新增榜", "总榜"});
    fixedTitleControl_->setSelectedSegmentIndex(0);
    fixedTitleControl_->sizeToFit();
    const CGSize natural = fixedTitleControl_->intrinsicContentSize();
    const CGFloat width =
        std::max<CGFloat>(natural.width + static_cast<CGFloat>(fixedTitleControl_->numberOfSegments()) *
                                              css->topSegmentedControlTitlePadding(),
                          css->topSegmentedControlMinimumWidth());
    fixedTitleControl_->setFrame(CGRectMake(0, 0, width, natural.height));
    std::weak_ptr<ZUNPresentFlowerRankingListViewController> weakSelf =
        self<ZUNPresentFlowerRankingListViewController>();
    fixedTitleControl_->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>& sender) {
            auto screen = weakSelf.lock();
            auto control = std::dynamic_pointer_cast<UISegmentedControl>(sender);
            if (!screen || !control) return;
            const long index = control->selectedSegmentIndex();
            if (index < 0 || index > 2) return;
            screen->switchToCategory(std::string(kFixedCategories[index]), std::nullopt);
        },
        UIControlEventValueChanged);
    navigationItem()->setTitleView(fixedTitleControl_);
}

void ZUNPresentFlowerRankingListViewController::setTitleView(std::shared_ptr<UIView> view) {
    titleView_ = std::move(view);
    if (!hasAppear_) return;
    auto item = navigationItem();
    if (item->titleView() != titleView_) {
        item->setTitleView(nullptr);
        item->setTitleView(titleView_);
    }
}

void ZUNPresentFlowerRankingListViewController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    if (hasAppear_) return;
    hasAppear_ = true;
    if (titleView_) navigationItem()->setTitleView(titleView_);
}

void ZUNPresentFlowerRankingListViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    auto guide = topLayoutGuide();
    if ((guide ? guide->length() : 0) != pinnedGuideLength_) pinFilterBar();
    updateTableViewContentInsets();
}

void ZUNPresentFlowerRankingListViewController::pinFilterBar() {
    if (!paramManager_) return;
    auto guide = topLayoutGuide();
    pinnedGuideLength_ = guide ? guide->length() : 0;
    UIView* box = view().get();
    const double top = pinnedGuideLength_;
    ConstraintBuilder::remake(paramManager_->paramsViewController()->view(), [box, top](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(box);
        make.top().equalTo(ViewAttribute::top(box)).offset(top);
    });
}

void ZUNPresentFlowerRankingListViewController::switchToCategory(const std::optional<std::string>& category,
                                                                 const std::optional<Params>& params) {
    ZUN_ASSERT_MAIN_THREAD();
    auto shown = childViewControllerForCategory(category, params);
    if (shown) shown->reloadData();
    for (const auto& list : lists()) list->view()->setHidden(list != shown);
    if (!shown) return;
    std::weak_ptr<ZUNPresentFlowerRankingListViewController> weakSelf =
        self<ZUNPresentFlowerRankingListViewController>();
    std::weak_ptr<ZUNPresentFlowerRankingListTableViewController> weakList = shown;
    shown->dataReceivedBlock = [weakSelf, weakList](const std::shared_ptr<ZUNPresentFlowerRankingListModel>& model) {
        auto screen = weakSelf.lock();
        auto list = weakList.lock();
        if (!screen || !list || !model || list->view()->isHidden()) return;
        screen->paramManager_->loadPresentFlowerRankingListModel(*model);
        screen->setTitleView(screen->paramManager_->titleView());
        screen->updateTableViewContentInsets();
    };
}

std::shared_ptr<ZUNPresentFlowerRankingListTableViewController>
ZUNPresentFlowerRankingListViewController::childViewControllerForCategory(const std::optional<std::string>& category,
                                                                          const std::optional<Params>& params) {
    if (!category) return nullptr;
    for (const auto& list : lists())
        if (list->targetForCategory(*category, params)) return list;
    auto list = ZUNPresentFlowerRankingListTableViewController::initWithCategory(*category, params);
    addChildViewController(list);
    list->didMoveToParentViewController(self<UIViewController>());
    view()->insertSubview(list->view(), 0);
    list->view()->setHidden(true);
    list->setTopInset(topInsetOfTableView());
    UIView* box = view().get();
    ConstraintBuilder::make(list->view(), [box](ConstraintMaker& make) { make.edges().equalTo(box); });
    return list;
}

double ZUNPresentFlowerRankingListViewController::topInsetOfTableView() {
    if (!isViewLoaded()) return 0;
    double inset = topLayoutGuide() ? topLayoutGuide()->length() : 0;
    if (paramManager_) {
        auto bar = paramManager_->paramsViewController();
        if (bar->isViewLoaded() && !bar->view()->isHidden()) inset += bar->barHeight();
    }
    return inset;
}

void ZUNPresentFlowerRankingListViewController::updateTableViewContentInsets() {
    const double inset = topInsetOfTableView();
    for (const auto& list : lists()) {
        list->setTopInset(inset);
        list->view()->layoutIfNeeded();
    }
}

void ZUNPresentFlowerRankingListViewController::lastWeekRankingBarButtonTouched() {
    auto page = ZUNWebViewController::init();
    page->setUrl(std::string(kRewardDetailURL));
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void ZUNPresentFlowerRankingListViewController::didReceiveMemoryWarning() {
    ZUNUIViewController::didReceiveMemoryWarning();
    cleanup();
}

void ZUNPresentFlowerRankingListViewController::cleanup() {
    for (const auto& list : lists()) {
        if (!list->isViewLoaded() || !list->view()->isHidden()) continue;
        list->view()->removeFromSuperview();
        list->willMoveToParentViewController(nullptr);
        list->removeFromParentViewController();
    }
}
