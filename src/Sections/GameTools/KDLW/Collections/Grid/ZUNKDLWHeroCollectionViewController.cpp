/*
 * Shows a list of heroes as a one-section grid in which item n is element n of
 * internalHeroModels_. Loading the view runs two virtual hooks, initializeCollectionView and from
 * there setupCollectionViewSize, through which the subclasses register their own cells and set
 * their own metrics. Methods that change the list do so before telling the grid, and leave the
 * grid alone while the view is not loaded. The checkable grid adds a set of checked heroes kept in
 * step with the grid's selection; the closable row adds tiles that remove their own hero.
 */
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewController.h"

#include <algorithm>

#include "General/StyleSheets/Areas/ZUNKDLWStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewCell.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

// ---- ZUNKDLWHeroCollectionViewController ----

ZUNKDLWHeroCollectionViewController::ZUNKDLWHeroCollectionViewController(
    std::shared_ptr<UICollectionViewFlowLayout> layout)
    : ZUNUICollectionViewController(std::move(layout)) {}

std::shared_ptr<ZUNKDLWHeroCollectionViewController> ZUNKDLWHeroCollectionViewController::initWithCollectionViewLayout(
    std::shared_ptr<UICollectionViewFlowLayout> layout) {
    // A null layout is replaced by a new flow layout, so the controller is never built without one
    // here.
    return std::make_shared<ZUNKDLWHeroCollectionViewController>(
        layout ? std::move(layout) : std::make_shared<UICollectionViewFlowLayout>());
}

std::shared_ptr<UICollectionViewFlowLayout> ZUNKDLWHeroCollectionViewController::flowLayout() const {
    // Gives null when the layout is of another kind; the sizing hooks then leave the metrics
    // untouched.
    return std::dynamic_pointer_cast<UICollectionViewFlowLayout>(collectionViewLayout());
}

void ZUNKDLWHeroCollectionViewController::viewDidLoad() {
    ZUNUICollectionViewController::viewDidLoad();
    auto grid = collectionView();
    grid->registerClass<ZUNKDLWHeroCollectionViewCell>(kHeroCellIdentifier);
    grid->setBackgroundColor(UIColor::clearColor());
    // Virtual, so a subclass's version runs here, after the plain cell class has been registered.
    initializeCollectionView();
}

void ZUNKDLWHeroCollectionViewController::initializeCollectionView() {
    setupCollectionViewSize();
    collectionView()->setBounces(true);
}

void ZUNKDLWHeroCollectionViewController::setupCollectionViewSize() {
    auto layout = flowLayout();
    if (!layout) return;
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat spacing = css->heroCollectionViewCellSpacing();
    // With a screen 375 wide, a margin of 10 and a spacing of 5, the side is (375 − 20 − 10) / 3 −
    // 1 = 114. Three tiles and two gaps then take 352 of the 355 points between the insets; the 3
    // spare points keep rounding from pushing the third tile to the next row.
    const CGFloat side = (screenWidth - 2 * margin - 2 * spacing) / 3 - 1;
    layout->setItemSize(CGSizeMake(side, side));
    layout->setMinimumLineSpacing(spacing);
    layout->setMinimumInteritemSpacing(spacing);
    layout->setSectionInset(UIEdgeInsetsMake(margin, margin, margin, margin));
}

// Takes the list as given: unlike addHeroModel, it drops neither repeated nor null entries.
// Lookups by hero find the first match.
void ZUNKDLWHeroCollectionViewController::setHeroModels(ZUNKDLWHeroModels heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    internalHeroModels_.clear();
    internalHeroModels_.insert(internalHeroModels_.end(), heroModels.begin(), heroModels.end());
    if (isViewLoaded()) collectionView()->reloadData();
}

bool ZUNKDLWHeroCollectionViewController::containsHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) const {
    return indexPathOfHeroModel(heroModel).has_value();
}

std::optional<NSIndexPath> ZUNKDLWHeroCollectionViewController::indexPathOfHeroModel(
    const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) const {
    if (!heroModel) return std::nullopt;
    // Compares pointers, so another object with the same contents is not found.
    auto it = std::find(internalHeroModels_.begin(), internalHeroModels_.end(), heroModel);
    if (it == internalHeroModels_.end()) return std::nullopt;
    return NSIndexPath::indexPathForItem(static_cast<NSInteger>(it - internalHeroModels_.begin()), 0);
}

