/*
 * Checks the page with the details of one skill or talent: the green numbers in its description,
 * the labels filled from the entry, and closing. The colouring goes through a static function that
 * needs no page, the label test reads a page that is not presented, and the last test presents one
 * in a window.
 */
#include <gtest/gtest.h>

#include "General/Controls/ZUNCloseView.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillDetailViewController.h"
#include "VMRTPackageTest.h"

namespace {

// The green characters of the rendered text, as the text with every other
// character written "_".
std::string vmrtGreenPart(const std::string& text) {
    auto rendered = ZUNVMRTSkillDetailViewController::attributeStringWithString(text);
    // A missing result gets its own mark, so it cannot be confused with a text that has no green.
    if (!rendered) return "<none>";
    const auto green = ZUNVMRTStyleSheet::currentStyleSheet()->colorOfGreenTint();
    // Attributes are looked up by UTF-16 position, so the masking is done on UTF-16 units and the
    // result goes back to UTF-8 at the end.
    std::u16string marked = rendered->utf16String();
    for (NSUInteger i = 0; i < marked.size(); ++i) {
        auto color = rendered->attribute(NSForegroundColorAttributeName, i).object<UIColor>();
        if (!color || !color->isEqual(*green)) marked[i] = u'_';
    }
    return utf8FromUTF16(marked);
}

using VMRTSkillDetail = VMRTPackageTest;

TEST_F(VMRTSkillDetail, NumbersPercentSignsAndPointsAreGreen) {
    struct Case {
        const char* text;
        const char* green;
    };
    // A green run takes in a decimal point and a closing percent sign, but no leading zero and no
    // minus: in 持续05秒 only the 5 is green, in 减少-3点 only the 3.
    const Case cases[] = {
        {"伤害提高3.5倍。", "____3.5__"}, {"防御提高20%。", "____20%_"}, {"持续05秒", "___5_"}, {"减少-3点", "___3_"},
        {"第12段和7段", "_12__7_"},       {"没有数字", "____"},
    };
    for (const auto& c : cases) EXPECT_EQ(vmrtGreenPart(c.text), c.green) << c.text;
    // Without text there is no attributed string at all, not an empty one.
    EXPECT_FALSE(ZUNVMRTSkillDetailViewController::attributeStringWithString(""));
    EXPECT_FALSE(ZUNVMRTSkillDetailViewController::attributeStringWithString(std::nullopt));
}

TEST_F(VMRTSkillDetail, SkillOrTalentLevelRow) {
    // The entry's own level 2 and its required level 44 differ, so the level row reveals which was
    // used. The empty "pre" is shown as 无.
    auto item = ZUNVMRTSkillItemModel::modelFromJSON(
        {{"id", "t401"}, {"name", "坚韧"}, {"lv", "2"}, {"req_lv", "44"}, {"pre", ""}});
    item->descString = "生命提高4%";
    auto page = ZUNVMRTSkillDetailViewController::initWithSkillItemModel(item);
    EXPECT_EQ(page->skillNameLabel()->text(), "坚韧");
    EXPECT_EQ(page->preSkillNameLabel()->text(), "无");
    EXPECT_EQ(page->requireLevelKeyLabel()->text(), "技能等级");
    EXPECT_EQ(page->requireLevelLabel()->text(), "2");
    ASSERT_TRUE(page->descLabel()->attributedText());
    EXPECT_EQ(page->descLabel()->attributedText()->string(), "生命提高4%");

    // The flag can be switched both ways on an existing page, and the level row follows at once.
    page->setIsTalentItemModel(true);
    EXPECT_EQ(page->requireLevelKeyLabel()->text(), "需求等级");
    EXPECT_EQ(page->requireLevelLabel()->text(), "44");
    page->setIsTalentItemModel(false);
    EXPECT_EQ(page->requireLevelLabel()->text(), "2");

    page->setPreSkillName("裂空斩");
    EXPECT_EQ(page->preSkillNameLabel()->text(), "裂空斩");
}

TEST_F(VMRTSkillDetail, NoEntryShowsEmptyTextsAndClosesByItsButton) {
    auto presenter = std::make_shared<ZUNUIViewController>();
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    window->setRootViewController(presenter);
    window->makeKeyAndVisible();
    runUntilIdle();

    auto page = ZUNVMRTSkillDetailViewController::init();
    EXPECT_FALSE(page->skillNameLabel()->text());
    EXPECT_EQ(page->preSkillNameLabel()->text(), "无");
    EXPECT_FALSE(page->descLabel()->attributedText());
    presenter->presentViewController(page, false, nullptr);
    runUntilIdle();
    ASSERT_EQ(presenter->presentedViewController(), page);
    page->closeView()->closeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // Waits up to 10 seconds for the dismissal and stops as soon as the page is gone.
    for (int step = 0; step < 20 && presenter->presentedViewController(); ++step) advance(0.5);
    EXPECT_FALSE(presenter->presentedViewController());
}

}  // namespace
