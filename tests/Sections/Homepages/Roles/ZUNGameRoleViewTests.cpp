// Role cards on their circle: how many show, the rotation to a tapped role
// (directions, end places, texts after), the more card, the pressed mask and
// taps during a rotation; and the all-roles pop-up.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AppWindowTestDelegate.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Homepages/Roles/ZUNGameRoleView.h"
#include "Sections/Homepages/Roles/ZUNOthersHomepageMoreRoleViewController.h"
#include "Sections/Shared/Homepages/Model/ZUNBaseRoleModel.h"

namespace {

constexpr double kRoleTestPi = std::numbers::pi;

CGFloat roleTestUnits(CGFloat n) {
    return UIScreen::mainScreen()->bounds().size.width * n / 720.0;
}

std::vector<ZUNGameRoleViewRole> makeRoles(int count, int onBoardIndex = -1) {
    std::vector<ZUNGameRoleViewRole> roles;
    for (int i = 0; i < count; ++i) {
        auto role = std::make_shared<ZUNBaseRoleModel>();
        role->name = "role" + std::to_string(i);
        role->levelString = "Lv" + std::to_string(i);
        role->server = "server" + std::to_string(i);
        roles.push_back({role, i == onBoardIndex});
    }
    return roles;
}

class GameRoleView : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->makeKeyAndVisible();
        const CGFloat side = UIScreen::mainScreen()->bounds().size.width;
        view = ZUNGameRoleView::create(CGRectMake(0, 0, side, side));
        window->addSubview(view);
    }
    void show(int count, int onBoardIndex = -1) {
        view->setRolesInfo(makeRoles(count, onBoardIndex));
        window->layoutIfNeeded();
    }
    // Where a card at the angle stands, in the view.
    CGPoint placeOf(double angle) const {
        const CGPoint c = CGPointMake(CGRectGetMidX(view->bounds()), CGRectGetMidY(view->bounds()));
        const CGFloat r = roleTestUnits(364) / 2;
        return CGPointMake(c.x + r * std::cos(angle), c.y + r * std::sin(angle));
    }
    std::shared_ptr<CALayer> card(int i) const { return view->roleLayers()[static_cast<std::size_t>(i)]; }
    void tapCard(int i) {
        PlatformTouchSimulator touch(window);
        touch.tap(view->convertPoint(card(i)->position(), window));
    }
    void expectAt(int cardIndex, double angle) {
        const CGPoint at = card(cardIndex)->position();
        const CGPoint want = placeOf(angle);
        EXPECT_NEAR(at.x, want.x, 1e-6) << "card " << cardIndex;
        EXPECT_NEAR(at.y, want.y, 1e-6) << "card " << cardIndex;
    }
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<ZUNGameRoleView> view;
};

}  // namespace

TEST_F(GameRoleView, CardsShownForTheRoleCount) {
    struct Case {
        int roles;
        int cards;
        bool more;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{3, 3, false}, Case{4, 4, true}, Case{6, 4, true}}) {
        SCOPED_TRACE(c.roles);
        view = ZUNGameRoleView::create(window->bounds());
        window->addSubview(view);
        show(c.roles);
        EXPECT_EQ(view->roleCount(), c.cards);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(card(i)->isHidden(), i >= c.cards) << i;
        EXPECT_EQ(view->hasMoreRole(), c.more);
        EXPECT_EQ(view->nicknameLabel()->text().value_or(""), c.roles ? "role0" : "");
        if (c.more) {
            EXPECT_EQ(card(3)->contentsGravity(), "center");
            EXPECT_EQ(view->moreRoleLayerRect(), card(3)->frame());
        } else {
            EXPECT_EQ(view->moreRoleLayerRect(), CGRectZero);
        }
        view->removeFromSuperview();
    }
}

TEST_F(GameRoleView, BadgeFollowsOnBoard) {
    show(3, 0);
    EXPECT_FALSE(view->upBangTextField()->isHidden());
    view->updateTextInfo(makeRoles(2)[1]);
    EXPECT_TRUE(view->upBangTextField()->isHidden());
    EXPECT_EQ(view->nicknameLabel()->text(), "role1");
    view->updateTextInfo(std::nullopt);  // nothing changes
    EXPECT_EQ(view->nicknameLabel()->text(), "role1");
    EXPECT_EQ(view->upBangTextField()->delegate(), view);
    EXPECT_FALSE(view->textFieldShouldBeginEditing(view->upBangTextField()));
}

