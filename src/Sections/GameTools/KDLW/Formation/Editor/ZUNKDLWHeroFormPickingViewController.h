#pragma once

#include <memory>

#include "Sections/GameTools/KDLW/Heroes/MultiplePick/ZUNKDLWMultiplePickHeroViewController.h"

class ZUNLoadingView;

// The first page of publishing a KDLW line-up: the multiple-hero picker over
// the whole hero database. A tap only checks or unchecks a hero; the complete
// button pushes the formation page with the picked heroes in pick order
// (front column first). The navigation bar shows its back button. While the
// database loads a loading view covers the page; when it cannot be had the
// page shows no heroes. Main thread only.
class ZUNKDLWHeroFormPickingViewController : public ZUNKDLWMultiplePickHeroViewController {
public:
    ZUNKDLWHeroFormPickingViewController();
    ~ZUNKDLWHeroFormPickingViewController() override;

    // Registered as "ZUNKDLWHeroFormPickingViewController"; takes no arguments.
    static void registerScreen();

    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    void viewDidLoad() override;

private:
    void pushFormationPage();

    std::shared_ptr<ZUNLoadingView> loadingView_;
};
