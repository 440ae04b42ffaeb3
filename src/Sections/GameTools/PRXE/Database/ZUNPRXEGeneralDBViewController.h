#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseViewController.h"

class ZUNPRXEGeneralCollectionViewCell;
class ZUNPRXEGeneralDBSearchDisplayController;
class ZUNPRXEGeneralModel;
class ZUNPRXEGeneralViewController;
class ZUNUICollectionView;

// The PRXE general database ("武将库", entry "db_heroes_g10"): every general
// of the game data as a card, three to a row, with dropdown filters by star
// level ("星级"), camp ("阵营"), arm ("兵种") and cost ("Cost") over a name
// search. A filter is offered only when the shown generals differ in it; the
// search bar only with more than one general. A tap on a card opens the
// general's page. For picking (the army configuration) the cards and the
// page carry a "选择" button that hands the general to
// generalModelPickedBlock; the caller navigates. Black-listed generals are
// never shown, offered as filter values or found.
//
// Only the reading of the generals file runs off the main thread. A missing
// file is an empty grid with "没有找到相应的武将". Main thread only.
class ZUNPRXEGeneralDBViewController : public ZUNPRXEDatabaseViewController,
                                       public UICollectionViewDataSource,
                                       public UICollectionViewDelegate {
public:
    using Generals = std::vector<std::shared_ptr<ZUNPRXEGeneralModel>>;
    static constexpr const char* kCellIdentifier = "ZUNPRXEGeneralCollectionViewCell";

    explicit ZUNPRXEGeneralDBViewController(bool selectionEnabled = false);
    ~ZUNPRXEGeneralDBViewController() override;
    static std::shared_ptr<ZUNPRXEGeneralDBViewController> initWithSelectionEnabled(bool selectionEnabled);

    // Once the view is loaded, setting it rebuilds the filters (all back to
    // "全部") and the grid at once.
    const std::vector<std::int64_t>& generalIdBlackList() const { return generalIdBlackList_; }
    void setGeneralIdBlackList(std::vector<std::int64_t> ids);
    std::function<void(const std::shared_ptr<ZUNPRXEGeneralModel>&)> generalModelPickedBlock;

    const Generals& allModels() const { return allModels_; }
    // allModels less the black list, file order.
    Generals validModels() const;
    // validModels under the chosen filter values: the cards.
    const Generals& currentModels() const { return currentModels_; }
    bool currentHasData() const { return !currentModels_.empty(); }
    bool shouldShowSearchBar() const;

    const std::shared_ptr<ZUNUICollectionView>& collectionView() const { return collectionView_; }
    std::shared_ptr<ZUNPRXEGeneralDBSearchDisplayController> generalSearchDisplayController() const;

    void loadData() override;
    void updateRemoteParamManager() override;
    void updateCurrentData() override;
    void setupCell(ZUNPRXEGeneralCollectionViewCell& cell, const std::shared_ptr<ZUNPRXEGeneralModel>& general);
    // Pushes the general's page.
    void didPickModel(const std::shared_ptr<ZUNPRXEGeneralModel>& general);
    std::shared_ptr<ZUNPRXEGeneralViewController> PRXEGeneralDetailViewControllerByModel(
        const std::shared_ptr<ZUNPRXEGeneralModel>& general);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override;

protected:
    UIScrollView* databaseList() const override;

private:
    void createCollectionView();

    std::vector<std::int64_t> generalIdBlackList_;
    Generals allModels_;
    Generals currentModels_;
    std::shared_ptr<ZUNUICollectionView> collectionView_;
};

// The filtering of the general grid, apart from the screen: the filter
// items offered for a set of generals and the generals that pass chosen
// values (a missing or "*" value passes all). Kept apart so the grid's
// filtering can be measured and checked without a screen.
namespace ZUNPRXEGeneralFilters {
// The items of the bar, in the order star, camp, arm, cost.
ZUNRemoteParamItems items(const ZUNPRXEGeneralDBViewController::Generals& generals);
struct Chosen {
    std::optional<std::string> quality, country, type, cost;
};
ZUNPRXEGeneralDBViewController::Generals apply(const ZUNPRXEGeneralDBViewController::Generals& generals,
                                               const Chosen& chosen);
// "%@星" with the Chinese numeral of 1 to 5; the plain number beyond.
std::string starDisplay(std::int64_t quality);
// The shortest decimal text of a cost ("3", "3.5").
std::string costValue(double cost);
}  // namespace ZUNPRXEGeneralFilters
