#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/StyleSheets/Areas/ZUNVMRTAttributeStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTBasicAttributeContentViewController.h"
#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTBasicAttributeLevelCollectionViewCell.h"
#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTBasicAttributeSquareCollectionViewCell.h"
#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTPickBasicAttributesViewController.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCardStyleCollectionViewSectionTitleView.h"
#include "TextTyping.h"
#include "VMRTPackageTest.h"

namespace {

using Picker = ZUNVMRTPickBasicAttributesViewController;

std::shared_ptr<ZUNVMRTBasicAttributeModel> vmrtPickerRecord(std::uint64_t schoolId, const std::string& schoolName,
                                                             std::uint64_t level, const std::string& scene) {
    return ZUNVMRTBasicAttributeModel::modelFromJSON(
        {{"school", {{"id", schoolId}, {"name", schoolName}}}, {"level", level}, {"scene", scene}});
}

class VMRTAttributePicker : public VMRTPackageTest {
protected:
    void SetUp() override {
        VMRTPackageTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    // Three schools, two scenes, the level bounds given.
    void configure(std::int64_t min, std::int64_t max) {
        install("config/misc/l10_lineup.json", Json{{"schools", Json::array({{{"id", 1}, {"name", "青岚"}},
                                                                             {{"id", 2}, {"name", "赤霄"}},
                                                                             {{"id", 3}, {"name", "玄冥"}}})},
                                                    {"levels", {{"min", min}, {"max", max}}},
                                                    {"scenes", Json::array({"野外", "竞技场"})}});
    }
    // The picker pushed over a root page, its save recorded.
    std::shared_ptr<Picker> open(const std::shared_ptr<ZUNVMRTBasicAttributeModel>& record = nullptr) {
        root = std::make_shared<ZUNUIViewController>();
        navigation = UINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        runUntilIdle();
        auto page = record ? Picker::initWithAttribute(record) : Picker::init();
        page->selectedAttributeBlock = [this](const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute) {
            saved.push_back(attribute);
        };
        navigation->pushViewController(page, false);
        (void)page->view();
        page->view()->layoutIfNeeded();
        runUntilIdle();
        return page;
    }
    static std::vector<NSIndexPath> selected(const std::shared_ptr<Picker>& page) {
        auto paths = page->collectionView()->indexPathsForSelectedItems();
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    static std::shared_ptr<UITextField> levelInput(const std::shared_ptr<Picker>& page) {
        auto cell = page->levelCell();
        return cell ? cell->levelInput() : nullptr;
    }
    void save(const std::shared_ptr<Picker>& page) {
        page->saveButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        advance(1);
        runUntilIdle();
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUIViewController> root;
    std::shared_ptr<UINavigationController> navigation;
    std::vector<std::shared_ptr<ZUNVMRTBasicAttributeModel>> saved;
};

const NSIndexPath kSchool0 = NSIndexPath::indexPathForItem(0, 0);
const NSIndexPath kSchool1 = NSIndexPath::indexPathForItem(1, 0);
const NSIndexPath kLevel = NSIndexPath::indexPathForItem(0, 1);
const NSIndexPath kScene0 = NSIndexPath::indexPathForItem(0, 2);
const NSIndexPath kScene1 = NSIndexPath::indexPathForItem(1, 2);

// A first visit preselects the first school, the first scene and level 1;
// the headers name the sections and the configured bounds.
TEST_F(VMRTAttributePicker, AFirstVisitPreselectsTheFirstChoices) {
    configure(1, 100);
    auto page = open();
    EXPECT_EQ(page->title(), "基本属性");
    EXPECT_EQ(page->sectionTitle(0), "职业");
    EXPECT_EQ(page->sectionTitle(1), "等级（1~100）级");
    EXPECT_EQ(page->sectionTitle(2), "场景");
    EXPECT_EQ(page->sectionTitle(3), std::nullopt);
    EXPECT_EQ(page->collectionView()->numberOfItemsInSection(0), 3);
    EXPECT_EQ(page->collectionView()->numberOfItemsInSection(2), 2);
    EXPECT_EQ(selected(page), (std::vector<NSIndexPath>{kSchool0, kScene0}));
    ASSERT_TRUE(levelInput(page));
    EXPECT_EQ(levelInput(page)->text(), "1");
    auto header = std::dynamic_pointer_cast<ZUNVMRTSkillCardStyleCollectionViewSectionTitleView>(
        page->collectionView()->supplementaryViewForElementKind(UICollectionElementKindSectionHeader,
                                                                NSIndexPath::indexPathForItem(0, 1)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->title(), "等级（1~100）级");

    save(page);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->selfDescription(), "青岚 · 1级 · 野外");
    EXPECT_EQ(navigation->topViewController(), root);
}

// The saved level always lies within the configured bounds (10 to 100
// here), whether it was handed in, typed and left, or typed and saved while
// still being edited.
TEST_F(VMRTAttributePicker, TheSavedLevelStaysWithinTheBounds) {
    struct Case {
        const char* name;
        std::uint64_t handedIn;  // 0: a first visit
        const char* typed;       // nullptr: nothing typed
        bool leaveInput;
        std::uint64_t expected;
    };
    for (const Case& c : {
             Case{"first visit below the minimum", 0, nullptr, false, 10},
             Case{"handed in below", 5, nullptr, false, 10},
             Case{"handed in at the minimum", 10, nullptr, false, 10},
             Case{"handed in between", 55, nullptr, false, 55},
             Case{"handed in at the maximum", 100, nullptr, false, 100},
             Case{"handed in above", 150, nullptr, false, 100},
             Case{"typed below, saved while editing", 50, "5", false, 10},
             Case{"typed below and left", 50, "5", true, 10},
             Case{"typed between, saved while editing", 50, "77", false, 77},
             Case{"typed above", 50, "150", false, 100},
         }) {
        SCOPED_TRACE(c.name);
        configure(10, 100);
        saved.clear();
        auto page = open(c.handedIn ? vmrtPickerRecord(2, "赤霄", c.handedIn, "竞技场") : nullptr);
        auto input = levelInput(page);
        ASSERT_TRUE(input);
        if (c.typed) {
            ASSERT_TRUE(input->becomeFirstResponder());
            typeCharacters(*input, c.typed);
            if (c.leaveInput) input->resignFirstResponder();
        }
        save(page);
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0]->level, c.expected);
    }
}

// Typing: a value above the maximum is refused and the maximum shown;
// leaving an empty input restores the level when it is within the bounds;
// leaving a value below the minimum shows the minimum. A tap on the list
// ends the typing.
TEST_F(VMRTAttributePicker, TypingKeepsTheLevelInBounds) {
    // The configuration is read once per run of the app.
    configure(10, 100);
    auto page = open();
    auto input = levelInput(page);
    ASSERT_TRUE(input->becomeFirstResponder());
    EXPECT_EQ(input->text(), "");
    typeCharacters(*input, "150");
    EXPECT_EQ(input->text(), "100");
    EXPECT_EQ(page->selectedAttribute()->level, 100u);
    input->resignFirstResponder();

    page = open(vmrtPickerRecord(1, "青岚", 40, "野外"));
    input = levelInput(page);
    EXPECT_EQ(input->text(), "40");
    ASSERT_TRUE(input->becomeFirstResponder());
    input->resignFirstResponder();
    EXPECT_EQ(input->text(), "40");
    EXPECT_EQ(page->selectedAttribute()->level, 40u);

    ASSERT_TRUE(input->becomeFirstResponder());
    typeCharacters(*input, "5");
    EXPECT_EQ(page->selectedAttribute()->level, 5u);
    ASSERT_TRUE(PlatformTouchSimulator::tap(page->collectionView()->cellForItemAtIndexPath(kScene1)));
    runUntilIdle();
    EXPECT_FALSE(input->isFirstResponder());
    EXPECT_EQ(selected(page), (std::vector<NSIndexPath>{kSchool0, kScene1}));
    EXPECT_EQ(input->text(), "10");
    EXPECT_EQ(page->selectedAttribute()->level, 10u);
}

// One choice per section: a tap moves the choice, a tap on the chosen item
// keeps it, the level item is never chosen. The record handed in stays as
// it was; a school the configuration no longer lists stays in the record
// with no item chosen.
TEST_F(VMRTAttributePicker, ChoosingKeepsOneItemPerSection) {
    configure(1, 100);
    auto record = vmrtPickerRecord(2, "赤霄", 60, "竞技场");
    auto page = open(record);
    EXPECT_EQ(selected(page), (std::vector<NSIndexPath>{kSchool1, kScene1}));
    EXPECT_EQ(levelInput(page)->text(), "60");
    auto view = page->collectionView();
    auto chosen = std::dynamic_pointer_cast<ZUNVMRTBasicAttributeSquareCollectionViewCell>(
        view->cellForItemAtIndexPath(kSchool1));
    ASSERT_TRUE(chosen);
    const auto& css = ZUNVMRTAttributeStyleSheet::currentStyleSheet();
    EXPECT_EQ(chosen->titleLabel()->text(), "赤霄");
    EXPECT_EQ(chosen->titleLabel()->textColor(), css->colorOfLighterText());

    view->platformTapItemAtIndexPath(kSchool0);
    view->platformTapItemAtIndexPath(kScene0);
    view->platformTapItemAtIndexPath(kScene0);
    view->platformTapItemAtIndexPath(kLevel);
    runUntilIdle();
    EXPECT_EQ(selected(page), (std::vector<NSIndexPath>{kSchool0, kScene0}));
    EXPECT_EQ(chosen->titleLabel()->textColor(), css->colorOfDarkerText());
    EXPECT_EQ(page->selectedAttribute()->selfDescription(), "青岚 · 60级 · 野外");
    EXPECT_EQ(record->selfDescription(), "赤霄 · 60级 · 竞技场");
    save(page);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->school->identifier, 1u);

