#include <gtest/gtest.h>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "IntrinsicSizeStandIn.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIVisualEffectView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Chat/Composer/ZUNChatFriendRequestView.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

class ChatFriendRequestViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        bar = std::make_shared<ZUNChatFriendRequestView>(CGRect{{0, 0}, {375, 50}});
        bar->layoutIfNeeded();
        peer = ZUNUserInfoModel::modelFromJSON({{"_id", "peer"}, {"nickname", "Peer"}});
    }
    std::string title() const { return bar->titleLabel()->text().value_or(""); }
    std::string buttonTitle() const { return bar->button()->titleForState(UIControlStateNormal).value_or(""); }
    std::shared_ptr<ZUNChatFriendRequestView> bar;
    std::shared_ptr<ZUNUserInfoModel> peer;
};

TEST_F(ChatFriendRequestViewTest, EachRelationShowsItsTitleAndAction) {
    struct Case {
        std::optional<std::string> relation;
        const char* title;
        bool buttonShown;
        const char* button;
        bool waitingShown;
    };
    const Case cases[] = {
        {"requested", "请求添加你为好友", true, "接受", false},
        {"requesting", "申请添加对方为好友", false, "添加", true},
        {"none", "申请添加对方为好友", true, "添加", false},
        {std::nullopt, "申请添加对方为好友", true, "添加", false},
        {"blocked", "申请添加对方为好友", true, "添加", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relation.value_or("(none)"));
        bar->setUser(peer, c.relation);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(!bar->button()->isHidden(), c.buttonShown);
        EXPECT_EQ(buttonTitle(), c.button);
        EXPECT_EQ(!bar->rightLabel()->isHidden(), c.waitingShown);
        EXPECT_EQ(bar->rightLabel()->text(), "待接受");
    }
    // "friend" keeps the last title and shows neither.
    bar->setUser(peer, "requested");
    bar->setUser(peer, "friend");
    EXPECT_EQ(title(), "请求添加你为好友");
    EXPECT_TRUE(bar->button()->isHidden());
    EXPECT_TRUE(bar->rightLabel()->isHidden());
}

TEST_F(ChatFriendRequestViewTest, IsTheScreenWideAndTheStyleSheetsHeight) {
    const CGSize size = bar->intrinsicContentSize();
    EXPECT_EQ(size.width, UIScreen::mainScreen()->bounds().size.width);
    EXPECT_EQ(size.height, ZUNChatStyleSheet::currentStyleSheet()->friendRequestHeight());
}

// The bar lays its parts out by hand where constraints would put them: the
// avatar (its sheet's size) at the leading margin, the title after it at its
// text's size, the button (its sheet's size) and the waiting label at the
// trailing margin, all centred on the bar's height; the line along the
// bottom. The reference is that layout by the engine over stand-ins; bar
// sizes and titles that put edges off the pixels.
TEST_F(ChatFriendRequestViewTest, PartsLieWhereTheirConstraintsWouldPutThem) {
    const auto css = ZUNChatStyleSheet::currentStyleSheet();
    struct Case {
        CGSize size;
        std::optional<std::string> relation;
    };
    for (const Case& c : {Case{{375, 50}, std::nullopt}, Case{{375, 65}, "requested"}, Case{{320, 45.3}, "none"},
                          Case{{414.5, 65}, "requesting"}}) {
        SCOPED_TRACE(c.relation.value_or("(no relation)"));
        bar->setFrame(CGRect{{0, 0}, c.size});
        bar->layoutIfNeeded();
        if (c.relation) bar->setUser(peer, c.relation);
        bar->layoutIfNeeded();

        auto reference = std::make_shared<UIView>(bar->bounds());
        const auto avatar = IntrinsicSizeStandIn::standInFor(*bar->avatarView());
        const auto title = IntrinsicSizeStandIn::standInFor(*bar->titleLabel());
        const auto button = IntrinsicSizeStandIn::standInFor(*bar->button());
        const auto waiting = IntrinsicSizeStandIn::standInFor(*bar->rightLabel());
        const auto line = IntrinsicSizeStandIn::standInFor(*bar->seperatorLineView());
        for (const auto& view : {avatar, title, button, waiting, line}) reference->addSubview(view);
        const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
        ConstraintBuilder::make(avatar, [&](ConstraintMaker& make) {
            make.width().equalTo(css->headerImageViewSize());
            make.height().equalTo(css->headerImageViewSize());
            make.leading().equalTo(reference).offset(margin);
            make.centerY().equalTo(reference);
        });
        ConstraintBuilder::make(title, [&](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::trailing(avatar)).offset(css->friendRequestTitleLeftMargin());
            make.centerY().equalTo(reference);
        });
        ConstraintBuilder::make(button, [&](ConstraintMaker& make) {
            make.size().equalTo(css->friendRequestButtonSize());
            make.trailing().equalTo(reference).offset(-margin);
            make.centerY().equalTo(reference);
        });
        ConstraintBuilder::make(waiting, [&](ConstraintMaker& make) { make.edges().equalTo(button); });
        ConstraintBuilder::make(line, [&](ConstraintMaker& make) {
            make.leading().trailing().bottom().equalTo(reference);
            make.height().equalTo(css->lengthOf1px());
        });
        reference->layoutIfNeeded();
        EXPECT_EQ(bar->avatarView()->frame(), avatar->frame());
        EXPECT_EQ(bar->titleLabel()->frame(), title->frame());
        EXPECT_EQ(bar->button()->frame(), button->frame());
        EXPECT_EQ(bar->rightLabel()->frame(), waiting->frame());
        EXPECT_EQ(bar->seperatorLineView()->frame(), line->frame());
    }
}

