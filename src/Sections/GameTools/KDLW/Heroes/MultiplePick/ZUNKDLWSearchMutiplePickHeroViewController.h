#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "General/Lists/Search/ZUNSearchController.h"
#include "Platform/Foundation/PassKey.h"

class ZUNKDLWCheckableHeroCollectionViewController;
class ZUNKDLWClosableHeroCollectionViewController;
class ZUNKDLWHeroModel;
class ZUNKDLWPickedHeroView;

// The search for several KDLW heroes: the checkable grid of the heroes whose
// name or pinyin contains the text, over a strip of the picked heroes (100
// points high) with its complete button. It works on its own copy of the
// picked heroes; the caller takes pickedHeros back on cancel and complete.
// Main thread only.
class ZUNKDLWSearchMutiplePickHeroViewController : public ZUNSearchController {
public:
    using HeroModels = std::vector<std::shared_ptr<ZUNKDLWHeroModel>>;

    static std::shared_ptr<ZUNKDLWSearchMutiplePickHeroViewController> create();
    ZUNKDLWSearchMutiplePickHeroViewController(PassKey<ZUNKDLWSearchMutiplePickHeroViewController>,
                                               std::shared_ptr<ZUNKDLWCheckableHeroCollectionViewController> results);
    ~ZUNKDLWSearchMutiplePickHeroViewController() override;

    const HeroModels& heroModels() const { return heroModels_; }
    void setHeroModels(HeroModels heroModels);
    HeroModels pickedHeros() const { return internalPickedHeroModels_; }
    void setPickedHeros(HeroModels heroModels);
    std::size_t minimumCountOfHeros() const { return minimumCountOfHeros_; }
    void setMinimumCountOfHeros(std::size_t count);
    std::size_t maximumCountOfHeros() const { return maximumCountOfHeros_; }
    void setMaximumCountOfHeros(std::size_t count);

    const std::shared_ptr<ZUNKDLWPickedHeroView>& bottomView() const { return bottomView_; }
    std::shared_ptr<ZUNKDLWCheckableHeroCollectionViewController> heroCollectionViewController() const;
    std::shared_ptr<ZUNKDLWClosableHeroCollectionViewController> pickedHeroCollectionViewController() const;

    std::function<void()> cancelButtonClickedBlock;
    std::function<void()> completeButtonClickedBlock;
    std::function<void(const HeroModels&)> herosPickedBlock;  // kept for callers; not run by the page

    // Yes below the maximum; otherwise the alert and no.
    bool canAddHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel);
    bool canRemoveHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) const;
    void updateSearchResults();

    void viewDidLoad() override;
    void searchBarTextDidChange(const std::shared_ptr<UISearchBar>& searchBar, const std::string& text) override;
    void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;

private:
    void showState();
    void heroCheckedChanged(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel);

    HeroModels heroModels_;
    HeroModels internalPickedHeroModels_;
    std::size_t minimumCountOfHeros_ = 2;
    std::size_t maximumCountOfHeros_ = 6;
    std::shared_ptr<ZUNKDLWPickedHeroView> bottomView_;
};
