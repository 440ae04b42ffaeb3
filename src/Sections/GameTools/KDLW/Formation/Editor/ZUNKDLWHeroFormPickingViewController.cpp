#include "Sections/GameTools/KDLW/Formation/Editor/ZUNKDLWHeroFormPickingViewController.h"

#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/GameTools/KDLW/Formation/Editor/ZUNKDLWHeroFormViewController.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroFormModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNKDLWHeroFormPickingViewController::ZUNKDLWHeroFormPickingViewController() = default;
ZUNKDLWHeroFormPickingViewController::~ZUNKDLWHeroFormPickingViewController() = default;

void ZUNKDLWHeroFormPickingViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNKDLWMultiplePickHeroViewController::viewDidLoad();
    const std::weak_ptr<ZUNKDLWHeroFormPickingViewController> weak = self<ZUNKDLWHeroFormPickingViewController>();
    // A tap only checks or unchecks a hero.
    setPickedBlock([](const std::shared_ptr<ZUNKDLWHeroModel>&) {});
    setPickingCompletedBlock(bindWeak(weak, &ZUNKDLWHeroFormPickingViewController::pushFormationPage));
    // The navigation bar's back button leaves this page.
    navigationItem()->setLeftBarButtonItem(nullptr);

    const auto root = view();
    loadingView_ = ZUNLoadingView::initWithFrame(root->bounds(), root);
    ConstraintBuilder::make(loadingView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });

    ZUNKDLWHeroModel::fetchHerosWithCompletionBlock(
        [weak](std::optional<ZUNKDLWHeroModels> heroes) {
            auto page = weak.lock();
            if (!page) return;
            page->setHeroModels(heroes.value_or(ZUNKDLWHeroModels{}));
            page->setIdentifiers(ZUNKDLWHeroModel::classifiers());
        },
        [weak] {
            auto page = weak.lock();
            if (!page) return;
            page->view()->bringSubviewToFront(page->loadingView_);
            page->loadingView_->showAnimated(true, nullptr);
        },
        [weak] {
            if (auto page = weak.lock()) page->loadingView_->hideAnimated(true, nullptr);
        });
}

void ZUNKDLWHeroFormPickingViewController::pushFormationPage() {
    ZUN_ASSERT_MAIN_THREAD();
    auto navigation = navigationController();
    if (!navigation) return;
    auto formation = std::make_shared<ZUNKDLWHeroFormViewController>();
    formation->setHeroFormModel(ZUNKDLWHeroFormModel::heroFormModelFromPickedHeroModels(pickedHeros()));
    navigation->pushViewController(formation, true);
}

void ZUNKDLWHeroFormPickingViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen("ZUNKDLWHeroFormPickingViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNKDLWHeroFormPickingViewController>();
                                      });
}