TEST_F(GameRoleView, ThreeRolesTurnCounterClockwiseToTheTappedCard) {
    show(3);
    expectAt(0, 3 * kRoleTestPi / 2);
    expectAt(1, 3 * kRoleTestPi / 4);
    expectAt(2, kRoleTestPi / 4);
    tapCard(1);
    EXPECT_TRUE(view->isRotating());
    // Halfway the top card has moved left of the top (towards lower left),
    // and the texts still show the former role.
    advance(0.25);
    const CGPoint middle = card(0)->presentationLayer()->position();
    EXPECT_LT(middle.x, placeOf(3 * kRoleTestPi / 2).x);
    EXPECT_EQ(view->nicknameLabel()->text(), "role0");
    advance(0.3);
    EXPECT_FALSE(view->isRotating());
    expectAt(1, 3 * kRoleTestPi / 2);
    expectAt(2, 3 * kRoleTestPi / 4);
    expectAt(0, kRoleTestPi / 4);
    EXPECT_EQ(view->roles()[2][0].role, card(1));
    EXPECT_EQ(view->nicknameLabel()->text(), "role1");
    const CATransform3D top = card(1)->transform();
    EXPECT_NEAR(top.m11, 1.3, 1e-9);
    EXPECT_NEAR(card(0)->transform().m11, 1, 1e-9);
}

TEST_F(GameRoleView, FourRolesKeepTheMoreCardByName) {
    show(5);
    int more = 0;
    view->showMoreAction = [&] { ++more; };
    tapCard(1);
    advance(0.6);
    // Lower-left to the top; the former top to the lower right, the bottom
    // card to the lower left, the more card to the bottom.
    expectAt(1, 3 * kRoleTestPi / 2);
    expectAt(0, kRoleTestPi / 4);
    expectAt(2, 3 * kRoleTestPi / 4);
    expectAt(3, kRoleTestPi / 2);
    EXPECT_EQ(view->moreRoleLayerRect(), card(3)->frame());
    tapCard(3);
    advance(0.6);
    EXPECT_EQ(more, 1);
    expectAt(3, kRoleTestPi / 2);  // nothing turned
    EXPECT_EQ(view->nicknameLabel()->text(), "role1");
}

TEST_F(GameRoleView, TwoRolesAndOneRole) {
    show(2);
    tapCard(1);
    advance(0.6);
    expectAt(1, 3 * kRoleTestPi / 2);
    expectAt(0, kRoleTestPi / 2);
    EXPECT_EQ(view->nicknameLabel()->text(), "role1");

    view = ZUNGameRoleView::create(window->bounds());
    window->addSubview(view);
    show(1);
    tapCard(0);
    EXPECT_FALSE(view->isRotating());
    expectAt(0, 3 * kRoleTestPi / 2);
}

TEST_F(GameRoleView, TapsWhileTurningAreIgnored) {
    show(3);
    tapCard(1);
    advance(0.2);
    // The cards keep their model places until the turn ends: a tap on card 2
    // there starts no second turn from the half-updated angles.
    tapCard(2);
    advance(0.4);
    EXPECT_FALSE(view->isRotating());
    expectAt(1, 3 * kRoleTestPi / 2);
    expectAt(2, 3 * kRoleTestPi / 4);
    expectAt(0, kRoleTestPi / 4);
    EXPECT_EQ(view->nicknameLabel()->text(), "role1");
    // Settled, the next tap turns again.
    tapCard(2);
    advance(0.6);
    expectAt(2, 3 * kRoleTestPi / 2);
    EXPECT_EQ(view->nicknameLabel()->text(), "role2");
}

TEST_F(GameRoleView, PressingShowsTheMaskUntilLiftedOrCancelled) {
    show(3);
    const auto mask = card(2)->sublayers().front();
    PlatformTouchSimulator press(window);
    press.down(view->convertPoint(card(2)->position(), window));
    EXPECT_FALSE(mask->isHidden());
    EXPECT_EQ(view->currentSelect(), 2);
    press.cancel();
    EXPECT_TRUE(mask->isHidden());
    EXPECT_EQ(view->currentSelect(), -1);

    PlatformTouchSimulator top(window);
    top.down(view->convertPoint(card(0)->position(), window));
    EXPECT_TRUE(card(0)->sublayers().front()->isHidden());
    top.up();
    EXPECT_FALSE(view->isRotating());
}

