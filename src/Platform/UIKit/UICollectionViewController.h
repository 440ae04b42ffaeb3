#pragma once
#include <memory>

#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIViewController.h"

class UICollectionViewLayout;

// A controller whose view is a collection view it is data source and
// delegate of (no items unless a subclass answers). With
// clearsSelectionOnViewWillAppear (the default) the selected items are
// deselected each time the view is about to appear.
class UICollectionViewController : public UIViewController,
                                   public UICollectionViewDataSource,
                                   public UICollectionViewDelegate {
public:
    explicit UICollectionViewController(std::shared_ptr<UICollectionViewLayout> layout);

    const std::shared_ptr<UICollectionViewLayout>& collectionViewLayout() const { return layout_; }
    // Loads the view first.
    std::shared_ptr<UICollectionView> collectionView();
    // Also becomes the view.
    void setCollectionView(std::shared_ptr<UICollectionView> collectionView);
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override { return 0; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, NSIndexPath) override {
        return nullptr;
    }

private:
    std::shared_ptr<UICollectionViewLayout> layout_;
    std::shared_ptr<UICollectionView> collectionView_;
    bool clearsSelection_ = true;
};
