#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeGameCatalogueRoutes.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Cells/ZUNTableViewDefaultPlainSectionHeaderView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Games/GameSelection/ZUNGameListSelectionSelectedCollectionViewCell.h"
#include "Sections/Games/GameSelection/ZUNGameListSelectionTableViewCell.h"
#include "Sections/Games/GameSelection/ZUNGameListSelectionViewController.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"

namespace {

using Picker = ZUNGameListSelectionViewController;
using Texts = std::vector<std::string>;

Texts identifiersOf(const Picker::Games& games) {
    Texts ids;
    for (const auto& game : games) ids.push_back(game->identifier.value_or("?"));
    return ids;
}

// The sections as "letter: id id …".
Texts sectionsOf(const Picker& picker) {
    Texts sections;
    if (!picker.data()) return sections;
    for (std::size_t i = 0; i < picker.data()->size(); ++i) {
        std::string line = picker.sectionTitle(static_cast<NSInteger>(i)) + ":";
        for (const auto& id : identifiersOf((*picker.data())[i])) line += " " + id;
        sections.push_back(line);
    }
    return sections;
}

class GamePicker : public ApplicationServerTest {
protected:
    // Opens a picker pushed on a navigation stack above a root screen, and
    // lets the catalogue arrive.
    std::shared_ptr<Picker> open(const Texts& starting = {}) {
        auto picker = Picker::initWithSelectedGameCodes(starting);
        root = std::make_shared<UIViewController>();
        navigation = UINavigationController::initWithRootViewController(root);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(picker, false);
        runUntil([&] { return catalogue.requestCount() > 0 && picker->loadingView()->isHidden(); });
        runUntilIdle();
        return picker;
    }
    static void tapRow(const std::shared_ptr<Picker>& picker, NSInteger section, NSInteger row) {
        picker->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
    }
    static std::string doneTitle(const std::shared_ptr<Picker>& picker) {
        return picker->doneButton()->titleForState(UIControlStateNormal).value_or("");
    }

    FakeGameCatalogueRoutes catalogue{server};
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(GamePicker, IndexLetterIsTheCapitalOfThePinyinsFirstLatinLetterElseHash) {
    struct Case {
        std::optional<std::string> pinyin;
        const char* letter;
    };
    const Case cases[] = {
        {"abc", "A"},  {"Zhan", "Z"}, {"x", "X"},    {std::nullopt, "#"}, {"", "#"},
        {"3guo", "#"}, {"_a", "#"},   {"战争", "#"}, {" a", "#"},         {"éa", "#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pinyin.value_or("(none)"));
        ZUNBaseGameModel game;
        game.namePinyin = c.pinyin;
        EXPECT_EQ(Picker::sectionTitleForData(game), c.letter);
    }
}

TEST_F(GamePicker, SectionsByLetterWithHashFirstAndPinyinIgnoringCase) {
    catalogue.setGames(Json::array({
        FakeGameCatalogueRoutes::game("g1", "远征", "yuanzheng"),
        FakeGameCatalogueRoutes::game("g2", "Abe", "abe"),
        FakeGameCatalogueRoutes::game("g3", "3国", "3guo"),
        FakeGameCatalogueRoutes::game("g4", "Abd", "Abd"),
        FakeGameCatalogueRoutes::game("g5", "无拼音", ""),
        FakeGameCatalogueRoutes::game("g6", "abc", "abc"),
        FakeGameCatalogueRoutes::game("g7", "Bao", "bao"),
    }));
    auto picker = open();
    EXPECT_EQ(sectionsOf(*picker), (Texts{"#: g5 g3", "A: g6 g4 g2", "B: g7", "Y: g1"}));
    auto& table = *picker->tableView();
    EXPECT_EQ(picker->sectionIndexTitlesForTableView(table), (Texts{"#", "A", "B", "Y"}));
    auto header =
        std::dynamic_pointer_cast<ZUNTableViewDefaultPlainSectionHeaderView>(picker->viewForHeaderInSection(table, 1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel()->text(), "A");
    // Choosing an index entry goes to its section.
    EXPECT_EQ(picker->sectionForSectionIndexTitle(table, "B", 2), 2);
    EXPECT_EQ(catalogue.refused, 0);
}

// Each section shows its letter header, of the style sheet's plain header
// height, above its rows.
TEST_F(GamePicker, EveryLetterHeaderStandsAboveItsRows) {
    catalogue.setGames(Json::array({
        FakeGameCatalogueRoutes::game("g1", "Abe", "abe"),
        FakeGameCatalogueRoutes::game("g2", "Abd", "abd"),
        FakeGameCatalogueRoutes::game("g3", "Bao", "bao"),
        FakeGameCatalogueRoutes::game("g4", "3国", "3guo"),
    }));
    auto picker = open();
    auto& table = *picker->tableView();
    table.layoutIfNeeded();
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    const CGFloat headerHeight = css->tableViewDefaultPlainHeaderViewHeight();
    const CGFloat rowHeight = css->selectionCellHeight();
    const CGFloat width = table.bounds().size.width;
    CGFloat y = 0;
    const std::vector<std::pair<std::string, NSInteger>> sections{{"#", 1}, {"A", 2}, {"B", 1}};
    for (NSInteger s = 0; s < static_cast<NSInteger>(sections.size()); ++s) {
        SCOPED_TRACE(sections[s].first);
        auto header =
            std::dynamic_pointer_cast<ZUNTableViewDefaultPlainSectionHeaderView>(table.headerViewForSection(s));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->frame(), CGRectMake(0, y, width, headerHeight));
        EXPECT_EQ(header->titleLabel()->text(), sections[s].first);
        EXPECT_EQ(header->superview().get(), &table);
        y += headerHeight;
        for (NSInteger row = 0; row < sections[s].second; ++row, y += rowHeight) {
            auto cell = table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, s));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->frame(), CGRectMake(0, y, width, rowHeight));
        }
    }
}