TEST_F(ChatFriendRequestViewTest, ATapSpinsInTheButtonsPlaceAndRunsTheActionOnce) {
    bar->setUser(peer, "none");
    bar->button()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(bar->animationView()) << "a tap without an action starts nothing";
    EXPECT_FALSE(bar->button()->isHidden());

    auto window = std::make_shared<UIWindow>(CGRect{{0, 0}, {375, 667}});
    window->addSubview(bar);
    window->makeKeyAndVisible();
    int runs = 0;
    bar->block = [&] { ++runs; };
    ASSERT_TRUE(PlatformTouchSimulator::tap(bar->button()));
    ASSERT_TRUE(bar->animationView());
    EXPECT_TRUE(bar->button()->isHidden());
    EXPECT_EQ(bar->animationView()->frame(), bar->button()->frame());
    // A second tap finds the button hidden.
    const CGRect buttonFrame = bar->button()->frame();
    PlatformTouchSimulator::tap(bar, CGPoint{CGRectGetMidX(buttonFrame), CGRectGetMidY(buttonFrame)});
    advance(2);
    EXPECT_EQ(runs, 1);
}

TEST_F(ChatFriendRequestViewTest, StoppingShowsTheOutcome) {
    struct Case {
        bool success;
        bool buttonShownAfter;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.success);
        bar->setUser(peer, "none");
        bar->block = [] {};
        bar->touchButton();
        advance(2);
        bool completed = false;
        bar->stopAnimationWithSuccess(c.success, [&] { completed = true; });
        advance(3);
        EXPECT_TRUE(completed);
        EXPECT_EQ(!bar->button()->isHidden(), c.buttonShownAfter);
        EXPECT_TRUE(bar->animationView()->isHidden());
    }
}

// A request's relation ends the spinner: none fails (the button back);
// "friend" and "requesting" show that relation for the user asked for once
// the tick has played, "friend" then runs its block; others change nothing.
TEST_F(ChatFriendRequestViewTest, AFinishedRequestShowsTheRelationReached) {
    struct Case {
        std::optional<std::string> relation;
        bool spinning;  // the spinner still turns afterwards
        bool buttonShown;
        bool waitingShown;  // "待接受"
        int becameFriends;
        int userAsked;
    };
    for (const Case& c : {Case{std::nullopt, false, true, false, 0, 0}, Case{"friend", false, false, false, 1, 1},
                          Case{"requesting", false, false, true, 0, 1}, Case{"blocked", true, false, false, 0, 0}}) {
        SCOPED_TRACE(c.relation.value_or("(none)"));
        bar->setUser(peer, "none");
        bar->block = [] {};
        bar->touchButton();
        advance(2);
        int friends = 0;
        int asked = 0;
        bar->finishRequest(
            c.relation,
            [&] {
                ++asked;
                return peer;
            },
            [&] { ++friends; });
        advance(3);
        EXPECT_EQ(bar->animationView() && bar->animationView()->superview() && !bar->animationView()->isHidden(),
                  c.spinning);
        EXPECT_EQ(!bar->button()->isHidden(), c.buttonShown);
        EXPECT_EQ(!bar->rightLabel()->isHidden(), c.waitingShown);
        EXPECT_EQ(friends, c.becameFriends);
        EXPECT_EQ(asked, c.userAsked);
    }
}

// Hidden, the bar is transparent and its blur hidden and off; shown, opaque
// with the blur back (where blur is available).
TEST_F(ChatFriendRequestViewTest, ShowingTurnsTheBlurOnAndOff) {
    auto page = std::make_shared<UIView>(CGRect{{0, 0}, {375, 667}});
    page->addSubview(bar);
    bar->installBlurryBackground();
    for (const bool shown : {false, true, false}) {
        SCOPED_TRACE(shown);
        bar->setShown(shown);
        EXPECT_EQ(bar->alpha(), shown ? 1 : 0);
        if (const auto blur = bar->backgroundView()) {
            EXPECT_EQ(blur->isHidden(), !shown);
            EXPECT_EQ(blur->effect() != nullptr, shown);
        }
    }
}

TEST_F(ChatFriendRequestViewTest, ANewRelationRemovesALeftoverSpinner) {
    bar->setUser(peer, "none");
    bar->block = [] {};
    bar->touchButton();
    const auto spinner = bar->animationView();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->superview(), bar);
    bar->setUser(peer, "requesting");
    EXPECT_FALSE(spinner->superview());
}

}  // namespace
