/*
 * Drives the nine-slot formation grid with simulated touches and a fake server's hero list, and
 * checks both what the slots show and which lineup the model ends up with. The fixture puts the
 * view into a key window; show() then hands it a fresh model and waits until the placed heroes
 * have their data. Lineup positions count from 1 and slots from 0, so pos 5 is slot 4. Touches
 * need window coordinates while slot frames are relative to the view, and the two differ by the
 * view's origin of (10, 10).
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroHeaderView.h"
#include "Sections/GameTools/KDLW/Formation/View/ZUNKDLWHeroFormView.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroFormModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

namespace {

// Nine heroes "1" to "9" in the hero database.
void serveHeroDatabase(FakeApplicationServer& server) {
    Json heroes = Json::array();
    for (int i = 1; i <= 9; ++i) heroes.push_back(Json{{"id", std::to_string(i)}, {"name", "将" + std::to_string(i)}});
    server.answer("GET", "/game-db/g3/heroes", Json{{"status", "ok"}, {"heroes", heroes}});
}

// pos is the 1-based position of the lineup format, not a slot index: pos 1 lands in slot 0 and
// pos 9 in slot 8.
Json slotEntry(const std::string& id, long pos) {
    return Json{{"id", id}, {"pos", pos}};
}

// A 310-point grid (slots of 100, gaps of 5) in a window at (10, 10).
class KDLWHeroFormView : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        serveHeroDatabase(server);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        view = ZUNKDLWHeroFormView::initWithFrame(CGRectMake(10, 10, 310, 310));
        ASSERT_TRUE(view);
        window->addSubview(view);
    }

    // Each call replaces the model, so edits from an earlier lineup don't carry over. A failed
    // wait leaves only this helper, as gtest's ASSERT macros return from the function they stand
    // in; the calling test goes on.
    void show(Json lineup, bool editing = true) {
        model = std::make_shared<ZUNKDLWHeroFormModel>();
        model->setLineup(lineup);
        view->setEditing(editing);
        view->setHeroFormModel(model);
        // Hero data arrives after the model is set. Empty slots are null and don't hold up the
        // wait; only a hero view still without its model does.
        ASSERT_TRUE(runUntil([&] {
            for (const auto& hero : view->heroHeaderViews()) {
                if (hero && !hero->heroModel()) return false;
            }
            return true;
        }));
        view->layoutIfNeeded();
    }
    // The slot's centre in window coordinates.
    CGPoint windowPointOfSlot(long slot) const {
        // Slot 0 has the frame (210, 0, 100, 100), so its centre is (10 + 210 + 50, 10 + 0 + 50) =
        // (270, 60) in the window. The two tens repeat the origin given in SetUp and must change
        // with it.
        const CGRect frame = view->frameForIndex(slot);
        return CGPointMake(10 + frame.origin.x + frame.size.width / 2, 10 + frame.origin.y + frame.size.height / 2);
    }
    // Nine entries in slot order, with empty text for a free slot. A hero view without a model
    // gives the same, which is why show() waits first; "?" marks a model that has no id.
    std::vector<std::string> slotIds() const {
        std::vector<std::string> ids;
        for (const auto& hero : view->heroHeaderViews()) {
            ids.push_back(hero && hero->heroModel() ? hero->heroModel()->idString.value_or("?") : "");
        }
        return ids;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNKDLWHeroFormView> view;
    std::shared_ptr<ZUNKDLWHeroFormModel> model;
};

TEST_F(KDLWHeroFormView, OnlySquareFramesMakeAGridOfNineLabelledSlotsFrontColumnOnTheRight) {
    // One point off square is enough to be refused, while a zero rect counts as square and still
    // gets its nine labels and nine hero places.
    EXPECT_EQ(ZUNKDLWHeroFormView::initWithFrame(CGRectMake(0, 0, 300, 299)), nullptr);
    auto empty = ZUNKDLWHeroFormView::initWithFrame(CGRectZero);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->labels().size(), 9u);
    EXPECT_EQ(empty->heroHeaderViews().size(), 9u);

    const char* names[] = {"前一", "前二", "前三", "中一", "中二", "中三", "后一", "后二", "后三"};
    for (long i = 0; i < 9; ++i) EXPECT_EQ(view->labels()[i]->text(), names[i]);
    // Slots run down a column before moving on, and columns go from right to left in steps of 105
    // (100 plus the gap of 5). Slot 4 is the second row of the middle column: x = 105, y = 105.
    // Slot 8 is the third row of the leftmost one: x = 0, y = 210.
    EXPECT_EQ(view->frameForIndex(0), CGRectMake(210, 0, 100, 100));
    EXPECT_EQ(view->frameForIndex(2), CGRectMake(210, 210, 100, 100));
    EXPECT_EQ(view->frameForIndex(4), CGRectMake(105, 105, 100, 100));
    EXPECT_EQ(view->frameForIndex(8), CGRectMake(0, 210, 100, 100));
}

TEST_F(KDLWHeroFormView, PointsInAGapOrOutsideTheGridAreInNoSlot) {
    struct Case {
        CGPoint point;
        long slot;
    };
    // The outer edge still belongs to a slot: (310, 310) is slot 2, but x = 311 is outside. Slots
    // cover 0 to 100, 105 to 205 and 210 to 310 on each axis, so 102 falls into a gap whether it
    // is the x or the y.
    const Case cases[] = {
        {{260, 50}, 0},  {{50, 260}, 8}, {{150, 150}, 4}, {{310, 310}, 2}, {{102, 50}, -1},
        {{50, 102}, -1}, {{-1, 50}, -1}, {{50, -1}, -1},  {{311, 50}, -1}, {{50, 400}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(view->indexForPoint(c.point), c.slot);
    }
}

TEST_F(KDLWHeroFormView, ShowsOnlyEntriesWithASlot) {
    // Only pos 1 to 9 has a slot. Here pos 0 and pos 10 lie just outside that range, so heroes "2"
    // and "4" are left out, and slot 1 stays free although the lineup has four entries.
    show(Json::array({slotEntry("1", 1), slotEntry("2", 0), slotEntry("3", 3), slotEntry("4", 10)}));
    EXPECT_EQ(slotIds(), (std::vector<std::string>{"1", "", "3", "", "", "", "", "", ""}));
    EXPECT_EQ(view->heroHeaderViews()[0]->frame(), view->frameForIndex(0));
    // Unplaceable entries stay out of the rewritten lineup.
    view->synchronizeHeroFormModel();
    EXPECT_EQ(model->lineup(), Json::array({slotEntry("1", 1), slotEntry("3", 3)}));
}

// Each case starts from hero "1" in slot 0 and "2" in slot 1, drags one of them and compares slots
// and lineup. The rewritten lineup follows slot order, not the old entry order: moving "1" to slot
// 4 puts "2" (pos 2) ahead of "1" (pos 5).
TEST_F(KDLWHeroFormView, DragAndDrop) {
    struct Case {
        const char* name;
        long from;
        std::optional<CGPoint> dropAt;  // window point; none: the slot named by to
        long to;
        bool cancel;
        std::vector<std::string> slots;
        Json lineup;
    };
    // Drops that change nothing must give back exactly this lineup, so it serves as both the input
    // and the expected result.
    const Json start = Json::array({slotEntry("1", 1), slotEntry("2", 2)});
    const Case cases[] = {
        {"onto an empty slot moves",
         0,
         std::nullopt,
         4,
         false,
         {"", "2", "", "", "1", "", "", "", ""},
         Json::array({slotEntry("2", 2), slotEntry("1", 5)})},
        {"onto a taken slot swaps",
         0,
         std::nullopt,
         1,
         false,
         {"2", "1", "", "", "", "", "", "", ""},
         Json::array({slotEntry("2", 1), slotEntry("1", 2)})},
        {"into a gap changes nothing",
         0,
         CGPoint{10 + 207, 10 + 50},
         -1,
         false,
         {"1", "2", "", "", "", "", "", "", ""},
         start},
        {"outside the grid changes nothing",
         0,
         CGPoint{10 + 350, 10 + 50},
         -1,
         false,
         {"1", "2", "", "", "", "", "", "", ""},
         start},
        {"a system cancel drops at the current centre",
         1,
         std::nullopt,
         8,
         true,
         {"1", "", "", "", "", "", "", "", "2"},
         Json::array({slotEntry("1", 1), slotEntry("2", 9)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(start);
        PlatformTouchSimulator touch(window);
        touch.down(windowPointOfSlot(c.from));
        runUntilIdle();
        // A case with dropAt has -1 in to, which is no slot, so the slot's centre is looked up
        // only when dropAt is absent. The gap case uses view x = 207, between the columns that end
        // at 205 and begin at 210.
        const CGPoint target = c.dropAt ? *c.dropAt : windowPointOfSlot(c.to);
        // The finger passes the halfway point first, so the view sees a drag in progress and not a
        // single jump to the target.
        touch.move(
            CGPointMake((windowPointOfSlot(c.from).x + target.x) / 2, (windowPointOfSlot(c.from).y + target.y) / 2));
        touch.move(target);
        runUntilIdle();
        if (c.cancel) {
            touch.cancel();
        } else {
            touch.up();
        }
        runUntilIdle();
        EXPECT_EQ(slotIds(), c.slots);
        EXPECT_EQ(model->lineup(), c.lineup);
        // Whatever way the drag ended, no slot may stay highlighted.
        EXPECT_EQ(view->currentHighlightedIndex(), -1);
        EXPECT_TRUE(view->highlightLayer()->isHidden());
        // The heroes settle on the clock, so final frames and opacity are compared only after a
        // second has passed.
        advance(1);
        for (long slot = 0; slot < 9; ++slot) {
            if (const auto& hero = view->heroHeaderViews()[slot]) {
                EXPECT_EQ(hero->frame(), view->frameForIndex(slot)) << slot;
                EXPECT_EQ(hero->alpha(), 1);
            }
        }
    }
}

// Hovering changes what is drawn before anything is dropped: hero "2" slides to slot 0, the
// dragged hero's origin, while the finger is over slot 1, and returns to slot 1 once the finger
// moves on to the free slot 5.
TEST_F(KDLWHeroFormView, WhileDraggingOverATakenSlotItsHeroPreviewsTheExchange) {
    show(Json::array({slotEntry("1", 1), slotEntry("2", 2), slotEntry("3", 3)}));
    // Kept from before the drag, so the checks follow this one view wherever it is drawn.
    const auto second = view->heroHeaderViews()[1];
    PlatformTouchSimulator touch(window);
    touch.down(windowPointOfSlot(0));
    runUntilIdle();
    touch.move(windowPointOfSlot(1));
    runUntilIdle();
    advance(1);
    EXPECT_EQ(second->frame(), view->frameForIndex(0));
    EXPECT_EQ(view->currentHighlightedIndex(), 1);
    EXPECT_FALSE(view->highlightLayer()->isHidden());
    touch.move(windowPointOfSlot(5));
    runUntilIdle();
    advance(1);
    EXPECT_EQ(second->frame(), view->frameForIndex(1));
    EXPECT_EQ(view->currentHighlightedIndex(), 5);
    touch.up();
    runUntilIdle();
}

// The block gets the index of the entry in the lineup, not the slot. Slot 4 holds hero "3" (pos
// 5), the third entry, so 2 is reported. The entry with pos 10 has no slot but still counts;
// numbering only the placed heroes would give 1.
TEST_F(KDLWHeroFormView, WithoutEditingATouchIsATapThatNamesTheEntry) {
    std::vector<long> tapped;
    view->setTouchHeroBlock([&](long index) { tapped.push_back(index); });
    show(Json::array({slotEntry("4", 10), slotEntry("1", 2), slotEntry("3", 5)}), false);
    ASSERT_TRUE(PlatformTouchSimulator::tap(view->heroHeaderViews()[4]));
    runUntilIdle();
    EXPECT_EQ(tapped, std::vector<long>{2});
    EXPECT_EQ(model->lineup().size(), 3u);

    // With editing on, the same tap must not reach the block, so the list keeps its single entry.
    view->setEditing(true);
    ASSERT_TRUE(PlatformTouchSimulator::tap(view->heroHeaderViews()[4]));
    runUntilIdle();
    EXPECT_EQ(tapped, std::vector<long>{2});
}

}  // namespace
