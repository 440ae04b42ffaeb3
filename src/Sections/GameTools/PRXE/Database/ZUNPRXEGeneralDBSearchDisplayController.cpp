/*
 * Turns the flat list of name matches into table rows of three cards and routes touches back to
 * the right general. A new search text refills searchResultModels_, and row count, row heights and
 * cells are all worked out from it, with one dummy row for an empty result. A row cell knows only
 * card positions 0 to 2; the controller's blocks ask the table which row the cell holds at that
 * moment and turn row and position into an index. Those blocks hold the controller and the cell
 * weakly.
 */
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBSearchDisplayController.h"

#include <cmath>

#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralCollectionViewCell.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr CGFloat kPRXECardHairline = 0.5;
constexpr double kPRXEHighlightHold = 0.5;
constexpr double kPRXEHighlightFade = 0.4;
// Only the side of the frame a card starts with; the constraints in createComponents decide its
// real size.
constexpr CGFloat kPRXECardFirstSide = 300;
constexpr long kPRXESeparatorStyleNone = 0;

// The gap between cards of a row (and around them).
CGFloat prxeCardGap() {
    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // Three cards and two margins are taken off the width and the rest is split over two gaps.
    // With a width of 321, cards of 90 and margins of 10 that is (321 - 270 - 20) / 2 = 15.5,
    // floored to 15, so rounding cannot push the third card into the right margin. The grid's
    // createCollectionView uses the same formula; change both together to keep the columns
    // aligned.
    return std::floor((width - 3 * css->generalCellSize() - 2 * css->lengthOfGlobalLeftRightMargin()) / 2);
}

}  // namespace

// ---- ZUNPRXEGeneralDBSearchDisplayController ----

ZUNPRXEGeneralDBSearchDisplayController::ZUNPRXEGeneralDBSearchDisplayController(
    PassKey, std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNPRXEGeneralDBViewController>& owner)
    : ZUNPRXEDatabaseNameSearch(std::move(searchBar), owner) {}

std::shared_ptr<ZUNPRXEGeneralDBSearchDisplayController> ZUNPRXEGeneralDBSearchDisplayController::initWithSearchBar(
    std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNPRXEGeneralDBViewController>& owner) {
    ZUN_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<ZUNPRXEGeneralDBSearchDisplayController>(PassKey{}, std::move(searchBar), owner);
    // Runs after make_shared, because inside its constructor the object has no shared owner yet.
    controller->setupSearchDisplay();
    auto table = controller->searchResultsTableView();
    // cellForRowAtIndexPath only dequeues by this identifier and makes no rows itself, so without
    // the registration the results would come out as dummy cells.
    table->registerClass<ZUNPRXEGeneralSearchDisplayTableViewCell>(kRowIdentifier);
    table->setSeparatorStyle(kPRXESeparatorStyleNone);
    return controller;
}

bool ZUNPRXEGeneralDBSearchDisplayController::searchDisplayControllerShouldReloadTableForSearchString(
    const std::shared_ptr<UISearchDisplayController>&, const std::string& searchString) {
    ZUN_ASSERT_MAIN_THREAD();
    // Returning false keeps the table from reloading, so its rows and the unchanged results stay
    // in step.
    if (searchString.empty()) return false;
    // Names no single notification, so it ends all observing by this controller; an observer
    // needed later has to be added after this call.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    // The results must be replaced before true is returned, since the reload that follows reads
    // them for rows and heights.
    searchValidRecords(searchString);
    return true;
}

NSInteger ZUNPRXEGeneralDBSearchDisplayController::numberOfRowsInSection(UITableView&, NSInteger) {
    // The one row gives the dummy cell a place; heightForRowAtIndexPath tests the same condition
    // and must keep doing so.
    if (searchResultModels_.empty()) return 1;
    const auto perRow = ZUNPRXEGeneralSearchDisplayTableViewCell::kCardsPerRow;
    // Rounds up so that a partly filled last row counts: 7 results give (7 + 2) / 3 = 3 rows, 6
    // give 8 / 3 = 2.
    return static_cast<NSInteger>((searchResultModels_.size() + perRow - 1) / perRow);
}

std::shared_ptr<ZUNPRXEGeneralModel> ZUNPRXEGeneralDBSearchDisplayController::resultAt(std::size_t row,
                                                                                       std::size_t card) const {
    // Row 2, card 1 is index 2 * 3 + 1 = 7. With 7 results the last index is 6, so the answer is
    // null, which the touch blocks take as nothing to do.
    const std::size_t index = row * ZUNPRXEGeneralSearchDisplayTableViewCell::kCardsPerRow + card;
    return index < searchResultModels_.size() ? searchResultModels_[index] : nullptr;
}

