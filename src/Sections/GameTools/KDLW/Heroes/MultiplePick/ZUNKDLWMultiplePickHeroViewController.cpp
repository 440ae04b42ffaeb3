#include "Sections/GameTools/KDLW/Heroes/MultiplePick/ZUNKDLWMultiplePickHeroViewController.h"

#include <algorithm>

#include "General/StyleSheets/Areas/ZUNKDLWStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/GameTools/KDLW/Collections/Picker/ZUNKDLWPickedHeroView.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Sections/GameTools/KDLW/Heroes/MultiplePick/ZUNKDLWPickLimitAlert.h"
#include "Sections/GameTools/KDLW/Heroes/MultiplePick/ZUNKDLWSearchMutiplePickHeroViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr CGFloat kGridBottomGap = 5;

bool holds(const ZUNKDLWHeroModels& heroes, const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
    return std::find(heroes.begin(), heroes.end(), hero) != heroes.end();
}

void erase(ZUNKDLWHeroModels& heroes, const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
    heroes.erase(std::remove(heroes.begin(), heroes.end(), hero), heroes.end());
}

}  // namespace

ZUNKDLWMultiplePickHeroViewController::ZUNKDLWMultiplePickHeroViewController() = default;

ZUNKDLWMultiplePickHeroViewController::~ZUNKDLWMultiplePickHeroViewController() = default;

std::shared_ptr<ZUNKDLWCheckableHeroCollectionViewController>
ZUNKDLWMultiplePickHeroViewController::checkableHeroCollectionViewController() const {
    ZUN_ASSERT_MAIN_THREAD();
    return std::dynamic_pointer_cast<ZUNKDLWCheckableHeroCollectionViewController>(heroCollectionViewController());
}

std::shared_ptr<ZUNKDLWClosableHeroCollectionViewController>
ZUNKDLWMultiplePickHeroViewController::closableHeroCollectionViewController() const {
    ZUN_ASSERT_MAIN_THREAD();
    return bottomView_ ? bottomView_->heroCollectionViewController() : nullptr;
}

std::shared_ptr<ZUNKDLWHeroCollectionViewController>
ZUNKDLWMultiplePickHeroViewController::createCenterCollectionViewController() {
    ZUN_ASSERT_MAIN_THREAD();
    auto grid = ZUNKDLWCheckableHeroCollectionViewController::initWithCollectionViewLayout(
        std::make_shared<UICollectionViewFlowLayout>());
    const std::weak_ptr<ZUNKDLWMultiplePickHeroViewController> weak = self<ZUNKDLWMultiplePickHeroViewController>();
    grid->willSelectHeroModelBlock = [weak](const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
        auto strong = weak.lock();
        if (!strong || holds(strong->internalPickedHeros_, hero)) return false;
        return strong->checkIfCanAddModel();
    };
    grid->willDeSelectHeroModelBlock = [weak](const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
        auto strong = weak.lock();
        return strong && holds(strong->internalPickedHeros_, hero);
    };
    grid->heroCheckedChangedBlock = bindWeak(weak, &ZUNKDLWMultiplePickHeroViewController::heroCheckedChanged);
    return grid;
}

void ZUNKDLWMultiplePickHeroViewController::heroCheckedChanged(const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
    auto grid = checkableHeroCollectionViewController();
    if (!grid || !hero) return;
    const bool picked = holds(internalPickedHeros_, hero);
    if (grid->isModelChecked(hero) && !picked) {
        internalPickedHeros_.push_back(hero);
        if (bottomView_) bottomView_->addHeroModel(hero);
    } else if (!grid->isModelChecked(hero) && picked) {
        erase(internalPickedHeros_, hero);
        if (bottomView_) bottomView_->removeHeroModel(hero);
    }
}

void ZUNKDLWMultiplePickHeroViewController::heroClosed(const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
    erase(internalPickedHeros_, hero);
    if (auto grid = checkableHeroCollectionViewController()) grid->setCheckedState(false, {hero});
}

bool ZUNKDLWMultiplePickHeroViewController::checkIfCanAddModel() {
    ZUN_ASSERT_MAIN_THREAD();
    if (internalPickedHeros_.size() < maximumCountOfPickedHeros_) return true;
    ZUNKDLWShowPickLimitAlert(maximumCountOfPickedHeros_);
    return false;
}

void ZUNKDLWMultiplePickHeroViewController::setCurrentHeroModels(ZUNKDLWHeroModels heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNKDLWPickHeroViewController::setCurrentHeroModels(std::move(heroModels));
    // Checks survive refiltering.
    if (auto grid = checkableHeroCollectionViewController()) grid->setCheckedState(true, internalPickedHeros_);
}

