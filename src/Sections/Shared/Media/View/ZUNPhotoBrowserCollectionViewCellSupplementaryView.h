#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class ZUNPhotoBrowsable;
class ZUNPhotoBrowserViewController;

// Base of the overlays that items lay over their photo page. Made with a zero
// frame and added on top of the page's content view.
class ZUNPhotoBrowserCollectionViewCellSupplementaryView : public UIView {
public:
    ZUNPhotoBrowserCollectionViewCellSupplementaryView() : UIView(CGRectZero) {}
    // Once, right after the overlay was added to the page's content view:
    // the overlay lays itself out here.
    virtual void didAddToContentView(const std::shared_ptr<UIView>& /*contentView*/) {}
    // Each time the page is given an item (also after a retry).
    virtual void didSetPhotoBrowsable(const std::shared_ptr<ZUNPhotoBrowsable>& /*photo*/,
                                      const std::shared_ptr<ZUNPhotoBrowserViewController>& /*owner*/) {}
};
