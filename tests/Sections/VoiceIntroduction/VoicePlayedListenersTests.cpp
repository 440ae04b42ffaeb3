#include <gtest/gtest.h>

#include "General/Controls/ZUNEasyHitButton.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceCache.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceManager.h"
#include "Sections/VoiceIntroduction/Recorder/ZUNMySpaceVoicePlayedViewController.h"
#include "VoiceRecorderTestSupport.h"

namespace {

Json listeners(int count) {
    Json records = Json::array();
    for (int i = 0; i < count; ++i) {
        records.push_back(
            {{"_id", "l" + std::to_string(i)}, {"avatar", "http://127.0.0.1:1/a" + std::to_string(i) + ".jpg"}});
    }
    return records;
}

class ZUNMySpaceVoicePlayedTest : public VoiceIntroductionTest {
protected:
    void SetUp() override {
        VoiceIntroductionTest::SetUp();
        logIn(Json{{"_id", "u1"}, {"audio", {{"url", "http://127.0.0.1:1/voice.mp4"}, {"duration", 12.7}}}});
    }
    void open(long total, int records) {
        server.answer("GET", "/user-info/audio/play-records/",
                      Json{{"status", "ok"}, {"count", total}, {"records", listeners(records)}});
        openScreen();
    }
    void openScreen() {
        screen = std::make_shared<ZUNMySpaceVoicePlayedViewController>();
        push(screen);
        ASSERT_TRUE(runUntil([&] { return answered(); }));
        runUntilIdle();
    }
    // The list's answer came: the placeholder left, failed or is empty.
    bool answered() const {
        const auto placeholder = screen->loadingView();
        return placeholder->superview() == nullptr || placeholder->status() != ZUNLoadingView::Loading;
    }
    // What the grid shows: "a" for an avatar, "+" for the more mark.
    std::string items() {
        auto grid = screen->collectionView();
        std::string out;
        const NSInteger count = screen->numberOfItemsInSection(*grid, 0);
        for (NSInteger i = 0; i < count; ++i) {
            auto cell = std::dynamic_pointer_cast<ZUNMySpaceVoicePlayedAvatarCollectionViewCell>(
                screen->cellForItemAtIndexPath(*grid, NSIndexPath::indexPathForItem(i, 0)));
            out += cell && cell->showsMoreIndicator() ? "+" : "a";
        }
        return out;
    }
    size_t listRequests() const {
        size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == "/user-info/audio/play-records/";
        return count;
    }
    std::shared_ptr<ZUNMySpaceVoicePlayedViewController> screen;
};

TEST_F(ZUNMySpaceVoicePlayedTest, TheGridShowsUpToTenAvatarsAndTheMoreMark) {
    struct Case {
        long total;
        int records;
        const char* items;
    };
    const Case cases[] = {
        {3, 3, "aaa"},          {10, 10, "aaaaaaaaaa"},                    // exactly ten: no more mark
        {11, 10, "aaaaaaaaa+"}, {250, 10, "aaaaaaaaa+"}, {15, 4, "aaaa"},  // fewer records than the total: only those
        {9, 9, "aaaaaaaaa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + "/" + std::to_string(c.records));
        open(c.total, c.records);
        EXPECT_EQ(screen->totalCount(), c.total);
        EXPECT_EQ(items(), c.items);
        ASSERT_NE(screen->titleLabel()->attributedText(), nullptr);
        EXPECT_EQ(screen->titleLabel()->attributedText()->string(),
                  "已有 " + std::to_string(c.total) + " 人听到你的声音");
    }
    for (const auto& request : server.requests()) {
        if (request.path != "/user-info/audio/play-records/") continue;
        EXPECT_EQ(request.queryItem("start"), "0");
        EXPECT_EQ(request.queryItem("span"), "10");
    }
}

TEST_F(ZUNMySpaceVoicePlayedTest, ARowOfThreeIsCentredOnTheScreen) {
    open(3, 3);
    const auto layout = screen->flowLayout();
    const double width = UIScreen::mainScreen()->bounds().size.width;
    const double expected =
        std::floor(width - (3 * layout->itemSize().width + 2 * layout->minimumInteritemSpacing())) * 0.5;
    EXPECT_DOUBLE_EQ(layout->sectionInset().left, expected);
    EXPECT_DOUBLE_EQ(layout->sectionInset().right, expected);
}

TEST_F(ZUNMySpaceVoicePlayedTest, NobodyYetShowsTheEmptyTextAboveTheControls) {
    open(0, 2);  // records present, but the count says nobody
    EXPECT_EQ(screen->loadingView()->status(), ZUNLoadingView::Empty);
    EXPECT_FALSE(screen->loadingView()->isHidden());
    EXPECT_EQ(screen->loadingView()->titleLabel()->text(), std::optional<std::string>("还没有人听到你的声音哦"));
    EXPECT_EQ(screen->titleLabel()->attributedText(), nullptr);
    // The bottom controls stay uncovered.
    window->layoutIfNeeded();
    const CGRect placeholder = screen->loadingView()->frame();
    const CGRect duration = screen->durationLabel()->convertRect(screen->durationLabel()->bounds(), screen->view());
    EXPECT_LE(CGRectGetMaxY(placeholder), duration.origin.y);
}

TEST_F(ZUNMySpaceVoicePlayedTest, ABadAnswerFailsAndATapAsksAgain) {
    struct Case {
        const char* what;
        Json envelope;
    };
    const Case cases[] = {
        {"no count", Json{{"status", "ok"}, {"records", listeners(2)}}},
        {"text count", Json{{"status", "ok"}, {"count", "2"}, {"records", listeners(2)}}},
        {"records not a list", Json{{"status", "ok"}, {"count", 2}, {"records", "x"}}},
        {"server error", Json{{"status", "error"}, {"message", "不行"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer("GET", "/user-info/audio/play-records/", c.envelope);
        openScreen();
        EXPECT_EQ(screen->loadingView()->status(), ZUNLoadingView::Failed);
    }
    open(2, 2);
    const auto asked = listRequests();
    server.answer("GET", "/user-info/audio/play-records/", Json{{"status", "error"}});
    screen->loadData();
    ASSERT_TRUE(runUntil([&] { return screen->loadingView()->status() == ZUNLoadingView::Failed; }));
    server.answer("GET", "/user-info/audio/play-records/",
                  Json{{"status", "ok"}, {"count", 2}, {"records", listeners(2)}});
    screen->loadingViewDidTap(*screen->loadingView());
    ASSERT_TRUE(runUntil([&] { return answered(); }));
    runUntilIdle();
    EXPECT_EQ(items(), "aa");
    EXPECT_EQ(listRequests(), asked + 2);
}

TEST_F(ZUNMySpaceVoicePlayedTest, TappingTheMoreMarkLogsNoAndAnAvatarYes) {
    open(20, 10);
    auto grid = screen->collectionView();
    screen->didSelectItemAtIndexPath(*grid, NSIndexPath::indexPathForItem(9, 0));
    screen->didSelectItemAtIndexPath(*grid, NSIndexPath::indexPathForItem(0, 0));
    const auto logged = flurryEvents("MY_VOICE_AVATAR_TOUCH");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0]["type"], "more_btn");
    EXPECT_EQ(logged[1]["type"], "avatar");
}

TEST_F(ZUNMySpaceVoicePlayedTest, PlaysTheProfilesVoiceAndATapStopsIt) {
    open(1, 1);
    EXPECT_EQ(screen->durationLabel()->text(), std::optional<std::string>("12''"));
    const auto stopImage = UIImage::imageNamed("btn_record_stop_normal");
    const auto playImage = UIImage::imageNamed("btn_record_play_normal");
    ASSERT_NE(stopImage, nullptr);
    ASSERT_NE(playImage, nullptr);

    // No clip can be fetched from the profile's URL: the failure brings the
    // controls back to rest.
    screen->playButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(screen->playButton()->imageForState(UIControlStateNormal), stopImage);
    ASSERT_TRUE(waitWithClock([&] {
        return !screen->activityIndicatorView()->isAnimating() &&
               screen->playButton()->imageForState(UIControlStateNormal) == playImage;
    }));
    EXPECT_EQ(screen->durationLabel()->text(), std::optional<std::string>("12''"));

    // A clip in the cache plays at once, counts the seconds up, and a second
    // tap stops it with the full length back.
    const auto manager = ZUNVoiceManager::manager();
    ASSERT_TRUE(PlatformMicrophone::feedTone(440, 4, -6));
    ASSERT_TRUE(manager->setup());
    ASSERT_TRUE(manager->beginRecordingWithProgress(nullptr, nullptr));
    advance(3);
    manager->endRecording(nullptr);
    ZUNVoiceCache::cache()->storeVoice(manager->recordedVoice(), NSURL::URLWithString("http://127.0.0.1:1/voice.mp4"),
                                       false);
    screen->playButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(manager->isPlaying());
    EXPECT_FALSE(screen->activityIndicatorView()->isAnimating());
    advance(2.1);
    EXPECT_EQ(screen->durationLabel()->text(), std::optional<std::string>("2''"));
    screen->playButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(manager->isPlaying());
    EXPECT_EQ(screen->playButton()->imageForState(UIControlStateNormal), playImage);
    EXPECT_EQ(screen->durationLabel()->text(), std::optional<std::string>("12''"));
}

TEST_F(ZUNMySpaceVoicePlayedTest, ReRecordingAsksAndStopsThePlaybackBeforeTheOwnerHears) {
    open(1, 1);
    bool playingWhenAsked = true;
    int retries = 0;
    screen->setRetryBlock([&] {
        ++retries;
        playingWhenAsked = ZUNVoiceManager::manager()->isPlaying();
    });
    screen->retryButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(PlatformAlertRecorder::shownAlerts().back().title,
              std::optional<std::string>("旧的录音将被覆盖，确定重录？"));
    ASSERT_TRUE(tapAlertButton("取消"));
    EXPECT_EQ(retries, 0);
    screen->retryButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(tapAlertButton("重录"));
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(playingWhenAsked);
}

}  // namespace
