#include "General/BaseControllers/ZUNUITableView.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/UIKit/UIControl.h"

ZUNUITableView::ZUNUITableView(CGRect frame, UITableViewStyle style) : UITableView(frame, style) {
    auto sheet = ZUNStyleSheet::defaultStyleSheet();
    setSeparatorStyle(1);  // single line
    setSeparatorColor(sheet->colorOfSeperatorOnLightBackground());
    setSeparatorInset(UIEdgeInsetsMake(0, 16, 0, 0));
    setBackgroundColor(sheet->colorOfBackground());
}

bool ZUNUITableView::touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view) {
    if (std::dynamic_pointer_cast<UIControl>(view)) return touchesShouldBeCancelledInControl;
    return UITableView::touchesShouldCancelInContentView(view);
}

bool ZUNUICollectionView::touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view) {
    if (std::dynamic_pointer_cast<UIControl>(view)) return touchesShouldBeCancelledInControl;
    return UICollectionView::touchesShouldCancelInContentView(view);
}
