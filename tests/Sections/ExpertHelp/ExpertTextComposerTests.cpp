#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "General/SlipTransition/ZUNSlipTransitionDelegate.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "ScreenTesting.h"
#include "Sections/ExpertHelp/ViewController/ZUNInputTextViewController.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPickedItemView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNInputPickedImageViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"
#include "TextTyping.h"

namespace {

// A composer whose text is valid only while it is not "bad", recording the
// hooks and the dismissal.
class RecordingComposer : public ZUNInputTextViewController {
public:
    void commonInit() override {
        ZUNInputTextViewController::commonInit();
        zun_setupSlipTransitionWithParameterBlock(*this, [this](const auto& parameters) {
            parameters->dismissedBlock = [this](bool toLeft) { events.push_back(toLeft ? "sent" : "cancelled"); };
        });
    }
    bool isTextValid() override { return text() != "bad"; }
    void sendingTextWasCanceled() override { events.push_back("refused"); }
    std::vector<std::string> events;
};

std::shared_ptr<ZUNImageUploader> picture(double width) {
    return ZUNImageUploader::initWithImage(std::make_shared<UIImage>(CGSizeMake(width, 40), 1));
}

bool hasLabel(const std::shared_ptr<UIView>& view, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == text) return true;
    for (const auto& subview : view->subviews())
        if (hasLabel(subview, text)) return true;
    return false;
}

