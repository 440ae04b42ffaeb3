#pragma once
#include <memory>
#include <vector>

#include "Platform/UIKit/UIScrollView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCGroupTableViewController.h"

class ZUNAPCAsset;
class ZUNAPCCheckMark;

// The library picker's preview ("预览"): the photos chosen when it opens, in
// their order, one full-size page each, paged sideways on black. The check
// mark in the navigation bar (in place of "取消") shows whether the current
// page is chosen; a tap on it takes the photo out of the picker's list or
// puts it back at its place among the pages still chosen, so the list keeps
// the preview's order. A tap on a page hides or shows the bars. The toolbar's
// preview item stays disabled and untitled here. A library change closes the
// preview (the base has dropped the chosen photos when they may be gone).
// Main thread; full images are read when the view loads.
class ZUNAPCAssetsPreviewViewController : public ZUNAPCViewController, public UIScrollViewDelegate {
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void updateToolbar() override;

    // The page in view: 0 on a scroll view without width.
    long currentPage() const;
    void toggleAssetChosen();
    void toggleBarHidden();

    // Sideways only; the end of a fling updates the toolbar and check mark.
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets() const { return assets_; }
    const std::vector<bool>& assetIsChosen() const { return assetIsChosen_; }
    const std::shared_ptr<ZUNAPCCheckMark>& checkMark() const { return checkMark_; }

protected:
    void setupNavigationItemAndToolbarItem() override;
    void libraryDidChange() override;

private:
    void setupAssets();

    std::shared_ptr<UIScrollView> scrollView_;
    std::vector<std::shared_ptr<ZUNAPCAsset>> assets_;
    std::vector<bool> assetIsChosen_;
    std::vector<std::shared_ptr<UIView>> pages_;
    std::shared_ptr<ZUNAPCCheckMark> checkMark_;
};