std::shared_ptr<UITableViewCell> ZUNPRXEGeneralDBSearchDisplayController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                                NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = owner();
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto perRow = ZUNPRXEGeneralSearchDisplayTableViewCell::kCardsPerRow;
    // Also catches the row shown for an empty result, since 0 * 3 >= 0 holds.
    if (!page || row * perRow >= searchResultModels_.size()) return dummyCell();
    auto cell = std::dynamic_pointer_cast<ZUNPRXEGeneralSearchDisplayTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kRowIdentifier));
    if (!cell) return dummyCell();
    // The slice is cut off at the end of the results: with 7 of them, row 2 runs from 6 to min(7,
    // 9) = 7 and holds one general.
    const auto first = searchResultModels_.begin() + static_cast<std::ptrdiff_t>(row * perRow);
    const auto last = searchResultModels_.begin() +
                      static_cast<std::ptrdiff_t>(std::min(searchResultModels_.size(), row * perRow + perRow));
    cell->setData(ZUNPRXEGeneralDBViewController::Generals(first, last), !page->selectionEnabled());

    // The row is asked of the table at tap time: the cell may be reused.
    std::weak_ptr<ZUNPRXEGeneralDBSearchDisplayController> weak = self<ZUNPRXEGeneralDBSearchDisplayController>();
    // The blocks below are stored in the cell itself, so a strong pointer here would make the cell
    // own itself and never be freed.
    std::weak_ptr<ZUNPRXEGeneralSearchDisplayTableViewCell> weakCell = cell;
    auto resultOfCard = [weak, weakCell](std::size_t card) -> std::shared_ptr<ZUNPRXEGeneralModel> {
        auto controller = weak.lock();
        auto row = weakCell.lock();
        if (!controller || !row) return nullptr;
        const auto indexPath = controller->searchResultsTableView()->indexPathForCell(*row);
        // A cell that is no longer in the table has no index path, and the touch is then dropped.
        if (!indexPath) return nullptr;
        return controller->resultAt(static_cast<std::size_t>(indexPath->row), card);
    };
    cell->pickButtonTouchedBlock = [weak, resultOfCard](std::size_t card) {
        auto controller = weak.lock();
        auto general = resultOfCard(card);
        auto list = controller ? controller->owner() : nullptr;
        if (list && general && list->generalModelPickedBlock) list->generalModelPickedBlock(general);
    };
    cell->touchedBlock = [weak, resultOfCard](std::size_t card) {
        auto controller = weak.lock();
        auto general = resultOfCard(card);
        auto list = controller ? controller->owner() : nullptr;
        if (!list || !general) return;
        list->didPickModel(general);
        // Reached only when a general was found; a touch that finds none leaves the search bar
        // editing.
        if (const auto& bar = controller->searchBar()) bar->endEditing(true);
    };
    return cell;
}

CGFloat ZUNPRXEGeneralDBSearchDisplayController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    if (searchResultModels_.empty()) return kDummyRowHeight;
    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    // With a gap of 15 and cards of 90 a row is 105 high; picking adds the button and its spacing,
    // as the grid does for its items.
    CGFloat height = prxeCardGap() + css->generalCellSize();
    auto page = owner();
    if (page && page->selectionEnabled()) height += css->generalCellButtonHeight() + css->lengthOfVerticalSpacing2();
    return height;
}

// ---- ZUNPRXEGeneralSearchDisplayTableViewCell ----

ZUNPRXEGeneralSearchDisplayTableViewCell::ZUNPRXEGeneralSearchDisplayTableViewCell(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    createComponents();
}

ZUNPRXEGeneralSearchDisplayTableViewCell::~ZUNPRXEGeneralSearchDisplayTableViewCell() = default;

