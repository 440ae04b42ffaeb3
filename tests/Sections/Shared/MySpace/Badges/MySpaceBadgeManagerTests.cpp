// The mine tab's named counters: what a change announces, when a rise of the
// chat counter vibrates, and how accessor names map to counter names.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/RootTabBar/ZUNUITabbarController.h"
#include "Platform/AudioToolbox/AudioServices.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "PlatformTest.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

class MySpaceBadgeManagerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        observer = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification, nullptr, nullptr,
            [this](const NSNotification& note) {
                EXPECT_EQ(note.object(), ZUNMySpaceBadgeManager::manager());
                names.push_back(note.userInfo().is_object() ? std::optional<std::string>(note.userInfo().value(
                                                                  ZUNMySpaceBadgeManager::kNameKey, std::string()))
                                                            : std::nullopt);
            });
    }
    std::shared_ptr<NSObject> observer;
    std::vector<std::optional<std::string>> names;  // one per announcement
};

TEST_F(MySpaceBadgeManagerTest, RisesOfTheChatCounterVibrateAfterTheFirstAndEqualValuesAnnounceNothing) {
    struct Step {
        const char* name;
        std::int32_t value;
        bool announced;
        std::size_t vibrationsAfter;
    };
    const Step steps[] = {
        {"chat", 0, false, 0},                              // equal to the start value
        {"chat", 2, true, 0},                               // the first rise after launch is silent
        {"chat", 2, false, 0},                              // equal: nothing
        {"chat", 1, true, 0},                               // lowering never vibrates
        {"chat", 3, true, 1},                               // later rises vibrate
        {"chat", 5, true, 2},                               // 3 to 5 is one rise
        {"message", 1, true, 2},                            // other counters never vibrate
        {"upload", 4, true, 2},  {"message", -1, true, 2},  // stored as given
        {"chat", 5, false, 2},
    };
    auto badges = ZUNMySpaceBadgeManager::manager();
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.name) + " to " + std::to_string(step.value));
        const std::size_t before = names.size();
        badges->setBadgeNumber(step.value, step.name);
        EXPECT_EQ(badges->badgeForName(step.name)->badge, step.value);
        EXPECT_EQ(names.size(), before + (step.announced ? 1 : 0));
        if (step.announced) {
            EXPECT_EQ(names.back(), std::optional<std::string>(step.name));
        }
        EXPECT_EQ(PlatformSystemSounds::vibrationCount(), step.vibrationsAfter);
    }
}

TEST_F(MySpaceBadgeManagerTest, ClearZeroesEveryCounterWithOneUnnamedAnnouncementAndKeepsTheSkip) {
    auto badges = ZUNMySpaceBadgeManager::manager();
    EXPECT_EQ(badges->friendRequestBadge(), 0);  // made on first read
    badges->clear();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], std::nullopt);

    badges->setSystemNotificationBadge(1);
    badges->setPushBadge(1);
    names.clear();
    badges->clear();
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(badges->systemNotificationBadge(), 0);
    EXPECT_EQ(badges->pushBadge(), 0);
    // clear did not use up the silent first rise.
    badges->setChatBadge(1);
    EXPECT_EQ(PlatformSystemSounds::vibrationCount(), 0u);

    badges->suppressNotifications = true;
    names.clear();
    badges->setChatBadge(4);
    badges->clear();
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(PlatformSystemSounds::vibrationCount(), 1u);  // suppressing announcements does not silence
}

TEST_F(MySpaceBadgeManagerTest, AccessorNamesGiveCounterNames) {
    struct Case {
        const char* selector;
        std::optional<std::string> setterName, getterName;
    };
    const Case cases[] = {
        {"setFriendRequestBadge:", "friendRequest", std::nullopt},
        {"chatBadge", std::nullopt, "chat"},
        {"  flowerReceivedBadge\n", std::nullopt, "flowerReceived"},
        {" setSystemNotificationBadge: ", "systemNotification", std::nullopt},
        {"badgeForName:", std::nullopt, std::nullopt},
        {"setChatBadge", std::nullopt, "setChat"},  // no colon: a getter
        {"clear", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(ZUNMySpaceBadgeManager::badgeNameForSetter(c.selector), c.setterName);
        EXPECT_EQ(ZUNMySpaceBadgeManager::badgeNameForGetter(c.selector), c.getterName);
    }
}

}  // namespace
