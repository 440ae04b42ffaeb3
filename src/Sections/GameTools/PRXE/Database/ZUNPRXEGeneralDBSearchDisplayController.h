#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSearchDisplayController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBViewController.h"

class UIButton;
class ZUNPRXEGeneralCollectionViewCell;

// The general database's name search: the list's valid generals (its
// filters do not apply) whose name contains the text in any letter case,
// earlier matches first, as general cards three to a row. A card's tap
// opens the general's page (and ends editing in the search bar); in picking
// mode its "选择" hands the general to the list's generalModelPickedBlock.
// An empty text changes nothing (the last results stay). Main thread only.
class ZUNPRXEGeneralDBSearchDisplayController : public ZUNPRXEDatabaseNameSearch<ZUNPRXEGeneralDBViewController> {
    struct PassKey {};

public:
    static constexpr const char* kRowIdentifier = "ZUNPRXEGeneralSearchDisplayTableViewCell";

    ZUNPRXEGeneralDBSearchDisplayController(PassKey, std::shared_ptr<UISearchBar> searchBar,
                                            const std::shared_ptr<ZUNPRXEGeneralDBViewController>& owner);
    static std::shared_ptr<ZUNPRXEGeneralDBSearchDisplayController> initWithSearchBar(
        std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNPRXEGeneralDBViewController>& owner);

    bool searchDisplayControllerShouldReloadTableForSearchString(const std::shared_ptr<UISearchDisplayController>&,
                                                                 const std::string& searchString) override;
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;

private:
    // The result at a card of a row; null past the results.
    std::shared_ptr<ZUNPRXEGeneralModel> resultAt(std::size_t row, std::size_t card) const;
};

// One row of the general search's results: up to three general cards, each
// over a transparent button of the same frame that takes the card's taps
// (the card's own "选择" button keeps its taps). Main thread only.
class ZUNPRXEGeneralSearchDisplayTableViewCell : public ZUNUITableViewCell {
public:
    static constexpr std::size_t kCardsPerRow = 3;

    ZUNPRXEGeneralSearchDisplayTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNPRXEGeneralSearchDisplayTableViewCell() override;

    const std::array<std::shared_ptr<ZUNPRXEGeneralCollectionViewCell>, kCardsPerRow>& subCells() const {
        return subCells_;
    }
    const std::array<std::shared_ptr<UIButton>, kCardsPerRow>& touchButtons() const { return touchButtons_; }

    // Card index 0-2.
    std::function<void(std::size_t)> pickButtonTouchedBlock;
    std::function<void(std::size_t)> touchedBlock;

    // Cards past the generals (and their buttons) hide.
    void setData(const ZUNPRXEGeneralDBViewController::Generals& generals, bool pickButtonHidden);
    void prepareForReuse() override;
    // Highlights the card now and fades it back 0.5 s later.
    void animateHighlightTransition(const std::shared_ptr<ZUNPRXEGeneralCollectionViewCell>& card);
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    void createComponents();

    std::array<std::shared_ptr<ZUNPRXEGeneralCollectionViewCell>, kCardsPerRow> subCells_;
    std::array<std::shared_ptr<UIButton>, kCardsPerRow> touchButtons_;
};
