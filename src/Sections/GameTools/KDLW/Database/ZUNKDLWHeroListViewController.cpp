#include "Sections/GameTools/KDLW/Database/ZUNKDLWHeroListViewController.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroDBHeroViewController.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"
#include "Sections/GameTools/KDLW/Heroes/Pickers/ZUNKDLWSearchPickHeroViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNKDLWHeroListViewController::ZUNKDLWHeroListViewController() = default;
ZUNKDLWHeroListViewController::~ZUNKDLWHeroListViewController() = default;

void ZUNKDLWHeroListViewController::viewDidLoad() {
    ZUNSegmentedViewController::viewDidLoad();
    createComponents();
    loadHeroModels();
}

void ZUNKDLWHeroListViewController::createComponents() {
    setTitle(std::string("武将数据库"));
    heroCollectionViewControllers_.clear();
    auto root = view();
    loadingView_ = ZUNLoadingView::initWithFrame(root->bounds(), root, self<ZUNKDLWHeroListViewController>());
    loadingView_->setHidden(true);
    // Below the controls, over the rest of the view.
    auto container = groupSegmentedControlContainer();
    ConstraintBuilder::remake(loadingView_, [&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(root);
        if (container)
            make.top().equalTo(ViewAttribute::bottom(container));
        else
            make.top().equalTo(root);
    });
}

void ZUNKDLWHeroListViewController::loadHeroModels() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNKDLWHeroListViewController> weak = self<ZUNKDLWHeroListViewController>();
    ZUNKDLWHeroModel::fetchHerosWithCompletionBlock(
        [weak](std::optional<ZUNKDLWHeroModels> heroes) {
            auto strong = weak.lock();
            if (!strong) return;
            if (heroes)
                strong->loadingView_->hideAnimated(false, nullptr);
            else
                strong->loadingView_->failed();
            strong->createUIFromHeroData(heroes);
        },
        [weak] {
            auto strong = weak.lock();
            if (!strong) return;
            strong->view()->bringSubviewToFront(strong->loadingView_);
            strong->loadingView_->showAnimated(true, nullptr);
        },
        nullptr);
}

void ZUNKDLWHeroListViewController::createUIFromHeroData(const std::optional<ZUNKDLWHeroModels>& heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    auto identifiers = ZUNKDLWHeroModel::classifiers();
    std::vector<std::vector<std::string>> titles;
    for (const auto& identifier : identifiers) {
        std::vector<std::string> section{identifier->name.value_or("")};
        section.insert(section.end(), identifier->displayValues.begin(), identifier->displayValues.end());
        titles.push_back(std::move(section));
    }
    setTitles(titles);
    identifiers_ = std::move(identifiers);
    setHeroModels(heroModels.value_or(ZUNKDLWHeroModels{}));
}

void ZUNKDLWHeroListViewController::setHeroModels(ZUNKDLWHeroModels heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    heroModels_ = std::move(heroModels);
    if (!isViewLoaded()) return;
    for (auto& [indexPath, grid] : heroCollectionViewControllers_) fillHeroCollectionViewController(grid, indexPath);
    showHeroCollectionViewControllerAtIndexPath(selectedIndexPath());
}

void ZUNKDLWHeroListViewController::selectedIndexPathChanged(NSIndexPath indexPath, NSIndexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    showHeroCollectionViewControllerAtIndexPath(indexPath);
    view()->setNeedsLayout();
}

void ZUNKDLWHeroListViewController::showHeroCollectionViewControllerAtIndexPath(NSIndexPath indexPath) {
    if (indexPath.section < 0 || indexPath.row < 0) return;
    if (static_cast<std::size_t>(indexPath.section) >= identifiers_.size()) return;
    auto& grid = heroCollectionViewControllers_[indexPath];
    if (!grid) {
        grid = makeHeroCollectionViewController();
        fillHeroCollectionViewController(grid, indexPath);
    }
    auto previous = currentHeroCollectionViewController_;
    if (previous != grid) {
        auto from = previous ? previous->view() : nullptr;
        auto to = grid->view();
        if (from) {
            UIView::transitionFromView(
                from, to, 0.4,
                UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionShowHideTransitionViews, nullptr);
        } else {
            to->setHidden(false);
        }
        currentHeroCollectionViewController_ = grid;
    }
    setCurrentGroupColor(identifiers_[static_cast<std::size_t>(indexPath.section)]->currentSectionTitleColor());
}

void ZUNKDLWHeroListViewController::fillHeroCollectionViewController(
    const std::shared_ptr<ZUNKDLWHeroCollectionViewController>& grid, NSIndexPath indexPath) {
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= identifiers_.size()) return;
    const auto& identifier = identifiers_[static_cast<std::size_t>(indexPath.section)];
    identifier->setCurrentIndexOfSection(indexPath.row);
    grid->setHeroModels(identifier->selectFrom(heroModels_));
}

std::shared_ptr<ZUNKDLWHeroCollectionViewController> ZUNKDLWHeroListViewController::makeHeroCollectionViewController() {
    auto css = ZUNStyleSheet::currentStyleSheet();
    auto grid = ZUNKDLWHeroCollectionViewController::initWithCollectionViewLayout(
        std::make_shared<UICollectionViewFlowLayout>());
    addChildViewController(grid);
    auto gridView = grid->view();
    embedView(gridView);
    gridView->setHidden(true);
    grid->didMoveToParentViewController(self<UIViewController>());
    const CGFloat top = css->lengthOfNavigationBarHeight() + css->groupSegmentedControlHeight();
    grid->collectionView()->setContentInset(UIEdgeInsetsMake(top, 0, 0, 0));
    grid->collectionView()->setScrollIndicatorInsets(UIEdgeInsetsMake(top, 0, 0, 0));
    std::weak_ptr<ZUNKDLWHeroListViewController> weak = self<ZUNKDLWHeroListViewController>();
    grid->setHeroSelectedBlock(bindWeak(weak, &ZUNKDLWHeroListViewController::openHeroModel));
    if (loadingView_) view()->bringSubviewToFront(loadingView_);
    return grid;
}

void ZUNKDLWHeroListViewController::openHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) {
    ZUN_ASSERT_MAIN_THREAD();
    auto navigation = navigationController();
    if (!navigation || !heroModel) return;
    auto page = std::make_shared<ZUNKDLWHeroDBHeroViewController>();
    page->setHeroModel(heroModel);
    navigation->pushViewController(page, true);
}

void ZUNKDLWHeroListViewController::loadingViewDidTap(ZUNLoadingView&) {
    loadHeroModels();
}

void ZUNKDLWHeroListViewController::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ZUNKDLWHeroListViewController::touchSearchBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    auto search = ZUNKDLWSearchPickHeroViewController::create();
    if (!search) return;
    search->setHeroModels(heroModels_);
    std::weak_ptr<ZUNKDLWHeroListViewController> weak = self<ZUNKDLWHeroListViewController>();
    search->setHeroPickedBlock([weak](const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
        auto strong = weak.lock();
        if (!strong) return;
        strong->openHeroModel(hero);
        strong->dismissViewControllerAnimated(true, nullptr);
    });
    search->presentedByViewController(self<UIViewController>(), false);
}
