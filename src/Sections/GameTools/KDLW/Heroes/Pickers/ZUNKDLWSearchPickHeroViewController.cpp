#include "Sections/GameTools/KDLW/Heroes/Pickers/ZUNKDLWSearchPickHeroViewController.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewController.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

namespace {

bool contains(const std::optional<std::string>& text, const std::string& part) {
    return text && text->find(part) != std::string::npos;
}

}  // namespace

std::shared_ptr<ZUNKDLWSearchPickHeroViewController> ZUNKDLWSearchPickHeroViewController::create() {
    ZUN_ASSERT_MAIN_THREAD();
    auto results = ZUNKDLWHeroCollectionViewController::initWithCollectionViewLayout(
        std::make_shared<UICollectionViewFlowLayout>());
    return std::make_shared<ZUNKDLWSearchPickHeroViewController>(std::move(results));
}

ZUNKDLWSearchPickHeroViewController::ZUNKDLWSearchPickHeroViewController(
    std::shared_ptr<ZUNKDLWHeroCollectionViewController> results)
    : ZUNSearchController(std::move(results)) {}

ZUNKDLWSearchPickHeroViewController::~ZUNKDLWSearchPickHeroViewController() = default;

std::shared_ptr<ZUNKDLWHeroCollectionViewController> ZUNKDLWSearchPickHeroViewController::heroCollectionViewController()
    const {
    ZUN_ASSERT_MAIN_THREAD();
    return std::dynamic_pointer_cast<ZUNKDLWHeroCollectionViewController>(searchResultsController());
}

ZUNKDLWSearchPickHeroViewController::HeroModels ZUNKDLWSearchPickHeroViewController::heroModelsMatchingText(
    const HeroModels& heroModels, const std::string& text) {
    HeroModels found;
    if (text.empty()) return found;
    for (const auto& hero : heroModels) {
        if (hero && (contains(hero->name, text) || contains(hero->pinyin, text))) found.push_back(hero);
    }
    return found;
}

void ZUNKDLWSearchPickHeroViewController::setHeroModels(HeroModels heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    heroModels_ = std::move(heroModels);
    updateSearchResults();
}

void ZUNKDLWSearchPickHeroViewController::updateSearchResults() {
    ZUN_ASSERT_MAIN_THREAD();
    auto results = heroCollectionViewController();
    if (!isViewLoaded() || !results) return;
    results->setHeroModels(heroModelsMatchingText(heroModels_, searchBar() ? searchBar()->text() : std::string()));
}

void ZUNKDLWSearchPickHeroViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSearchController::viewDidLoad();
    const std::weak_ptr<ZUNKDLWSearchPickHeroViewController> weak = self<ZUNKDLWSearchPickHeroViewController>();
    if (auto results = heroCollectionViewController()) {
        results->setHeroSelectedBlock([weak](const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
            auto strong = weak.lock();
            if (strong && strong->HeroPickedBlock) {
                auto block = strong->HeroPickedBlock;
                block(hero);
            }
        });
    }
    updateSearchResults();
}

void ZUNKDLWSearchPickHeroViewController::searchBarTextDidChange(const std::shared_ptr<UISearchBar>&,
                                                                 const std::string&) {
    ZUN_ASSERT_MAIN_THREAD();
    updateSearchResults();
}