class MoreRolePopUp : public GameRoleView {
protected:
    void SetUp() override {
        GameRoleView::SetUp();
        AppWindowTestDelegate::install(window);
    }
};

TEST_F(MoreRolePopUp, ListsEveryRoleAndClosesAfterItsAnimation) {
    std::weak_ptr<ZUNOthersHomepageMoreRoleViewController> weak;
    {
        auto popUp = ZUNOthersHomepageMoreRoleViewController::initWithRoles(makeRoles(5, 2), {"#112233", "#445566"});
        weak = popUp;
        popUp->show();
    }
    auto popUp = weak.lock();
    ASSERT_TRUE(popUp);  // alive on the window without the opener
    EXPECT_EQ(popUp->view()->superview(), window);
    EXPECT_EQ(popUp->view()->frame(), window->bounds());
    EXPECT_DOUBLE_EQ(popUp->scale(), 2.0);
    EXPECT_DOUBLE_EQ(popUp->animation(), 0.3);
    advance(0.3);
    EXPECT_DOUBLE_EQ(popUp->view()->alpha(), 1);
    auto& list = *popUp->collectionView();
    list.layoutIfNeeded();
    EXPECT_EQ(list.numberOfSections(), 5);
    EXPECT_EQ(list.contentInset().top, roleTestUnits(88));
    EXPECT_EQ(list.contentInset().bottom, roleTestUnits(70));
    const auto first = std::dynamic_pointer_cast<ZUNOtherHomepageMoreRoleCell>(
        list.cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->frame().size.height, roleTestUnits(520), 1e-6);
    EXPECT_NEAR(first->frame().origin.y, roleTestUnits(42), 1e-6);
    EXPECT_EQ(first->gameRoleView()->nicknameLabel()->text(), "role0");
    EXPECT_EQ(first->gameRoleView()->roleCount(), 1);
    EXPECT_FALSE(first->gameRoleView()->hasMoreRole());
    EXPECT_TRUE(first->gameRoleView()->upBangTextField()->isHidden());
    // Only the role on a board shows the badge, in the game's order.
    for (NSInteger section = 0; section < 5; ++section) {
        const auto row = std::dynamic_pointer_cast<ZUNOtherHomepageMoreRoleCell>(
            popUp->cellForItemAtIndexPath(list, NSIndexPath::indexPathForItem(0, section)));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->gameRoleView()->nicknameLabel()->text(), "role" + std::to_string(section));
        EXPECT_EQ(row->gameRoleView()->upBangTextField()->isHidden(), section != 2) << section;
    }
    // The rows' discs take the game's colours; the view the second one.
    EXPECT_EQ(first->gameRoleView()->backgroundLevel2()->colors().size(), 2u);

    EXPECT_FALSE(popUp->closeButton()->isHidden());
    popUp->closeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(0.2);
    EXPECT_EQ(popUp->view()->superview(), window);  // still leaving
    popUp.reset();
    advance(0.2);
    EXPECT_TRUE(weak.expired());
}

TEST_F(MoreRolePopUp, AsAPreviewItHasNoCloseButtonUntilCommitted) {
    auto popUp = ZUNOthersHomepageMoreRoleViewController::initWithRoles(makeRoles(4), {});
    popUp->setHiddenClose(true);
    popUp->view();
    EXPECT_TRUE(popUp->closeButton()->isHidden());
    popUp->setHiddenClose(false);
    popUp->show();
    EXPECT_FALSE(popUp->closeButton()->isHidden());
    EXPECT_EQ(popUp->view()->superview(), window);
}

TEST_F(GameRoleView, ColoursNeedTwoAndPaintTheMoreCard) {
    show(4);
    const auto defaults = view->backgroundLevel2()->colors();
    view->setGradientColors({"#112233"});
    EXPECT_EQ(view->backgroundLevel2()->colors(), defaults);
    EXPECT_FALSE(card(3)->backgroundColor());
    view->setGradientColors({"#112233", "#445566"});
    EXPECT_NE(view->backgroundLevel2()->colors(), defaults);
    ASSERT_TRUE(card(3)->backgroundColor());
    EXPECT_EQ(*card(3)->backgroundColor(), view->backgroundLevel2()->colors()[1]);
}
