#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSearchDisplayController.h"

#include "General/BaseControllers/ZUNSearchDisplayActivation.h"
#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"

namespace {

constexpr CGFloat kPRXEStatusStripHeight = 20;

}  // namespace

ZUNPRXEDatabaseSearchDisplayController::ZUNPRXEDatabaseSearchDisplayController(
    std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<UIViewController>& contentsController)
    : UISearchDisplayController(std::move(searchBar), contentsController) {}

ZUNPRXEDatabaseSearchDisplayController::~ZUNPRXEDatabaseSearchDisplayController() {
    // The table and the delegate slot hold this weakly; a table that outlives
    // this must not ask a dead source.
    if (auto table = searchResultsTableView()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    setDelegate(nullptr);
}

void ZUNPRXEDatabaseSearchDisplayController::setupSearchDisplay() {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = this->self<ZUNPRXEDatabaseSearchDisplayController>();
    setDelegate(self);
    setSearchResultsDataSource(self);
    setSearchResultsDelegate(self);

    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    emptyLabel_ = ZUNPRXEMakeSearchEmptyLabel();
    dummyCell_ = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::string(kDummyCellIdentifier));

    auto table = searchResultsTableView();
    table->setBackgroundColor(css->colorOfBackground());
    table->setAllowsSelection(false);
    table->setSeparatorInset(UIEdgeInsets{0, css->lengthOfGlobalLeftRightMargin(), 0, 0});

    ZUNPRXEFollowKeyboardWithList(*this, table, kKeyboardFollowingKey);
}

ZUNPRXEDatabaseSearchOwner* ZUNPRXEDatabaseSearchDisplayController::searchOwner() const {
    auto contents = searchContentsController();
    return dynamic_cast<ZUNPRXEDatabaseSearchOwner*>(contents.get());
}

void ZUNPRXEDatabaseSearchDisplayController::setActive(bool visible, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSetSearchDisplayActive(*this, visible, animated, supplementaryBackgroundView_,
                              ZUNPRXEStyleSheet::currentStyleSheet()->colorOfBackground(), kPRXEStatusStripHeight);
}

void ZUNPRXEDatabaseSearchDisplayController::updateEmptyIndicator(bool hasResults) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNPRXESizeSearchEmptyLabel(*emptyLabel_);
    auto table = searchResultsTableView();
    table->setTableFooterView(nullptr);
    table->setTableFooterView(hasResults ? std::make_shared<UIView>(CGRectZero) : std::shared_ptr<UIView>(emptyLabel_));
    table->layoutIfNeeded();
}

void ZUNPRXEDatabaseSearchDisplayController::searchDisplayControllerWillBeginSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = searchResultsTableView();
    table->setScrollIndicatorInsets(table->contentInset());
    auto contents = searchContentsController();
    if (contents) contents->view()->setUserInteractionEnabled(false);
    if (auto owner = searchOwner()) owner->willBeginSearch();
}

void ZUNPRXEDatabaseSearchDisplayController::searchDisplayControllerDidBeginSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto contents = searchContentsController()) contents->view()->setUserInteractionEnabled(true);
}

void ZUNPRXEDatabaseSearchDisplayController::searchDisplayControllerWillEndSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto owner = searchOwner()) owner->willEndSearch();
}
