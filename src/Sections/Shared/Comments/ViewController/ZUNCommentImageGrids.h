#pragma once
#include <array>
#include <map>
#include <memory>

class NSObject;
class UITableView;
class UITableViewCell;
class UIViewController;
class ZUNCommentTableViewCell;
class ZUNCommentTableViewRowData;
class ZUNImageUploaderCollectionViewDisplayController;

// The picture grids of a comment table's cells on screen. Each cell has two
// grid controllers: [0] its own pictures (imagesCollectionView), [1] those of
// its quoted parent (parentImagesCollectionView); they are refilled with the
// row and dropped when the cell leaves the screen. A tapped picture opens the
// photo browser over the owner, with the zoom transition or, when that is off,
// a cross-dissolve; closing it by a tap scrolls the table (without animation)
// until the picture it returns to is visible.
//
// Main thread only; the grids hold the owner and the table weakly.
class ZUNCommentImageGrids {
public:
    using Controllers = std::array<std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController>, 2>;

    // The owner the browser opens over and the table it scrolls.
    void attach(std::weak_ptr<UIViewController> owner, std::weak_ptr<UITableView> table);
    // Fills the cell's grids with the row's pictures (the uploaders the row
    // keeps for its addresses), making them for a cell that has none.
    void setupCell(const std::shared_ptr<ZUNCommentTableViewCell>& cell, ZUNCommentTableViewRowData& row,
                   const std::shared_ptr<NSObject>& item);
    // The grids of a cell on screen; null for any other cell.
    const Controllers* controllersForCell(const UITableViewCell& cell) const;
    void cellLeft(const UITableViewCell& cell) { controllers_.erase(&cell); }

    bool presentImageWithImageZoomTransition() const { return presentImageWithImageZoomTransition_; }
    // Also sets it on every existing grid.
    void setPresentImageWithImageZoomTransition(bool zoom);

private:
    std::weak_ptr<UIViewController> owner_;
    std::weak_ptr<UITableView> table_;
    bool presentImageWithImageZoomTransition_ = true;
    // Keyed by the cell's identity without keeping it.
    std::map<const UITableViewCell*, Controllers> controllers_;
};
