#include <gtest/gtest.h>

#include "ChatCellTesting.h"

#include <algorithm>
#include <cmath>

#include "General/Controls/ZUNForwardingActionTextView.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellEmoticonContentManager.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellTextContentManager.h"
#include "Sections/Chat/Cells/ZUNChatMessageCollectionViewCell.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"
#include "Wrenlet/Messages/WrenletMessage.h"

namespace {

std::shared_ptr<ZUNChatMessageModel> chatCellModel(const std::string& body, bool outgoing, unsigned status = 1) {
    XMPPMessageVersioningMessageRecord record;
    record.type = 1;
    record.body = body;
    record.outgoing = outgoing;
    record.status = status;
    record.userJID = "me@chat.test";
    record.chatJID = "peer@chat.test";
    record.stanzaXML = "<message id='m'/>";
    auto model = std::make_shared<ZUNChatMessageModel>();
    model->setMessage(WrenletMessage::messageWithCoreDataObject(record));
    return model;
}

}  // namespace

using ZUNChatMessageCollectionViewCellTest = PlatformTest;

TEST_F(ZUNChatMessageCollectionViewCellTest, BubblesSitBesideTheAvatarOnTheSendersSide) {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat A = sheet->headerImageViewSize();
    const CGFloat G = sheet->contentHeaderImageInnerMargin();
    const UIEdgeInsets inset = sheet->contentLeftEdgeInsets();
    for (const bool outgoing : {false, true}) {
        SCOPED_TRACE(outgoing ? "outgoing" : "incoming");
        const auto cell = chatCellShowing(chatCellModel(WrenletTextMessage_jsonTextWithText("hi"), outgoing));
        const CGRect cellBounds = cell->bounds();
        const CGRect avatar = cell->headerButton()->frame();
        const CGRect bubble = cell->contentContainerView()->frame();
        const CGRect content = cell->contentManager()->contentView()->frame();
        EXPECT_EQ(cell->headerImageAtLeft(), !outgoing);
        EXPECT_EQ(CGRectGetMaxY(avatar), CGRectGetMaxY(cellBounds));
        EXPECT_EQ(CGRectGetMaxY(bubble), CGRectGetMaxY(cellBounds));
        EXPECT_EQ(cell->avatarView()->frame(), avatar);
        if (!outgoing) {
            EXPECT_EQ(avatar.origin.x, M);
            EXPECT_EQ(bubble.origin.x, M + A + G);
            EXPECT_EQ(content.origin.x, inset.left);
        } else {
            EXPECT_EQ(CGRectGetMaxX(avatar), CGRectGetMaxX(cellBounds) - M);
            EXPECT_EQ(CGRectGetMaxX(bubble), CGRectGetMinX(avatar) - G);
            // The tail side's padding goes to the right.
            EXPECT_EQ(bubble.size.width - CGRectGetMaxX(content), inset.left);
            EXPECT_EQ(content.origin.x, inset.right);
        }
        // The delivery marks stand on the side away from the avatar.
        const CGFloat markX = cell->failedButton()->center().x;
        EXPECT_EQ(markX > CGRectGetMidX(bubble), outgoing ? false : true);
        EXPECT_EQ(cell->uploadingIndicatorView()->center(), cell->failedButton()->center());
    }
}

TEST_F(ZUNChatMessageCollectionViewCellTest, EmojiTagsInATextShowInlineAndTheEstimateFollowsThem) {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    const auto plain = chatCellModel(WrenletTextMessage_jsonTextWithText("ab"), false);
    const auto tagged = chatCellModel(WrenletTextMessage_jsonTextWithText("a#10b"), false);
    const auto cell = chatCellShowing(tagged);
    const auto text = std::dynamic_pointer_cast<ZUNChatMessageCellTextContentManager>(cell->contentManager());
    ASSERT_TRUE(text);
    const auto shown = text->shownText();
    ASSERT_TRUE(shown);
    // The tag is one inline emoji between the letters.
    ASSERT_EQ(shown->length(), 3u);
    EXPECT_FALSE(shown->attribute(NSAttachmentAttributeName, 1).isNull());
    // The emoji is taller than the letters: the row is estimated from the same parsed text the label lays out.
    const double plainHeight = ZUNChatMessageCellTextContentManager::estimatedHeightInternal(*plain, width);
    const double taggedHeight = ZUNChatMessageCellTextContentManager::estimatedHeightInternal(*tagged, width);
    EXPECT_GT(taggedHeight, plainHeight);
    EXPECT_EQ(std::ceil(taggedHeight), text->currentSizeForWidth(width).height);
}

