#include "Sections/ExpertHelp/Area/ZUNExpertHelpEntryListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/StyleSheets/Areas/ZUNExpertHelpStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpRootViewController.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModel.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpEntryCollectionViewCell.h"

ZUNExpertHelpEntryListViewController::ZUNExpertHelpEntryListViewController()
    : ZUNUICollectionViewController(std::make_shared<UICollectionViewFlowLayout>()) {}

std::shared_ptr<ZUNExpertHelpEntryListViewController> ZUNExpertHelpEntryListViewController::initWithEntryParams(
    const Json& params) {
    auto list = std::make_shared<ZUNExpertHelpEntryListViewController>();
    const auto found = params.is_object() ? params.find("game_code") : params.end();
    const bool valid =
        params.is_object() && found != params.end() && found->is_string() && !found->get<std::string>().empty();
    list->gameId_ = valid ? found->get<std::string>() : std::string();
    return list;
}

void ZUNExpertHelpEntryListViewController::viewDidLoad() {
    ZUNUICollectionViewController::viewDidLoad();
    const auto& css = ZUNExpertHelpStyleSheet::currentStyleSheet();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    currentStart_ = 0;
    auto collection = collectionView();
    if (auto layout = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(collection->collectionViewLayout())) {
        layout->setItemSize(CGSizeMake(screen.width, css->helpEntryHeight()));
        layout->setMinimumLineSpacing(css->lengthOfGlobalLeftRightMargin());
        layout->setSectionInset(UIEdgeInsets{0, 0, 0, 0});
    }
    collection->registerClass<ZUNExpertHelpEntryCollectionViewCell>(kCellIdentifier);
    collection->setBackgroundColor(css->colorOfBackground());
    collection->setAlwaysBounceVertical(true);
    const CGFloat bar = css->lengthOfNavigationBarHeight();
    loadingView_ = ZUNLoadingView::initWithFrame(
        CGRectMake(0, bar, screen.width, screen.height - bar), view(),
        std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNExpertHelpEntryListViewController>()));
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNExpertHelpEntryListViewController>(),
                                                       &ZUNExpertHelpEntryListViewController::objectViewCountChanged,
                                                       ZUNObjectViewCountIncreasedNotificationName);
    setupUI();
}

void ZUNExpertHelpEntryListViewController::setGameId(std::optional<std::string> gameId) {
    gameId_ = std::move(gameId);
    setupUI();
}

void ZUNExpertHelpEntryListViewController::setExcludedHelpIds(std::vector<std::string> ids) {
    excludedHelpIds_ = std::move(ids);
    if (!isViewLoaded()) return;
    data_ = excludeModelsFromData(data_);
    collectionView()->reloadData();
}

std::vector<std::shared_ptr<ZUNExpertHelpModel>> ZUNExpertHelpEntryListViewController::excludeModelsFromData(
    const std::vector<std::shared_ptr<ZUNExpertHelpModel>>& models) const {
    std::vector<std::shared_ptr<ZUNExpertHelpModel>> kept;
    for (const auto& model : models) {
        const bool excluded =
            model && model->identifier &&
            std::find(excludedHelpIds_.begin(), excludedHelpIds_.end(), *model->identifier) != excludedHelpIds_.end();
        if (model && !excluded) kept.push_back(model);
    }
    return kept;
}

std::optional<std::vector<std::shared_ptr<ZUNExpertHelpModel>>> ZUNExpertHelpEntryListViewController::areasOfAnswer(
    const Json& answer) {
    if (!answer.is_object() || !answer.contains("help_list") || !answer["help_list"].is_array()) return std::nullopt;
    std::vector<std::shared_ptr<ZUNExpertHelpModel>> areas;
    for (const auto& element : answer["help_list"]) {
        currentStart_ += 1;
        if (auto model = ZUNExpertHelpModel::modelFromJSON(element)) areas.push_back(std::move(model));
    }
    return excludeModelsFromData(areas);
}

