#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Support/SwipeView/SwipeView.h"

class ZUNHeroFormModel;
class ZUNKDLWHeroBaseViewController;

// The heroes of a formation, one hero page per lineup entry in the entries'
// order, paged horizontally; the title is "<page>/<pages>". A page's hero is
// looked up by its entry's id when the page is first shown. Made with plain
// initialisation, given the formation and the index of the hero to show
// first, then pushed. An index past the last entry shows the last hero.
// Main thread only.
class ZUNKDLWHeroFormHeroViewController : public ZUNUIViewController,
                                          public SwipeViewDataSource,
                                          public SwipeViewDelegate {
public:
    ZUNKDLWHeroFormHeroViewController();
    ~ZUNKDLWHeroFormHeroViewController() override;

    // Registered as "ZUNKDLWHeroFormHeroViewController" with the arguments
    // {"lineup": the formation's entries (an array), "currentHeroModelIndex":
    // a whole number ≥ 0}; other arguments make no screen.
    static void registerScreen();

    const std::shared_ptr<ZUNHeroFormModel>& heroFormModel() const { return heroFormModel_; }
    // Stores the formation and, once the view exists, rebuilds the pages.
    void setHeroFormModel(std::shared_ptr<ZUNHeroFormModel> heroFormModel);
    unsigned long currentHeroModelIndex() const { return currentHeroModelIndex_; }
    // Once the pages are built, scrolls there over 1 s.
    void setCurrentHeroModelIndex(unsigned long index);

    const std::shared_ptr<SwipeView>& swipeView() const { return swipeView_; }
    const std::vector<std::shared_ptr<ZUNKDLWHeroBaseViewController>>& heroViewControllers() const {
        return heroViewControllers_;
    }

    void viewDidLoad() override;

    long numberOfItemsInSwipeView(SwipeView& swipeView) override;
    std::shared_ptr<UIView> swipeViewViewForItemAtIndex(SwipeView& swipeView, long index,
                                                        std::shared_ptr<UIView> reusingView) override;
    std::optional<CGSize> swipeViewItemSize(SwipeView& swipeView) override;
    void swipeViewCurrentItemIndexDidChange(SwipeView& swipeView) override;

private:
    void buildPages();
    // The page's title and, for a page without a hero yet, its hero lookup.
    void showItem(long index);
    // currentHeroModelIndex within the pages (0 without pages).
    long clampedIndex() const;

    std::shared_ptr<ZUNHeroFormModel> heroFormModel_;
    unsigned long currentHeroModelIndex_ = 0;
    std::shared_ptr<SwipeView> swipeView_;
    std::vector<std::shared_ptr<ZUNKDLWHeroBaseViewController>> heroViewControllers_;
    bool built_ = false;
};