// The bubble's rich-text label answers the size a multi-line label in the
// sheet's font gives the same parsed text, rounded up and one point wider:
// plain texts, emoji, wrapped and broken lines keep their bubbles.
TEST_F(ZUNChatMessageCollectionViewCellTest, TheTextBubbleKeepsTheSizeALabelGivesItsText) {
    const double screen = UIScreen::mainScreen()->bounds().size.width;
    const char* texts[] = {
        "ab",
        "#10#11",
        "a#10b",
        "下次再一起开黑吧！Good game, well played, see you in the next round of the weekly cup #12",
        "first line\nsecond #10\n\nfourth",
        "长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长",
    };
    for (const char* body : texts) {
        const auto cell = chatCellShowing(chatCellModel(WrenletTextMessage_jsonTextWithText(body), false));
        const auto text = std::dynamic_pointer_cast<ZUNChatMessageCellTextContentManager>(cell->contentManager());
        ASSERT_TRUE(text);
        ASSERT_TRUE(text->shownText());
        UILabel label(CGRectZero);
        label.setFont(ZUNChatStyleSheet::currentStyleSheet()->fontOfH3());
        label.setNumberOfLines(0);
        label.setAttributedText(std::shared_ptr<NSAttributedString>(text->shownText()->copy()));
        for (const double width : {0.0, 120.0, screen - 120}) {
            SCOPED_TRACE(std::string(body) + " width " + std::to_string(width));
            label.setPreferredMaxLayoutWidth(width);
            const CGSize labelled = label.intrinsicContentSize();
            EXPECT_EQ(text->currentSizeForWidth(width),
                      CGSizeMake(std::ceil(labelled.width) + 1, std::ceil(labelled.height)));
        }
    }
}

// A reused bubble shows its new text from the fill on, laid out in the width
// it had, not the old text or none until the cell's next layout.
TEST_F(ZUNChatMessageCollectionViewCellTest, AReusedTextBubbleShowsItsNewTextAtOnce) {
    const auto cell = chatCellShowing(chatCellModel(WrenletTextMessage_jsonTextWithText("first words"), false));
    const auto text = std::dynamic_pointer_cast<ZUNChatMessageCellTextContentManager>(cell->contentManager());
    ASSERT_TRUE(text);
    const auto label = text->label();
    ASSERT_TRUE(label->textLayout());
    const CGSize container = label->textLayout()->containerSize();
    cell->setData(chatCellModel(WrenletTextMessage_jsonTextWithText("second words"), false));
    ASSERT_TRUE(label->textLayout());
    EXPECT_EQ(label->textLayout()->text()->string(), "second words");
    EXPECT_EQ(label->textLayout()->containerSize(), container);
}