void ZUNExpertHelpEntryListViewController::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded() || !gameId_) return;
    zun_infiniteScrollingSetNormal(*collectionView());
    auto manager = std::make_shared<ZUNHTTPInterfaceManager>();
    std::weak_ptr<ZUNExpertHelpEntryListViewController> weakSelf = self<ZUNExpertHelpEntryListViewController>();
    manager->loadingStart = [weakSelf] {
        if (auto list = weakSelf.lock()) list->loadingView_->showAnimated(false, nullptr);
    };
    manager->loadingEnd = [weakSelf] {
        if (auto list = weakSelf.lock()) list->loadingView_->hide();
    };
    manager->expertHelpEntryListWithGameId(
        *gameId_, currentStart_, kPageSpan,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weakSelf.lock();
            if (!list) return;
            auto areas = list->areasOfAnswer(response ? response->responseObject() : Json());
            if (!areas) {
                list->loadingView_->failed();
            } else if (areas->empty()) {
                list->loadingView_->empty();
            } else {
                list->data_ = std::move(*areas);
                list->collectionView()->reloadData();
                list->loadingView_->hide();
                zun_addInfiniteScrollingHandler(*list->collectionView(),
                                                bindWeak(weakSelf, &ZUNExpertHelpEntryListViewController::loadMore));
            }
        },
        [weakSelf](const auto&) {
            if (auto list = weakSelf.lock()) list->loadingView_->failed();
        });
}

void ZUNExpertHelpEntryListViewController::loadMore() {
    if (!gameId_) return;
    auto manager = std::make_shared<ZUNHTTPInterfaceManager>();
    std::weak_ptr<ZUNExpertHelpEntryListViewController> weakSelf = self<ZUNExpertHelpEntryListViewController>();
    manager->expertHelpEntryListWithGameId(
        *gameId_, currentStart_, kPageSpan,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weakSelf.lock();
            if (!list) return;
            auto areas = list->areasOfAnswer(response ? response->responseObject() : Json());
            auto collection = list->collectionView();
            if (!areas) {
                zun_infiniteScrollingFailWithText(*collection, std::nullopt);
                return;
            }
            if (areas->size() >= static_cast<std::size_t>(kPageSpan)) {
                zun_infiniteScrollingSetNormal(*collection);
            } else {
                zun_infiniteScrollingReachEnd(*collection);
            }
            const auto old = static_cast<NSInteger>(list->data_.size());
            std::vector<NSIndexPath> paths;
            for (std::size_t i = 0; i < areas->size(); ++i)
                paths.push_back(NSIndexPath::indexPathForItem(old + static_cast<NSInteger>(i), 0));
            list->data_.insert(list->data_.end(), areas->begin(), areas->end());
            collection->performBatchUpdates([collection, paths] { collection->insertItemsAtIndexPaths(paths); });
        },
        [weakSelf](const auto&) {
            if (auto list = weakSelf.lock()) zun_infiniteScrollingFailWithText(*list->collectionView(), std::nullopt);
        });
}

void ZUNExpertHelpEntryListViewController::objectViewCountChanged(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (!info.is_object()) return;
    if (info.value(ZUNObjectViewCountIncreasedNotificationTypeKey, Json()) != Json("expert-help")) return;
    const Json identifier = info.value(ZUNObjectViewCountIncreasedNotificationIdentifierKey, Json());
    const Json count = info.value(ZUNObjectViewCountIncreasedNotificationViewCountKey, Json());
    if (!identifier.is_string() || !count.is_number()) return;
    std::vector<NSIndexPath> changed;
    for (std::size_t i = 0; i < data_.size(); ++i) {
        if (data_[i]->identifier != identifier.get<std::string>()) continue;
        data_[i]->viewCount = JsonNumber::count(count);
        changed.push_back(NSIndexPath::indexPathForItem(static_cast<NSInteger>(i), 0));
    }
    if (!changed.empty() && isViewLoaded()) collectionView()->reloadItemsAtIndexPaths(changed);
}

NSInteger ZUNExpertHelpEntryListViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(data_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNExpertHelpEntryListViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath);
    if (auto card = std::dynamic_pointer_cast<ZUNExpertHelpEntryCollectionViewCell>(cell);
        card && static_cast<std::size_t>(indexPath.item()) < data_.size())
        card->setModel(data_[indexPath.item()]);
    return cell;
}

void ZUNExpertHelpEntryListViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    if (indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= data_.size()) return;
    const auto& model = data_[indexPath.item()];
    if (!model->identifier) return;
    auto page = ZUNExpertHelpRootViewController::initWithHelpId(*model->identifier);
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void ZUNExpertHelpEntryListViewController::loadingViewDidTap(ZUNLoadingView&) {
    loadingView_->hide();
    setupUI();
}