void ZUNKDLWMultiplePickHeroViewController::setPickedHeros(ZUNKDLWHeroModels heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    internalPickedHeros_ = std::move(heroModels);
    if (auto grid = checkableHeroCollectionViewController()) {
        grid->setCheckedHeroModels(ZUNKDLWCheckableHeroCollectionViewController::HeroSet(internalPickedHeros_.begin(),
                                                                                         internalPickedHeros_.end()));
    }
    if (bottomView_) bottomView_->setHeroModels(internalPickedHeros_);
}

void ZUNKDLWMultiplePickHeroViewController::setMinimumCountOfPickedHeros(std::size_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    minimumCountOfPickedHeros_ = count;
    if (bottomView_) bottomView_->setMinimumCountOfHeros(count);
}

void ZUNKDLWMultiplePickHeroViewController::setMaximumCountOfPickedHeros(std::size_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    maximumCountOfPickedHeros_ = count;
    if (bottomView_) bottomView_->setMaximumCountOfHeros(count);
}

void ZUNKDLWMultiplePickHeroViewController::touchCompleteButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (PickingCompletedBlock) {
        auto block = PickingCompletedBlock;
        block();
    }
}

void ZUNKDLWMultiplePickHeroViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNKDLWPickHeroViewController::viewDidLoad();
    internalPickedHeros_.clear();
    setUpBottomView();
    setMinimumCountOfPickedHeros(2);
    setMaximumCountOfPickedHeros(6);
    const std::weak_ptr<ZUNKDLWMultiplePickHeroViewController> weak = self<ZUNKDLWMultiplePickHeroViewController>();
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithBarButtonSystemItem(
        UIBarButtonSystemItemSearch, weak,
        bindWeak(weak, &ZUNKDLWMultiplePickHeroViewController::touchSearchBarButtonItem)));
}

void ZUNKDLWMultiplePickHeroViewController::setUpBottomView() {
    auto root = view();
    const CGFloat height = ZUNKDLWStyleSheet::currentStyleSheet()->pickHeroBottomBarHeight();
    bottomView_ = ZUNKDLWPickedHeroView::initWithFrame(CGRectMake(0, 0, root->bounds().size.width, height));
    root->addSubview(bottomView_);
    ConstraintBuilder::make(bottomView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(root));
        make.trailing().equalTo(ViewAttribute::trailing(root));
        make.bottom().equalTo(ViewAttribute::bottom(root));
        make.height().equalTo(height);
    });
    if (auto strip = bottomView_->heroCollectionViewController()) {
        addChildViewController(strip);
        strip->didMoveToParentViewController(self<UIViewController>());
    }
    const std::weak_ptr<ZUNKDLWMultiplePickHeroViewController> weak = self<ZUNKDLWMultiplePickHeroViewController>();
    bottomView_->completeButton()->addTarget(
        shared_from_this(), bindWeak(weak, &ZUNKDLWMultiplePickHeroViewController::touchCompleteButton),
        UIControlEventTouchUpInside);
    bottomView_->heroClosedBlock = bindWeak(weak, &ZUNKDLWMultiplePickHeroViewController::heroClosed);
    if (auto grid = heroCollectionViewController()) {
        auto collection = grid->collectionView();
        UIEdgeInsets insets = collection->contentInset();
        insets.bottom = height + kGridBottomGap;
        collection->setContentInset(insets);
        UIEdgeInsets indicators = collection->scrollIndicatorInsets();
        indicators.bottom = height + kGridBottomGap;
        collection->setScrollIndicatorInsets(indicators);
    }
}

void ZUNKDLWMultiplePickHeroViewController::touchSearchBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    auto search = ZUNKDLWSearchMutiplePickHeroViewController::create();
    search->setMinimumCountOfHeros(minimumCountOfPickedHeros_);
    search->setMaximumCountOfHeros(maximumCountOfPickedHeros_);
    search->setHeroModels(heroModels());
    search->setPickedHeros(internalPickedHeros_);
    const std::weak_ptr<ZUNKDLWMultiplePickHeroViewController> weak = self<ZUNKDLWMultiplePickHeroViewController>();
    const std::weak_ptr<ZUNKDLWSearchMutiplePickHeroViewController> weakSearch = search;
    search->cancelButtonClickedBlock = [weak, weakSearch] {
        auto strong = weak.lock();
        auto page = weakSearch.lock();
        if (!strong || !page) return;
        strong->setPickedHeros(page->pickedHeros());
        strong->dismissViewControllerAnimated(true, nullptr);
    };
    search->completeButtonClickedBlock = [weak, weakSearch] {
        auto strong = weak.lock();
        auto page = weakSearch.lock();
        if (!strong || !page) return;
        strong->setPickedHeros(page->pickedHeros());
        strong->dismissViewControllerAnimated(true, nullptr);
        strong->touchCompleteButton();
    };
    search->presentedByViewController(self<UIViewController>(), false);
}
