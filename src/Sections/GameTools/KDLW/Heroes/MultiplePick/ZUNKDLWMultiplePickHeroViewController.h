#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "Sections/GameTools/KDLW/Collections/Picker/ZUNKDLWPickHeroViewController.h"

class ZUNKDLWCheckableHeroCollectionViewController;
class ZUNKDLWClosableHeroCollectionViewController;
class ZUNKDLWPickedHeroView;

// The picker of several KDLW heroes (2 to 6 unless set otherwise): the
// filtered grid checks and unchecks heroes, the strip along the bottom shows
// the picked ones in pick order with a close button each and the complete
// button, which runs PickingCompletedBlock. A pick beyond the maximum is
// refused with the alert "最多只能选择%lu个武将哦". Checks survive refiltering.
// Main thread only.
class ZUNKDLWMultiplePickHeroViewController : public ZUNKDLWPickHeroViewController {
public:
    ZUNKDLWMultiplePickHeroViewController();
    ~ZUNKDLWMultiplePickHeroViewController() override;

    // A copy of the picked heroes, in pick order.
    ZUNKDLWHeroModels pickedHeros() const { return internalPickedHeros_; }
    // Replaces the picked heroes: the grid's checks and the strip follow.
    void setPickedHeros(ZUNKDLWHeroModels heroModels);

    std::size_t minimumCountOfPickedHeros() const { return minimumCountOfPickedHeros_; }
    void setMinimumCountOfPickedHeros(std::size_t count);
    std::size_t maximumCountOfPickedHeros() const { return maximumCountOfPickedHeros_; }
    void setMaximumCountOfPickedHeros(std::size_t count);

    const std::shared_ptr<ZUNKDLWPickedHeroView>& bottomView() const { return bottomView_; }
    std::shared_ptr<ZUNKDLWClosableHeroCollectionViewController> closableHeroCollectionViewController() const;
    std::shared_ptr<ZUNKDLWCheckableHeroCollectionViewController> checkableHeroCollectionViewController() const;

    std::function<void()> PickingCompletedBlock;
    void setPickingCompletedBlock(std::function<void()> block) { PickingCompletedBlock = std::move(block); }

    // Yes below the maximum; otherwise shows the alert and answers no.
    bool checkIfCanAddModel();
    void touchCompleteButton();
    // Presents the multiple-pick search over this page with all heroes and
    // the picked ones; what is picked there comes back on cancel and on
    // complete (which then also runs PickingCompletedBlock).
    void touchSearchBarButtonItem();

    std::shared_ptr<ZUNKDLWHeroCollectionViewController> createCenterCollectionViewController() override;
    void setCurrentHeroModels(ZUNKDLWHeroModels heroModels) override;
    void viewDidLoad() override;

private:
    void setUpBottomView();
    void heroCheckedChanged(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel);
    void heroClosed(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel);

    ZUNKDLWHeroModels internalPickedHeros_;
    std::size_t minimumCountOfPickedHeros_ = 2;
    std::size_t maximumCountOfPickedHeros_ = 6;
    std::shared_ptr<ZUNKDLWPickedHeroView> bottomView_;
};