std::shared_ptr<ZUNKDLWHeroModel> ZUNKDLWHeroCollectionViewController::heroModelAtIndexPath(
    NSIndexPath indexPath) const {
    // Negative items are refused before the cast to an unsigned type, where they would turn into
    // huge indices.
    if (indexPath.section != 0 || indexPath.item() < 0 ||
        static_cast<std::size_t>(indexPath.item()) >= internalHeroModels_.size())
        return nullptr;
    return internalHeroModels_[static_cast<std::size_t>(indexPath.item())];
}

void ZUNKDLWHeroCollectionViewController::addHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) {
    ZUN_ASSERT_MAIN_THREAD();
    // Adding a hero twice would give it two tiles, while indexPathOfHeroModel could only ever
    // reach the first.
    if (!heroModel || containsHeroModel(heroModel)) return;
    internalHeroModels_.push_back(heroModel);
    if (!isViewLoaded()) return;
    auto grid = collectionView();
    const auto indexPath = NSIndexPath::indexPathForItem(static_cast<NSInteger>(internalHeroModels_.size() - 1), 0);
    // The list has already grown at this point. A collection view checks its item count against
    // the data source when items are inserted, so calling this before push_back would make the
    // counts disagree.
    grid->insertItemsAtIndexPaths({indexPath});
    grid->scrollToItemAtIndexPath(indexPath, UICollectionViewScrollPositionRight, true);
}

void ZUNKDLWHeroCollectionViewController::removeHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) {
    ZUN_ASSERT_MAIN_THREAD();
    auto indexPath = indexPathOfHeroModel(heroModel);
    // A null hero also ends here, since it has no index path.
    if (!indexPath) return;
    const NSInteger removed = indexPath->item();
    internalHeroModels_.erase(internalHeroModels_.begin() + removed);
    if (!isViewLoaded()) return;
    auto grid = collectionView();
    // As with inserting, the list must already be shorter when the grid is told.
    grid->deleteItemsAtIndexPaths({*indexPath});
    // An empty grid has no item to scroll to.
    if (internalHeroModels_.empty()) return;
    // Counted in the shortened list: removing item 3 scrolls to item 2, while removing item 0
    // scrolls to the new item 0, formerly the second.
    const NSInteger target = removed > 0 ? removed - 1 : 0;
    grid->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(target, 0), UICollectionViewScrollPositionNone, true);
}

NSInteger ZUNKDLWHeroCollectionViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(internalHeroModels_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNKDLWHeroCollectionViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNKDLWHeroCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kHeroCellIdentifier, indexPath));
    // Cells are reused, so the hero is set on each request and replaces the one left from an
    // earlier item.
    if (cell) cell->setHeroModel(heroModelAtIndexPath(indexPath));
    return cell;
}

void ZUNKDLWHeroCollectionViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    auto hero = heroModelAtIndexPath(indexPath);
    if (hero && heroSelectedBlock) heroSelectedBlock(hero);
}

// ---- ZUNKDLWCheckableHeroCollectionViewController ----

ZUNKDLWCheckableHeroCollectionViewController::ZUNKDLWCheckableHeroCollectionViewController(
    std::shared_ptr<UICollectionViewFlowLayout> layout)
    : ZUNKDLWHeroCollectionViewController(std::move(layout)) {}

std::shared_ptr<ZUNKDLWCheckableHeroCollectionViewController>
ZUNKDLWCheckableHeroCollectionViewController::initWithCollectionViewLayout(
    std::shared_ptr<UICollectionViewFlowLayout> layout) {
    return std::make_shared<ZUNKDLWCheckableHeroCollectionViewController>(
        layout ? std::move(layout) : std::make_shared<UICollectionViewFlowLayout>());
}

void ZUNKDLWCheckableHeroCollectionViewController::initializeCollectionView() {
    // The base version goes first; it also runs setupCollectionViewSize, which this class leaves
    // as it is.
    ZUNKDLWHeroCollectionViewController::initializeCollectionView();
    auto grid = collectionView();
    // With multiple selection a tap on a selected tile deselects it, which is what makes tapping
    // work as a toggle.
    grid->setAllowsMultipleSelection(true);
    grid->registerClass<ZUNKDLWHeroCollectionViewCell>(kCheckableHeroCellIdentifier);
}

void ZUNKDLWCheckableHeroCollectionViewController::setHeroModels(ZUNKDLWHeroModels heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    // Drops every check, including those of heroes outside the list, and does not run
    // heroCheckedChangedBlock. A caller that wants to keep checks across a list change has to copy
    // the set first and hand it back afterwards.
    checkedHeroModels_.clear();
    ZUNKDLWHeroCollectionViewController::setHeroModels(std::move(heroModels));
}

