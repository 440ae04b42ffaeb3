#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIButton;
class ZUNKDLWHeroHeaderView;
class ZUNKDLWHeroModel;
class ZUNRoleHeroItem;

// A hero tile in a grid: a hero header view filling the content view, taking
// no touches. The cell passes its highlight to the header view while
// showHighlightedState (default on) and its selection while showSelectedState
// (default off). The layer is rasterised at the screen's scale. Main thread
// only.
class ZUNKDLWHeroCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNKDLWHeroCollectionViewCell(CGRect frame);
    ~ZUNKDLWHeroCollectionViewCell() override;

    const std::shared_ptr<ZUNKDLWHeroHeaderView>& headerView() const { return headerView_; }
    std::shared_ptr<ZUNKDLWHeroModel> heroModel() const;
    // Lays the tile out first, so that the header draws at its final size.
    void setHeroModel(std::shared_ptr<ZUNKDLWHeroModel> heroModel);

    bool showHighlightedState() const { return showHighlightedState_; }
    void setShowHighlightedState(bool show) { showHighlightedState_ = show; }
    bool showSelectedState() const { return showSelectedState_; }
    void setShowSelectedState(bool show) { showSelectedState_ = show; }

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

protected:
    // Constrains the header view to fill the content view (again).
    void pinHeaderViewToContentView();

private:
    // Builds the cell's parts; each subclass's constructor adds its own.
    void createComponents();

    std::shared_ptr<ZUNKDLWHeroHeaderView> headerView_;
    bool showHighlightedState_ = true;
    bool showSelectedState_ = false;
};

// A hero tile with a close button in its top right corner (the picked-hero
// strip); touch-up-inside on the button runs closeBlock.
class ZUNKDLWHeroCollectionViewClosableCell : public ZUNKDLWHeroCollectionViewCell {
public:
    explicit ZUNKDLWHeroCollectionViewClosableCell(CGRect frame);

    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    std::function<void()> closeBlock;
    void setCloseBlock(std::function<void()> block) { closeBlock = std::move(block); }

private:
    void createComponents();

    std::shared_ptr<UIButton> closeButton_;
};

// One hero of a game role: the hero tile with a level badge "Lv<level>" in
// its top left corner; no highlight.
class ZUNActiveHeroCollectionViewCell : public ZUNKDLWHeroCollectionViewCell {
public:
    explicit ZUNActiveHeroCollectionViewCell(CGRect frame);

    const std::shared_ptr<UIButton>& levelButton() const { return levelButton_; }
    // The badge's title "Lv<level>", the digits in bold; an item without a
    // level leaves the badge without a title; no item changes nothing.
    void updateCellInfoForItem(const std::shared_ptr<ZUNRoleHeroItem>& item);

private:
    void createComponents();

    std::shared_ptr<UIButton> levelButton_;
};