void ZUNPRXEGeneralSearchDisplayTableViewCell::createComponents() {
    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    const auto& content = contentView();
    const CGFloat gap = prxeCardGap();
    for (std::size_t i = 0; i < kCardsPerRow; ++i) {
        auto card = std::make_shared<ZUNPRXEGeneralCollectionViewCell>(
            CGRectMake(0, 0, kPRXECardFirstSide, kPRXECardFirstSide));
        // The cards and buttons live and die with the row.
        card->pickButtonTouchedBlock = [this, i] {
            if (pickButtonTouchedBlock) pickButtonTouchedBlock(i);
        };
        content->addSubview(card);
        // The first card starts at the left margin, later ones a gap after their neighbour. This
        // needs subCells_ filled in order, so the card is stored before the next pass.
        auto previous = i == 0 ? nullptr : subCells_[i - 1];
        ConstraintBuilder::make(card, [&](ConstraintMaker& make) {
            make.top().equalTo(content).offset(kPRXECardHairline);
            // The card fills the row but for half a point at each end: in a row of 105 it is 104
            // high, which leaves 14 under a portrait of 90 as space before the next row.
            make.bottom().equalTo(content).offset(-kPRXECardHairline);
            make.width().equalTo(css->generalCellSize());
            if (previous) {
                make.leading().equalTo(ViewAttribute::trailing(previous)).offset(gap);
            } else {
                make.leading().equalTo(content).offset(css->lengthOfGlobalLeftRightMargin());
            }
        });
        subCells_[i] = card;

        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        // Below the card, so that the card's own pick button is hit first. The card then covers
        // this button, and hitTest has to send the other touches to it.
        content->insertSubviewBelowSubview(button, card);
        ConstraintBuilder::make(button, [&](ConstraintMaker& make) { make.edges().equalTo(card); });
        button->addTarget(
            nullptr, [this, i](const std::shared_ptr<UIControl>&) { subCells_[i]->setHighlighted(true); },
            UIControlEventTouchDown | UIControlEventTouchDragEnter);
        // A finger that slides off takes the mask away, and sliding back in brings it back through
        // the drag enter event above.
        button->addTarget(
            nullptr, [this, i](const std::shared_ptr<UIControl>&) { subCells_[i]->setHighlighted(false); },
            UIControlEventTouchDragExit | UIControlEventTouchCancel);
        button->addTarget(
            nullptr,
            [this, i](const std::shared_ptr<UIControl>&) {
                if (touchedBlock) touchedBlock(i);
                // Follows the callback, so the mask stays on for a moment after the touch and then
                // fades.
                animateHighlightTransition(subCells_[i]);
            },
            UIControlEventTouchUpInside);
        touchButtons_[i] = button;
    }
    setBackgroundColor(UIColor::clearColor());
    content->setBackgroundColor(UIColor::clearColor());
}

void ZUNPRXEGeneralSearchDisplayTableViewCell::setData(const ZUNPRXEGeneralDBViewController::Generals& generals,
                                                       bool pickButtonHidden) {
    ZUN_ASSERT_MAIN_THREAD();
    for (std::size_t i = 0; i < kCardsPerRow; ++i) {
        const bool shown = i < generals.size();
        subCells_[i]->setHidden(!shown);
        // A reused row may still carry the mask of an earlier touch, so it is cleared for shown
        // and hidden cards alike.
        subCells_[i]->setHighlighted(false);
        // hitTest skips hidden buttons, so an empty place at the end of the last row takes no
        // touches.
        touchButtons_[i]->setHidden(!shown);
        if (shown) subCells_[i]->setData(generals[i], pickButtonHidden);
    }
}

void ZUNPRXEGeneralSearchDisplayTableViewCell::prepareForReuse() {
    ZUNUITableViewCell::prepareForReuse();
    // The cards are collection view cells used as plain subviews, so no collection view resets
    // them and the row has to.
    for (const auto& card : subCells_) card->prepareForReuse();
}

void ZUNPRXEGeneralSearchDisplayTableViewCell::animateHighlightTransition(
    const std::shared_ptr<ZUNPRXEGeneralCollectionViewCell>& card) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!card) return;
    card->setHighlighted(true);
    // The row may be gone before the delay ends; the weak pointer lets the card go with it, and
    // the block then does nothing.
    std::weak_ptr<ZUNPRXEGeneralCollectionViewCell> weakCard = card;
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kPRXEHighlightHold * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weakCard] {
                       auto faded = weakCard.lock();
                       if (!faded) return;
                       // Hides the mask at once; the transition added to the layer below turns
                       // that switch into a cross-fade.
                       faded->setHighlighted(false);
                       auto fade = CATransition::animation();
                       fade->type = kCATransitionFade;
                       fade->duration = kPRXEHighlightFade;
                       faded->layer()->addAnimation(fade, kCATransition);
                   });
}

std::shared_ptr<UIView> ZUNPRXEGeneralSearchDisplayTableViewCell::hitTest(CGPoint point,
                                                                          const std::shared_ptr<UIEvent>& event) {
    ZUN_ASSERT_MAIN_THREAD();
    auto hit = ZUNUITableViewCell::hitTest(point, event);
    // A control that was hit, such as the card's pick button, keeps its touch. Any other view,
    // such as the portrait or the name, gives way to the touch button of its card.
    if (std::dynamic_pointer_cast<UIControl>(hit)) return hit;
    for (const auto& button : touchButtons_) {
        if (button->isHidden()) continue;
        auto holder = button->superview();
        // The point is in the row's coordinates but the button's frame is in its superview's, so
        // the frame is converted before the two are compared.
        const CGRect frame =
            holder ? holder->convertRect(button->frame(), self<ZUNPRXEGeneralSearchDisplayTableViewCell>())
                   : button->frame();
        if (CGRectContainsPoint(frame, point)) return button;
    }
    // A point between the cards lies in no button and keeps the ordinary hit.
    return hit;
}