    saved.clear();
    page = open(vmrtPickerRecord(9, "旧职业", 60, "野外"));
    EXPECT_EQ(selected(page), (std::vector<NSIndexPath>{kScene0}));
    save(page);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->selfDescription(), "旧职业 · 60级 · 野外");
}

// Without a configuration the sections are empty and the page still saves
// what it has (no school, no scene).
TEST_F(VMRTAttributePicker, AMissingConfigurationStillSaves) {
    auto page = open();
    EXPECT_EQ(page->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_EQ(page->collectionView()->numberOfItemsInSection(2), 0);
    save(page);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->selfDescription(), "1级");
    EXPECT_FALSE(saved[0]->isValidAsInput());
}

// The card of the publish page shows the attributes set before or after its
// view loads, and its modify button runs the block.
TEST_F(VMRTAttributePicker, TheCardShowsTheAttributes) {
    auto card = std::make_shared<ZUNVMRTBasicAttributeContentViewController>();
    int modified = 0;
    card->setModifyButtonClickedBlock([&modified] { ++modified; });
    card->setAttribute(vmrtPickerRecord(1, "青岚", 45, "野外"));
    (void)card->view();
    ASSERT_TRUE(card->contentView());
    EXPECT_EQ(card->contentView()->titleLabel()->text(), "基本属性");
    EXPECT_EQ(card->contentLabel()->text(), "青岚 · 45级 · 野外");
    EXPECT_FALSE(card->contentView()->modifyButton()->isHidden());
    card->contentView()->modifyButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(modified, 1);
    card->setAttribute(vmrtPickerRecord(2, "赤霄", 0, "竞技场"));
    EXPECT_EQ(card->contentLabel()->text(), "赤霄 · 0级 · 竞技场");
}

}  // namespace