void ZUNKDLWCheckableHeroCollectionViewController::setCheckedHeroModels(HeroSet heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    const bool loaded = isViewLoaded();
    // Deselects the tiles of the old set. With A and B in the list, {A, X} checked and {B, Y}
    // given, A is deselected here and X is passed over for lack of a tile; then the set becomes
    // {B, Y}, B is selected, and Y stays checked without a tile.
    for (auto it = checkedHeroModels_.begin(); it != checkedHeroModels_.end();) {
        auto indexPath = indexPathOfHeroModel(*it);
        if (!indexPath) {
            ++it;
            continue;
        }
        // The index path was looked up first because erasing invalidates the iterator; erase
        // returns the next one to go on with.
        it = checkedHeroModels_.erase(it);
        if (loaded) collectionView()->deselectItemAtIndexPath(*indexPath, true);
    }
    checkedHeroModels_ = std::move(heroModels);
    // Without a loaded view only the set changes.
    if (!loaded) return;
    for (const auto& hero : checkedHeroModels_) {
        if (auto indexPath = indexPathOfHeroModel(hero))
            collectionView()->selectItemAtIndexPath(*indexPath, true, UICollectionViewScrollPositionNone);
    }
}

void ZUNKDLWCheckableHeroCollectionViewController::setCheckedState(bool checked, const ZUNKDLWHeroModels& heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& hero : heroModels) {
        auto indexPath = indexPathOfHeroModel(hero);
        // Stricter than setCheckedHeroModels: a hero outside the list can be neither added to the
        // set nor taken out of it here.
        if (!indexPath) continue;
        if (checked)
            checkedHeroModels_.insert(hero);
        else
            checkedHeroModels_.erase(hero);
        // Selecting from code does not call didSelectItemAtIndexPath or
        // didDeselectItemAtIndexPath, so the set is changed by hand above and the tile separately
        // below.
        if (!isViewLoaded()) continue;
        if (checked)
            collectionView()->selectItemAtIndexPath(*indexPath, true, UICollectionViewScrollPositionNone);
        else
            collectionView()->deselectItemAtIndexPath(*indexPath, true);
    }
}

bool ZUNKDLWCheckableHeroCollectionViewController::isModelChecked(
    const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) const {
    return heroModel && checkedHeroModels_.count(heroModel) > 0;
}

std::shared_ptr<UICollectionViewCell> ZUNKDLWCheckableHeroCollectionViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNKDLWHeroCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kCheckableHeroCellIdentifier, indexPath));
    if (!cell) return cell;
    // Off by default; without it the header view would not be told of the selection and a checked
    // tile would look like an unchecked one.
    cell->setShowSelectedState(true);
    cell->setHeroModel(heroModelAtIndexPath(indexPath));
    return cell;
}

bool ZUNKDLWCheckableHeroCollectionViewController::shouldSelectItemAtIndexPath(UICollectionView&,
                                                                               NSIndexPath indexPath) {
    auto hero = heroModelAtIndexPath(indexPath);
    if (!hero) return false;
    // A hero already in the set passes without asking the block, which is meant for new checks
    // only.
    if (isModelChecked(hero)) return true;
    return willSelectHeroModelBlock ? willSelectHeroModelBlock(hero) : true;
}

bool ZUNKDLWCheckableHeroCollectionViewController::shouldDeselectItemAtIndexPath(UICollectionView&,
                                                                                 NSIndexPath indexPath) {
    auto hero = heroModelAtIndexPath(indexPath);
    // An item outside the list may be deselected but, in shouldSelectItemAtIndexPath, not
    // selected, so no selection arises without a hero behind it.
    if (!hero) return true;
    if (isModelChecked(hero) && willDeSelectHeroModelBlock) return willDeSelectHeroModelBlock(hero);
    return true;
}

void ZUNKDLWCheckableHeroCollectionViewController::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                            NSIndexPath indexPath) {
    // Runs heroSelectedBlock before the set changes, so isModelChecked still gives the old answer
    // inside that block.
    ZUNKDLWHeroCollectionViewController::didSelectItemAtIndexPath(collectionView, indexPath);
    // Looked up only after that block has run, so a list it changed is seen in its new state.
    auto hero = heroModelAtIndexPath(indexPath);
    if (!hero) return;
    checkedHeroModels_.insert(hero);
    // The set is already up to date here. The same block reports checks and unchecks, and can tell
    // them apart with isModelChecked.
    if (heroCheckedChangedBlock) heroCheckedChangedBlock(hero);
}

