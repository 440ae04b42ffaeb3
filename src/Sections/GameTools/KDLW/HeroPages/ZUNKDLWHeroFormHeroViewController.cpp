#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroFormHeroViewController.h"

#include <algorithm>
#include <cstdio>

#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroBaseViewController.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroFormModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNKDLWHeroFormHeroViewController::ZUNKDLWHeroFormHeroViewController() = default;
ZUNKDLWHeroFormHeroViewController::~ZUNKDLWHeroFormHeroViewController() = default;

void ZUNKDLWHeroFormHeroViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen(
        "ZUNKDLWHeroFormHeroViewController", [](const Json& arguments) -> std::shared_ptr<UIViewController> {
            if (!arguments.is_object()) return nullptr;
            const auto lineup = arguments.find("lineup");
            const auto index = arguments.find("currentHeroModelIndex");
            if (lineup == arguments.end() || !lineup->is_array()) return nullptr;
            if (index == arguments.end() || !index->is_number_integer() || index->get<long long>() < 0) return nullptr;
            auto formation = std::make_shared<ZUNKDLWHeroFormModel>();
            formation->setLineup(*lineup);
            auto page = std::make_shared<ZUNKDLWHeroFormHeroViewController>();
            page->setHeroFormModel(formation);
            page->setCurrentHeroModelIndex(static_cast<unsigned long>(index->get<long long>()));
            return page;
        });
}

void ZUNKDLWHeroFormHeroViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    const auto root = view();
    swipeView_ = std::make_shared<SwipeView>(root->bounds());
    swipeView_->setPagingEnabled(true);
    swipeView_->setDataSource(std::static_pointer_cast<SwipeViewDataSource>(self<ZUNKDLWHeroFormHeroViewController>()));
    swipeView_->setDelegate(std::static_pointer_cast<SwipeViewDelegate>(self<ZUNKDLWHeroFormHeroViewController>()));
    root->addSubview(swipeView_);
    const CGFloat navigationBarHeight = ZUNStyleSheet::currentStyleSheet()->lengthOfNavigationBarHeight();
    ConstraintBuilder::make(swipeView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(root)).offset(navigationBarHeight);
        make.left().right().bottom().equalTo(root);
    });
    buildPages();
}

void ZUNKDLWHeroFormHeroViewController::setHeroFormModel(std::shared_ptr<ZUNHeroFormModel> heroFormModel) {
    ZUN_ASSERT_MAIN_THREAD();
    heroFormModel_ = std::move(heroFormModel);
    buildPages();
}

void ZUNKDLWHeroFormHeroViewController::setCurrentHeroModelIndex(unsigned long index) {
    ZUN_ASSERT_MAIN_THREAD();
    currentHeroModelIndex_ = index;
    if (built_ && swipeView_) swipeView_->scrollToItemAtIndex(clampedIndex(), 1.0);
}

long ZUNKDLWHeroFormHeroViewController::clampedIndex() const {
    const long count = static_cast<long>(heroViewControllers_.size());
    if (count == 0) return 0;
    return static_cast<long>(std::min<unsigned long>(currentHeroModelIndex_, static_cast<unsigned long>(count - 1)));
}

void ZUNKDLWHeroFormHeroViewController::buildPages() {
    if (!isViewLoaded() || !swipeView_) return;
    for (const auto& page : heroViewControllers_) page->removeFromParentViewController();
    heroViewControllers_.clear();
    const Json lineup = heroFormModel_ ? heroFormModel_->lineup() : Json::array();
    for (std::size_t i = 0; i < lineup.size(); ++i) {
        auto page = std::make_shared<ZUNKDLWHeroBaseViewController>();
        addChildViewController(page);
        page->didMoveToParentViewController(self<UIViewController>());
        heroViewControllers_.push_back(page);
    }
    swipeView_->reloadData();
    built_ = true;
    const std::weak_ptr<ZUNKDLWHeroFormHeroViewController> weak = self<ZUNKDLWHeroFormHeroViewController>();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto me = weak.lock();
        if (!me || me->heroViewControllers_.empty()) return;
        const long index = me->clampedIndex();
        me->swipeView_->scrollToItemAtIndex(index, 0);
        me->showItem(index);
    });
}

long ZUNKDLWHeroFormHeroViewController::numberOfItemsInSwipeView(SwipeView&) {
    return static_cast<long>(heroViewControllers_.size());
}

std::shared_ptr<UIView> ZUNKDLWHeroFormHeroViewController::swipeViewViewForItemAtIndex(SwipeView&, long index,
                                                                                       std::shared_ptr<UIView>) {
    if (index < 0 || index >= static_cast<long>(heroViewControllers_.size())) return nullptr;
    return heroViewControllers_[static_cast<std::size_t>(index)]->view();
}

std::optional<CGSize> ZUNKDLWHeroFormHeroViewController::swipeViewItemSize(SwipeView& swipeView) {
    return swipeView.bounds().size;
}

void ZUNKDLWHeroFormHeroViewController::swipeViewCurrentItemIndexDidChange(SwipeView& swipeView) {
    showItem(swipeView.currentItemIndex());
}

void ZUNKDLWHeroFormHeroViewController::showItem(long index) {
    const long count = static_cast<long>(heroViewControllers_.size());
    if (index < 0 || index >= count) return;
    char title[48];
    std::snprintf(title, sizeof title, "%ld/%ld", index + 1, count);
    setTitle(std::string(title));
    const auto& page = heroViewControllers_[static_cast<std::size_t>(index)];
    if (page->heroModel() || !heroFormModel_) return;
    const Json& lineup = heroFormModel_->lineup();
    if (static_cast<std::size_t>(index) >= lineup.size()) return;
    const auto heroId = ZUNHeroFormModel::idOfEntry(lineup[static_cast<std::size_t>(index)]);
    if (!heroId) return;
    const std::weak_ptr<ZUNKDLWHeroBaseViewController> weakPage = page;
    ZUNKDLWHeroModel::fetchHeroById(*heroId, [weakPage](std::shared_ptr<ZUNKDLWHeroModel> hero) {
        auto shown = weakPage.lock();
        if (shown && hero) shown->setHeroModel(std::move(hero));
    });
}
