/*
 * Walks the whole way of publishing a KDLW formation against a fake server: from the line-up list
 * to the picking page, the formation page and the upload page, then back to the list, which sends.
 * The fixture opens pages by real taps and reads the page on top of the navigation stack, so each
 * step relies on the one before having settled. One formation model travels along, and the tests
 * compare it with what the grids show and what the server received. Slots in the grid count from
 * 0, positions in the JSON from 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNCharacterLimitTextField.h"
#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "LineupTestSupport.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroHeaderView.h"
#include "Sections/GameTools/KDLW/Collections/Picker/ZUNKDLWPickedHeroView.h"
#include "Sections/GameTools/KDLW/Formation/Editor/ZUNKDLWHeroFormPickingViewController.h"
#include "Sections/GameTools/KDLW/Formation/Editor/ZUNKDLWHeroFormViewController.h"
#include "Sections/GameTools/KDLW/Formation/Editor/ZUNKDLWUploadHeroFormViewController.h"
#include "Sections/GameTools/KDLW/Formation/View/ZUNKDLWHeroFormView.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroFormModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupModel.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupRaidersTableViewCell.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupRaidersViewController.h"

namespace {

using KDLWEditorListPage = ZUNKDLWLineupRaidersViewController;

Json kdlwEditorSlot(const std::string& id, long pos) {
    return Json{{"id", id}, {"pos", pos}};
}

// Heroes "h1" to "h10" in the hero database, with one filter dimension.
Json kdlwEditorHeroDatabase() {
    // The list order is h1 to h10, which a test below relies on when it picks all ten at once.
    Json heroes = Json::array();
    for (int i = 1; i <= 10; ++i) {
        const std::string id = "h" + std::to_string(i);
        heroes.push_back(Json{{"id", id}, {"name", "将" + std::to_string(i)}, {"color", "r"}, {"type", "qi"}});
    }
    // The display and search values pair up by index: the first label goes with ".*", which
    // matches any type, the second with "qi". All ten heroes are of type "qi", so neither choice
    // hides one.
    return Json{{"status", "ok"},
                {"heroes", heroes},
                {"classes", Json::array({Json{{"key", "type"},
                                              {"name", "按兵种"},
                                              {"display_values", Json::array({"全部", "骑"})},
                                              {"search_values", Json::array({".*", "qi"})}}})},
                {"color_map", Json{{"r", "ff0000"}}}};
}

// The KDLW line-up list on screen in a navigation controller, logged in, with
// the hero database and the publishing route on the strict fake server.
class KDLWFormationEditor : public LineupServerTest {
protected:
    // The screens are registered before the registry is asked for one, and the answers are in
    // place before a page can send its first request. The "mine" list is empty, so after an upload
    // a row in it can only come from the upload itself.
    void SetUp() override {
        LineupServerTest::SetUp();
        KDLWEditorListPage::registerScreen();
        ZUNKDLWHeroFormPickingViewController::registerScreen();
        window->makeKeyAndVisible();
        server.answer("GET", "/game-db/g3/heroes", kdlwEditorHeroDatabase());
        lineups.setList("g3", "players/newest", Json::array({lineupObject("n0")}));
        lineups.setList("g3", "mine", Json::array());
        lineups.acceptPublishing();
    }
    // Returns once the single line-up "n0" has arrived. The helpers that return a value use
    // EXPECT, since ASSERT works only in functions that return nothing; callers check the pointer
    // themselves.
    std::shared_ptr<KDLWEditorListPage> openList() {
        NSUserDefaults::standardUserDefaults()->setInteger(1, KDLWEditorListPage::kFirstTimeKey);
        auto list = std::dynamic_pointer_cast<KDLWEditorListPage>(
            ZUNScreenRegistry::make("ZUNKDLWLineupRaidersViewController", Json{{"game_code", "g3"}}));
        navigation = UINavigationController::initWithRootViewController(list);
        window->setRootViewController(navigation);
        EXPECT_TRUE(settle([&] { return list->lineupModelArray().size() == 1; }));
        return list;
    }
    // Lets pushes, pops and their animations end.
    void settleScreens() { ::settleScreens(window); }
    // Null when the page on top is of another class, so a test that asks for a page also checks
    // that the navigation has got there.
    template <class Page>
    std::shared_ptr<Page> top() {
        return std::dynamic_pointer_cast<Page>(navigation->topViewController());
    }
    // The list's add button opens the picking page, which loads the heroes.
    std::shared_ptr<ZUNKDLWHeroFormPickingViewController> openPicking(const std::shared_ptr<KDLWEditorListPage>& list) {
        EXPECT_TRUE(PlatformTouchSimulator::tap(list->addButton()));
        settleScreens();
        auto picking = top<ZUNKDLWHeroFormPickingViewController>();
        if (!picking) return nullptr;
        // The push has to end before the page can be found, and the heroes come later from the
        // server. The second settling below lets the grid lay out their tiles, which the taps
        // need.
        EXPECT_TRUE(settle([&] { return !picking->heroModels().empty(); }));
        settleScreens();
        return picking;
    }
    // Taps the grid tile of the hero with the id.
    static bool tapHero(ZUNKDLWHeroFormPickingViewController& picking, const std::string& id) {
        // The index is looked up in the heroes shown now, not in the full list, because the grid's
        // items follow the filtered list. An id that is not shown gives false without any tap.
        const auto shown = picking.currentHeroModels();
        const auto it =
            std::find_if(shown.begin(), shown.end(), [&](const auto& hero) { return hero->idString == id; });
        if (it == shown.end()) return false;
        auto grid = picking.heroCollectionViewController()->collectionView();
        const bool tapped =
            grid->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(static_cast<long>(it - shown.begin()), 0));
        runUntilIdle();
        return tapped;
    }
    static std::vector<std::string> idsOf(const ZUNKDLWHeroModels& heroes) {
        std::vector<std::string> ids;
        for (const auto& hero : heroes) ids.push_back(hero->idString.value_or("?"));
        return ids;
    }
    // The hero ids by slot ("" for an empty slot), once every lookup answered.
    static std::vector<std::string> slotIds(const ZUNKDLWHeroFormView& grid) {
        std::vector<std::string> ids;
        // Three marks keep the cases apart: "" is a slot without a hero, "…" one whose hero has
        // not been looked up yet, and "?" a hero without an id. A failed comparison then tells
        // which it was.
        for (const auto& hero : grid.heroHeaderViews())
            ids.push_back(hero ? (hero->heroModel() ? hero->heroModel()->idString.value_or("?") : "…") : "");
        return ids;
    }
    static bool heroesShown(const ZUNKDLWHeroFormView& grid) {
        const auto& heroes = grid.heroHeaderViews();
        // Empty slots count as done, so a grid without any heroes is ready at once.
        return std::all_of(heroes.begin(), heroes.end(), [](const auto& hero) { return !hero || hero->heroModel(); });
    }
    // Drags with a finger from the centre of a slot to a point of the grid.
    void drag(const ZUNKDLWHeroFormView& grid, long fromSlot, CGPoint to) {
        const CGRect from = grid.frameForIndex(fromSlot);
        // A null target view means the window's coordinates, which are the ones the touch
        // simulator works in.
        const CGPoint start = grid.convertPoint(
            CGPointMake(from.origin.x + from.size.width / 2, from.origin.y + from.size.height / 2), nullptr);
        const CGPoint end = grid.convertPoint(to, nullptr);
        PlatformTouchSimulator touch(window);
        touch.down(start);
        runUntilIdle();
        // The finger passes a halfway point so that the drag is seen as a movement in steps, not
        // one jump.
        touch.move(CGPointMake((start.x + end.x) / 2, (start.y + end.y) / 2));
        touch.move(end);
        runUntilIdle();
        touch.up();
        runUntilIdle();
        // Moves the clock on so that the drop's animation ends before the next drag reads slot
        // frames.
        advance(1);
        runUntilIdle();
    }
    static CGPoint centreOf(const ZUNKDLWHeroFormView& grid, long slot) {
        const CGRect frame = grid.frameForIndex(slot);
        return CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
    }
    // Picks the heroes, completes, arranges on the formation page (h1 into the
    // empty middle slot, h2 onto h3's slot, h3 dropped in a gap) and opens
    // the upload page.
    std::shared_ptr<ZUNKDLWUploadHeroFormViewController> pickArrangeAndOpenUpload(
        const std::shared_ptr<KDLWEditorListPage>& list) {
        auto picking = openPicking(list);
        if (!picking) return nullptr;
        // The picks fill slots 0, 1 and 2 in this order, which the drags below start from.
        for (const char* id : {"h1", "h2", "h3"}) EXPECT_TRUE(tapHero(*picking, id));
        EXPECT_TRUE(PlatformTouchSimulator::tap(picking->bottomView()->completeButton()));
        settleScreens();
        auto formation = top<ZUNKDLWHeroFormViewController>();
        if (!formation) return nullptr;
        const auto& grid = *formation->heroFormView();
        // The slots get their heroes by lookup, so dragging has to wait until each has arrived.
        EXPECT_TRUE(runUntil([&] { return heroesShown(grid); }));
        // Traced by slot: h1 goes from 0 to the empty 4; h2 goes from 1 onto 2 and h3 changes
        // places with it, so 1 holds h3 and 2 holds h2. The last drag starts at slot 1 and ends
        // off the slots, so h3 stays. With positions one higher, this gives h3 at 2, h2 at 3 and
        // h1 at 5.
        drag(grid, 0, centreOf(grid, 4));
        drag(grid, 1, centreOf(grid, 2));
        const CGRect right = grid.frameForIndex(1);
        // The end point lies half a separator to the left of slot 1, outside that slot, which
        // makes it a drop that hits nothing.
        drag(grid, 1, CGPointMake(right.origin.x - grid.seperatorWidth() / 2, right.origin.y + 10));
        formation->navigationItem()->rightBarButtonItem()->simulateTap();
        settleScreens();
        return top<ZUNKDLWUploadHeroFormViewController>();
    }
    static void type(ZUNKDLWUploadHeroFormViewController& form, const std::string& title, const std::string& desc) {
        // As in UIKit, setting text from code sends no editing event, so the field's event is sent
        // by hand and the text view's delegate method is called directly. Without them the page
        // would not learn of the new text.
        form.titleTextField()->setText(title);
        form.titleTextField()->sendActionsForControlEvents(UIControlEventEditingChanged);
        form.detailTextView()->textView()->setText(desc);
        form.textViewDidChange(form.detailTextView()->textView());
    }
    std::size_t requestCount(const std::string& method, const std::string& path) const {
        // Works on the requests seen up to now; callers compare two counts, because the list and
        // other pages may have asked for the same path before.
        const auto requests = server.requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const auto& request) {
            return request.method == method && request.path == path;
        }));
    }

    // h3 at position 2, h2 at 3, h1 at 5: what the arrangement above leaves.
    const Json arranged = Json::array({kdlwEditorSlot("h3", 2), kdlwEditorSlot("h2", 3), kdlwEditorSlot("h1", 5)});
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(KDLWFormationEditor, PickingStaysWithinTheLimitsAndFillsTheFrontColumnFirst) {
    auto list = openList();
    auto picking = openPicking(list);
    ASSERT_TRUE(picking);
    EXPECT_EQ(picking->title(), "选择武将");
    EXPECT_FALSE(picking->navigationItem()->leftBarButtonItem());
    EXPECT_TRUE(picking->hidesBottomBarWhenPushed());
    EXPECT_EQ(picking->heroModels().size(), 10u);
    EXPECT_EQ(picking->identifiers().size(), 1u);
    EXPECT_TRUE(!picking->loadingView()->superview() || picking->loadingView()->isHidden());

    const auto& complete = picking->bottomView()->completeButton();
    ASSERT_TRUE(tapHero(*picking, "h4"));
    // One hero is below the minimum of two, and the second pick enables the button.
    EXPECT_FALSE(complete->isEnabled());
    ASSERT_TRUE(tapHero(*picking, "h2"));
    EXPECT_TRUE(complete->isEnabled());
    // A tap only checks: nothing is pushed until the strip completes.
    EXPECT_EQ(top<ZUNKDLWHeroFormPickingViewController>(), picking);
    for (const char* id : {"h1", "h5", "h6", "h7"}) ASSERT_TRUE(tapHero(*picking, id));
    // The picks keep the order of the taps, not that of the ids or of the grid.
    EXPECT_EQ(idsOf(picking->pickedHeros()), (std::vector<std::string>{"h4", "h2", "h1", "h5", "h6", "h7"}));
    // A seventh is refused.
    tapHero(*picking, "h8");
    settleScreens();
    // The tap's own result is not looked at, only that the count stays at six; the button stays
    // enabled because six is still within the limits.
    EXPECT_EQ(picking->pickedHeros().size(), 6u);
    EXPECT_TRUE(complete->isEnabled());

    ASSERT_TRUE(PlatformTouchSimulator::tap(complete));
    settleScreens();
    auto formation = top<ZUNKDLWHeroFormViewController>();
    ASSERT_TRUE(formation);
    EXPECT_EQ(formation->title(), ZUNKDLWHeroFormViewController::kTitle);
    EXPECT_EQ(formation->instructionLabel()->text(), ZUNKDLWHeroFormViewController::kInstruction);
    EXPECT_EQ(formation->navigationItem()->rightBarButtonItem()->title(), ZUNKDLWHeroFormViewController::kDoneTitle);
    const auto& grid = *formation->heroFormView();
    EXPECT_TRUE(grid.editing());
    ASSERT_TRUE(runUntil([&] { return heroesShown(grid); }));
    // The order of picking decides the slot: h4 was tapped first and takes slot 0. Six heroes fill
    // slots 0 to 5 and leave the last three empty.
    EXPECT_EQ(slotIds(grid), (std::vector<std::string>{"h4", "h2", "h1", "h5", "h6", "h7", "", "", ""}));
    // The label sits above the grid.
    EXPECT_LE(formation->instructionLabel()->frame().origin.y + formation->instructionLabel()->frame().size.height,
              grid.frame().origin.y);
    EXPECT_EQ(grid.frame().size.width, grid.frame().size.height);
}

TEST_F(KDLWFormationEditor, TheUploadCarriesTheFormationAsArranged) {
    auto list = openList();
    auto upload = pickArrangeAndOpenUpload(list);
    ASSERT_TRUE(upload);
    // The formation page lies right below the upload page, so it is the last but one on the stack.
    auto formation = std::dynamic_pointer_cast<ZUNKDLWHeroFormViewController>(
        navigation->viewControllers()[navigation->viewControllers().size() - 2]);
    ASSERT_TRUE(formation);
    EXPECT_EQ(formation->heroFormModel()->lineup(), arranged);
    // Both pages hold the same model object, so what was arranged is what gets sent, with no copy
    // that could differ.
    EXPECT_EQ(upload->heroFormModel(), formation->heroFormModel());

    // The page and its read-only preview of the arrangement.
    EXPECT_EQ(upload->title(), ZUNKDLWUploadHeroFormViewController::kTitle);
    EXPECT_EQ(upload->titleTextField()->placeholder(), "阵容名称");
    EXPECT_EQ(upload->detailTextView()->textView()->placeholder(), "阵容简介");
    auto preview = std::dynamic_pointer_cast<ZUNKDLWHeroFormView>(upload->heroFormView());
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->editing());
    EXPECT_FALSE(preview->isUserInteractionEnabled());
    ASSERT_TRUE(runUntil([&] { return heroesShown(*preview); }));
    // Positions 2, 3 and 5 are indexes 1, 2 and 4 here.
    EXPECT_EQ(slotIds(*preview), (std::vector<std::string>{"", "h3", "h2", "", "h1", "", "", "", ""}));

    // Blanks surround the title, and the description has a line break inside and blanks at the
    // end. What is sent below has the outer blanks cut off and the inner break kept.
    type(*upload, "  三人阵 ", "前排\n中军 \n");
    ASSERT_TRUE(upload->sendButton()->isEnabled());
    ASSERT_TRUE(PlatformTouchSimulator::tap(upload->sendButton()));
    settleScreens();
    // Sending goes straight back to the list and switches it to the user's own line-ups, without
    // waiting for the server.
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(list->type(), KDLWEditorListPage::Mine);

    // The upload runs as a task of the list and leaves it when done, so an empty task list marks
    // the end.
    ASSERT_TRUE(settle([&] { return list->lineupRaidersUploadTasks().empty(); }));
    ASSERT_EQ(lineups.published().size(), 1u);
    EXPECT_EQ(lineups.published()[0], (Json{{"title", "三人阵"}, {"desc", "前排\n中军"}, {"lineup", arranged}}));
    EXPECT_EQ(lineups.refused, 0);
}

// Refused inside an HTTP 200 or not sent for want of a network: the list
// keeps the formation, its title and description in a failed row that says
// so, and a retry sends exactly the same.
TEST_F(KDLWFormationEditor, ARefusedUploadKeepsTheFormationAndSaysSo) {
    // Both rounds use the same server, whose requests and published line-ups add up, so each round
    // notes the counts first and checks only the difference.
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "refused");
        const auto postsBefore = requestCount("POST", "/lineups/g3/");
        const auto publishedBefore = lineups.published().size();
        auto list = openList();
        lineups.refusePublishing(!offline);
        // The network goes only after the list has loaded, since opening it needs the server.
        if (offline) goOffline();
        auto upload = pickArrangeAndOpenUpload(list);
        ASSERT_TRUE(upload);
        type(*upload, "三人阵", "描述");
        ASSERT_TRUE(PlatformTouchSimulator::tap(upload->sendButton()));
        settleScreens();
        ASSERT_TRUE(settle([&] {
            return !list->lineupRaidersUploadTasks().empty() &&
                   list->lineupRaidersUploadTasks()[0]->state == ZUNKDLWLineupRaidersUploadTask::Failed;
        }));
        // Refused means that the request went out and was turned down, so there is one more;
        // offline none is made at all.
        EXPECT_EQ(requestCount("POST", "/lineups/g3/"), postsBefore + (offline ? 0 : 1));
        const auto task = list->lineupRaidersUploadTasks()[0];
        EXPECT_EQ(task->heroFormModel->lineup(), arranged);
        EXPECT_EQ(task->title, "三人阵");
        EXPECT_EQ(task->desc, "描述");
        // The server's own list is empty, so this one row is the failed upload.
        ASSERT_EQ(list->lineupModelArray().size(), 1u);
        EXPECT_EQ(list->lineupModelArray()[0]->lineupName, "三人阵");
        auto cell = std::dynamic_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(
            list->cellForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(0, 0)));
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->resendAndCancelView()->isHidden());

        if (offline) {
            PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
            // The manager learns of the change with a delay; a retry before that would still count
            // as offline and fail again.
            ASSERT_TRUE(runUntil([&] { return NetworkReachabilityManager::sharedManager()->isReachable(); }));
        }
        lineups.refusePublishing(false);
        // The block is checked before it is called, because calling an empty function would throw
        // and end the test without a clear message.
        ASSERT_TRUE(cell->touchRetryButtonBlock());
        cell->touchRetryButtonBlock()();
        ASSERT_TRUE(settle([&] { return list->lineupRaidersUploadTasks().empty(); }));
        const auto published = lineups.published();
        // A refused line-up is recorded as well, so the refused round adds two, the attempt and
        // the retry, and the offline round only the retry.
        ASSERT_EQ(published.size(), publishedBefore + (offline ? 1 : 2));
        EXPECT_EQ(published.back(), (Json{{"title", "三人阵"}, {"desc", "描述"}, {"lineup", arranged}}));
        if (!offline) {
            // The last two records are the refused attempt and its retry, and they must be equal
            // in title, description and line-up.
            EXPECT_EQ(published[published.size() - 2], published.back());
        }
    }
    EXPECT_EQ(lineups.refused, 0);
}

// Entries without a slot (a position outside 1…9, a tenth hero) are neither
// shown nor carried on to the upload; the others keep their places.
TEST_F(KDLWFormationEditor, EntriesWithoutASlotStayOffTheGridAndOutOfTheUpload) {
    struct Case {
        const char* name;
        Json lineup;
        // Expected hero ids by slot, on the formation page and again in the upload page's preview.
        std::vector<std::string> slots;
        Json sent;
    };
    ZUNKDLWHeroModel::loadDataFromJsonObject(kdlwEditorHeroDatabase());
    // Loading has to come first, as it fills the cache read here. The list is copied, so it does
    // not depend on later changes to the cache.
    const auto heroes = *ZUNKDLWHeroModel::cachedHeros();
    const Json tenPicked = ZUNKDLWHeroFormModel::heroFormModelFromPickedHeroModels(heroes)->lineup();
    Json nine = Json::array();
    for (long i = 1; i <= 9; ++i) nine.push_back(kdlwEditorSlot("h" + std::to_string(i), i));
    // In the first case positions 0, 10 and -4 and the text "x" have no slot, so h1, h2, h3 and h5
    // drop out. The text "3" puts h6 into slot 2, and position 9 puts h4 into slot 8. What is
    // carried on is ordered by slot, not by input, and h6's position has become the number 3.
    const Case cases[] = {
        {"positions outside 1…9",
         Json::array({kdlwEditorSlot("h1", 0), kdlwEditorSlot("h2", 10), kdlwEditorSlot("h3", -4),
                      kdlwEditorSlot("h4", 9), Json{{"id", "h5"}, {"pos", "x"}}, Json{{"id", "h6"}, {"pos", "3"}}}),
         {"", "", "h6", "", "", "", "", "", "h4"},
         Json::array({kdlwEditorSlot("h6", 3), kdlwEditorSlot("h4", 9)})},
        {"ten heroes picked", tenPicked, {"h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8", "h9"}, nine},
        {"twelve entries",
         [&] {
             // The nine valid entries are followed by three with positions 10, 11 and 12, all
             // beyond the grid. The function is called on the spot so that the table can stay
             // constant.
             Json many = nine;
             many.push_back(kdlwEditorSlot("h10", 10));
             many.push_back(kdlwEditorSlot("h10", 11));
             many.push_back(kdlwEditorSlot("h10", 12));
             return many;
         }(),
         {"h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8", "h9"},
         nine},
    };
    auto list = openList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = std::make_shared<ZUNKDLWHeroFormModel>();
        model->setLineup(c.lineup);
        auto formation = std::make_shared<ZUNKDLWHeroFormViewController>();
        // The model is set before the push, so it is there when the page's view loads. The picking
        // page is left out because it could not produce such line-ups.
        formation->setHeroFormModel(model);
        navigation->pushViewController(formation, false);
        settleScreens();
        ASSERT_TRUE(runUntil([&] { return heroesShown(*formation->heroFormView()); }));
        EXPECT_EQ(slotIds(*formation->heroFormView()), c.slots);
        // Done is pressed without any drag, so the entries without a slot must be dropped even
        // when nothing was rearranged.
        formation->touchDoneButton();
        settleScreens();
        auto upload = top<ZUNKDLWUploadHeroFormViewController>();
        ASSERT_TRUE(upload);
        EXPECT_EQ(upload->heroFormModel()->lineup(), c.sent);
        auto preview = std::dynamic_pointer_cast<ZUNKDLWHeroFormView>(upload->heroFormView());
        ASSERT_TRUE(runUntil([&] { return heroesShown(*preview); }));
        EXPECT_EQ(slotIds(*preview), c.slots);
        // Back to the list, so that the next case starts from the same stack and cannot find this
        // case's upload page on top.
        navigation->popToRootViewControllerAnimated(false);
        settleScreens();
    }
}

// Without the hero database the loading view goes and the page shows no
// heroes.
TEST_F(KDLWFormationEditor, WithoutTheHeroDatabaseThePickingPageIsEmpty) {
    // Replaces the answer given in the set-up, and does so before the list opens, because the list
    // asks for the heroes too.
    server.answer("GET", "/game-db/g3/heroes", Json{{"status", "unavailable"}, {"message", "稍后再试"}});
    auto list = openList();
    // The list's formations asked first, in vain; the picking page asks again.
    const auto asked = requestCount("GET", "/game-db/g3/heroes");
    // The button is tapped here directly, as the fixture's own helper expects heroes to arrive and
    // would fail.
    ASSERT_TRUE(PlatformTouchSimulator::tap(list->addButton()));
    settleScreens();
    auto picking = top<ZUNKDLWHeroFormPickingViewController>();
    ASSERT_TRUE(picking);
    // Exactly one more request: the page tries again after the list's failure, but does not keep
    // on asking.
    ASSERT_TRUE(settle([&] { return requestCount("GET", "/game-db/g3/heroes") == asked + 1; }));
    settleScreens();
    EXPECT_TRUE(picking->heroModels().empty());
    EXPECT_TRUE(picking->currentHeroModels().empty());
    // The loading view may have been taken out or just hidden; either way the user no longer sees
    // it.
    EXPECT_TRUE(!picking->loadingView()->superview() || picking->loadingView()->isHidden());
}

}  // namespace
