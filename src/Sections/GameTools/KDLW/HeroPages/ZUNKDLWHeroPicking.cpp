#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroPicking.h"

#include <algorithm>

#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameTools/KDLW/Collections/Picker/ZUNKDLWPickHeroViewController.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

std::vector<std::shared_ptr<ZUNKDLWHeroModel>> ZUNKDLWHeroesExcluding(
    const std::vector<std::shared_ptr<ZUNKDLWHeroModel>>& heroes,
    const std::vector<std::shared_ptr<ZUNKDLWHeroModel>>& excluded) {
    std::vector<std::shared_ptr<ZUNKDLWHeroModel>> kept;
    for (const auto& hero : heroes) {
        const bool left = std::any_of(excluded.begin(), excluded.end(), [&hero](const auto& other) {
            return hero == other || (hero && other && hero->isEqual(*other));
        });
        if (!left) kept.push_back(hero);
    }
    return kept;
}

std::shared_ptr<ZUNUINavigationController> ZUNKDLWPresentHeroPicker(
    const std::shared_ptr<UIViewController>& presenter, std::vector<std::shared_ptr<ZUNKDLWHeroModel>> excluded,
    ZUNKDLWHeroPickedBlock picked) {
    ZUN_ASSERT_MAIN_THREAD();
    auto picker = std::make_shared<ZUNKDLWPickHeroViewController>();
    std::weak_ptr<ZUNKDLWPickHeroViewController> weakPicker = picker;
    picker->setPickedBlock([weakPicker, picked = std::move(picked)](const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
        auto page = weakPicker.lock();
        if (!hero || !page || !picked) return;
        picked(page, hero);
    });
    ZUNKDLWHeroModel::fetchHerosWithCompletionBlock(
        [weakPicker,
         excluded = std::move(excluded)](std::optional<std::vector<std::shared_ptr<ZUNKDLWHeroModel>>> heroes) {
            auto page = weakPicker.lock();
            if (!page || !heroes) return;
            page->setHeroModels(ZUNKDLWHeroesExcluding(*heroes, excluded));
            page->setIdentifiers(ZUNKDLWHeroModel::classifiers());
        });
    auto navigation = ZUNUINavigationController::initWithRootViewController(picker);
    presenter->presentViewController(navigation, true, nullptr);
    return navigation;
}
