#include "Sections/GameTools/KDLW/Heroes/MultiplePick/ZUNKDLWSearchMutiplePickHeroViewController.h"

#include <algorithm>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewController.h"
#include "Sections/GameTools/KDLW/Collections/Picker/ZUNKDLWPickedHeroView.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Sections/GameTools/KDLW/Heroes/MultiplePick/ZUNKDLWPickLimitAlert.h"
#include "Sections/GameTools/KDLW/Heroes/Pickers/ZUNKDLWSearchPickHeroViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr CGFloat kStripHeight = 100;
constexpr CGFloat kResultsBottomInset = 105;

}  // namespace

std::shared_ptr<ZUNKDLWSearchMutiplePickHeroViewController> ZUNKDLWSearchMutiplePickHeroViewController::create() {
    ZUN_ASSERT_MAIN_THREAD();
    auto results = ZUNKDLWCheckableHeroCollectionViewController::initWithCollectionViewLayout(
        std::make_shared<UICollectionViewFlowLayout>());
    auto page = std::make_shared<ZUNKDLWSearchMutiplePickHeroViewController>(
        PassKey<ZUNKDLWSearchMutiplePickHeroViewController>(), results);
    const std::weak_ptr<ZUNKDLWSearchMutiplePickHeroViewController> weak = page;
    results->willSelectHeroModelBlock = [weak](const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
        auto strong = weak.lock();
        return strong && strong->canAddHeroModel(hero);
    };
    results->willDeSelectHeroModelBlock = [weak](const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
        auto strong = weak.lock();
        return strong && strong->canRemoveHeroModel(hero);
    };
    results->heroCheckedChangedBlock = bindWeak(weak, &ZUNKDLWSearchMutiplePickHeroViewController::heroCheckedChanged);
    return page;
}

ZUNKDLWSearchMutiplePickHeroViewController::ZUNKDLWSearchMutiplePickHeroViewController(
    PassKey<ZUNKDLWSearchMutiplePickHeroViewController>,
    std::shared_ptr<ZUNKDLWCheckableHeroCollectionViewController> results)
    : ZUNSearchController(std::move(results)) {}

ZUNKDLWSearchMutiplePickHeroViewController::~ZUNKDLWSearchMutiplePickHeroViewController() = default;

std::shared_ptr<ZUNKDLWCheckableHeroCollectionViewController>
ZUNKDLWSearchMutiplePickHeroViewController::heroCollectionViewController() const {
    ZUN_ASSERT_MAIN_THREAD();
    return std::dynamic_pointer_cast<ZUNKDLWCheckableHeroCollectionViewController>(searchResultsController());
}

std::shared_ptr<ZUNKDLWClosableHeroCollectionViewController>
ZUNKDLWSearchMutiplePickHeroViewController::pickedHeroCollectionViewController() const {
    ZUN_ASSERT_MAIN_THREAD();
    return bottomView_ ? bottomView_->heroCollectionViewController() : nullptr;
}

void ZUNKDLWSearchMutiplePickHeroViewController::setHeroModels(HeroModels heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    heroModels_ = std::move(heroModels);
    showState();
}

void ZUNKDLWSearchMutiplePickHeroViewController::setPickedHeros(HeroModels heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    internalPickedHeroModels_ = std::move(heroModels);
    showState();
}

void ZUNKDLWSearchMutiplePickHeroViewController::setMinimumCountOfHeros(std::size_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    minimumCountOfHeros_ = count;
    if (bottomView_) bottomView_->setMinimumCountOfHeros(count);
}

void ZUNKDLWSearchMutiplePickHeroViewController::setMaximumCountOfHeros(std::size_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    maximumCountOfHeros_ = count;
    if (bottomView_) bottomView_->setMaximumCountOfHeros(count);
}

bool ZUNKDLWSearchMutiplePickHeroViewController::canAddHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (internalPickedHeroModels_.size() < maximumCountOfHeros_) return true;
    ZUNKDLWShowPickLimitAlert(maximumCountOfHeros_);
    return false;
}

bool ZUNKDLWSearchMutiplePickHeroViewController::canRemoveHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>&) const {
    return true;
}

