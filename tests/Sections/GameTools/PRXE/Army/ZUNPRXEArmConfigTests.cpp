/*
 * Drives the page where an army of three positions is put together, through the general and tactic
 * pickers it opens and on to the form that publishes the army. The fixture writes small game
 * files, builds a window with a home screen below the army page and waits until both data caches
 * are filled. After that the tests act mostly by tapping cells and buttons, and read the cells,
 * the picker lists, the status message and the finished line-up. The caches are shared by the
 * page, the pickers and the lookup helpers, so the files must be in place before the first fetch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNCharacterLimitTextField.h"
#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "ScreenTesting.h"
#include "Sections/GameTools/PRXE/Army/ZUNArmConfigCell.h"
#include "Sections/GameTools/PRXE/Army/ZUNPRXEArmConfigCollectionViewController.h"
#include "Sections/GameTools/PRXE/Army/ZUNPRXEArmConfigModel.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralCollectionViewCell.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXESkillDBViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXESkillTableViewCell.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEHeroFormModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESkillModel.h"
#include "Sections/GameTools/PRXE/Publish/ZUNPRXEUploadHeroFormViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using ArmPage = ZUNPRXEArmConfigCollectionViewController;

// A stand-in for the line-up home below the army pages.
class PRXEArmTestHome : public UIViewController, public ZUNPRXELineupHome {
public:
    // Only records the request, so a test can see which tab the publishing form asked for when it
    // closed.
    void switchToIndePath(NSIndexPath indexPath) override { switched.push_back(indexPath); }
    std::vector<NSIndexPath> switched;
};

// Generals of two arms, two of them with an innate tactic; tactics for
// cavalry, infantry and archers, one that no position may study.
Json prxeArmGenerals() {
    // Builds a general without an innate tactic; the two that have one get a methodDetail below.
    auto general = [](int id, const char* name, const char* arm) {
        return Json{{"id", id}, {"name", name}, {"quality", 5}, {"contory", "蜀"}, {"type", arm}, {"cost", 3}};
    };
    Json heroes = Json::array(
        {general(1, "赵云", "骑"), general(2, "张飞", "步"), general(3, "曹操", "骑"), general(6, "孙权", "骑")});
    // The indexes are places in the array, not ids: heroes[3] is general 6, 孙权.
    heroes[0]["methodDetail"] = Json{{"id", 101}, {"name", "白马义从"}, {"soldierType", "骑"}, {"skillCount", 1}};
    heroes[3]["methodDetail"] = Json{{"id", 102}, {"name", "坐断东南"}, {"soldierType", "骑弓"}, {"skillCount", 1}};
    return Json{{"heroes", heroes}};
}

// The soldierType holds one character for each arm that may use the tactic, and skillCount is the
// number of positions that may study it. Tactic 103, "骑步" with 2, fits cavalry and infantry and
// can be in two positions at once. Tactics 101 and 102 also appear as innate tactics of generals,
// which keeps them out of the pickers.
Json prxeArmSkills() {
    auto skill = [](int id, const char* name, const char* arms, int count) {
        return Json{{"id", id}, {"name", name}, {"type", "主动"}, {"soldierType", arms}, {"skillCount", count}};
    };
    return Json{{"skills", Json::array({skill(101, "白马义从", "骑", 1), skill(102, "坐断东南", "骑弓", 1),
                                        skill(103, "Charge", "骑步", 2), skill(104, "recharge", "骑", 3),
                                        skill(105, "火攻", "弓", 3), skill(106, "Unstudied", "骑步弓", 0)})}};
}

// The stream is a temporary, so the file is flushed and closed at the end of the statement and a
// fetch started afterwards reads it whole.
void prxeArmWriteGameFile(const std::string& name, const Json& document) {
    const auto file = std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "u9-res/game/prxe" / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << document.dump();
}

// A record without a name yields an empty text instead of being skipped, so the result has as many
// entries as the list.
template <typename Records>
std::vector<std::string> prxeArmNames(const Records& records) {
    std::vector<std::string> found;
    for (const auto& record : records) found.push_back(record->name.value_or(""));
    return found;
}

// In the grid a section is a position of the army, with position 0 as the camp ("大营"). Item 0 of a
// section is the general and items 1 to 3 are his tactic slots; an innate tactic takes slot 1.
class PRXEArmConfig : public PlatformTest {
protected:
    // The order matters: files first, then the screens, then the fetches. The final wait makes
    // sure that both caches hold a value, which general() and skill() rely on when they
    // dereference them.
    void SetUp() override {
        PlatformTest::SetUp();
        prxeArmWriteGameFile("heroes.json", prxeArmGenerals());
        prxeArmWriteGameFile("skills.json", prxeArmSkills());
        home = std::make_shared<PRXEArmTestHome>();
        page = ArmPage::initWithCollectionViewLayout(std::make_shared<UICollectionViewFlowLayout>());
        navigation = UINavigationController::initWithRootViewController(home);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(page, false);
        settleScreens();
        ZUNPRXEGeneralModel::fetchHerosWithCompletionBlock([](auto) {});
        ZUNPRXEGeneralModel::fetchSkillsWithCompletionBlockAsync([](auto) {});
        ASSERT_TRUE(
            runUntil([] { return ZUNPRXEGeneralModel::cachedHeros() && ZUNPRXEGeneralModel::cachedSkills(); }, 10));
    }
    // The leading :: picks the free helper. Without it the name would resolve to this member,
    // which takes no argument, and the call would not compile.
    void settleScreens() { ::settleScreens(window); }
    // Looks a general up in the filled cache. An id that is not in the game file gives null, so
    // callers that dereference the result must use one from prxeArmGenerals().
    static std::shared_ptr<ZUNPRXEGeneralModel> general(std::int64_t id) {
        const auto heroes = ZUNPRXEGeneralModel::cachedHeros();
        for (const auto& hero : *heroes)
            if (hero->identifier == id) return hero;
        return nullptr;
    }
    static std::shared_ptr<ZUNPRXESkillModel> skill(std::int64_t id) {
        const auto tactics = ZUNPRXEGeneralModel::cachedSkills();
        for (const auto& tactic : *tactics)
            if (tactic->identifier == id) return tactic;
        return nullptr;
    }
    // Gives null when the top screen is of another type, which is how the tests tell that a tap
    // opened nothing.
    template <class Page>
    std::shared_ptr<Page> top() {
        return std::dynamic_pointer_cast<Page>(navigation->topViewController());
    }
    // Taps the grid cell and returns the picker it opened, none when none.
    template <class Picker>
    std::shared_ptr<Picker> tapCell(long position, long item) {
        // The item comes first and the section second in indexPathForItem, the reverse of this
        // helper's own parameters. The tap itself has to succeed even where no picker is expected.
        EXPECT_TRUE(page->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(item, position)));
        settleScreens();
        return top<Picker>();
    }
    // Picks the general for the position: the "选择" of his card in the
    // general database.
    void pickGeneral(long position, std::int64_t id) {
        // Waits for the card, finds its place in the list and taps its button, which must lead
        // back to the army page. A failed ASSERT leaves only this helper, not the test that called
        // it.
        auto picker = tapCell<ZUNPRXEGeneralDBViewController>(position, 0);
        ASSERT_TRUE(picker);
        // Searches afresh on every call, because the list can change while the picker loads and an
        // iterator from an earlier call could be stale. It needs currentModels() to return a
        // reference to one list, since the iterators compared come from separate calls.
        auto offered = [&] {
            const auto& cards = picker->currentModels();
            return std::find_if(cards.begin(), cards.end(), [id](const auto& hero) { return hero->identifier == id; });
        };
        EXPECT_TRUE(runUntil([&] { return offered() != picker->currentModels().end(); }, 10));
        settleScreens();
        const auto& cards = picker->currentModels();
        auto found = offered();
        ASSERT_NE(found, cards.end()) << "general " << id << " not offered";
        // A collection view hands out cells only for items it has laid out, so the layout must be
        // done before the cell is asked for.
        window->layoutIfNeeded();
        // The place in the list is the item number: a general found third is item 2 of section 0.
        auto card = std::dynamic_pointer_cast<ZUNPRXEGeneralCollectionViewCell>(
            picker->collectionView()->cellForItemAtIndexPath(
                NSIndexPath::indexPathForItem(static_cast<NSInteger>(found - cards.begin()), 0)));
        ASSERT_TRUE(card);
        ASSERT_TRUE(PlatformTouchSimulator::tap(card->pickButton()));
        settleScreens();
        ASSERT_EQ(top<ArmPage>(), page);
    }
    // The names the tactic database offers for the slot, once filtered.
    std::vector<std::string> offeredTactics(long position, long slot) {
        // Opens the picker, reads its valid tactics and goes back without picking, so the army is
        // unchanged and the next tap lands on the grid again.
        auto picker = tapCell<ZUNPRXESkillDBViewController>(position, slot);
        // ASSERT cannot be used in a function that returns a value. The marker text makes the
        // caller's comparison fail with a readable message instead.
        if (!picker) return {"<no picker>"};
        // The page sets the filter some time after the picker has opened. Names read before that
        // would not yet be narrowed to the slot.
        EXPECT_TRUE(runUntil([&] { return picker->skillModelBlackListPredicateBlock() != nullptr; }, 10));
        // The tactics themselves are read on a background queue.
        EXPECT_TRUE(settle([] { return true; }));
        settleScreens();
        auto offered = prxeArmNames(picker->validModels());
        navigation->popToViewController(page, false);
        settleScreens();
        return offered;
    }
    // Picks the tactic for the slot: the "选择" of its row in the tactic
    // database, once the page's filter is in.
    void pickTactic(long position, long slot, std::int64_t id) {
        // Works like pickGeneral() but on table rows, and waits for the filter first: a filter
        // that arrived between the search and the tap could shift the rows, and another tactic
        // would be picked.
        auto picker = tapCell<ZUNPRXESkillDBViewController>(position, slot);
        ASSERT_TRUE(picker);
        ASSERT_TRUE(runUntil([&] { return picker->skillModelBlackListPredicateBlock() != nullptr; }, 10));
        settleScreens();
        auto offered = [&] {
            const auto& rows = picker->currentModels();
            return std::find_if(rows.begin(), rows.end(),
                                [id](const auto& tactic) { return tactic->identifier == id; });
        };
        EXPECT_TRUE(runUntil([&] { return offered() != picker->currentModels().end(); }, 10));
        settleScreens();
        const auto& rows = picker->currentModels();
        auto found = offered();
        ASSERT_NE(found, rows.end()) << "tactic " << id << " not offered";
        auto row = std::dynamic_pointer_cast<ZUNPRXESkillTableViewCell>(picker->tableView()->cellForRowAtIndexPath(
            NSIndexPath::indexPathForRow(static_cast<NSInteger>(found - rows.begin()), 0)));
        ASSERT_TRUE(row);
        ASSERT_TRUE(PlatformTouchSimulator::tap(row->pickButton()));
        settleScreens();
        ASSERT_EQ(top<ArmPage>(), page);
    }
    // "完成" in the navigation bar.
    void tapDone() {
        // Does not check where the tap leads, since it may open the form or only show a message;
        // the caller looks at the top screen.
        auto done = page->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(done);
        EXPECT_EQ(done->title(), "完成");
        ASSERT_TRUE(done->simulateTap());
        settleScreens();
    }
    // Lays the window out first so the cell exists. The cell is fetched anew each time, as a
    // reload may have put another one in its place.
    std::shared_ptr<ZUNPRXEArmConfigSkillCell> skillCell(long position, long slot) {
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUNPRXEArmConfigSkillCell>(
            page->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(slot, position)));
    }

    std::shared_ptr<PRXEArmTestHome> home;
    std::shared_ptr<ArmPage> page;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

// Tactic 101 stands in both game files, as the methodDetail of general 1 and as an entry of its
// own, and hasSkill() has to recognise it as the same.
TEST_F(PRXEArmConfig, PositionRecordTakesTheGeneralAndHisInnateTactic) {
    const auto zhao = ZUNPRXEArmConfigModel::initWithModel(*general(1));
    EXPECT_EQ(zhao->identify, 1);
    EXPECT_EQ(zhao->name, "赵云");
    EXPECT_TRUE(zhao->hasDefaultSkill);
    ASSERT_TRUE(zhao->skillForIndex(1));
    EXPECT_EQ(zhao->skillForIndex(1)->identifier, 101);
    EXPECT_TRUE(zhao->hasSkill(skill(101)));
    zhao->deleteSkill(nullptr, 1);
    EXPECT_TRUE(zhao->skillForIndex(1)) << "a null tactic deletes nothing";

    const auto cao = ZUNPRXEArmConfigModel::initWithModel(*general(3));
    EXPECT_FALSE(cao->hasDefaultSkill);
    EXPECT_TRUE(cao->skills.empty());
}

// The general picker of every position, the general's own included, leaves
// out the generals already in the army.
TEST_F(PRXEArmConfig, AGeneralServesInOnePositionOnly) {
    pickGeneral(1, 3);
    pickGeneral(2, 6);
    // Position 0 is empty, 1 holds general 3 and 2 holds general 6. Each is offered the same two
    // of the four generals.
    for (long position : {0L, 1L, 2L}) {
        auto picker = tapCell<ZUNPRXEGeneralDBViewController>(position, 0);
        ASSERT_TRUE(picker);
        // The picker's list is filled off the main thread.
        EXPECT_TRUE(runUntil([&] { return !picker->currentModels().empty(); }, 10)) << "position " << position;
        EXPECT_EQ(prxeArmNames(picker->currentModels()), (std::vector<std::string>{"赵云", "张飞"}))
            << "position " << position;
        navigation->popToViewController(page, false);
        settleScreens();
    }
}

// "Charge" also suits the second general, who is cavalry like the first. Its slot is emptied
// because the general changed, not because the arm no longer fits.
TEST_F(PRXEArmConfig, ANewGeneralClearsTheTacticsAndShowsHisInnateTactic) {
    pickGeneral(0, 3);
    pickTactic(0, 2, 103);
    EXPECT_EQ(skillCell(0, 2)->name(), "Charge");
    EXPECT_FALSE(skillCell(0, 2)->deleteButton()->isHidden());

    pickGeneral(0, 1);
    auto innate = skillCell(0, 1);
    EXPECT_EQ(innate->name(), "白马义从");
    EXPECT_TRUE(innate->deleteButton()->isHidden());
    for (long slot : {2L, 3L}) {
        auto cell = skillCell(0, slot);
        // An empty slot shows its numbered placeholder.
        EXPECT_EQ(cell->name(), slot == 2 ? "战法二" : "战法三");
        EXPECT_TRUE(cell->isShowCrose());
        EXPECT_TRUE(cell->deleteButton()->isHidden());
        EXPECT_EQ(cell->nameLabel()->textColor(), page->css()->colorOfDarkText());
    }
    // The innate tactic's slot is fixed: a tap opens nothing.
    EXPECT_FALSE(tapCell<ZUNPRXESkillDBViewController>(0, 1));
}

// Follows tactic 103 through its limit of 2: position 1 takes it, position 0 takes it too, and
// position 2 is then left with 104 alone. Of the other tactics 105 is for archers only and 106 has
// a count of 0, so neither appears for these three cavalry generals.
TEST_F(PRXEArmConfig, TacticsFollowTheArmTheInnateTacticsAndTheStudyCount) {
    pickGeneral(0, 1);  // 赵云, 骑, innate 白马义从
    pickGeneral(1, 3);  // 曹操, 骑, no innate tactic
    pickGeneral(2, 6);  // 孙权, 骑, innate 坐断东南
    // No innate tactic, nothing of another arm.
    EXPECT_EQ(offeredTactics(1, 2), (std::vector<std::string>{"Charge", "recharge"}));
    // A general without an innate tactic picks slot 1 like the others; it
    // keeps no delete button there.
    pickTactic(1, 1, 103);
    EXPECT_TRUE(skillCell(1, 1)->deleteButton()->isHidden());
    // Never twice in one position.
    EXPECT_EQ(offeredTactics(1, 3), (std::vector<std::string>{"recharge"}));
    // "Charge" may be studied twice: a second position still gets it, a
    // third does not.
    EXPECT_EQ(offeredTactics(0, 2), (std::vector<std::string>{"Charge", "recharge"}));
    pickTactic(0, 2, 103);
    EXPECT_EQ(offeredTactics(2, 2), (std::vector<std::string>{"recharge"}));
}

// No general is picked here, so the tap on a tactic slot opens no picker. The slot keeps its
// placeholder, but isShowCrose() is false, while it is true for an empty slot below a general.
TEST_F(PRXEArmConfig, AnEmptyPositionOffersNoTactic) {
    EXPECT_FALSE(tapCell<ZUNPRXESkillDBViewController>(2, 2));
    EXPECT_EQ(skillCell(2, 2)->name(), "战法二");
    EXPECT_FALSE(skillCell(2, 2)->isShowCrose());
}

TEST_F(PRXEArmConfig, DoneNeedsACampGeneralAndHandsTheArmToThePublishingForm) {
    // Only position 1 is filled, so the check is about the camp and not about an empty army.
    pickGeneral(1, 3);
    tapDone();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "大营需要配置武将");
    EXPECT_EQ(top<ArmPage>(), page);

    pickGeneral(0, 1);
    pickTactic(1, 3, 104);
    tapDone();
    auto form = top<ZUNPRXEUploadHeroFormViewController>();
    ASSERT_TRUE(form);
    // The copy is sorted by pos so that the comparison does not depend on the order in which the
    // page lists the entries.
    auto lineup = form->heroFormModel()->lineup();
    std::sort(lineup.begin(), lineup.end(), [](const Json& a, const Json& b) { return a["pos"] < b["pos"]; });
    // The pos is 4 times the position, plus the item, plus 1: the general in position 1 gets 5 and
    // his slot 3 gets 8. The innate tactic 101 is listed like a picked one, empty slots leave no
    // entry, and the ids are texts.
    EXPECT_EQ(lineup, Json::parse(R"([{"id":"1","pos":1},{"id":"101","pos":2},{"id":"3","pos":5},
                                     {"id":"104","pos":8}])"));
}

// General 2 has no innate tactic, so deleting him must leave nothing at all in the data source,
// and Done answers as it does for an army without a camp.
TEST_F(PRXEArmConfig, DeletingTheCampGeneralLeavesNoCamp) {
    pickGeneral(0, 2);
    window->layoutIfNeeded();
    auto hero = std::dynamic_pointer_cast<ZUNPRXEArmConfigHeroCell>(
        page->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->name(), "张飞");
    ASSERT_TRUE(PlatformTouchSimulator::tap(hero->deleteButton()));
    settleScreens();
    EXPECT_TRUE(page->dataSource().empty());
    tapDone();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "大营需要配置武将");
}

// ---- Publishing form ----

class PRXEPublishForm : public PRXEArmConfig {
protected:
    // Builds the smallest army that Done accepts, a general in the camp. Gives null if the form
    // did not open, so callers check it first.
    std::shared_ptr<ZUNPRXEUploadHeroFormViewController> openForm() {
        pickGeneral(0, 1);
        tapDone();
        return top<ZUNPRXEUploadHeroFormViewController>();
    }
};

TEST_F(PRXEPublishForm, SendPostsTheTrimmedTextsAndReturnsToTheOwnList) {
    std::vector<Json> posted;
    std::vector<std::shared_ptr<NSObject>> records;
    // The block holds references to the two local vectors, so the observer has to be removed
    // before the test returns.
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNPRXEUploadHeroFormViewController::kUploadNotification, nullptr, nullptr, [&](const NSNotification& note) {
            posted.push_back(note.userInfo());
            records.push_back(note.object());
        });
    auto form = openForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "上传部队");
    // The army shown on the form takes no touches.
    EXPECT_FALSE(form->heroFormView()->isUserInteractionEnabled());
    form->titleTextField()->setText("  铁骑 \n");
    // Neither text is followed by an editing event here; touchSend() takes what the fields hold at
    // that moment.
    form->detailTextView()->textView()->setText("\n 先登  ");
    form->touchSend();
    settleScreens();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["title"], "铁骑");
    EXPECT_EQ(posted[0]["desc"], "先登");
    EXPECT_EQ(records[0], form->heroFormModel());
    // Both the form and the army page below it are gone, not just the form.
    EXPECT_EQ(navigation->topViewController(), home);
    ASSERT_EQ(home->switched.size(), 1u);
    EXPECT_EQ(home->switched[0].section, 2);
    EXPECT_EQ(home->switched[0].item(), 0);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

// Leaving without publishing still makes the home screen switch its list once, as sending does;
// only the notification is missing.
TEST_F(PRXEPublishForm, ConfirmedCancelReturnsWithoutPublishing) {
    int posted = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNPRXEUploadHeroFormViewController::kUploadNotification, nullptr, nullptr,
        [&](const NSNotification&) { ++posted; });
    auto form = openForm();
    ASSERT_TRUE(form);
    form->alertViewClickedButtonAtIndex(1);
    settleScreens();
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_EQ(home->switched.size(), 1u);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

}  // namespace