// A row is measured as it joins the list and its cell filled next; the fill
// shows its own message's text in its side's colour whichever row was
// measured last, and a text handed on from the measure is no other label's.
TEST_F(ZUNChatMessageCollectionViewCellTest, AFillShowsItsOwnMessageWhicheverRowWasMeasuredLast) {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const auto incoming = chatCellModel(WrenletTextMessage_jsonTextWithText("to you #10"), false);
    const auto outgoing = chatCellModel(WrenletTextMessage_jsonTextWithText("from me"), true);
    // The same message in another instance (the live list swaps in its newest one).
    const auto swapped = chatCellModel(WrenletTextMessage_jsonTextWithText("to you #10"), false);
    struct Case {
        const char* name;
        std::shared_ptr<ZUNChatMessageModel> measured, filled;
        std::string text;
        bool light;
    };
    const Case cases[] = {
        {"measured, then filled", incoming, incoming, "to you \xEF\xBF\xBC", false},
        {"another row measured last", incoming, outgoing, "from me", true},
        {"its side's colour", outgoing, outgoing, "from me", true},
        {"another instance measured", swapped, incoming, "to you \xEF\xBF\xBC", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double estimate = ZUNChatMessageCellTextContentManager::estimatedHeightInternal(*c.measured, width);
        auto cell = std::make_shared<ZUNChatMessageCollectionViewCell>(CGRectMake(0, 0, width, 100));
        cell->setData(c.filled);
        // A second cell of the same message after the first took the measure's text.
        auto again = std::make_shared<ZUNChatMessageCollectionViewCell>(CGRectMake(0, 0, width, 100));
        again->setData(c.filled);
        const auto colour = c.light ? sheet->colorOfLighterText() : sheet->colorOfDarkerText();
        for (const auto& shownCell : {cell, again}) {
            const auto text =
                std::dynamic_pointer_cast<ZUNChatMessageCellTextContentManager>(shownCell->contentManager());
            ASSERT_TRUE(text);
            const auto shown = text->shownText();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->string(), c.text);
            EXPECT_EQ(shown->attribute(NSForegroundColorAttributeName, 0).objectPointer<UIColor>(), colour.get());
            // Every run carries it, the inline emoji's too: the label adds no colour of its own.
            for (const auto& run : shown->attributeRuns())
                EXPECT_EQ(
                    NSAttributeValueForName(*run.attributes, NSForegroundColorAttributeName).objectPointer<UIColor>(),
                    colour.get());
            if (c.measured == c.filled) EXPECT_EQ(std::ceil(estimate), text->currentSizeForWidth(width).height);
        }
        const auto first = std::dynamic_pointer_cast<ZUNChatMessageCellTextContentManager>(cell->contentManager());
        const auto second = std::dynamic_pointer_cast<ZUNChatMessageCellTextContentManager>(again->contentManager());
        EXPECT_NE(first->shownText(), second->shownText());
    }
}

TEST_F(ZUNChatMessageCollectionViewCellTest, RowsAreNeverLowerThanTheAvatar) {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat A = ZUNChatStyleSheet::currentStyleSheet()->headerImageViewSize();
    const auto shortText = chatCellModel(WrenletTextMessage_jsonTextWithText("a"), false);
    const auto longText = chatCellModel(WrenletTextMessage_jsonTextWithText(std::string(600, 'w')), false);
    EXPECT_EQ(ZUNChatMessageCollectionViewCell::estimatedHeight(*shortText, width), A);
    const double tall = ZUNChatMessageCollectionViewCell::estimatedHeight(*longText, width);
    EXPECT_GT(tall, A);
    EXPECT_EQ(tall, std::ceil(tall));
    // The bubble of the long text grows upwards; the avatar stays at the bottom.
    const auto cell = chatCellShowing(longText);
    EXPECT_LT(cell->contentContainerView()->frame().origin.y, cell->headerButton()->frame().origin.y);
    EXPECT_EQ(CGRectGetMaxY(cell->headerButton()->frame()), tall);
}

TEST_F(ZUNChatMessageCollectionViewCellTest, DeliveryStateAndTaps) {
    struct Case {
        unsigned status;
        bool spinning, failed;
    };
    for (const Case c : {Case{0, true, false}, Case{1, false, false}, Case{2, false, true}}) {
        const auto cell = chatCellShowing(chatCellModel(WrenletTextMessage_jsonTextWithText("x"), true, c.status));
        EXPECT_EQ(cell->uploadingIndicatorView()->isAnimating(), c.spinning) << c.status;
        EXPECT_EQ(!cell->failedButton()->isHidden(), c.failed) << c.status;
    }
    const auto cell = chatCellShowing(chatCellModel(WrenletTextMessage_jsonTextWithText("x"), true, 2));
    int resends = 0, headers = 0, contents = 0;
    cell->failedButtonTouchedBlock = [&] { ++resends; };
    cell->headerTouchedBlock = [&] { ++headers; };
    cell->contentTouchedBlock = [&] {
        ++contents;
        return false;
    };
    cell->failedButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    cell->headerButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    cell->longPressControl()->sendActionsForControlEvents(UIControlEventTouchDown);
    EXPECT_TRUE(cell->contentHighlighted());
    cell->longPressControl()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(cell->contentHighlighted());
    EXPECT_EQ(resends, 1);
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(contents, 1);
    // A body this build cannot show is shown as text with the hint.
    const auto unknown = chatCellShowing(chatCellModel(R"({"type":"vote"})", false));
    const auto text = std::dynamic_pointer_cast<ZUNChatMessageCellTextContentManager>(unknown->contentManager());
    ASSERT_TRUE(text);
    ASSERT_TRUE(text->shownText());
    EXPECT_EQ(text->shownText()->string(), "低版本客户端不支持此消息类型。");
}