// The composer presented in its slip wrapper from a full-screen root.
class TextComposer : public PlatformTest {
public:
    void SetUp() override {
        PlatformTest::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void TearDown() override {
        if (composer && composer->isViewLoaded()) composer->textView()->resignFirstResponder();
        PlatformTest::TearDown();
    }
    void present() {
        composer = ZUNInputTextViewController::make<RecordingComposer>();
        composer->setTitle("提问");
        wrapper = ZUNSlipTransitionWrapperViewController::initWithContentViewController(composer);
        ASSERT_TRUE(wrapper);
        root->presentViewController(wrapper, true, nullptr);
        settle();
    }
    void settle() { settleScreens(); }
    // A horizontal slip of the card by dx over a second, then let go.
    void slip(double dx) {
        PlatformTouchSimulator touch(window);
        const CGPoint start = CGPointMake(180, 300);
        touch.down(start);
        for (int i = 1; i <= 10; ++i) {
            advance(0.1);
            touch.move(CGPointMake(start.x + dx * i / 10, start.y));
        }
        touch.up();
        advance(1.5);
        runUntilIdle();
    }
    bool shown() const { return root->presentedViewController() == wrapper; }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<RecordingComposer> composer;
    std::shared_ptr<ZUNSlipTransitionWrapperViewController> wrapper;
};

TEST_F(TextComposer, CardTakesItsPlaceWithTitleAndKeyboard) {
    present();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat m = ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    const CGRect card = composer->view()->convertRect(composer->view()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(card.origin.x, m);
    EXPECT_DOUBLE_EQ(card.origin.y, 25);
    EXPECT_DOUBLE_EQ(card.size.width, screen.size.width - 2 * m);
    // The keyboard is up: the card's bottom edge sits m/2 above it.
    EXPECT_TRUE(composer->textView()->isFirstResponder());
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(card), CGRectGetMinY(PlatformKeyboard::frame()) - m / 2);
    EXPECT_EQ(composer->titleLabel()->text(), "提问");
    EXPECT_EQ(composer->textView()->inputAccessoryView(), composer->toolBarScrollView());
    EXPECT_FALSE(composer->sendButton()->isEnabled());
}

// The send state follows the text; the two ways of sending and cancelling
// with the refusals in between. Each row starts from a freshly presented
// composer.
TEST_F(TextComposer, SendAndCancelByTapOrSlip) {
    struct Case {
        const char* name;
        std::string typed;
        std::function<void(TextComposer&)> act;
        bool stays;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"empty, slip left: springs back silently", "", [](TextComposer& t) { t.slip(-250); }, true, {}},
        {"empty, tap cancel", "", [](TextComposer& t) { t.composer->touchCancelButton(); }, false, {"cancelled"}},
        {"text, tap send",
         "hi",
         [](TextComposer& t) { PlatformTouchSimulator::tap(t.composer->sendButton()); },
         false,
         {"sent"}},
        {"text, slip left", "hi", [](TextComposer& t) { t.slip(-250); }, false, {"sent"}},
        {"text, slip right", "hi", [](TextComposer& t) { t.slip(250); }, false, {"cancelled"}},
        {"refused text, tap send", "bad", [](TextComposer& t) { t.composer->touchSendButton(); }, true, {"refused"}},
        {"refused text, slip left", "bad", [](TextComposer& t) { t.slip(-250); }, true, {"refused"}},
        {"refused text, slip right", "bad", [](TextComposer& t) { t.slip(250); }, false, {"cancelled"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        present();
        typeCharacters(*composer->textView(), c.typed);
        EXPECT_EQ(composer->sendButton()->isEnabled(), !c.typed.empty());
        EXPECT_EQ(zun_slipTransitionDelegate(*composer)->dissmissedToLeftEnabled(), !c.typed.empty());
        c.act(*this);
        settle();
        EXPECT_EQ(shown(), c.stays);
        EXPECT_EQ(composer->events, c.events);
        if (c.stays) {
            EXPECT_EQ(composer->text(), c.typed);
            composer->touchCancelButton();
            settle();
        }
        ASSERT_FALSE(shown());
    }
}

TEST_F(TextComposer, DeletingTheLastCharacterDisablesSendingAgain) {
    present();
    typeCharacters(*composer->textView(), "a");
    EXPECT_TRUE(composer->sendButton()->isEnabled());
    composer->textView()->deleteBackward();
    EXPECT_FALSE(composer->sendButton()->isEnabled());
    EXPECT_FALSE(zun_slipTransitionDelegate(*composer)->dissmissedToLeftEnabled());
    EXPECT_TRUE(zun_slipTransitionDelegate(*composer)->dissmissedToRightEnabled());
}

// The strip shows while it holds a picture and the text view ends above it;
// removing the only picture hides it and gives the text view the card back.
TEST_F(TextComposer, StripFollowsItsPictures) {
    present();
    const CGFloat stripHeight = ZUNStyleSheet::currentStyleSheet()->inputTextViewPickedImageViewHeight();
    const auto textBottom = [&] { return CGRectGetMaxY(composer->textView()->frame()); };
    const CGFloat cardHeight = composer->view()->bounds().size.height;
    const auto strip = composer->pickedImageViewController()->view();
    EXPECT_EQ(strip->alpha(), 0);
    EXPECT_DOUBLE_EQ(textBottom(), cardHeight);

    composer->setImages({picture(50)});
    settle();
    EXPECT_EQ(strip->alpha(), 1);
    EXPECT_DOUBLE_EQ(textBottom(), cardHeight - stripHeight);
    // Setting pictures leaves the send state alone.
    EXPECT_FALSE(composer->sendButton()->isEnabled());

    auto& items = *composer->pickedImageViewController()->pickedView();
    ASSERT_TRUE(composer->pickedImageViewController()->pickedItemViewWillDiscardItemAtIndex(items, 0));
    settle();
    EXPECT_TRUE(composer->images().empty());
    EXPECT_EQ(strip->alpha(), 0);
    EXPECT_DOUBLE_EQ(textBottom(), cardHeight);
}

// Picking through the photo picker: a new pick replaces the one shown, a
// cancelled picker keeps it; either way the text view is editing again.
TEST_F(TextComposer, PickingReplacesAndCancellingKeeps) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    std::vector<std::shared_ptr<PHAsset>> photos;
    for (int i = 0; i < 2; ++i)
        photos.push_back(PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(
            std::make_shared<UIImage>(CGSizeMake(60 + i, 40), 1), PHAssetMediaType::Image,
            NSDate::dateWithTimeIntervalSince1970(100 + i)));
    present();
    composer->setImages({picture(50)});
    const auto first = composer->images().front();
    const auto picker = [&] {
        auto presented = wrapper->presentedViewController();
        return std::dynamic_pointer_cast<ZUNPhotoPickerViewController>(presented);
    };

    composer->addImageButtonTouched();
    settle();
    ASSERT_TRUE(picker());
    EXPECT_EQ(picker()->maximumLogicalPickedCount(), 1);
    picker()->cancel();
    settle();
    ASSERT_EQ(composer->images().size(), 1u);
    EXPECT_EQ(composer->images().front(), first);
    EXPECT_TRUE(composer->textView()->isFirstResponder());

    composer->addImageButtonTouched();
    settle();
    ASSERT_TRUE(picker());
    ASSERT_TRUE(picker()->pickPhoto(std::make_shared<ZUNAPCPHLibraryAsset>(photos[1]), nullptr));
    picker()->complete();
    settle();
    ASSERT_EQ(composer->images().size(), 1u);
    EXPECT_NE(composer->images().front(), first);
    EXPECT_EQ(composer->pickedImageViewController()->view()->alpha(), 1);
    EXPECT_TRUE(composer->textView()->isFirstResponder());
}

// The swipe hint: on the first appearance of any composer after
// installation, never again.
TEST_F(TextComposer, SwipeHintOnlyOnce) {
    const auto defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_TRUE(defaults->objectForKey(ZUNInputTextViewController::kHitKey).is_null());
    present();
    EXPECT_TRUE(hasLabel(composer->view(), ZUNInputTextViewController::kSwipeHint));
    EXPECT_EQ(defaults->objectForKey(ZUNInputTextViewController::kHitKey), Json(true));
    advance(ZUNInputTextViewController::kSwipeHintDuration + 1);
    runUntilIdle();
    EXPECT_FALSE(hasLabel(composer->view(), ZUNInputTextViewController::kSwipeHint));
    composer->touchCancelButton();
    settle();

    present();
    runUntilIdle();
    EXPECT_FALSE(hasLabel(composer->view(), ZUNInputTextViewController::kSwipeHint));
}

// A keyboard change without animation resizes the card at once; with a
// duration the card animates to the same place.
TEST_F(TextComposer, CardFollowsKeyboardChanges) {
    present();
    const CGFloat m = ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    const auto cardBottom = [&] {
        return CGRectGetMaxY(composer->view()->convertRect(composer->view()->bounds(), nullptr));
    };
    const auto post = [](CGFloat top, double duration) {
        const CGRect screen = UIScreen::mainScreen()->bounds();
        Json info = Json::object();
        info[UIKeyboardFrameEndUserInfoKey] =
            PlatformKeyboard::rectValue(CGRectMake(0, top, screen.size.width, screen.size.height - top));
        info[UIKeyboardAnimationDurationUserInfoKey] = duration;
        info[UIKeyboardAnimationCurveUserInfoKey] = 7;
        NSNotificationCenter::defaultCenter()->postNotificationName(UIKeyboardWillChangeFrameNotification, nullptr,
                                                                    info);
    };
    post(300, 0);
    EXPECT_DOUBLE_EQ(cardBottom(), 300 - m / 2);
    post(400, 0.25);
    EXPECT_DOUBLE_EQ(cardBottom(), 400 - m / 2);  // the model value at once
    advance(0.5);
    EXPECT_DOUBLE_EQ(cardBottom(), 400 - m / 2);
}

// Touches outside the card reach what lies behind it.
TEST_F(TextComposer, TouchesOutsideTheCardFallThrough) {
    present();
    composer->textView()->resignFirstResponder();
    settle();
    const auto rootView = composer->view();
    EXPECT_EQ(composer->pointInside(CGPointMake(10, 10), nullptr), std::optional<bool>(true));
    EXPECT_EQ(composer->pointInside(CGPointMake(-5, 10), nullptr), std::optional<bool>(false));
    const CGRect card = rootView->convertRect(rootView->bounds(), nullptr);
    auto hit = window->hitTest(CGPointMake(CGRectGetMidX(card), CGRectGetMaxY(card) + 5), nullptr);
    EXPECT_TRUE(!hit || !hit->isDescendantOfView(rootView));
    hit = window->hitTest(CGPointMake(CGRectGetMidX(card), CGRectGetMidY(card)), nullptr);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isDescendantOfView(rootView));
}

}  // namespace
