#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "General/Lists/Search/ZUNSearchController.h"

class ZUNKDLWHeroCollectionViewController;
class ZUNKDLWHeroModel;

// The search for one KDLW hero: a grid of the heroes whose name or pinyin
// contains the search text (plain, case-sensitive substring tests), in the
// order of all heroes. No results before the view loads, without heroes or
// with an empty text. A tapped result goes to HeroPickedBlock; the caller
// dismisses the page. Main thread only.
class ZUNKDLWSearchPickHeroViewController : public ZUNSearchController {
public:
    using HeroModels = std::vector<std::shared_ptr<ZUNKDLWHeroModel>>;

    // A page over a new hero grid (flow layout).
    static std::shared_ptr<ZUNKDLWSearchPickHeroViewController> create();
    explicit ZUNKDLWSearchPickHeroViewController(std::shared_ptr<ZUNKDLWHeroCollectionViewController> results);
    ~ZUNKDLWSearchPickHeroViewController() override;

    const HeroModels& heroModels() const { return heroModels_; }
    // Stores a copy of the list and recomputes the results.
    void setHeroModels(HeroModels heroModels);
    std::function<void(const std::shared_ptr<ZUNKDLWHeroModel>&)> HeroPickedBlock;
    void setHeroPickedBlock(std::function<void(const std::shared_ptr<ZUNKDLWHeroModel>&)> block) {
        HeroPickedBlock = std::move(block);
    }
    std::shared_ptr<ZUNKDLWHeroCollectionViewController> heroCollectionViewController() const;

    // Recomputes the results from the search bar's text.
    void updateSearchResults();

    // The heroes whose name or pinyin contains text, in list order; none
    // for an empty text. Shared with the multiple-pick search.
    static HeroModels heroModelsMatchingText(const HeroModels& heroModels, const std::string& text);

    void viewDidLoad() override;
    void searchBarTextDidChange(const std::shared_ptr<UISearchBar>& searchBar, const std::string& text) override;

private:
    HeroModels heroModels_;
};