TEST_F(ZUNChatMessageCollectionViewCellTest, PopupGrowsFromTheAvatarSideCorner) {
    for (const bool outgoing : {false, true}) {
        const auto cell = chatCellShowing(chatCellModel(WrenletTextMessage_jsonTextWithText("pop"), outgoing));
        cell->popup();
        const auto animation = std::dynamic_pointer_cast<CAKeyframeAnimation>(
            cell->contentContainerView()->layer()->animationForKey("popup"));
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->duration, 0.35);
        EXPECT_EQ(animation->keyTimes, (std::vector<double>{0, 0.9, 1}));
        // Easing out to the overshoot, in and out back to the rest.
        ASSERT_EQ(animation->timingFunctions.size(), 2u);
        const double curves[2][4] = {{0, 0, 0.58, 1}, {0.42, 0, 0.58, 1}};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(animation->timingFunctions[static_cast<size_t>(i)]);
            double first[2], second[2];
            animation->timingFunctions[static_cast<size_t>(i)]->getControlPointAtIndex(1, first);
            animation->timingFunctions[static_cast<size_t>(i)]->getControlPointAtIndex(2, second);
            EXPECT_EQ(first[0], curves[i][0]);
            EXPECT_EQ(first[1], curves[i][1]);
            EXPECT_EQ(second[0], curves[i][2]);
            EXPECT_EQ(second[1], curves[i][3]);
        }
        // The bottom corner on the avatar side stays where it is.
        const CGSize size = cell->contentContainerView()->bounds().size;
        const CATransform3D t = cell->transformForScale(0.2);
        const double cx = outgoing ? size.width / 2 : -size.width / 2;
        const double cy = size.height / 2;
        EXPECT_NEAR(t.m11 * cx + t.m41, cx, 1e-9);
        EXPECT_NEAR(t.m22 * cy + t.m42, cy, 1e-9);
        EXPECT_NEAR(t.m11, 0.2, 1e-12);
    }
}

TEST_F(ZUNChatMessageCollectionViewCellTest, PartsJumpToTheirPlacesInsideAnAnimationBlock) {
    // A row resized while the keyboard or the friend bar animates: the cell
    // grows with the animation, its parts are set without animations of
    // their own.
    const auto cell = chatCellShowing(chatCellModel(WrenletTextMessage_jsonTextWithText("grow"), true));
    CGRect taller = cell->frame();
    taller.size.height += 40;
    UIView::animateWithDuration(0.25, [&] {
        cell->setFrame(taller);
        cell->layoutIfNeeded();
    });
    const struct {
        const char* name;
        std::shared_ptr<UIView> view;
    } parts[] = {
        {"header button", cell->headerButton()},
        {"avatar", cell->avatarView()},
        {"bubble", cell->contentContainerView()},
        {"content", cell->contentManager()->contentView()},
        {"long-press control", cell->longPressControl()},
        {"bubble picture", cell->contentBackgroundImageView()},
        {"bubble border", cell->contentBackgroundBorderImageView()},
        {"bubble mask", cell->contentBackgroundMaskImageView()},
        {"failed button", cell->failedButton()},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        EXPECT_TRUE(part.view->layer()->animationKeys().empty());
    }
    EXPECT_EQ(CGRectGetMaxY(cell->contentContainerView()->frame()), taller.size.height);
    EXPECT_FALSE(cell->layer()->animationKeys().empty());
}

