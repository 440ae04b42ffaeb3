#pragma once

#include <functional>
#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class NSObject;
class UIControl;

// The base of the collection cells that show one server-described block of
// items (the discovery feed's video cell, the zone page's column and banner
// cells). The list that holds such a cell checks that it is a
// ZUNDiscoveryCell, hands it its model object through updateInfo and sets
// itemActionBlock; the cell calls that block from the action of each of its
// item controls with the control and the control's tag (the item's index).
// What a tap does is the list's choice; the cell never acts on it itself.
//
// Cells made with a frame (registered classes) do not run initCommon; cells
// made from a layout file (makeFromLayoutFile) do, once, after construction.
// Main thread only.
class ZUNDiscoveryCell : public UICollectionViewCell {
public:
    using ItemActionBlock = std::function<void(const std::shared_ptr<UIControl>& control, long index)>;

    explicit ZUNDiscoveryCell(CGRect frame);

    // A cell of class T as a layout file makes it: constructed, then initCommon.
    template <typename T>
    static std::shared_ptr<T> makeFromLayoutFile(CGRect frame) {
        auto cell = std::make_shared<T>(frame);
        static_cast<ZUNDiscoveryCell&>(*cell).initCommon();
        return cell;
    }

    // Fills the cell from its model object; the base shows nothing.
    virtual void updateInfo(const std::shared_ptr<NSObject>& info);

    const ItemActionBlock& itemActionBlock() const { return itemActionBlock_; }
    void setItemActionBlock(ItemActionBlock block) { itemActionBlock_ = std::move(block); }

protected:
    // The set-up hook of cells made from a layout file; empty in the base.
    virtual void initCommon() {}
    // For the subclasses' item controls: runs itemActionBlock, when set, with
    // the control and its tag.
    void reportItemAction(const std::shared_ptr<UIControl>& control) const;

private:
    ItemActionBlock itemActionBlock_;
};
