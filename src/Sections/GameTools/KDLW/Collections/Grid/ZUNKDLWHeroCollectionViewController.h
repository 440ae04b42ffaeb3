#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"

class UICollectionViewFlowLayout;
class ZUNKDLWHeroModel;

using ZUNKDLWHeroModels = std::vector<std::shared_ptr<ZUNKDLWHeroModel>>;

// The grid of KDLW hero tiles: one section, three tiles to a row (the item
// side (screen width − 2 × lengthOfGlobalLeftRightMargin − 2 ×
// heroCollectionViewCellSpacing) / 3 − 1, spacing heroCollectionViewCellSpacing,
// insets lengthOfGlobalLeftRightMargin), cells ZUNKDLWHeroCollectionViewCell
// under "hero cell". Heroes are compared as objects (the shared records of the
// hero database). Main thread only.
class ZUNKDLWHeroCollectionViewController : public ZUNUICollectionViewController {
public:
    static constexpr const char* kHeroCellIdentifier = "hero cell";

    // Over the given layout (a flow layout; the grid sets its metrics).
    static std::shared_ptr<ZUNKDLWHeroCollectionViewController> initWithCollectionViewLayout(
        std::shared_ptr<UICollectionViewFlowLayout> layout);
    explicit ZUNKDLWHeroCollectionViewController(std::shared_ptr<UICollectionViewFlowLayout> layout);

    const ZUNKDLWHeroModels& heroModels() const { return internalHeroModels_; }
    // Replaces the list and reloads the grid.
    virtual void setHeroModels(ZUNKDLWHeroModels heroModels);
    // Appends a hero not shown yet, inserts its tile and scrolls (animated)
    // so that the new tile is at the right-hand edge; a shown hero changes
    // nothing.
    void addHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel);
    // Removes a shown hero and its tile; when tiles remain, scrolls (animated)
    // to the tile before it, or to the first when the first was removed.
    void removeHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel);
    bool containsHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) const;

    // Run with the hero of a tapped tile.
    std::function<void(const std::shared_ptr<ZUNKDLWHeroModel>&)> heroSelectedBlock;
    void setHeroSelectedBlock(std::function<void(const std::shared_ptr<ZUNKDLWHeroModel>&)> block) {
        heroSelectedBlock = std::move(block);
    }

    std::shared_ptr<UICollectionViewFlowLayout> flowLayout() const;

    // Hooks run when the view loads: initializeCollectionView runs
    // setupCollectionViewSize, turns bouncing on and dismisses the keyboard
    // on drag; subclasses replace either.
    virtual void initializeCollectionView();
    virtual void setupCollectionViewSize();

    void viewDidLoad() override;
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

protected:
    // The hero of an item, none outside the list.
    std::shared_ptr<ZUNKDLWHeroModel> heroModelAtIndexPath(NSIndexPath indexPath) const;
    std::optional<NSIndexPath> indexPathOfHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) const;

private:
    ZUNKDLWHeroModels internalHeroModels_;
};

// A grid whose tiles are checked and unchecked by tapping (the multiple-hero
// pickers). It keeps the set of checked heroes, which may hold heroes that
// are not in the current list; only those in the list show a checked tile.
// Changes made through setCheckedHeroModels and setCheckedState do not run
// heroCheckedChangedBlock; only the user's taps do. Cells under
// "checkable hero cell".
class ZUNKDLWCheckableHeroCollectionViewController : public ZUNKDLWHeroCollectionViewController {
public:
    static constexpr const char* kCheckableHeroCellIdentifier = "checkable hero cell";
    using HeroSet = std::set<std::shared_ptr<ZUNKDLWHeroModel>>;

    static std::shared_ptr<ZUNKDLWCheckableHeroCollectionViewController> initWithCollectionViewLayout(
        std::shared_ptr<UICollectionViewFlowLayout> layout);
    explicit ZUNKDLWCheckableHeroCollectionViewController(std::shared_ptr<UICollectionViewFlowLayout> layout);

    // After the user checked or unchecked a hero.
    std::function<void(const std::shared_ptr<ZUNKDLWHeroModel>&)> heroCheckedChangedBlock;
    // Asked before the user checks an unchecked hero / unchecks a checked
    // one; false refuses; without a block the change is allowed.
    std::function<bool(const std::shared_ptr<ZUNKDLWHeroModel>&)> willSelectHeroModelBlock;
    std::function<bool(const std::shared_ptr<ZUNKDLWHeroModel>&)> willDeSelectHeroModelBlock;

    const HeroSet& checkedHeroModels() const { return checkedHeroModels_; }
    // Unchecks the checked heroes of the list, takes the given set, then
    // checks the tiles of those of it in the list (animated, no scrolling).
    void setCheckedHeroModels(HeroSet heroModels);
    // Checks or unchecks the given heroes that are in the list; others are
    // ignored.
    void setCheckedState(bool checked, const ZUNKDLWHeroModels& heroModels);
    bool isModelChecked(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) const;

    // Empties the checked set, then replaces the list.
    void setHeroModels(ZUNKDLWHeroModels heroModels) override;

    void initializeCollectionView() override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    bool shouldSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    bool shouldDeselectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didDeselectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

private:
    HeroSet checkedHeroModels_;
};

// One horizontal row of small hero tiles (heroClosableCellSize, spacing and
// insets heroClosableCellInnerMargin), each with a close button that removes
// its hero from the row and then reports it through HeroModelClosedBlock.
// Cells ZUNKDLWHeroCollectionViewClosableCell under "closable hero cell".
class ZUNKDLWClosableHeroCollectionViewController : public ZUNKDLWHeroCollectionViewController {
public:
    static constexpr const char* kClosableHeroCellIdentifier = "closable hero cell";

    static std::shared_ptr<ZUNKDLWClosableHeroCollectionViewController> initWithCollectionViewLayout(
        std::shared_ptr<UICollectionViewFlowLayout> layout);
    explicit ZUNKDLWClosableHeroCollectionViewController(std::shared_ptr<UICollectionViewFlowLayout> layout);

    std::function<void(const std::shared_ptr<ZUNKDLWHeroModel>&)> HeroModelClosedBlock;

    void initializeCollectionView() override;
    void setupCollectionViewSize() override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;

private:
    void closeHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel);
};