TEST_F(GamePicker, StartingPicksFollowTheGivenOrderOnceEachAndSkipUnknownIdentifiers) {
    catalogue.setGames(Json::array({
        FakeGameCatalogueRoutes::game("g1", "A1", "a1"),
        FakeGameCatalogueRoutes::game("g2", "B2", "b2"),
        FakeGameCatalogueRoutes::game("g3", "C3", "c3"),
    }));
    auto picker = open({"g3", "nope", "g1", "g3", ""});
    EXPECT_EQ(identifiersOf(picker->selectedGames()), (Texts{"g3", "g1"}));
    EXPECT_EQ(picker->selectedIndexPaths(),
              (std::vector<NSIndexPath>{NSIndexPath::indexPathForRow(0, 2), NSIndexPath::indexPathForRow(0, 0)}));
    // The strip shows them in that order; the rows carry their marks.
    auto& strip = *picker->selectedGamesCollectionView();
    EXPECT_EQ(picker->numberOfItemsInSection(strip, 0), 2);
    auto first = std::dynamic_pointer_cast<ZUNGameListSelectionTableViewCell>(
        picker->cellForRowAtIndexPath(*picker->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    auto second = std::dynamic_pointer_cast<ZUNGameListSelectionTableViewCell>(
        picker->cellForRowAtIndexPath(*picker->tableView(), NSIndexPath::indexPathForRow(0, 1)));
    EXPECT_TRUE(first->checked());
    EXPECT_FALSE(second->checked());
    EXPECT_TRUE(picker->emptyTitleLabel()->isHidden());
    EXPECT_EQ(doneTitle(picker), "完成 2");
}

TEST_F(GamePicker, PickingUnpickingAndTheStripsDeleteButtonKeepRowsStripAndBarInStep) {
    catalogue.setGames(Json::array({
        FakeGameCatalogueRoutes::game("g1", "A1", "a1"),
        FakeGameCatalogueRoutes::game("g2", "A2", "a2"),
        FakeGameCatalogueRoutes::game("g3", "B3", "b3"),
    }));
    auto picker = open();
    picker->setEmptyTitle("请选择喜欢的游戏");
    EXPECT_EQ(picker->emptyTitleLabel()->text(), "请选择喜欢的游戏");
    EXPECT_FALSE(picker->emptyTitleLabel()->isHidden());
    EXPECT_EQ(doneTitle(picker), "完成 0");
    EXPECT_TRUE(picker->doneButton()->isEnabled());

    tapRow(picker, 1, 0);
    tapRow(picker, 0, 1);
    EXPECT_EQ(identifiersOf(picker->selectedGames()), (Texts{"g3", "g2"}));
    EXPECT_EQ(doneTitle(picker), "完成 2");
    EXPECT_TRUE(picker->emptyTitleLabel()->isHidden());
    EXPECT_FALSE(picker->emptyTitleLabel()->layer()->animationKeys().empty());

    // Tapping a picked row unpicks it.
    tapRow(picker, 1, 0);
    EXPECT_EQ(identifiersOf(picker->selectedGames()), Texts{"g2"});
    EXPECT_EQ(picker->selectedIndexPaths(), std::vector<NSIndexPath>{NSIndexPath::indexPathForRow(1, 0)});

    // The strip icon's close button unpicks and unchecks its row.
    runUntilIdle();
    auto& strip = *picker->selectedGamesCollectionView();
    strip.layoutIfNeeded();
    auto icon = std::dynamic_pointer_cast<ZUNGameListSelectionSelectedCollectionViewCell>(
        strip.cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(icon);
    icon->deleteButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(picker->selectedGames().empty());
    EXPECT_TRUE(picker->selectedIndexPaths().empty());
    EXPECT_EQ(doneTitle(picker), "完成 0");
    EXPECT_FALSE(picker->emptyTitleLabel()->isHidden());
    advance(1);
    auto row = std::dynamic_pointer_cast<ZUNGameListSelectionTableViewCell>(
        picker->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->checked());
    // A delete callback of an icon already gone does nothing.
    icon->deleteButtonTouched();
    EXPECT_TRUE(picker->selectedGames().empty());
}

// The check circle takes the sheet's size: the bundle's pictures are no
// larger, so the size the row requires and the picture's required
// compression resistance agree, and neither is left out.
TEST_F(GamePicker, TheRowsCheckCircleHasTheSheetsSize) {
    catalogue.setGames(Json::array({FakeGameCatalogueRoutes::game("g1", "A1", "a1")}));
    auto picker = open({"g1"});
    const CGFloat side = ZUNGameListStyleSheet::currentStyleSheet()->selectionCheckedIconSize();
    EXPECT_EQ(side, 19);  // 36 of the 720-point design on the 375-point phone
    for (const char* name : {"radiobox_normal", "radiobox_checked"}) {
        const auto picture = UIImage::imageNamed(name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_LE(picture->size().width, side) << name;
        EXPECT_LE(picture->size().height, side) << name;
    }
    auto row = std::dynamic_pointer_cast<ZUNGameListSelectionTableViewCell>(
        picker->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    row->layoutIfNeeded();
    EXPECT_EQ(row->checkImageView()->image(), UIImage::imageNamed("radiobox_checked"));
    EXPECT_EQ(row->checkImageView()->frame().size, CGSizeMake(side, side));
}

TEST_F(GamePicker, DoneHandsThePicksOverAndGoesBackOnlyOnSuccess) {
    catalogue.setGames(Json::array(
        {FakeGameCatalogueRoutes::game("g1", "A1", "a1"), FakeGameCatalogueRoutes::game("g2", "B2", "b2")}));
    auto picker = open({"g2"});
    std::vector<Texts> handed;
    std::function<void(bool)> report;
    picker->setSelectionDoneBlock([&](const Picker::Games& games, std::function<void(bool)> completion) {
        handed.push_back(identifiersOf(games));
        report = std::move(completion);
    });

    picker->doneButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(picker->viewUserInteractionDisabled());
    EXPECT_TRUE(picker->doneButton()->isHidden());
    EXPECT_FALSE(picker->tableView()->visibleCells().empty());
    for (const auto& cell : picker->tableView()->visibleCells()) EXPECT_FALSE(cell->isUserInteractionEnabled());
    advance(1);
    ASSERT_EQ(handed, std::vector<Texts>{Texts{"g2"}});

    // Failure: picking again with the same picks.
    report(false);
    advance(1);
    EXPECT_FALSE(picker->viewUserInteractionDisabled());
    EXPECT_FALSE(picker->doneButton()->isHidden());
    for (const auto& cell : picker->tableView()->visibleCells()) EXPECT_TRUE(cell->isUserInteractionEnabled());
    EXPECT_EQ(identifiersOf(picker->selectedGames()), Texts{"g2"});
    EXPECT_EQ(navigation->topViewController(), picker);

    // Success: the picker goes back.
    picker->doneButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    ASSERT_EQ(handed.size(), 2u);
    report(true);
    report(true);  // a second report changes nothing
    advance(2);
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(GamePicker, WithoutADoneCallbackDoneEndsWithTheTickAndGoesBack) {
    catalogue.setGames(Json::array({FakeGameCatalogueRoutes::game("g1", "A1", "a1")}));
    auto picker = open();
    picker->doneButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(3);
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(GamePicker, AFailedLoadRetriesOnATapAndAnEmptyCatalogueLeavesDoneDisabled) {
    catalogue.fail(true);
    auto picker = Picker::init();
    EXPECT_EQ(picker->title(), Picker::kTitle);
    ASSERT_TRUE(runUntil([&] { return picker->loadingView()->status() == ZUNLoadingView::Failed; }));
    EXPECT_FALSE(picker->data());
    EXPECT_FALSE(picker->doneButton()->isEnabled());
    EXPECT_EQ(doneTitle(picker), "完成 0");

    catalogue.fail(false);
    picker->loadingViewDidTap(*picker->loadingView());
    ASSERT_TRUE(runUntil([&] { return catalogue.requestCount() == 2 && picker->loadingView()->isHidden(); }));
    runUntilIdle();
    EXPECT_FALSE(picker->data());
    EXPECT_EQ(picker->numberOfSectionsInTableView(*picker->tableView()), 0);
    EXPECT_TRUE(picker->sectionIndexTitlesForTableView(*picker->tableView()).empty());
    EXPECT_FALSE(picker->doneButton()->isEnabled());
}

TEST_F(GamePicker, TheStripFadesOnlyWhatOverflowsItsRightEdge) {
    Json games = Json::array();
    for (int i = 0; i < 12; ++i)
        games.push_back(FakeGameCatalogueRoutes::game("g" + std::to_string(i), "G", "g" + std::to_string(10 + i)));
    catalogue.setGames(games);
    auto picker = open();
    tapRow(picker, 0, 0);
    window->layoutIfNeeded();
    picker->viewDidLayoutSubviews();
    auto mask = picker->selectedGamesCollectionViewMaskLayer();
    EXPECT_EQ(mask->locations(), (std::vector<double>{0, 0, 1, 1}));

    for (NSInteger row = 1; row < 12; ++row) tapRow(picker, 0, row);
    auto& strip = *picker->selectedGamesCollectionView();
    strip.layoutIfNeeded();
    strip.setContentOffset(CGPointMake(0, 0));
    picker->scrollViewDidScroll(strip);
    const CGFloat width = picker->selectedGamesCollectionViewContainerView()->bounds().size.width;
    const CGFloat fade = ZUNGameListStyleSheet::currentStyleSheet()->selectionSelectedGradientLength();
    ASSERT_GT(width, 0);
    EXPECT_NEAR(mask->locations().at(2), 1 - fade / width, 1e-9);
    // Scrolled to its end: no fade left.
    strip.setContentOffset(CGPointMake(strip.contentSize().width - strip.bounds().size.width, 0));
    picker->scrollViewDidScroll(strip);
    EXPECT_NEAR(mask->locations().at(2), 1, 1e-9);
}

}  // namespace
