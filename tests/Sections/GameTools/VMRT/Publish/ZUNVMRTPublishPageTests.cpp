/*
 * Drives the publish page as a user would, with taps on its rows, cards and Send button, and
 * checks the layout, the selections and the notification that publishing posts. The fixture
 * installs the limits, skills and talents first, then open() pushes a new page over a plain root
 * page, so seeing the root again means the page has closed. The choose helpers start on the
 * publish page, go through the pushed page and come back. Attributes have to be chosen first,
 * because the skill and talent rows are disabled until then.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AppWindowTestDelegate.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNCharacterLimitTextField.h"
#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/StyleSheets/Areas/ZUNGameSimulatorStyleSheet.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTBasicAttributeContentViewController.h"
#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTPickBasicAttributesViewController.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishNotification.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"
#include "Sections/GameTools/VMRT/Publish/ZUNVMRTPickItemView.h"
#include "Sections/GameTools/VMRT/Publish/ZUNVMRTSimulatorPublishViewController.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSelectSkillViewController.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillContentViewController.h"
#include "Sections/GameTools/VMRT/Talents/ZUNAddAndMinusView.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseItemViewController.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseTableViewCell.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseViewController.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentContentViewController.h"
#include "TextTyping.h"
#include "VMRTPackageTest.h"

namespace {

// School 1 gets the first name and any other id the second, matching the two schools in the
// installed configuration. The level isn't checked here, so a test can ask for 5 or 150, outside
// the configured 10 to 100.
std::shared_ptr<ZUNVMRTBasicAttributeModel> vmrtPublishAttribute(std::uint64_t school, std::uint64_t level,
                                                                 const std::string& scene = "野外") {
    const char* name = school == 1 ? "青岚" : "玄甲";
    return ZUNVMRTBasicAttributeModel::modelFromJSON(
        {{"school", {{"id", school}, {"name", name}}}, {"level", level}, {"scene", scene}});
}

// gtest builds a new fixture for each test, so posts start out empty. Within one test open() may
// run again; it replaces root and navigation, and the helpers then work on the new stack only.
class VMRTPublishPage : public VMRTPackageTest {
protected:
    void SetUp() override {
        // The base runs first, since install and bundle_ used below come from it.
        VMRTPackageTest::SetUp();
        // A title takes 2 to 20 characters. The description's minimum of 0 makes an empty one
        // valid, which is why most tests type only a title before they expect Send to be enabled.
        install("config/validators.json", Json{{"lineup_title", {{"length", {{"min", 2}, {"max", 20}}}}},
                                               {"lineup_desc", {{"length", {{"min", 0}, {"max", 300}}}}}});
        // The level bounds 10 and 100 decide whether a build may be published; a level outside
        // them can still be handed to the page.
        install("config/misc/l10_lineup.json",
                Json{{"schools", Json::array({{{"id", 1}, {"name", "青岚"}}, {{"id", 2}, {"name", "玄甲"}}})},
                     {"levels", {{"min", 10}, {"max", 100}}},
                     {"scenes", Json::array({"野外", "副本"})}});
        // Three entries are built alike and p1 alone passes a fifth argument. Tests pick at most
        // three skills, so a larger count in chooseSkills would need more entries here.
        Json skills = Json::array();
        for (int i = 1; i <= 3; ++i)
            skills.push_back(entry("a" + std::to_string(i), "主动" + std::to_string(i), "1", "1"));
        skills.push_back(entry("p1", "被动1", "1", "1", "2"));
        // Both schools get the same skills and talents, so when a change of school drops the
        // selections, the cause is the change itself and not a lack of data.
        for (const char* school : {"1", "2"}) {
            install(std::string("u9-res/game/tzo/skills/") + school + ".json",
                    Json{{"skills", {{"skills", skills}, {"strings", Json::array({"效果%s"})}}}});
            Json talents = Json::array();
            // One talent in four entries, levels 0 to 3, all in the slot that opens at 40. The
            // identifier carries the level, so a talent raised twice is saved as t2, and 3 is the
            // most a test can raise it.
            for (int lv = 0; lv <= 3; ++lv) {
                talents.push_back(entry("t" + std::to_string(lv), "坚韧", std::to_string(lv), "40", "", "40"));
            }
            install(std::string("u9-res/game/tzo/talents/") + school + ".json",
                    Json{{"talents", {{"skills", talents}, {"strings", Json::array({"生命%s"})}}}});
        }
        for (const char* image : {"bg_vmrt@2x.png", "bg_vmrt_disabled@2x.png", "ic_add_small@2x.png",
                                  "ic_vmrt_arrow@2x.png", "ic_add_white@2x.png", "ic_minus_white@2x.png"}) {
            // copy_file without options throws if the source is missing or the target already
            // exists, so the bundle must not hold these images beforehand.
            std::filesystem::copy_file(std::filesystem::path(ZUN_TEST_RESOURCES_DIR) / image, bundle_ / image);
        }
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        AppWindowTestDelegate::install(window);
        observer = std::make_shared<NSObject>();
        // Records the decoded model and the raw user info of each notification side by side, so
        // posts[0] and postedUserInfo[0] belong together until a test clears one of the lists. The
        // notification must carry no object.
        NSNotificationCenter::defaultCenter()->addObserver(
            observer,
            [this](const NSNotification& note) {
                posts.push_back(ZUNVMRTSimulatorPublishModelNote::publishModelFromNotification(note));
                postedUserInfo.push_back(note.userInfo());
                EXPECT_FALSE(note.object());
            },
            ZUNVMRTSimulatorPublishModelNotification);
    }

    std::shared_ptr<ZUNVMRTSimulatorPublishViewController> open() {
        root = std::make_shared<ZUNUIViewController>();
        navigation = UINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        // Lets the root page come up before the publish page is pushed on top of it.
        runUntilIdle();
        auto page = ZUNVMRTSimulatorPublishViewController::init();
        navigation->pushViewController(page, false);
        settle();
        return page;
    }
    // Runs queued work, moves time on by 0.5 four times so that transitions can end, then forces a
    // layout because tests compare frames straight afterwards. The last run takes up work that the
    // layout itself has queued.
    void settle() {
        runUntilIdle();
        for (int step = 0; step < 4; ++step) advance(0.5);
        window->layoutIfNeeded();
        runUntilIdle();
    }
    // Settles first, so that a push just started by a tap has finished. Gives null if the page on
    // top is of another type, which callers check with ASSERT_TRUE. The explicit type argument
    // tells it apart from the top(view) overload below, which returns a y position.
    template <typename Page>
    std::shared_ptr<Page> top() {
        settle();
        return std::dynamic_pointer_cast<Page>(navigation->topViewController());
    }
    // A tap on a row of the page, or on the modify button of a card, scrolled
    // into view clear of the navigation bar first, as a person would (the
    // column runs below the screen and scrolls under the bar).
    void tap(const std::shared_ptr<UIView>& view) {
        // Looks for the nearest enclosing scroll view and stops there. A view with none around it
        // is tapped where it stands.
        for (auto above = view->superview(); above; above = above->superview()) {
            if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(above)) {
                CGRect shown = view->convertRect(view->bounds(), scroll);
                const CGFloat bar = CGRectGetMaxY(navigation->navigationBar()->frame());
                // Stretches the rectangle upwards by the bar's bottom edge. With a bar ending at
                // 88, a row at 500 with height 50 becomes 412 to 550, so once that is visible the
                // row itself lies clear of the bar.
                shown.origin.y -= bar;
                shown.size.height += bar;
                scroll->scrollRectToVisible(shown, false);
                runUntilIdle();
                break;
            }
        }
        // The tap must be delivered even to a disabled row, as one test taps such a row on
        // purpose; whether the row acts on it is for the caller to check. A failed ASSERT in these
        // helpers ends only the helper, and the test body goes on.
        ASSERT_TRUE(PlatformTouchSimulator::tap(view));
        settle();
    }
    // The attributes step through its pushed page (opened from the row, or
    // from the card's modify button once the row has given way).
    void chooseAttributes(ZUNVMRTSimulatorPublishViewController& page,
                          const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute) {
        // The card exists only after a first choice, and the row is hidden from then on, so the
        // card tells which of the two can be tapped.
        if (page.attributeContentViewController()) {
            tap(page.attributeContentViewController()->contentView()->modifyButton());
        } else {
            tap(page.attributePickItemView());
        }
        auto picker = top<ZUNVMRTPickBasicAttributesViewController>();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(picker->selectedAttributeBlock);
        // Calls the picker's block directly instead of working its controls, which lets a test
        // hand over any attribute, even with a level outside the bounds. The helper then pops the
        // picker itself.
        picker->selectedAttributeBlock(attribute);
        navigation->popViewControllerAnimated(false);
        settle();
    }
    // The skills step on the real select-skill page: the grid's first items.
    void chooseSkills(ZUNVMRTSimulatorPublishViewController& page, int count) {
        if (page.skillContentViewController()) {
            tap(page.skillContentViewController()->titleAndContentView()->modifyButton());
        } else {
            tap(page.skillPickItemView());
        }
        auto select = top<ZUNVMRTSelectSkillViewController>();
        ASSERT_TRUE(select);
        auto& grid = *select->collectionView();
        // Taps off whatever the page opens with, so that exactly the first count items end up
        // selected, also when a later call asks for fewer than before.
        for (const auto& path : grid.indexPathsForSelectedItems()) grid.platformTapItemAtIndexPath(path);
        for (NSInteger item = 0; item < count; ++item) grid.platformTapItemAtIndexPath({0, item});
        ASSERT_TRUE(PlatformTouchSimulator::tap(select->saveButton()));
        settle();
        // Saving must have closed the select page by itself; there is no pop here as there is for
        // the attributes.
        ASSERT_EQ(navigation->topViewController(),
                  std::static_pointer_cast<UIViewController>(page.self<UIViewController>()));
    }
    // The talents step on the real chooser: slot 0, first row, raised levels times.
    void chooseTalents(ZUNVMRTSimulatorPublishViewController& page, int levels) {
        if (page.talentContentViewController()) {
            tap(page.talentContentViewController()->titleAndContentView()->modifyButton());
        } else {
            tap(page.talentPickItemView());
        }
        auto chooser = top<ZUNVMRTTalentChooseViewController>();
        ASSERT_TRUE(chooser);
        // Because nothing is carried over, levels counts from 0 on each call: a call with 1
        // followed by a call with 2 ends at t2, not t3.
        EXPECT_TRUE(chooser->getAllSelectedSkillItems().empty());  // always afresh
        // Slot 0 opens at character level 40, so the attributes chosen before must have at least
        // that level.
        auto& slot = *chooser->chooseItemVCs()[0];
        // The table is laid out first so that its first row has a cell to return.
        slot.tableView()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<ZUNVMRTTalentChooseTableViewCell>(
            slot.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(PlatformTouchSimulator::tap(cell->skillIconImageView()));
        runUntilIdle();
        for (int i = 0; i < levels; ++i) {
            ASSERT_TRUE(PlatformTouchSimulator::tap(cell->addAndMinusView()->addButton()));
            runUntilIdle();
            // The cell is looked up again after each tap, since the table may show the row with
            // another cell once its level has changed.
            cell = std::dynamic_pointer_cast<ZUNVMRTTalentChooseTableViewCell>(
                slot.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
            ASSERT_TRUE(cell);
        }
        ASSERT_TRUE(PlatformTouchSimulator::tap(chooser->bottomButton()));
        settle();
    }
    // Replaces the title instead of adding to it, so one test can try several titles in turn.
    // Giving up first responder ends the editing before the Send button is read.
    void typeTitle(ZUNVMRTSimulatorPublishViewController& page, const std::string& text) {
        auto field = page.nameTextField();
        field->becomeFirstResponder();
        retypeText(*field, text);
        field->resignFirstResponder();
        runUntilIdle();
    }
    static bool sendEnabled(ZUNVMRTSimulatorPublishViewController& page) { return page.sendButton()->isEnabled(); }
    // Frames are relative to the superview, so top and bottom can be compared only between views
    // of the same column. Views with different parents have to be converted to the window first.
    static CGFloat top(const std::shared_ptr<UIView>& view) { return view->frame().origin.y; }
    static CGFloat bottom(const std::shared_ptr<UIView>& view) { return CGRectGetMaxY(view->frame()); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUIViewController> root;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<NSObject> observer;
    std::vector<std::shared_ptr<ZUNVMRTPublishModel>> posts;
    std::vector<Json> postedUserInfo;
};

TEST_F(VMRTPublishPage, NewPageOffersOnlyTheAttributes) {
    auto page = open();
    EXPECT_EQ(page->title(), "技能搭配");
    EXPECT_EQ(page->placeholderName(), "搭配名称");
    EXPECT_EQ(page->placeholderDesc(), "搭配简介");
    struct Row {
        std::shared_ptr<ZUNVMRTPickItemView> view;
        const char* title;
        const char* detail;
        bool enabled;
    };
    // Only the attributes row is enabled; the other two are visible but tell the user to choose
    // the attributes first.
    const Row rows[] = {{page->attributePickItemView(), "基本属性", "选择职业、场景", true},
                        {page->skillPickItemView(), "技能", "先选择基本属性", false},
                        {page->talentPickItemView(), "天赋", "先选择基本属性", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(row.view->leftTitleLabel()->text(), row.title);
        EXPECT_EQ(row.view->detailTextLabel()->text(), row.detail);
        EXPECT_EQ(row.view->isEnabled(), row.enabled);
        EXPECT_FALSE(row.view->isHidden());
    }
    // The rows stand below the description in the order attributes, skills, talents, with space
    // between them.
    EXPECT_LT(bottom(page->descTextView()), top(page->attributePickItemView()));
    EXPECT_LT(bottom(page->attributePickItemView()), top(page->skillPickItemView()));
    EXPECT_LT(bottom(page->skillPickItemView()), top(page->talentPickItemView()));
    EXPECT_FALSE(sendEnabled(*page));

    // A disabled row opens nothing.
    tap(page->skillPickItemView());
    EXPECT_EQ(navigation->topViewController(), std::static_pointer_cast<UIViewController>(page));

    // Cancel always asks first, even on an untouched page.
    page->touchCancel();
    settle();
    // The alert asked for last is at the back of the list. The page must still be on top while the
    // question is open.
    const auto alert = PlatformAlertRecorder::shownAlerts();
    ASSERT_FALSE(alert.empty());
    EXPECT_EQ(alert.back().message, "确定退出此次编辑?");
    EXPECT_EQ(navigation->topViewController(), std::static_pointer_cast<UIViewController>(page));
    // Button 1 confirms leaving. The page closes and nothing is posted.
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(1));
    settle();
    EXPECT_EQ(navigation->topViewController(), std::static_pointer_cast<UIViewController>(root));
    EXPECT_TRUE(posts.empty());
}

// The attributes card replaces its row; the level decides the talent row's
// text; a different school or level drops skills and talents, a scene alone
// keeps them.
TEST_F(VMRTPublishPage, ChoosingAndChangingAttributes) {
    auto page = open();
    // Level 39 is one below the first talent slot, so the talent row only offers a look; at 40 the
    // same row asks for a choice.
    chooseAttributes(*page, vmrtPublishAttribute(1, 39));
    ASSERT_TRUE(page->attributeContentViewController());
    EXPECT_TRUE(page->attributePickItemView()->isHidden());
    EXPECT_EQ(page->attributeContentViewController()->contentLabel()->text(), "青岚 · 39级 · 野外");
    EXPECT_TRUE(page->skillPickItemView()->isEnabled());
    EXPECT_EQ(page->skillPickItemView()->detailTextLabel()->text(), "请选择技能");
    EXPECT_EQ(page->talentPickItemView()->detailTextLabel()->text(), "查看");
    EXPECT_LT(bottom(page->attributeContentViewController()->view()), top(page->skillPickItemView()));

    chooseAttributes(*page, vmrtPublishAttribute(1, 40));
    EXPECT_EQ(page->talentPickItemView()->detailTextLabel()->text(), "请选择天赋");
    chooseSkills(*page, 2);
    chooseTalents(*page, 2);
    ASSERT_TRUE(page->skillContentViewController());
    ASSERT_TRUE(page->talentContentViewController());
    // Two raises of one talent make one selected entry at level 2, not two entries.
    EXPECT_EQ(page->selectedTalents().size(), 1u);

    struct Case {
        const char* name;
        std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute;
        bool keeps;
    };
    // The rows run in order on one page, and each attribute is compared with the one the row
    // before left behind. The second changes only the scene, the third goes from level 40 to 41
    // with the scene kept, and the last goes from school 1 at 41 to school 2 at 40.
    const Case cases[] = {
        {"the same again", vmrtPublishAttribute(1, 40), true},
        {"another scene", vmrtPublishAttribute(1, 40, "副本"), true},
        {"another level", vmrtPublishAttribute(1, 41, "副本"), false},
        {"another school", vmrtPublishAttribute(2, 40, "副本"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Chooses again what the row before has dropped, so each row starts with both cards in
        // place.
        if (!page->skillContentViewController()) chooseSkills(*page, 1);
        if (!page->talentContentViewController()) chooseTalents(*page, 1);
        chooseAttributes(*page, c.attribute);
        EXPECT_TRUE(page->selectedAttribute()->isEqualToAttribute(c.attribute.get()));
        EXPECT_EQ(bool(page->skillContentViewController()), c.keeps);
        EXPECT_EQ(bool(page->selectedSkill()), c.keeps);
        EXPECT_EQ(bool(page->talentContentViewController()), c.keeps);
        EXPECT_EQ(page->selectedTalents().empty(), !c.keeps);
        // A row is hidden exactly while its card is shown, so the two must change together.
        EXPECT_EQ(page->skillPickItemView()->isHidden(), c.keeps);
        EXPECT_EQ(page->talentPickItemView()->isHidden(), c.keeps);
        // The levels in this table are all 40 or 41, so the text stays the same, even while the
        // row is hidden.
        EXPECT_EQ(page->talentPickItemView()->detailTextLabel()->text(), "请选择天赋");
        if (!c.keeps) {
            EXPECT_LT(bottom(page->attributeContentViewController()->view()), top(page->skillPickItemView()));
            EXPECT_LT(bottom(page->skillPickItemView()), top(page->talentPickItemView()));
        }
    }
}

// Send needs a valid title and description, valid attributes and an active skill; talents are optional.
TEST_F(VMRTPublishPage, SendButtonRule) {
    auto page = open();
    // The title comes first, to show that a valid title alone doesn't enable Send. The description
    // stays empty throughout, which its minimum of 0 allows.
    typeTitle(*page, "好的搭配");
    EXPECT_FALSE(sendEnabled(*page));
    chooseAttributes(*page, vmrtPublishAttribute(1, 50));
    EXPECT_FALSE(sendEnabled(*page));
    chooseTalents(*page, 1);  // talents without skills: not enough
    EXPECT_FALSE(sendEnabled(*page));
    // With the skill added the last condition is met, and Send turns on without the title being
    // touched again.
    chooseSkills(*page, 1);
    EXPECT_TRUE(sendEnabled(*page));

    struct Case {
        const char* title;
        bool enabled;
    };
    // Lengths 0, 1, 2 and 20 against the limits 2 and 20. Characters are counted, not bytes: "好"
    // takes three bytes in UTF-8 and is still too short, and the last title takes 60 and still
    // fits.
    const Case cases[] = {
        {"", false}, {"好", false}, {"好的", true}, {"一二三四五六七八九十一二三四五六七八九十", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        typeTitle(*page, c.title);
        EXPECT_EQ(sendEnabled(*page), c.enabled);
    }
}

// Publishing posts the composed build once, with no object, and goes back.
TEST_F(VMRTPublishPage, PublishPostsTheBuildOnce) {
    auto page = open();
    chooseAttributes(*page, vmrtPublishAttribute(1, 60));
    chooseSkills(*page, 2);
    chooseTalents(*page, 3);
    typeTitle(*page, "青岚野外");
    // The description view wraps the text view that takes the typing, so the focus and the
    // characters go to the inner one.
    auto text = page->descTextView()->textView();
    text->becomeFirstResponder();
    typeCharacters(*text, "先手控制");
    text->resignFirstResponder();
    runUntilIdle();
    ASSERT_TRUE(sendEnabled(*page));

    ASSERT_TRUE(PlatformTouchSimulator::tap(page->sendButton()));
    settle();
    // The count is asserted first, because the lines below index into the lists.
    ASSERT_EQ(posts.size(), 1u);
    const auto& build = posts[0];
    ASSERT_TRUE(build);
    EXPECT_EQ(build->name, "青岚野外");
    EXPECT_EQ(build->desc, "先手控制");
    EXPECT_TRUE(build->attribute->isEqualToAttribute(vmrtPublishAttribute(1, 60).get()));
    ASSERT_EQ(build->skill->positiveSkills.size(), 2u);
    EXPECT_EQ(build->skill->positiveSkills[0]->identifier, "a1");
    ASSERT_EQ(build->talentSkills.size(), 1u);
    // Three raises save the entry of level 3 alone; the levels passed on the way aren't sent.
    EXPECT_EQ(build->talentSkills[0]->identifier, "t3");
    // The raw user info must equal the model's own upload JSON, so nothing is lost or added
    // between the build and the notification.
    EXPECT_EQ(postedUserInfo[0][ZUNVMRTSimulatorPublishModelNotificationUserInfoKey], build->JSONForUpload());
    EXPECT_EQ(navigation->topViewController(), std::static_pointer_cast<UIViewController>(root));
}

// A level outside the configured bounds, or a missing title, is never published.
TEST_F(VMRTPublishPage, RefusesToPublishOutsideTheLevelBoundsOrWithoutATitle) {
    struct Case {
        const char* name;
        std::uint64_t level;
        const char* title;
        bool publishes;
    };
    // Both bounds belong to the allowed range: 10 and 100 publish, while 5 and 150 don't. The row
    // without a title has a valid level, so only the title can stop it.
    const Case cases[] = {
        {"below the lowest level", 5, "好的搭配", false},
        {"above the highest level", 150, "好的搭配", false},
        {"no title", 50, "", false},
        {"the lowest level", 10, "好的搭配", true},
        {"the highest level", 100, "好的搭配", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Posts of the row before are dropped, so the count below belongs to this row alone. Each
        // row also opens its own page.
        posts.clear();
        auto page = open();
        chooseAttributes(*page, vmrtPublishAttribute(1, c.level));
        chooseSkills(*page, 1);
        typeTitle(*page, c.title);
        EXPECT_EQ(sendEnabled(*page), c.publishes);
        // Looks at the level only, so it holds for the row without a title even though Send is
        // disabled there.
        EXPECT_EQ(page->isSelectedLevelWithinBounds(), c.level >= 10 && c.level <= 100);
        // Even when Send is reached past its state.
        page->touchSend();
        settle();
        EXPECT_EQ(posts.size(), c.publishes ? 1u : 0u);
        // The page stays on top exactly when nothing was published; a refused send must neither
        // post nor close it.
        EXPECT_EQ(navigation->topViewController() == std::static_pointer_cast<UIViewController>(page), !c.publishes);
    }
}

// Talents before skills: the talent card sits under the skill row, and moves
// under the skill card once skills are chosen. A new save replaces the talents.
TEST_F(VMRTPublishPage, TalentsBeforeSkills) {
    auto page = open();
    chooseAttributes(*page, vmrtPublishAttribute(1, 45));
    chooseTalents(*page, 1);
    ASSERT_TRUE(page->talentContentViewController());
    EXPECT_TRUE(page->talentPickItemView()->isHidden());
    EXPECT_FALSE(page->skillPickItemView()->isHidden());
    // With no skill card yet, the talent card takes its place under the skill row, which is still
    // visible.
    EXPECT_LT(bottom(page->skillPickItemView()), top(page->talentContentViewController()->view()));
    EXPECT_EQ(page->selectedTalents()[0]->identifier, "t1");

    chooseSkills(*page, 1);
    ASSERT_TRUE(page->skillContentViewController());
    EXPECT_TRUE(page->skillPickItemView()->isHidden());
    // The order is now attributes, skills, talents, although the talents were chosen before the
    // skills.
    EXPECT_LT(bottom(page->attributeContentViewController()->view()), top(page->skillContentViewController()->view()));
    EXPECT_LT(bottom(page->skillContentViewController()->view()), top(page->talentContentViewController()->view()));

    // The chooser starts from nothing, so raising twice gives t2, which must replace t1 rather
    // than join it.
    chooseTalents(*page, 2);
    ASSERT_EQ(page->selectedTalents().size(), 1u);
    EXPECT_EQ(page->selectedTalents()[0]->identifier, "t2");
    // The card has to show the new talent too, not just the page's stored selection.
    EXPECT_EQ(page->talentContentViewController()->displayTalentSkills()[0]->identifier, "t2");
}

// The column starts below the navigation bar, and the content ends the
// bottom gap below the column's last element however the cards grow: a card
// learns its height once it has appeared, which moves the column without
// laying out the page's own view.
TEST_F(VMRTPublishPage, TheContentFollowsTheColumn) {
    auto page = open();
    const auto scroll = page->contentScrollView();
    const CGFloat gap = ZUNGameSimulatorStyleSheet::currentStyleSheet()->lengthOfVerticalGroupSpacing();
    // The bar and the name field have different parents, so both are converted to window
    // coordinates before their edges are compared.
    const CGRect bar = navigation->navigationBar()->convertRect(navigation->navigationBar()->bounds(), window);
    const CGRect name = page->nameTextField()->convertRect(page->nameTextField()->bounds(), window);
    EXPECT_EQ(CGRectGetMinY(name), CGRectGetMaxY(bar) + gap);
    // With no cards yet, the talent row is the last element of the column.
    EXPECT_EQ(scroll->contentSize().height, bottom(page->talentPickItemView()) + gap);

    struct Step {
        const char* name;
        std::function<void()> run;
        // A function rather than a view, because the talent card exists only after its step has
        // run.
        std::function<std::shared_ptr<UIView>()> last;
        CGFloat gapBelow;  // a talent card re-placed under a new skill card ends the content
    };
    // The steps build on each other on one page. The card that grows is first the attributes, then
    // the skills with three items, then the talents; the last step goes back to one skill with the
    // talent card already below it.
    const Step steps[] = {
        {"attributes", [&] { chooseAttributes(*page, vmrtPublishAttribute(1, 60)); },
         [&] { return std::static_pointer_cast<UIView>(page->talentPickItemView()); }, gap},
        {"skills", [&] { chooseSkills(*page, 3); },
         [&] { return std::static_pointer_cast<UIView>(page->talentPickItemView()); }, gap},
        {"talents", [&] { chooseTalents(*page, 2); }, [&] { return page->talentContentViewController()->view(); }, gap},
        {"fewer skills", [&] { chooseSkills(*page, 1); }, [&] { return page->talentContentViewController()->view(); },
         0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        if (page->skillContentViewController()) {
            // The skill card must have taken on a real height by now, and the element after it
            // must have moved down accordingly.
            EXPECT_GT(page->skillContentViewController()->view()->frame().size.height, 60);
            EXPECT_LT(bottom(page->skillContentViewController()->view()), top(step.last()));
        }
        // The content is exactly as wide as the screen, so the page scrolls only vertically.
        EXPECT_EQ(scroll->contentSize().width, UIScreen::mainScreen()->bounds().size.width);
        EXPECT_EQ(scroll->contentSize().height, bottom(step.last()) + step.gapBelow);
    }
}

}  // namespace
