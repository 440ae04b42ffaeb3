#pragma once

#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UITableView.h"

// The app's table: single-line separators in the style sheet's separator
// colour, inset 16 on the left, on the page background. A drag that starts
// on a control does not scroll it unless touchesShouldBeCancelledInControl
// is set. Main thread.
class ZUNUITableView : public UITableView {
public:
    explicit ZUNUITableView(CGRect frame, UITableViewStyle style = UITableViewStylePlain);

    bool touchesShouldBeCancelledInControl = false;
    bool touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view) override;
};

// The same touch rule for collection views.
class ZUNUICollectionView : public UICollectionView {
public:
    using UICollectionView::UICollectionView;

    bool touchesShouldBeCancelledInControl = false;
    bool touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view) override;
};