void ZUNKDLWSearchMutiplePickHeroViewController::heroCheckedChanged(const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
    auto results = heroCollectionViewController();
    if (!results || !hero) return;
    auto& picked = internalPickedHeroModels_;
    const bool held = std::find(picked.begin(), picked.end(), hero) != picked.end();
    if (results->isModelChecked(hero) && !held) {
        picked.push_back(hero);
        if (bottomView_) bottomView_->addHeroModel(hero);
    } else if (!results->isModelChecked(hero) && held) {
        picked.erase(std::remove(picked.begin(), picked.end(), hero), picked.end());
        if (bottomView_) bottomView_->removeHeroModel(hero);
    }
}

void ZUNKDLWSearchMutiplePickHeroViewController::showState() {
    if (!isViewLoaded()) return;
    if (auto results = heroCollectionViewController()) {
        results->setCheckedHeroModels(ZUNKDLWCheckableHeroCollectionViewController::HeroSet(
            internalPickedHeroModels_.begin(), internalPickedHeroModels_.end()));
    }
    updateSearchResults();
    if (bottomView_) {
        bottomView_->setHeroModels(internalPickedHeroModels_);
        bottomView_->setMinimumCountOfHeros(minimumCountOfHeros_);
        bottomView_->setMaximumCountOfHeros(maximumCountOfHeros_);
    }
}

void ZUNKDLWSearchMutiplePickHeroViewController::updateSearchResults() {
    ZUN_ASSERT_MAIN_THREAD();
    auto results = heroCollectionViewController();
    if (!isViewLoaded() || !results) return;
    const std::string text = searchBar() ? searchBar()->text() : std::string();
    auto found = ZUNKDLWSearchPickHeroViewController::heroModelsMatchingText(heroModels_, text);
    // Showing a list empties the grid's checked set: the picked ones come back.
    results->setHeroModels(std::move(found));
    results->setCheckedHeroModels(ZUNKDLWCheckableHeroCollectionViewController::HeroSet(
        internalPickedHeroModels_.begin(), internalPickedHeroModels_.end()));
}

void ZUNKDLWSearchMutiplePickHeroViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSearchController::viewDidLoad();
    auto root = view();
    bottomView_ = ZUNKDLWPickedHeroView::initWithFrame(CGRectMake(0, 0, root->bounds().size.width, kStripHeight));
    root->addSubview(bottomView_);
    ConstraintBuilder::make(bottomView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(root));
        make.trailing().equalTo(ViewAttribute::trailing(root));
        make.bottom().equalTo(ViewAttribute::bottom(root));
        make.height().equalTo(kStripHeight);
    });
    const std::weak_ptr<ZUNKDLWSearchMutiplePickHeroViewController> weak =
        self<ZUNKDLWSearchMutiplePickHeroViewController>();
    bottomView_->completeButton()->addTarget(
        shared_from_this(),
        [weak](const std::shared_ptr<UIControl>&) {
            auto strong = weak.lock();
            if (strong && strong->completeButtonClickedBlock) {
                auto block = strong->completeButtonClickedBlock;
                block();
            }
        },
        UIControlEventTouchUpInside);
    bottomView_->heroClosedBlock = [weak](const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
        auto strong = weak.lock();
        if (!strong) return;
        auto& picked = strong->internalPickedHeroModels_;
        picked.erase(std::remove(picked.begin(), picked.end(), hero), picked.end());
        if (auto results = strong->heroCollectionViewController()) results->setCheckedState(false, {hero});
    };
    if (auto results = heroCollectionViewController()) {
        auto collection = results->collectionView();
        UIEdgeInsets insets = collection->contentInset();
        insets.bottom = kResultsBottomInset;
        collection->setContentInset(insets);
        UIEdgeInsets indicators = collection->scrollIndicatorInsets();
        indicators.bottom = kResultsBottomInset;
        collection->setScrollIndicatorInsets(indicators);
    }
    if (auto strip = bottomView_->heroCollectionViewController()) {
        addChildViewController(strip);
        strip->didMoveToParentViewController(self<UIViewController>());
    }
    showState();
}

void ZUNKDLWSearchMutiplePickHeroViewController::searchBarTextDidChange(const std::shared_ptr<UISearchBar>&,
                                                                        const std::string&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!heroModels_.empty()) updateSearchResults();
}

void ZUNKDLWSearchMutiplePickHeroViewController::searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (cancelButtonClickedBlock) {
        auto block = cancelButtonClickedBlock;
        block();
    }
}
