#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroDBHeroViewController.h"

#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/GameTools/KDLW/Collections/Picker/ZUNKDLWPickHeroViewController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWCompareHeroViewController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroPicking.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

ZUNKDLWHeroDBHeroViewController::ZUNKDLWHeroDBHeroViewController() = default;
ZUNKDLWHeroDBHeroViewController::~ZUNKDLWHeroDBHeroViewController() = default;

void ZUNKDLWHeroDBHeroViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNKDLWHeroBaseViewController::viewDidLoad();
    std::weak_ptr<ZUNKDLWHeroDBHeroViewController> weakSelf = self<ZUNKDLWHeroDBHeroViewController>();
    navigationItem()->setRightBarButtonItem(
        UIBarButtonItem::initWithTitle(kCompareTitle, UIBarButtonItemStylePlain, weakSelf,
                                       bindWeak(weakSelf, &ZUNKDLWHeroDBHeroViewController::touchCompareButton)));
}

void ZUNKDLWHeroDBHeroViewController::touchCompareButton() {
    ZUN_ASSERT_MAIN_THREAD();
    auto current = heroModel();
    if (!current) return;
    std::weak_ptr<ZUNKDLWHeroDBHeroViewController> weakSelf = self<ZUNKDLWHeroDBHeroViewController>();
    auto navigation =
        ZUNKDLWPresentHeroPicker(self<ZUNKDLWHeroDBHeroViewController>(), {current},
                                 [weakSelf, current](const std::shared_ptr<ZUNKDLWPickHeroViewController>&,
                                                     const std::shared_ptr<ZUNKDLWHeroModel>& picked) {
                                     auto me = weakSelf.lock();
                                     if (!me) return;
                                     auto compare = std::make_shared<ZUNKDLWCompareHeroViewController>();
                                     compare->setLeftHero(current, picked);
                                     if (auto stack = me->navigationController())
                                         stack->pushViewController(compare, false);
                                     me->dismissViewControllerAnimated(true, nullptr);
                                 });
    pickNavigation_ = navigation;
}
