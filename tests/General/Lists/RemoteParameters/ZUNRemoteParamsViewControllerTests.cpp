/*
 * Drives a bar of filters through simulated taps and checks what it shows, opens and reports. The
 * helpers build item models from JSON, setParams hands them to the selector, and a pick is
 * expected back in two places: in the model's current value and through paramChangedBlock, which
 * the fixture collects in reported. Panels open and close with animation, so the tests advance the
 * clock between a tap and the checks on the settled state. The last test closes the circle: there
 * the selector belongs to a parameter manager, whose change block sends a request to a fake
 * server, and the answer is loaded back into the manager.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/Controls/ZUNMenuView.h"
#include "General/Lists/Cells/ZUNHollowView.h"
#include "General/Lists/RemoteParameters/ZUNRankingListModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamDropdownViewController.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamGridViewController.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "GeometryExpectations.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// The display text is the value with a D in front, so value "2" shows as "D2" and a check can tell
// the shown text from the stored value. Starting from Json::array() keeps an empty list an array;
// a default Json would be null.
Json choicesJSON(std::initializer_list<const char*> values) {
    Json choices = Json::array();
    for (const char* value : values) choices.push_back({{"display", std::string("D") + value}, {"value", value}});
    return choices;
}

// Going through the adapter means the tests name the fields just as the server's params in the
// last test do, so no model is filled by hand.
std::shared_ptr<ZUNRemoteParamItemModel> selectorItemFromJSON(const Json& json) {
    return JSONAdapter::modelOfClass<ZUNRemoteParamItemModel>(json);
}

// The style decides what an item becomes in the bar: the tests expect a button with a panel for
// "dropdown" and "grid", the tab control for "horizontal" and nothing for an unknown style.
std::shared_ptr<ZUNRemoteParamItemModel> styled(const std::string& name, const std::string& style,
                                                std::initializer_list<const char*> values, const char* current) {
    return selectorItemFromJSON(
        {{"name", name}, {"style", style}, {"current", current}, {"choices", choicesJSON(values)}});
}

// Button widths come from divisions, such as 375 / 2, so frames are compared with a small
// tolerance.
void expectSelectorRectNear(CGRect actual, CGRect expected) {
    expectRectNear(actual, expected, 1e-6);
}

class ZUNRemoteParamsSelectorTest : public ApplicationServerTest {
protected:
    void showSelector(const ZUNRemoteParamItems& items) {
        // The selector's view starts at y 64 and is 603 high, so it ends at the window's lower
        // edge, 667. A tap given in window coordinates has to add the 64.
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        selector = std::make_shared<ZUNRemoteParamsViewController>();
        selector->view()->setFrame(CGRectMake(0, 64, 375, 603));
        window->addSubview(selector->view());
        // Set before the items go in, so a report made while they are being loaded would land in
        // reported too and upset the counts in the tests.
        selector->paramChangedBlock = [this](const auto& changed) { reported.push_back(changed); };
        selector->setParams(items);
        layout();
    }
    void layout() {
        // The view is marked first because layoutIfNeeded passes over views that have no layout
        // pending.
        selector->view()->setNeedsLayout();
        window->layoutIfNeeded();
    }
    // The index counts buttons, not items: a horizontal item has no button, so with the items g1,
    // h and g2 the button of g2 is number 1. An index past the end throws from at().
    bool tapButton(size_t index) { return PlatformTouchSimulator::tap(selector->dropdownButtons().at(index)); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNRemoteParamsViewController> selector;
    // Holds the models in the order of the reports, as shared pointers, so a test can check that
    // the very item it handed in was reported.
    std::vector<std::shared_ptr<ZUNRemoteParamItemModel>> reported;
};

// With no horizontal item the buttons split the whole width, 375 / 2 = 187.5 each, and a single
// separator stands where they meet.
TEST_F(ZUNRemoteParamsSelectorTest, DropdownButtonsShareTheBarEqually) {
    showSelector({styled("a", "dropdown", {"1", "2"}, "2"), styled("b", "grid", {"x"}, "x")});
    ASSERT_EQ(selector->dropdownButtons().size(), 2u);
    EXPECT_FALSE(selector->tabControl());
    expectSelectorRectNear(selector->dropdownButtons()[0]->frame(), CGRectMake(0, 0, 187.5, 40));
    expectSelectorRectNear(selector->dropdownButtons()[1]->frame(), CGRectMake(187.5, 0, 187.5, 40));
    ASSERT_EQ(selector->barViewSeperatorLayers().size(), 1u);
    EXPECT_NEAR(selector->barViewSeperatorLayers()[0]->frame().origin.x, 187.5, 1e-6);
    // The title is the display text of the current choice: current "2" gives "D2".
    EXPECT_EQ(selector->dropdownButtons()[0]->titleForState(UIControlStateNormal), "D2");
    EXPECT_EQ(selector->barHeight(), 40);
    EXPECT_FALSE(selector->isOpen());
    // Closed: only the bar takes touches.
    auto hollow = std::dynamic_pointer_cast<ZUNHollowView>(selector->view());
    ASSERT_TRUE(hollow);
    EXPECT_TRUE(hollow->isHollow());
    EXPECT_EQ(selector->view()->hitTest(CGPointMake(100, 300), nullptr), nullptr);
}

// Once a horizontal item is present, the buttons keep the fixed width of the style sheet and the
// tab control gets the remainder. It comes after both buttons, although its item stands between
// theirs in the list.
TEST_F(ZUNRemoteParamsSelectorTest, TabControlTakesWhatTheButtonsLeave) {
    showSelector({styled("g1", "grid", {"1"}, "1"), styled("h", "horizontal", {"day", "week", "month"}, "week"),
                  styled("g2", "grid", {"2"}, "2")});
    const CGFloat buttonWidth = ZUNStyleSheet::currentStyleSheet()->menuButtonWidth();
    ASSERT_TRUE(selector->tabControl());
    expectSelectorRectNear(selector->dropdownButtons()[1]->frame(), CGRectMake(buttonWidth, 0, buttonWidth, 40));
    expectSelectorRectNear(selector->tabControl()->frame(), CGRectMake(2 * buttonWidth, 0, 375 - 2 * buttonWidth, 40));
    EXPECT_EQ(selector->barViewSeperatorLayers().size(), 2u);
    // The current value "week" is the second of three choices, hence index 1.
    EXPECT_EQ(selector->tabControl()->selectedSegmentIndex(), 1);

    // A tab writes the item's value and reports it; no panel moves.
    ASSERT_TRUE(PlatformTouchSimulator::tap(selector->tabControl(),
                                            CGPointMake(selector->tabControl()->bounds().size.width * 5 / 6, 20)));
    // The tap at 5/6 of the width hit the middle of the last tab, since with three equal tabs
    // "month" runs from 4/6 to 6/6.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0]->current, "month");
    EXPECT_FALSE(selector->isOpen());
}

// An item that gets neither a button nor a tab adds no height, so the bar measures 0 instead of
// 40. With no items at all the whole view is hidden as well.
TEST_F(ZUNRemoteParamsSelectorTest, BarHeightCountsOnlyItemsThatShow) {
    showSelector({styled("u", "unknown", {"1"}, "1")});
    EXPECT_EQ(selector->barHeight(), 0);
    EXPECT_TRUE(selector->dropdownButtons().empty());
    selector->setParams({});
    EXPECT_TRUE(selector->view()->isHidden());
    EXPECT_EQ(selector->barHeight(), 0);
}

TEST_F(ZUNRemoteParamsSelectorTest, OnePanelAtATimeAndTheLastAskedOpens) {
    auto items = ZUNRemoteParamItems{styled("a", "dropdown", {"1", "2"}, "1"), styled("b", "dropdown", {"3"}, "3"),
                                     styled("c", "dropdown", {"4"}, "4")};
    showSelector(items);
    const auto& panels = selector->paramViewControllers();
    ASSERT_EQ(panels.size(), 3u);
    for (const auto& panel : panels) EXPECT_TRUE(panel->view()->isHidden());

    ASSERT_TRUE(tapButton(0));
    // The clock has not moved yet: the open state, the selected button and the hidden lines change
    // with the tap itself, not at the end of the animation.
    EXPECT_TRUE(panels[0]->isOpen());
    EXPECT_TRUE(selector->dropdownButtons()[0]->isSelected());
    EXPECT_EQ(selector->dropdownButtons()[0]->direction(), 0);
    EXPECT_TRUE(selector->barViewBottomLineLayer()->isHidden());
    // Separator 0 lies between buttons 0 and 1 and disappears beside the open one; separator 1
    // does not touch button 0 and stays.
    EXPECT_TRUE(selector->barViewSeperatorLayers()[0]->isHidden());
    EXPECT_FALSE(selector->barViewSeperatorLayers()[1]->isHidden());
    advance(0.3);
    // While a panel is open the view has to take touches below the bar too, or neither the panel
    // nor its dimming could be tapped.
    EXPECT_FALSE(std::dynamic_pointer_cast<ZUNHollowView>(selector->view())->isHollow());

    // Another button, then a third while the first still closes.
    ASSERT_TRUE(tapButton(1));
    // No time passes between the two taps, so panel 0 is still closing when panel 2 is asked for.
    // The later request replaces the earlier one: panel 1 must not be open after the wait, and
    // panel 2 must.
    ASSERT_TRUE(tapButton(2));
    EXPECT_FALSE(panels[0]->isOpen());
    advance(0.3);
    EXPECT_FALSE(panels[1]->isOpen());
    EXPECT_TRUE(panels[2]->isOpen());
    // Panel 2 had to wait for panel 0 to close, so its own opening gets time before the next tap.
    advance(0.3);

    // The same button closes its panel.
    ASSERT_TRUE(tapButton(2));
    advance(0.3);
    EXPECT_FALSE(selector->isOpen());
    EXPECT_TRUE(panels[2]->view()->isHidden());
    EXPECT_FALSE(selector->barViewBottomLineLayer()->isHidden());
    EXPECT_EQ(selector->dropdownButtons()[2]->direction(), 2);

    // The same items change nothing; an equal copy rebuilds.
    selector->setParams(items);
    EXPECT_EQ(selector->paramViewControllers()[0], panels[0]);
    // This shared pointer keeps the old controller alive over the rebuild, so a new one cannot
    // turn up at the same address and pass for it.
    auto first = selector->paramViewControllers()[0];
    selector->setParams(ZUNCopyRemoteParamItems(items));
    EXPECT_NE(selector->paramViewControllers()[0], first);
}

// Takes one panel through four ways of closing: the current choice, a new choice, a tap on the
// dimming and a hide without animation. The test keeps param to see that the pick changes this
// model in place.
TEST_F(ZUNRemoteParamsSelectorTest, DropdownPanelPicksAChoiceAndTheDimmingCloses) {
    auto param = styled("a", "dropdown", {"1", "2", "3"}, "1");
    showSelector({param});
    auto panel = std::dynamic_pointer_cast<ZUNRemoteParamDropdownViewController>(selector->paramViewControllers()[0]);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(tapButton(0));
    advance(0.3);
    // The menu's frame is compared with its content height next, so a layout pass has to come
    // first.
    layout();
    const CGFloat menuHeight = panel->menuView()->intrinsicContentSize().height;
    EXPECT_EQ(panel->menuView()->frame().size.height, menuHeight);
    EXPECT_EQ(panel->menuView()->selectedIndex(), 0);

    // The current choice again: closes, reports nothing.
    ASSERT_TRUE(panel->menuView()->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    advance(0.3);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_TRUE(reported.empty());

    ASSERT_TRUE(tapButton(0));
    advance(0.3);
    layout();
    // Row 2 is the third choice, "3". The report, the value and the button title are checked
    // before the clock moves, so a pick must not wait for the panel to close.
    ASSERT_TRUE(panel->menuView()->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], param);
    EXPECT_EQ(param->current, "3");
    EXPECT_EQ(selector->dropdownButtons()[0]->titleForState(UIControlStateNormal), "D3");
    advance(0.3);

    // A tap on the dimming below the menu closes the panel once.
    ASSERT_TRUE(tapButton(0));
    advance(0.3);
    int hidings = 0;
    // The block already in place is kept and called from the new one, so the count is added
    // without cutting off whoever set it.
    auto hiding = panel->hidingBlock;
    panel->hidingBlock = [&] {
        ++hidings;
        hiding();
    };
    // The y value adds up from the window's top: 64 to the selector's view, 40 for the bar, the
    // menu's height, and 50 more to land on the dimming.
    ASSERT_TRUE(PlatformTouchSimulator::tap(window, CGPointMake(200, 64 + 40 + menuHeight + 50)));
    EXPECT_EQ(hidings, 1);
    advance(0.3);
    EXPECT_FALSE(selector->isOpen());
    // Still the one report from picking "3": closing by the dimming chooses nothing.
    EXPECT_EQ(reported.size(), 1u);

    // Without animation: closed at once, no hiding block.
    panel->show(false);
    panel->hide(false);
    EXPECT_EQ(hidings, 1);
    EXPECT_TRUE(panel->view()->isHidden());
}

// The longest text sits on a sub-choice while its group is just "a", so the texts of sub-choices
// must count towards the columns. Five characters still fit four columns; six bring the grid down
// to three.
TEST_F(ZUNRemoteParamsSelectorTest, GridPanelColumnsFollowTheLongestText) {
    struct Case {
        const char* longest;
        NSInteger columns;
    };
    for (const Case& c : {Case{"五个字符串", 4}, Case{"六个字符串串", 3}}) {
        auto param = selectorItemFromJSON(
            {{"name", "g"},
             {"style", "grid"},
             {"choices", {{{"display", "a"}, {"value", "a"}, {"choices", {{{"display", c.longest}}}}}}}});
        auto panel = std::make_shared<ZUNRemoteParamGridViewController>();
        // The panel is in no window and gets no layout pass: the columns and the cell size are
        // read straight after setParam, for a view 375 wide.
        panel->view()->setFrame(CGRectMake(0, 0, 375, 500));
        panel->setParam(param);
        EXPECT_EQ(panel->panelView()->layout().itemColumnCount, c.columns) << c.longest;
        EXPECT_EQ(panel->panelView()->layout().groupColumnCount, c.columns);
        // Three columns have four gaps, one at either edge and two between the cells, so a cell is
        // (375 - 4 * spacing) / 3 wide. The four-column width takes off three side margins
        // instead.
        const CGFloat spacing = ZUNStyleSheet::currentStyleSheet()->lengthOfHorizontalSpacing1();
        // Four columns are the grid's own: its cells keep their width.
        const CGFloat width = c.columns == 4
                                  ? (375 - 3 * ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin()) / 4
                                  : (375 - (c.columns + 1) * spacing) / c.columns;
        EXPECT_EQ(panel->panelView()->layout().cellSize.width, width);
        // A dropdown item is not taken.
        panel->setParam(styled("d", "dropdown", {"1"}, "1"));
        // A refused item does not clear the panel; the earlier one stays in place.
        EXPECT_EQ(panel->param(), param);
    }
}

// Group "all" has no sub-choices, while "war" has w1 and w2. Tapping a group with sub-choices must
// not report anything by itself: after both taps there is a single report, and current holds the
// sub-choice's value "w2", not "war".
TEST_F(ZUNRemoteParamsSelectorTest, GridPanelWritesGroupOrSubChoiceValues) {
    auto param =
        selectorItemFromJSON({{"name", "hero"},
                              {"style", "grid"},
                              {"current", "all"},
                              {"choices",
                               {{{"display", "全部"}, {"value", "all"}},
                                {{"display", "战士"}, {"value", "war"}, {"choices", choicesJSON({"w1", "w2"})}}}}});
    showSelector({param});
    auto panel = std::dynamic_pointer_cast<ZUNRemoteParamGridViewController>(selector->paramViewControllers()[0]);
    ASSERT_TRUE(tapButton(0));
    advance(0.3);
    layout();
    auto grid = panel->panelView();
    // An index pair with kNotFound addresses a group's cell, here that of group 0, which is "all"
    // and therefore selected at the start. The pair (1, 1) further down addresses w2, the second
    // sub-choice of the second group.
    EXPECT_EQ(grid->selectedIndexPath(), indexPathForOptionGridItem(ZUNOptionGridView::kNotFound, 0));
    ASSERT_TRUE(PlatformTouchSimulator::tap(
        grid->cellForIndexPath(indexPathForOptionGridItem(ZUNOptionGridView::kNotFound, 1))));
    // Gives the tapped group time to show its sub-choices, because the next tap needs the cell of
    // one of them.
    advance(0.25);
    ASSERT_TRUE(PlatformTouchSimulator::tap(grid->cellForIndexPath(indexPathForOptionGridItem(1, 1))));
    // The dropdown panel's report is checked right after the tap; the grid gets 0.45 seconds
    // before its report is checked and another 0.3 to finish closing.
    advance(0.45);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(param->current, "w2");
    EXPECT_EQ(selector->dropdownButtons()[0]->titleForState(UIControlStateNormal), "Dw2");
    advance(0.3);
    EXPECT_FALSE(selector->isOpen());
}

// A ranking screen in miniature: it loads pages through the interface
// manager, feeds their filters to the parameter manager and requests the
// first page again whenever the user changes a filter.
class RankingListScreen {
public:
    // The parameter hides the member of the same name and is empty after the move, so the body has
    // to write this->manager.
    explicit RankingListScreen(std::shared_ptr<ZUNRemoteParamsManager> manager) : manager(std::move(manager)) {
        // The block holds a plain pointer to this screen, so the screen must stay where it is for
        // as long as the manager can report a change.
        this->manager->paramsChangedBlock = [this](const auto&) { request(); };
    }
    // pending goes up here and down again in whichever block answers, so 0 means that no request
    // is under way. Until the manager has a current category, "hot" is asked for.
    void request() {
        ++pending;
        ZUNHTTPInterfaceManager::manager()->rankListWithGameCode(
            "g1", manager->currentCategory.value_or("hot"), manager->currentParamsJSON(),
            [this](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
                --pending;
                auto page = JSONAdapter::modelOfClass<ZUNRankingListModel>(response->responseObject());
                // An answer that gives no model leaves the manager's filters as they were and is
                // not counted as a failure.
                if (page) manager->loadRankingListModel(*page);
            },
            [this](const auto&) { --pending, ++failures; });
    }
    std::shared_ptr<ZUNRemoteParamsManager> manager;
    int pending = 0;
    int failures = 0;
};

// Expects three requests: one without filters, one after the dropdown pick and one after the tab.
// The last must still carry the earlier pick, so the manager has to keep it while new answers are
// loaded.
TEST_F(ZUNRemoteParamsSelectorTest, ServerFiltersDriveTheRequestsOfTheList) {
    // The server answers the filters it was asked for as current.
    server.answer("GET", "/rankings/games/g1/categories/hot", [](const FakeApplicationRequest& request) {
        // Echoing the query keeps the answer in step with the user; a fixed value would name "all"
        // as current again right after s2 was picked.
        const std::string server = request.queryItem("server").value_or("all");
        const std::string sort = request.queryItem("sort").value_or("day");
        return Json{
            {"status", "ok"},
            {"categories", {{{"value", "hot"}, {"display", "热门"}}, {{"value", "new"}, {"display", "新人"}}}},
            {"current_category", "hot"},
            {"params",
             {{{"name", "sort"}, {"style", "horizontal"}, {"current", sort}, {"choices", choicesJSON({"day", "week"})}},
              {{"name", "server"},
               {"style", "dropdown"},
               {"current", server},
               {"choices", choicesJSON({"all", "s1", "s2"})}}}},
            {"list", Json::array()}};
    });
    auto manager = std::make_shared<ZUNRemoteParamsManager>();
    RankingListScreen screen(manager);
    window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    window->makeKeyAndVisible();
    // The selector is the manager's own, so showSelector is not used and reported stays empty;
    // changes are followed through the requests.
    selector = manager->paramsViewController();
    selector->view()->setFrame(CGRectMake(0, 64, 375, 603));
    window->addSubview(selector->view());

    screen.request();
    ASSERT_TRUE(runUntil([&] { return screen.pending == 0; }, 10));
    ASSERT_EQ(screen.failures, 0);
    layout();
    ASSERT_EQ(selector->dropdownButtons().size(), 1u);
    ASSERT_TRUE(selector->tabControl());
    EXPECT_EQ(selector->dropdownButtons()[0]->titleForState(UIControlStateNormal), "Dall");

    // The user picks server s2 from the dropdown panel.
    ASSERT_TRUE(tapButton(0));
    advance(0.3);
    layout();
    auto panel = std::dynamic_pointer_cast<ZUNRemoteParamDropdownViewController>(selector->paramViewControllers()[0]);
    ASSERT_TRUE(panel->menuView()->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
    // The pick must have raised pending by now. If it were still 0, the wait could end at once and
    // the check for two requests would fail.
    ASSERT_TRUE(runUntil([&] { return screen.pending == 0; }, 10));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The first request went out before any answer had brought in filters, so it has no server
    // value and the fake server fell back to "all".
    EXPECT_FALSE(requests[0].queryItem("server"));
    EXPECT_EQ(requests[1].queryItem("server"), "s2");
    EXPECT_EQ(requests[1].queryItem("sort"), "day");
    // The order is that of the params in the answer, sort before server, not the order in which
    // the user chose.
    EXPECT_EQ(manager->currentParamsDescription(), "sort=day&server=s2");
    advance(0.3);
    layout();

    // Then the week tab: both choices go with the next request.
    ASSERT_TRUE(PlatformTouchSimulator::tap(selector->tabControl(),
                                            CGPointMake(selector->tabControl()->bounds().size.width * 3 / 4, 20)));
    // With two tabs, the tap at 3/4 of the width hit the middle of the second, "week".
    ASSERT_TRUE(runUntil([&] { return screen.pending == 0; }, 10));
    // The variable is a copy made after the second request, so it has to be fetched again to see
    // the third.
    requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].queryItem("sort"), "week");
    EXPECT_EQ(requests[2].queryItem("server"), "s2");
    for (const auto& request : requests) EXPECT_TRUE(request.accepted()) << request.rejection;
}

}  // namespace
