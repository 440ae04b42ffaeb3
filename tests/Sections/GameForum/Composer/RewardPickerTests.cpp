#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../../Support/PlatformTest.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostRewardFlowerViewController.h"
#include "Sections/GameForum/Model/ZUNGameForumConfigModel.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"

namespace {

using Picker = ZUNGameForumPostRewardFlowerViewController;

// The picker on screen for a logged-in user holding `flowers`.
class RewardPicker : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = "u1";
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void hold(std::int64_t flowers) { ZUNPresentManager::manager()->updateServerFlowerCount(flowers, "u1"); }
    std::shared_ptr<Picker> open(std::int64_t choice) {
        auto picker = Picker::initWithPickedFlowerCount(choice);
        picker->setFlowerCountPickedBlock([this](std::int64_t count) { picked.push_back(count); });
        window->setRootViewController(picker);
        runUntilIdle();
        window->layoutIfNeeded();
        return picker;
    }
    static std::vector<std::string> titles(const Picker& picker) {
        std::vector<std::string> out;
        for (const auto& button : picker.flowerButtons())
            out.push_back(button->titleForState(UIControlStateNormal).value_or(""));
        return out;
    }
    static std::vector<std::int64_t> selected(const Picker& picker) {
        std::vector<std::int64_t> out;
        for (std::size_t i = 0; i < picker.flowerButtons().size(); ++i)
            if (picker.flowerButtons()[i]->isSelected()) out.push_back(picker.flowerCountOptions()[i]);
        return out;
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::vector<std::int64_t> picked;
};

// The default options in two columns and three rows, with "不悬赏" alone on
// the left of the last row; the balance in the header.
TEST_F(RewardPicker, DefaultOptionsInTwoColumns) {
    hold(50);
    auto picker = open(0);
    ASSERT_EQ(picker->flowerCountOptions(), (std::vector<std::int64_t>{1, 5, 10, 20, 0}));
    EXPECT_EQ(titles(*picker).back(), "不悬赏");
    EXPECT_NE(titles(*picker).front().find('1'), std::string::npos);
    EXPECT_EQ(picker->currentFlowerCountLabel()->text(), "50");
    const auto& buttons = picker->flowerButtons();
    const auto frame = [&](std::size_t i) { return buttons[i]->frame(); };
    EXPECT_EQ(frame(0).origin.y, frame(1).origin.y);
    EXPECT_LT(frame(0).origin.x, frame(1).origin.x);
    EXPECT_GT(frame(2).origin.y, frame(0).origin.y);
    EXPECT_EQ(frame(2).origin.x, frame(0).origin.x);
    EXPECT_GT(frame(4).origin.y, frame(2).origin.y);
    EXPECT_EQ(frame(4).origin.x, frame(0).origin.x);
    EXPECT_GT(picker->rulesLabel()->frame().origin.y, CGRectGetMaxY(frame(4)));
    EXPECT_EQ(selected(*picker), (std::vector<std::int64_t>{0}));
}

// Counts above the balance are disabled and dimmed; a choice above the
// balance comes back as no reward; a choice not offered selects nothing.
TEST_F(RewardPicker, TheBalanceLimitsTheChoice) {
    const auto sheet = ZUNGameForumStyleSheet::currentStyleSheet();
    const struct {
        std::int64_t flowers;
        std::int64_t choice;
        std::vector<bool> enabled;
        std::vector<std::int64_t> selected;
        std::int64_t picked;
    } cases[] = {
        {7, 0, {true, true, false, false, true}, {0}, 0},   {7, 20, {true, true, false, false, true}, {0}, 0},
        {7, 5, {true, true, false, false, true}, {5}, 5},   {50, 3, {true, true, true, true, true}, {}, 3},
        {0, 1, {false, false, false, false, true}, {0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flowers) + " flowers, choice " + std::to_string(c.choice));
        hold(c.flowers);
        auto picker = open(c.choice);
        EXPECT_EQ(picker->pickedFlowerCount(), c.picked);
        EXPECT_EQ(selected(*picker), c.selected);
        for (std::size_t i = 0; i < c.enabled.size(); ++i) {
            const auto& button = picker->flowerButtons()[i];
            EXPECT_EQ(button->isEnabled(), c.enabled[i]) << i;
            const auto layer = button->layer();
            if (button->isSelected()) {
                EXPECT_DOUBLE_EQ(layer->borderWidth(), 2 * sheet->lengthOf1px());
                EXPECT_EQ(layer->borderColor(), sheet->colorOfRedTint()->CGColor());
            } else if (!c.enabled[i]) {
                EXPECT_DOUBLE_EQ(layer->borderWidth(), sheet->lengthOf1px());
                EXPECT_EQ(layer->borderColor(),
                          sheet->colorOfDarkText()
                              ->colorWithAlphaComponent(sheet->hollowButtonDisableTextColorAlpha())
                              ->CGColor());
            } else {
                EXPECT_EQ(layer->borderColor(), sheet->colorOfDarkText()->CGColor());
            }
        }
    }
}

// A tap on an enabled count selects it and reports it, again when tapped
// again; a disabled count cannot be tapped.
TEST_F(RewardPicker, TapsReportTheCount) {
    hold(7);
    auto picker = open(0);
    const auto& buttons = picker->flowerButtons();
    EXPECT_TRUE(PlatformTouchSimulator::tap(buttons[1]));
    runUntilIdle();
    EXPECT_EQ(selected(*picker), (std::vector<std::int64_t>{5}));
    EXPECT_TRUE(PlatformTouchSimulator::tap(buttons[1]));
    PlatformTouchSimulator::tap(buttons[3]);
    runUntilIdle();
    EXPECT_EQ(picked, (std::vector<std::int64_t>{5, 5}));
    EXPECT_EQ(picker->pickedFlowerCount(), 5);
}

// A configuration that lists 0 itself gets no second 0, its 0 staying where
// the configuration puts it.
TEST_F(RewardPicker, AConfiguredZeroStaysInPlace) {
    hold(50);
    auto config = ZUNGameForumConfigModel::currentModel();
    ASSERT_NE(config, nullptr);
    config->rewardFlowerOptions = {0, 2, 8};
    auto picker = open(0);
    EXPECT_EQ(picker->flowerCountOptions(), (std::vector<std::int64_t>{0, 2, 8}));
    EXPECT_EQ(titles(*picker).front(), "不悬赏");
    EXPECT_EQ(selected(*picker), (std::vector<std::int64_t>{0}));
}

}  // namespace