// Does not call the base class, so heroSelectedBlock runs for checking taps only.
void ZUNKDLWCheckableHeroCollectionViewController::didDeselectItemAtIndexPath(UICollectionView&,
                                                                              NSIndexPath indexPath) {
    auto hero = heroModelAtIndexPath(indexPath);
    if (!hero) return;
    checkedHeroModels_.erase(hero);
    if (heroCheckedChangedBlock) heroCheckedChangedBlock(hero);
}

// ---- ZUNKDLWClosableHeroCollectionViewController ----

ZUNKDLWClosableHeroCollectionViewController::ZUNKDLWClosableHeroCollectionViewController(
    std::shared_ptr<UICollectionViewFlowLayout> layout)
    : ZUNKDLWHeroCollectionViewController(std::move(layout)) {}

std::shared_ptr<ZUNKDLWClosableHeroCollectionViewController>
ZUNKDLWClosableHeroCollectionViewController::initWithCollectionViewLayout(
    std::shared_ptr<UICollectionViewFlowLayout> layout) {
    return std::make_shared<ZUNKDLWClosableHeroCollectionViewController>(
        layout ? std::move(layout) : std::make_shared<UICollectionViewFlowLayout>());
}

void ZUNKDLWClosableHeroCollectionViewController::initializeCollectionView() {
    // The base version calls setupCollectionViewSize virtually and so applies this class's row
    // metrics.
    ZUNKDLWHeroCollectionViewController::initializeCollectionView();
    collectionView()->registerClass<ZUNKDLWHeroCollectionViewClosableCell>(kClosableHeroCellIdentifier);
}

// Replaces the base metrics entirely: the side is a fixed style value, not a share of the screen
// width, and the row scrolls sideways.
void ZUNKDLWClosableHeroCollectionViewController::setupCollectionViewSize() {
    auto layout = flowLayout();
    if (!layout) return;
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    const CGFloat side = css->heroClosableCellSize();
    const CGFloat margin = css->heroClosableCellInnerMargin();
    layout->setItemSize(CGSizeMake(side, side));
    layout->setMinimumLineSpacing(margin);
    layout->setMinimumInteritemSpacing(margin);
    layout->setSectionInset(UIEdgeInsetsMake(margin, margin, margin, margin));
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
}

std::shared_ptr<UICollectionViewCell> ZUNKDLWClosableHeroCollectionViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNKDLWHeroCollectionViewClosableCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kClosableHeroCellIdentifier, indexPath));
    if (!cell) return cell;
    auto hero = heroModelAtIndexPath(indexPath);
    cell->setHeroModel(hero);
    cell->setShowHighlightedState(false);
    std::weak_ptr<ZUNKDLWClosableHeroCollectionViewController> weak =
        self<ZUNKDLWClosableHeroCollectionViewController>();
    // The grid's cells keep this block, so a strong reference to the controller would form a cycle
    // and keep both alive. The hero is captured instead of its index path because indices shift
    // once a tile is removed. A null hero leaves the weak pointer empty, and the button then does
    // nothing.
    std::weak_ptr<ZUNKDLWHeroModel> weakHero = hero;
    // Set on each request, so a reused cell closes the hero it shows now.
    cell->setCloseBlock([weak, weakHero] {
        auto strong = weak.lock();
        auto closed = weakHero.lock();
        if (strong && closed) strong->closeHeroModel(closed);
    });
    return cell;
}

void ZUNKDLWClosableHeroCollectionViewController::closeHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) {
    // Also guards the erase below, which needs find to succeed. A second touch for a hero already
    // removed ends here and is not reported again.
    if (!containsHeroModel(heroModel)) return;
    // A copy, because heroModels returns a reference to the live list that setHeroModels clears.
    ZUNKDLWHeroModels shortened = heroModels();
    shortened.erase(std::find(shortened.begin(), shortened.end(), heroModel));
    setHeroModels(std::move(shortened));
    collectionView()->reloadData();
    // Runs last, so the block already sees heroModels without the closed hero. The caller's own
    // strong pointer keeps the hero alive until then, even if the list held the last other
    // reference.
    if (HeroModelClosedBlock) HeroModelClosedBlock(heroModel);
}
