#pragma once

#include <map>
#include <memory>
#include <vector>

#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/SegmentedViewController/ZUNSegmentedViewController.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewController.h"

class ZUNKDLWKeyValueIdentifier;

// The KDLW hero database ("武将数据库"): all heroes in a grid, narrowed by one
// hero classifier at a time. Section i of the controls is classifier i, its
// groups are the classifier's choices; each (classifier, choice) gets its own
// grid the first time it is shown, kept for the life of the screen and
// refilled when a new hero list arrives. The screen works on its own copies
// of the classifiers. A tap on a hero pushes its page. Main thread only.
class ZUNKDLWHeroListViewController : public ZUNSegmentedViewController, public ZUNLoadingViewDelegate {
public:
    using Identifiers = std::vector<std::shared_ptr<ZUNKDLWKeyValueIdentifier>>;

    ZUNKDLWHeroListViewController();
    ~ZUNKDLWHeroListViewController() override;

    const Identifiers& identifiers() const { return identifiers_; }
    const std::map<NSIndexPath, std::shared_ptr<ZUNKDLWHeroCollectionViewController>>& heroCollectionViewControllers()
        const {
        return heroCollectionViewControllers_;
    }
    const std::shared_ptr<ZUNKDLWHeroCollectionViewController>& currentHeroCollectionViewController() const {
        return currentHeroCollectionViewController_;
    }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    const ZUNKDLWHeroModels& heroModels() const { return heroModels_; }
    // Once the view is loaded: refills every grid made so far and shows the
    // selected one.
    void setHeroModels(ZUNKDLWHeroModels heroModels);

    // Fetches the heroes (the loading view shows only while the server is
    // asked; a failure leaves it in its failed state), then builds the
    // controls from the classifiers in memory.
    void loadHeroModels();
    void createUIFromHeroData(const std::optional<ZUNKDLWHeroModels>& heroModels);

    void selectedIndexPathChanged(NSIndexPath indexPath, NSIndexPath oldIndexPath) override;
    void loadingViewDidTap(ZUNLoadingView&) override;
    // Pops the list, animated.
    void goBack();
    // Presents the search over all heroes; a pick opens the hero's page and
    // dismisses the search.
    void touchSearchBarButtonItem();
    // Pushes the hero's page.
    void openHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel);

    void viewDidLoad() override;

private:
    void createComponents();
    void showHeroCollectionViewControllerAtIndexPath(NSIndexPath indexPath);
    void fillHeroCollectionViewController(const std::shared_ptr<ZUNKDLWHeroCollectionViewController>& grid,
                                          NSIndexPath indexPath);
    std::shared_ptr<ZUNKDLWHeroCollectionViewController> makeHeroCollectionViewController();

    Identifiers identifiers_;
    std::map<NSIndexPath, std::shared_ptr<ZUNKDLWHeroCollectionViewController>> heroCollectionViewControllers_;
    std::shared_ptr<ZUNKDLWHeroCollectionViewController> currentHeroCollectionViewController_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    ZUNKDLWHeroModels heroModels_;
};
