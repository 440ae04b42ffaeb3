#include <gtest/gtest.h>

#include <memory>

#include "General/Application/ZUNFPSLabel.h"
#include "General/Application/ZUNRunLoopDiagnoseManager.h"
#include "Platform/CoreText/CTStringAttributes.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSTimer.h"
#include "PlatformTest.h"

namespace {

using DiagnosticsTest = PlatformTest;

TEST_F(DiagnosticsTest, TheFPSLabelShowsSixtyInGreenOncePerSecondAndLetsGoOfItsLink) {
    auto label = ZUNFPSLabel::initWithFrame(CGRectZero);
    EXPECT_EQ(label->frame().size, CGSizeMake(55, 20));
    EXPECT_EQ(label->sizeThatFits(CGSizeMake(300, 300)), CGSizeMake(55, 20));
    EXPECT_FALSE(label->isUserInteractionEnabled());
    ASSERT_TRUE(label->font);
    EXPECT_EQ(label->font->fontName(), "Menlo-Regular");  // the face "Menlo" names
    EXPECT_EQ(label->subFont->pointSize(), 4);

    advance(0.5);
    EXPECT_FALSE(label->text());  // not a second yet
    advance(0.55);
    ASSERT_TRUE(label->text());
    EXPECT_EQ(*label->text(), "60 FPS");
    EXPECT_EQ(label->fps(), 60);
    auto text = label->attributedText();
    NSRange range;
    auto digits = text->attributesAtIndex(0, &range);
    auto green = NSAttributeValueForName(digits, NSForegroundColorAttributeName).object<UIColor>();
    ASSERT_TRUE(green);
    CGFloat r, g, b, a;
    ASSERT_TRUE(green->getRed(&r, &g, &b, &a));
    EXPECT_GT(g, r);  // hue 0.216: green
    EXPECT_EQ(NSAttributeValueForName(digits, kCTForegroundColorAttributeName).object<UIColor>(), green);
    auto suffix = text->attributesAtIndex(4, &range);  // "F"
    EXPECT_TRUE(NSAttributeValueForName(suffix, NSForegroundColorAttributeName)
                    .object<UIColor>()
                    ->isEqual(*UIColor::whiteColor()));
    auto space = text->attributesAtIndex(2, &range);  // the character before "FPS" takes the small font
    EXPECT_EQ(NSAttributeValueForName(space, NSFontAttributeName).object<UIFont>()->pointSize(), 4);

    std::weak_ptr<ZUNFPSLabel> weak = label;
    auto link = label->link;
    label.reset();
    EXPECT_TRUE(weak.expired());  // the link did not keep it
    advance(1.1);                 // and its frames find nobody
}

TEST_F(DiagnosticsTest, TheFPSLabelAttributeHelpersAddAndRemove) {
    NSMutableAttributedString text(NSAttributedString("abc"));
    ZUNFPSLabel::setText(text, NSKernAttributeName, NSAttributeValue(2.0), NSRange{0, 2});
    NSRange range;
    EXPECT_EQ(NSAttributeValueForName(text.attributesAtIndex(1, &range), NSKernAttributeName).doubleValue(), 2.0);
    ZUNFPSLabel::setText(text, NSKernAttributeName, NSAttributeValue(), NSRange{0, 1});
    EXPECT_TRUE(NSAttributeValueForName(text.attributesAtIndex(0, &range), NSKernAttributeName).isNull());
    ZUNFPSLabel::setText(text, "", NSAttributeValue(1.0), NSRange{0, 3});  // no name: nothing
    EXPECT_TRUE(text.attributesAtIndex(2, &range).empty());
}

TEST_F(DiagnosticsTest, TheRunLoopDiagnosisCountsWorkingStretchesBetweenSleeps) {
    auto manager = ZUNRunLoopDiagnoseManager::init();
    EXPECT_EQ(manager->runLoopCount, 0U);
    runUntilIdle();  // goes to sleep without having woken: nothing to measure from
    EXPECT_EQ(manager->runLoopCount, 0U);
    EXPECT_EQ(manager->totalTime, 0);

    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.25, true, [](NSTimer&) {});
    advance(1.0);  // four wake-ups for the timer, each a stretch of no time
    EXPECT_EQ(manager->runLoopCount, 4U);
    EXPECT_EQ(manager->totalTime, 0);
    EXPECT_GT(manager->lastBegin, 0);

    manager->recordActivity(kCFRunLoopAfterWaiting);
    manager->lastBegin -= 0.5;  // as if the loop had worked half a second
    manager->recordActivity(kCFRunLoopBeforeWaiting);
    EXPECT_EQ(manager->runLoopCount, 5U);
    EXPECT_NEAR(manager->totalTime, 0.5, 1e-6);
    manager->recordActivity(kCFRunLoopEntry);  // ignored
    EXPECT_EQ(manager->runLoopCount, 5U);

    EXPECT_EQ(ZUNRunLoopDiagnoseManager::manager(), ZUNRunLoopDiagnoseManager::manager());
}

}  // namespace
