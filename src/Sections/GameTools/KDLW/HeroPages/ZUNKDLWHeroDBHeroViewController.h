#pragma once

#include <memory>

#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroBaseViewController.h"

class UINavigationController;
class ZUNKDLWHeroModel;

// A hero opened from the KDLW hero database: the hero page with the right
// bar button "武将对比", which picks a second hero (every hero but this one)
// and pushes the comparison of the two. Main thread only.
class ZUNKDLWHeroDBHeroViewController : public ZUNKDLWHeroBaseViewController {
public:
    static constexpr const char* kCompareTitle = "武将对比";

    ZUNKDLWHeroDBHeroViewController();
    ~ZUNKDLWHeroDBHeroViewController() override;

    void viewDidLoad() override;

    // Presents the hero pick page in a navigation controller of its own;
    // its pick pushes the comparison (this hero left, the picked one right)
    // without animation and dismisses the pick page.
    void touchCompareButton();
    // The pick page's navigation controller while it is shown.
    std::shared_ptr<UINavigationController> pickNavigationController() const { return pickNavigation_.lock(); }

private:
    std::weak_ptr<UINavigationController> pickNavigation_;
};