TEST_F(ZUNChatMessageCollectionViewCellTest, StickersShowWithoutABubble) {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const auto model = chatCellModel(WrenletTextMessage_jsonTextWithEmoticonName("revav", 1, "wink"), false);
    const auto cell = chatCellShowing(model);
    const auto sticker = std::dynamic_pointer_cast<ZUNChatMessageCellEmoticonContentManager>(cell->contentManager());
    ASSERT_TRUE(sticker);
    EXPECT_TRUE(sticker->imageView()->image());
    EXPECT_EQ(ZUNChatMessageCollectionViewCell::reuseIdentifierForModel(*model), "emoticonleft");
    // No padding: the bubble is the sticker's square.
    EXPECT_EQ(cell->contentContainerView()->frame().size,
              CGSizeMake(sheet->emojiMessageHeight(), sheet->emojiMessageHeight()));
    EXPECT_EQ(*sticker->messageBubbleLeftColor, *UIColor::clearColor());
    EXPECT_EQ(*sticker->messageBubbleRightColor, *UIColor::clearColor());
    // A sticker this build does not have shows an empty square, not text.
    const auto missing =
        chatCellShowing(chatCellModel(WrenletTextMessage_jsonTextWithEmoticonName("nope", 1, ""), true));
    const auto empty = std::dynamic_pointer_cast<ZUNChatMessageCellEmoticonContentManager>(missing->contentManager());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->imageView()->image());
}

TEST_F(ZUNChatMessageCollectionViewCellTest, BubbleIsTintedAndMirroredForItsSide) {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    for (const bool outgoing : {false, true}) {
        SCOPED_TRACE(outgoing ? "outgoing" : "incoming");
        const auto cell = chatCellShowing(chatCellModel(WrenletTextMessage_jsonTextWithText("hi"), outgoing));
        const auto fill = cell->contentBackgroundImageView();
        ASSERT_TRUE(fill->image());
        EXPECT_EQ(fill->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate);
        EXPECT_EQ(cell->contentBackgroundMaskImageView()->image()->renderingMode(), UIImageRenderingModeAutomatic);
        EXPECT_EQ(*fill->tintColor(), outgoing ? *sheet->contentRightFillColor() : *sheet->contentLeftFillColor());
        EXPECT_EQ(*cell->contentBackgroundHighlightedImageView()->tintColor(),
                  *sheet->contentLeftHighlightedFillColor());
        // The pictures' tail points right: incoming bubbles are mirrored.
        for (const auto& view : {fill, cell->contentBackgroundHighlightedImageView(),
                                 cell->contentBackgroundBorderImageView(), cell->contentBackgroundMaskImageView()}) {
            EXPECT_EQ(view->transform().a, outgoing ? 1 : -1);
            EXPECT_EQ(view->transform().d, 1);
        }
        EXPECT_EQ(fill->frame(), cell->contentContainerView()->bounds());
        EXPECT_EQ(cell->contentBackgroundBorderImageView()->frame(), fill->frame());
        // Text bubbles are not clipped to the shape; the content lies between
        // the fill and the pressed overlay.
        EXPECT_FALSE(cell->contentContainerView()->layer()->mask());
        const auto& subviews = cell->contentContainerView()->subviews();
        const auto at = [&](const std::shared_ptr<UIView>& v) {
            return std::find(subviews.begin(), subviews.end(), v) - subviews.begin();
        };
        EXPECT_LT(at(fill), at(cell->contentManager()->contentView()));
        EXPECT_LT(at(cell->contentManager()->contentView()), at(cell->contentBackgroundHighlightedImageView()));
        EXPECT_LT(at(cell->contentBackgroundBorderImageView()), at(cell->longPressControl()));
        // Pressing shows the overlay.
        EXPECT_TRUE(cell->contentBackgroundHighlightedImageView()->isHidden());
        cell->setContentHighlighted(true);
        EXPECT_FALSE(cell->contentBackgroundHighlightedImageView()->isHidden());
    }
}

TEST_F(ZUNChatMessageCollectionViewCellTest, ATapThatOpenedSomethingFlashesTheBubble) {
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "opened" : "opened nothing");
        const auto cell = chatCellShowing(chatCellModel(WrenletTextMessage_jsonTextWithText("x"), false));
        cell->contentTouchedBlock = [opened] { return opened; };
        cell->longPressControl()->sendActionsForControlEvents(UIControlEventTouchDown);
        cell->longPressControl()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_EQ(cell->contentHighlighted(), opened);
        runUntilIdle();
        advance(0.1);
        EXPECT_EQ(cell->contentHighlighted(), opened) << "pressed for 0.2 s";
        advance(0.15);
        EXPECT_FALSE(cell->contentHighlighted());
        const auto fade = cell->contentContainerView()->layer()->animationForKey(kCATransition);
        EXPECT_EQ(fade != nullptr, opened);
        if (fade) {
            EXPECT_EQ(fade->duration, 0.45);
        }
    }
    // A missing callback is a tap that opened nothing.
    const auto cell = chatCellShowing(chatCellModel(WrenletTextMessage_jsonTextWithText("x"), false));
    cell->longPressControl()->sendActionsForControlEvents(UIControlEventTouchDown);
    cell->longPressControl()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(cell->contentHighlighted());
}

class ZUNChatMessageCellMenuTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window_ = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window_->makeKeyAndVisible();
        UIMenuController::sharedMenuController()->setMenuVisible(false);
    }

    std::shared_ptr<ZUNChatMessageCollectionViewCell> shown(const std::string& body) {
        auto cell = chatCellShowing(chatCellModel(body, false));
        window_->addSubview(cell);
        cell->deleteBlock = [this] { ++deletes_; };
        return cell;
    }

    void longPress(const std::shared_ptr<ZUNChatMessageCollectionViewCell>& cell) {
        PlatformTouchSimulator finger(window_);
        const CGRect bubble = cell->contentContainerView()->bounds();
        finger.down(cell->contentContainerView()->convertPoint(
            CGPointMake(CGRectGetMidX(bubble), CGRectGetMidY(bubble)), window_));
        advance(1.0);
        finger.up();
    }

    std::shared_ptr<UIWindow> window_;
    int deletes_ = 0;
};

TEST_F(ZUNChatMessageCellMenuTest, LongPressOffersTheKindsActionsThenDelete) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> actions;
    };
    const Case cases[] = {
        {"text", WrenletTextMessage_jsonTextWithText("你好#12"), {"copyText:", "deleteCellMessage:"}},
        {"no text: the hint is copied", R"({"type":"text"})", {"copyText:", "deleteCellMessage:"}},
        {"sticker", WrenletTextMessage_jsonTextWithEmoticonName("revav", 1, "wink"), {"deleteCellMessage:"}},
    };
    auto menu = UIMenuController::sharedMenuController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = shown(c.body);
        longPress(cell);
        ASSERT_TRUE(menu->isMenuVisible());
        EXPECT_EQ(menu->visibleActions(), c.actions);
        EXPECT_EQ(menu->menuItems().back().title, "删除");
        EXPECT_TRUE(cell->contentHighlighted());
        if (c.actions.front() == "copyText:") {
            ASSERT_TRUE(menu->simulateTapOnMenuItem("copyText:"));
            // The text as sent: an emoji shown inline is copied as its tag.
            EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), c.body.find("#12") != std::string::npos
                                                                       ? std::string("你好#12")
                                                                       : std::string("低版本客户端不支持此消息类型。"));
        } else {
            ASSERT_TRUE(menu->simulateTapOnMenuItem("deleteCellMessage:"));
        }
        // Closing the menu clears the pressed look and the items.
        EXPECT_FALSE(menu->isMenuVisible());
        EXPECT_FALSE(cell->contentHighlighted());
        EXPECT_TRUE(menu->menuItems().empty());
        cell->removeFromSuperview();
    }
    EXPECT_EQ(deletes_, 1);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "低版本客户端不支持此消息类型。");
}

TEST_F(ZUNChatMessageCellMenuTest, WithTheKeyboardUpTheMenuReachesTheCellThroughTheTextView) {
    auto textView = ZUNForwardingActionTextView::initWithFrame(CGRectMake(0, 600, 300, 40));
    window_->addSubview(textView);
    ASSERT_TRUE(textView->becomeFirstResponder());
    auto cell = shown(WrenletTextMessage_jsonTextWithText("键盘"));
    cell->setDelegateTextView(textView);
    longPress(cell);
    auto menu = UIMenuController::sharedMenuController();
    ASSERT_TRUE(menu->isMenuVisible());
    EXPECT_TRUE(textView->isFirstResponder()) << "the keyboard stays";
    EXPECT_EQ(menu->visibleActions(), (std::vector<std::string>{"copyText:", "deleteCellMessage:"}));
    ASSERT_TRUE(menu->simulateTapOnMenuItem("deleteCellMessage:"));
    EXPECT_EQ(deletes_, 1);
    EXPECT_FALSE(cell->contentHighlighted());
    EXPECT_TRUE(textView->isFirstResponder());
    runUntilIdle();
    EXPECT_FALSE(textView->forwardingResponder()) << "the text view lets go of the cell";
}
