/*
 * Calls the event methods of two analytics facades and checks what each one records. For
 * GaugewellWrapper the events are read back from the tracker's database through the parser of the
 * fake receiver; for FlurryWrapper they come from the list that Flurry keeps in memory. The
 * fixture turns both into Recorded values and remembers how many it has handed out, so each read
 * returns just the new ones. The large table runs every operation on both facades with one shared
 * expectation, which for the tracker is first turned into text. The remaining tests cover
 * behaviour that differs between the facades, the session records and the static file reports.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "FakeAnalyticsReceiver.h"
#include "General/Additions/NSString+MD5.h"
#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"
#include "SDKs/Analytics/DADatabase.h"
#include "SDKs/Analytics/RIVizodud.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

// A missing user id and an empty one are both hashed as empty text instead of being left out, so
// the rows for both cases expect this digest.
const std::string kEmptyMD5 = "d41d8cd98f00b204e9800998ecf8427e";

// The common form in which events of both services are compared. The tracker side has no notion of
// a timed event here and always fills in false.
struct Recorded {
    std::string name;
    Json parameters;  // null: none
    bool timed = false;
};

// GoogleTest builds a new fixture object for each test, so both counters start at 0. The helpers
// therefore rely on both services having no earlier events when a test begins.
class AnalyticsFacadesTest : public PlatformTest {
protected:
    void SetUp() override {
        // The base set-up runs first so that the sandbox is there before the tracker is started.
        // The Flurry session has to be open before a test logs anything, because newFlurryEvents
        // expects each event to lie inside a session.
        PlatformTest::SetUp();
        GaugewellWrapper::setup();
        Flurry::startSession(FlurryWrapper::kFlurryAPIKey);
    }
    // The tracker's queued work finishes before the sandbox goes.
    void TearDown() override {
        // The block is empty because only the wait matters. Both waits have to come before the
        // base tear-down, or pending work could still use the database when its directory is
        // removed.
        GaugewellWrapper::tracker()->performAndWait([](DADatabase*) {});
        GaugewellWrapper::tracker()->waitForGroup();
        PlatformTest::TearDown();
    }

    // What each facade recorded since the last call.
    // The event records stored by the tracker since the last call (session
    // lines left out), read back as the receiver reads them.
    std::vector<Recorded> newTrackerEvents() {
        std::vector<Recorded> result;
        // Counts all event records, including those skipped. With three events handed out earlier
        // and four in the store, the first three are passed over and one is returned.
        std::size_t seen = 0;
        for (const auto& record : trackerRecords()) {
            // Records of other types are skipped before the count goes up, so a session line never
            // shifts the position of an event.
            if (record["dataType"] != "e") continue;
            if (seen++ < trackerSeen_) continue;
            // Stays null when the record has no attributes, which matches the null that a table
            // row uses for "no parameters".
            Json attributes;
            // The record is an ordered_json and the expectations are Json, so the attributes cross
            // over by way of their text.
            if (record.contains("attributes")) attributes = Json::parse(record["attributes"].dump());
            result.push_back({record["eventId"].get<std::string>(), attributes, false});
        }
        // This is the total and not an increment, since every call reads the store from the
        // beginning.
        trackerSeen_ = seen;
        return result;
    }
    static std::vector<nlohmann::ordered_json> trackerRecords() {
        std::vector<nlohmann::ordered_json> records;
        // The database is read inside the tracker's own block through a second connection to the
        // same path. Nothing is removed, so a test may call this again and get the earlier records
        // too.
        GaugewellWrapper::tracker()->performAndWait([&](DADatabase* store) {
            // A fatal assertion needs a function that returns void. Inside the lambda it is
            // allowed, but it leaves the lambda alone: the helper then returns an empty list and
            // the test goes on to its own checks.
            ASSERT_TRUE(store);
            auto db = Database::databaseWithPath(store->path());
            ASSERT_TRUE(db->open());
            // The order matters: newTrackerEvents skips by position, and the tests compare events
            // in the sequence in which they were logged.
            auto rs = db->executeQuery("SELECT json_str FROM events ORDER BY event_id");
            // A failed query gives a null result set, and the loop then does not run.
            while (rs && rs->next()) {
                const std::string line = rs->stringForColumn(0).value_or("");
                // The parser gets the line without its last character. For an empty line size() -
                // 1 wraps round to the largest value, and substr then returns an empty string
                // instead of throwing.
                auto parsed = FakeAnalyticsReceiver::parseLine(line.substr(0, line.size() - 1));
                EXPECT_TRUE(parsed) << line;
                // A line that cannot be parsed has already failed the test; it is skipped because
                // the lines below dereference the result.
                if (!parsed) continue;
                // An empty text means that the record keeps the format; otherwise the text names
                // the violation and appears in the failure message.
                EXPECT_EQ(FakeAnalyticsReceiver::formatViolation(*parsed), "") << line;
                records.push_back(*parsed);
            }
        });
        return records;
    }
    // The parameters as the record carries them: every value as its text.
    static Json asRecorded(const Json& parameters) {
        // Null passes through unchanged, so an event without parameters is still compared with
        // null and not with an empty object.
        if (!parameters.is_object()) return parameters;
        Json texts = Json::object();
        for (const auto& [key, value] : parameters.items()) {
            // Strings are taken out with get, since dump would put quotes around them. Booleans
            // become "1" or "0", and numbers their decimal text: true gives "1" and 0x263A gives
            // "9786".
            texts[key] = value.is_string()    ? value.get<std::string>()
                         : value.is_boolean() ? std::string(value.get<bool>() ? "1" : "0")
                                              : value.dump();
        }
        return texts;
    }
    std::vector<Recorded> newFlurryEvents() {
        const auto events = Flurry::recordedEvents();
        std::vector<Recorded> result;
        // Starts at the first event not yet handed out, so earlier rows of the table do not show
        // up again.
        for (std::size_t i = flurrySeen_; i < events.size(); ++i) {
            // Ending a timed event is recorded as another kind and would fail here. A test that
            // ends one has to read Flurry::recordedEvents() itself.
            EXPECT_EQ(events[i].kind, Flurry::RecordedEvent::Kind::Event);
            EXPECT_TRUE(events[i].inSession);
            // An event without parameters becomes a null Json, the same form that the table and
            // the tracker side use.
            result.push_back({events[i].name, events[i].parameters ? *events[i].parameters : Json(), events[i].timed});
        }
        flurrySeen_ = events.size();
        return result;
    }

private:
    std::size_t trackerSeen_ = 0;
    std::size_t flurrySeen_ = 0;
};

// Only the size matters to the logging methods, so the image carries no pixels. The levels need
// both sides to reach the limit: 750 × 1334 is level 1, while 749 × 1334 drops to level 2 although
// its height is enough. A null image is reported like the smallest level.
std::shared_ptr<UIImage> imageOfPoints(double width, double height) {
    return std::make_shared<UIImage>(CGSize{width, height}, 1);
}

// One row: an operation called the same way on both facades and the event it
// must record (none: the event is dropped).
struct EventCase {
    std::string label;
    std::function<void()> onGaugewell;
    std::function<void()> onFlurry;
    // Without a name the call must leave no event on either service.
    std::optional<std::string> name;
    Json parameters;  // null: no parameters
    bool timedOnFlurry = false;
};

// Turns one generic lambda into two calls, one for each facade. The facades are used through
// static methods, so an empty type_identity object is enough to tell the lambda which class to
// call. Both closures copy the lambda, because they are stored in the table and run long after
// this function has returned.
template <typename Call>
EventCase row(std::string label, Call call, std::optional<std::string> name, Json parameters = Json(),
              bool timedOnFlurry = false) {
    return {std::move(label),
            [call] { call(std::type_identity<GaugewellWrapper>{}); },
            [call] { call(std::type_identity<FlurryWrapper>{}); },
            std::move(name),
            std::move(parameters),
            timedOnFlurry};
}

// Pastes the call behind the class name taken from the tag, so the operation must exist under the
// same name in both classes. Commas in the arguments do no harm, as they stand inside the
// parentheses of the call. Capturing by value copies locals such as fileError into the row.
#define FACADE(op) [=](auto f) { decltype(f)::type::op; }

TEST_F(AnalyticsFacadesTest, EveryEventOfTheVocabularyOnBothFacades) {
    // These device values end up in the static file error reports. They are fixed so that the
    // reports can be compared whole; the machine identifier "iPhone7,2" is expected back as the
    // model name "iPhone 6".
    PlatformDevice::setIdentifierForVendor("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    PlatformDevice::setSystemVersion("9.3");
    PlatformDevice::setMachineIdentifier("iPhone7,2");
    // Only the localized description of this error reaches a report, as the text of its "error"
    // field.
    const auto fileError = NSError::errorWithDomain(NSCocoaErrorDomain, NSFileWriteOutOfSpaceError,
                                                    Json{{NSLocalizedDescriptionKey, "The disk is full."}});
    // The fields that every static file report carries. The version is 0 here because this test
    // registers no version provider.
    const Json errorReportBase = {
        {"deviceId", "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"},
        {"appVersion", "1.0.0|build:1"},
        {"iOSVersion", "9.3"},
        {"staticFileVersion", 0},
        {"model", "iPhone 6"},
    };
    // Adds the fields that depend on the call. A missing path or a null error leaves its key out
    // altogether, unlike most text parameters of the other events, which are sent as "".
    auto errorReport = [&](std::optional<std::string> path, bool withError) {
        Json report = errorReportBase;
        if (path) report["filePath"] = *path;
        if (withError) report["error"] = "The disk is full.";
        return report;
    };

    // The emoji rows pack up to four UTF-16 units into one integer, the first unit lowest. "😀" is
    // the pair D83D, DE00 and so gives 0xDE00D83D; of "abcde" the units of a to d count, giving
    // 0x0064006300620061. Durations are rounded to whole seconds with halves going up: 2.5 gives
    // 3, 2.49 gives 2 and 10.5 gives 11. Rows without a name cover input for which the event is
    // dropped, such as an empty page title or a missing user id.
    const std::vector<EventCase> cases = {
        row("find friend quick action", FACADE(logHomeScreenActionToFindFriendViewController()),
            "3D_HOMESCREEN_FIND_FRIEND"),
        row("last forum quick action", FACADE(logHomeScreenActionToLastVisitedGameForumByGameId("12", "论坛")),
            "3D_HOMESCREEN_LAST_VISITED_GAME_FORUM", Json{{"gameId", "12"}, {"name", "论坛"}}),
        row("last forum without name is dropped", FACADE(logHomeScreenActionToLastVisitedGameForumByGameId("12", "")),
            std::nullopt),
        row("last forum without id is dropped",
            FACADE(logHomeScreenActionToLastVisitedGameForumByGameId(std::nullopt, "x")), std::nullopt),
        row("private message share", FACADE(logPrivateMsgPercentageWithUid("42", {"kdlw", "prxe"})),
            "PRIVATE_MSG_PERCENTAGE", Json{{"games", "kdlw,prxe"}, {"uid", MD5Digest("42")}}),
        row("private message share without games", FACADE(logPrivateMsgPercentageWithUid("42", {})),
            "PRIVATE_MSG_PERCENTAGE", Json{{"uid", MD5Digest("42")}}),
        row("discovery banner", FACADE(logDiscoveryBannerWithGameCode("kdlw", "web", "标题")), "PV_DISCOVERY_BANNER",
            Json{{"game_code", "kdlw"}, {"entry_type", "web"}, {"entry_title", "标题"}}),
        row("discovery column", FACADE(logDiscoveryColumnWithGameCode(std::nullopt, "", "t")), "PV_DISCOVERY_COLUMN",
            Json{{"game_code", ""}, {"entry_type", ""}, {"entry_title", "t"}}),
        row("zone banner", FACADE(logZoneBannerWithGameCode("g", "e", "t")), "PV_ZONE_BANNER",
            Json{{"game_code", "g"}, {"entry_type", "e"}, {"entry_title", "t"}}),
        row("zone column", FACADE(logZoneColumnWithGameCode("g", "e", "t")), "PV_ZONE_COLUMN",
            Json{{"game_code", "g"}, {"entry_type", "e"}, {"entry_title", "t"}}),
        row("banner and column by key name", FACADE(logBannerAndColumnWithKeyName("home_strip", "g", "e", "t")),
            "PV_HOME_STRIP", Json{{"game_code", "g"}, {"entry_type", "e"}, {"entry_title", "t"}}),
        row("see more", FACADE(logDiscoverySeeMoreEventWithEntryType("news", std::nullopt)), "PV_DISCOVERY_SEE_MORE",
            Json{{"entry_type", "news"}, {"entry_title", ""}}),
        row("entrance", FACADE(logEntranceEvent("friends", Json{{"from", "tab"}, {"n", 2}})), "PV_ENTRANCE_FRIENDS",
            Json{{"from", "tab"}, {"n", 2}}),
        row("zone more games", FACADE(logZoneMoreGameEventWithGameCode("")), "PV_ZONE_MORE_GAMES",
            Json{{"game_code", ""}}),
        row("discovery video without title", FACADE(logDiscoveryVideosEventWithTitle(std::nullopt)),
            "PV_DISCOVERY_VIDEO", Json{{"title", ""}}),
        row("share button", FACADE(logShareButtonPressEventWithTitle("t", "https://x.test/a", std::nullopt, 3)),
            "PV_SHARE_BUTTON", Json{{"title", "t"}, {"url", "https://x.test/a"}, {"type", ""}, {"snsType", 3}}),
        row("user homepage with missing guest", FACADE(logUserHomePageEventWithGuestUid(std::nullopt, "7")),
            "USER_HOMEPAGE", Json{{"other_uid", kEmptyMD5}, {"my_uid", MD5Digest("7")}}),
        row("private message button", FACADE(logPrivateMsgButtonEventWithGuestUid("8", "7")), "PRIVATE_MSG_ON_OTHER",
            Json{{"other_uid", MD5Digest("8")}, {"my_uid", MD5Digest("7")}}),
        row("reply and like tab", FACADE(logReplyAndLikeTabEventWithUid("7")), "REPLY_LIKE_TAB",
            Json{{"uid", MD5Digest("7")}}),
        row("system message tab", FACADE(logSystemMsgTabEventWithUid("")), "SYSTEM_MSG_TAB", Json{{"uid", kEmptyMD5}}),
        row("private message tab", FACADE(logPrivateMsgTabEventWithUid("7")), "PRIVATE_MSG_TAB",
            Json{{"uid", MD5Digest("7")}}),
        row("long press back", FACADE(logLongPressBackEventInPage("设置")), "LONGPRESS_BACK_BUTTON",
            Json{{"pageTitle", "设置"}}),
        row("search action is timed on the outside service", FACADE(logSearchActionWithType("game", "首页")),
            "PV_SEARCH_ACTION", Json{{"type", "game"}, {"pageTitle", "首页"}}, true),
        row("search action with empty title is dropped", FACADE(logSearchActionWithType("game", "")), std::nullopt),
        row("find friend setting", FACADE(logGoingToFindFriendSettingEventWhenGuideIsShowing(true)),
            "PRESS_SETTING_IN_FIND_FRIEND", Json{{"showingGuide", true}}),
        row("peek display wall", FACADE(logPeekEventInDisplayWallWithName("w", "", "save")), "3D_PEEK_DISPLAY_WALL",
            Json{{"wallName", "w"}, {"photoUrl", ""}, {"previewAction", "save"}}),
        row("peek discovery", FACADE(logPeekEventInDiscoveryWithVCTitle("d")), "3D_PEEK_DISCOVERY",
            Json{{"title", "d"}}),
        row("peek special area", FACADE(logPeekEventInSpecialAreaWithVCTitle(std::nullopt)), "3D_PEEK_SPECIALAREA",
            Json{{"title", ""}}),
        row("peek other homepage role", FACADE(logPeekEventInOtherHomePageMoreRole()),
            "3D_PEEK_OTHERHOMEPAGE_MORE_ROLE"),
        row("emoticon in private message", FACADE(logRevAvEventInPMWithId("105", "[笑]")), "PM_REVAV",
            Json{{"id", "105"}, {"text", "[笑]"}}),
        row("uploaded image at the top level", FACADE(logUploadedImage(imageOfPoints(750, 1334), "avatar")),
            "PV_SEND_IMAGE", Json{{"level", "Level 1 (>=750 * 1334)"}, {"type", "avatar"}}),
        row("uploaded image one point narrower", FACADE(logUploadedImage(imageOfPoints(749, 1334), "wall")),
            "PV_SEND_IMAGE", Json{{"level", "Level 2 (>=375 * 667)"}, {"type", "wall"}}),
        row("uploaded image without type", FACADE(logUploadedImage(imageOfPoints(400, 700), std::nullopt)),
            "PV_SEND_IMAGE", Json{{"level", "Level 2 (>=375 * 667)"}, {"type", ""}}),
        row("private message image", FACADE(logPMImage(imageOfPoints(10, 10))), "PM_IMAGE",
            Json{{"level", "Level 5 (>=0 * 0)"}}),
        row("private message without image", FACADE(logPMImage(nullptr)), "PM_IMAGE",
            Json{{"level", "Level 5 (>=0 * 0)"}}),
        row("flower ranking", FACADE(logPresentFlowerRankingList()), "PV_FLOWER_RANKING"),
        row("user home from ranking", FACADE(logUserHomepageFromPresentFlowerRankingList()), "PV_FR_USER_HOME"),
        row("ranking from discovery", FACADE(logPresentFlowerRankingListFromDiscovery()), "PV_FR_FROM_DISCOVERY"),
        row("flower from board", FACADE(logSendFlowerAtPresentFlowerRankingList()), "FR_SEND_FLOWER_FROM_BOARD"),
        row("flower from home", FACADE(logSendFLowerAtUserHomepage()), "FR_SEND_FLOWER_FROM_HOME"),
        row("static file missing", FACADE(logErrorOfStaticFileMissing("html/a.html")), "ERROR_STATIC_FILE_MISSING",
            errorReport("html/a.html", false)),
        row("static file copy error", FACADE(logErrorOfStaticFileCopyError("config/a.json", fileError)),
            "ERROR_STATIC_FILE_COPY_ERROR", errorReport("config/a.json", true)),
        row("static file bundle copy error", FACADE(logErrorOfStaticFileBundleCopyError(std::nullopt, fileError)),
            "ERROR_STATIC_FILE_BUNDLE_COPY_ERROR", errorReport(std::nullopt, true)),
        row("unchanged static file copy error", FACADE(logCopyErrorOfNONewStaticFilesAtPath("u9-res/x", nullptr)),
            "ERROR_STATIC_FILE_NOT_MODIFIED_COPY_ERROR", errorReport("u9-res/x", false)),
        row("static file report with its own name", FACADE(logErrorOfStaticFile("p", "MY_ERROR", fileError)),
            "MY_ERROR", errorReport("p", true)),
        row("my voice", FACADE(logMyVoice()), "PV_MY_VOICE"),
        row("voice recorded, half rounds up", FACADE(logVoiceRecordedWithDuration(2.5, true)), "MY_VOICE_RECORDING",
            Json{{"duration", 3}, {"upload", 1}}),
        row("voice recorded, below half rounds down", FACADE(logVoiceRecordedWithDuration(2.49, false)),
            "MY_VOICE_RECORDING", Json{{"duration", 2}, {"upload", 0}}),
        row("voice played", FACADE(logVoicePlayedWithUserId("7", 10.5)), "USER_HOME_VOICE_PLAYBACK",
            Json{{"uid", MD5Digest("7")}, {"duration", 11}}),
        row("voice played without user is dropped", FACADE(logVoicePlayedWithUserId("", 1)), std::nullopt),
        row("gallery viewed", FACADE(logGalleryViewedWithUserId("7", 4)), "USER_HOME_GALLERY",
            Json{{"uid", MD5Digest("7")}, {"position", 4}}),
        row("gallery without user is dropped", FACADE(logGalleryViewedWithUserId(std::nullopt, 4)), std::nullopt),
        row("voice avatar touched", FACADE(logMyVoiceAvatarTouchedWithUser(true)), "MY_VOICE_AVATAR_TOUCH",
            Json{{"type", "avatar"}}),
        row("voice more button touched", FACADE(logMyVoiceAvatarTouchedWithUser(false)), "MY_VOICE_AVATAR_TOUCH",
            Json{{"type", "more_btn"}}),
        row("screenshot", FACADE(logScreenShotFromViewController("ZUNDiscoveryViewController", true, false)),
            "SCREENSHOT",
            Json{{"from", "ZUNDiscoveryViewController"}, {"hasSentToFriend", true}, {"hasSentToGameForum", false}}),
        row("screenshot without class is dropped", FACADE(logScreenShotFromViewController(std::nullopt, true, true)),
            std::nullopt),
        row("emoji in private message", FACADE(logEmojiInPM("😀")), "PM_EMOJI",
            Json{{"str", "😀"}, {"code_point", 0xDE00D83DLL}}),
        row("one-unit emoji in comment", FACADE(logEmojiInComment("☺")), "COMMENT_EMOTICON_EMOJI",
            Json{{"str", "☺"}, {"code_point", 0x263A}}),
        row("emoji longer than four units", FACADE(logEmojiInGameForumPost("abcde")), "THREAD_EMOTICON_EMOJI",
            Json{{"str", "abcde"}, {"code_point", 0x0064006300620061LL}}),
        row("empty emoji is dropped", FACADE(logEmojiInPM("")), std::nullopt),
        row("static emoticon in private message", FACADE(logStaticRevavInPM("#105")), "PM_REVAV_STATIC",
            Json{{"id", 105}}),
        row("static emoticon in comment after blanks", FACADE(logStaticRevavInComment(" \n#-7x")),
            "COMMENT_EMOTICON_REVAV", Json{{"id", -7}}),
        row("static emoticon without number", FACADE(logStaticRevavInGameForumPost("#abc")), "THREAD_EMOTICON_REVAV"),
        row("static emoticon missing is dropped", FACADE(logStaticRevavInPM(std::nullopt)), std::nullopt),
        row("page view", FACADE(logPVForEveryVCWithTitle("发现")), "iOS_PV_GENERIC", Json{{"title", "发现"}}),
        row("page view without title", FACADE(logPVForEveryVCWithTitle(std::nullopt)), "iOS_PV_GENERIC",
            Json{{"title", "other"}}),
        row("page view with empty title", FACADE(logPVForEveryVCWithTitle("")), "iOS_PV_GENERIC",
            Json{{"title", "other"}}),
        row("new line-up", FACADE(logAddNewCollocationInVMRT(false)), "LINEUP", Json{{"l10", "guest"}}),
        row("bookmark removed by a user", FACADE(logBookmarkInVMRT(false, true)), "BOOKMARK",
            Json{{"lineup_l10", "remove-user"}}),
        row("bookmark added by a guest", FACADE(logBookmarkInVMRT(true, false)), "BOOKMARK",
            Json{{"lineup_l10", "add-guest"}}),
        row("line-up page view", FACADE(logPVLineupInVMRT("L9", true)), "PV_LINEUP", Json{{"l10", "L9-user"}}),
    };
#undef FACADE

    // All rows share one fixture, so each pass depends on the earlier ones having collected their
    // events.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.onGaugewell();
        c.onFlurry();
        // Both lists are fetched before the check for dropped events. That way an unexpected event
        // is reported under the row that caused it and does not leak into the next one.
        const auto tracked = newTrackerEvents();
        const auto flurried = newFlurryEvents();
        if (!c.name) {
            EXPECT_TRUE(tracked.empty());
            EXPECT_TRUE(flurried.empty());
            continue;
        }
        // Exactly one event is allowed on each side. The assertion is fatal because the lines
        // below index the first element.
        ASSERT_EQ(tracked.size(), 1u);
        ASSERT_EQ(flurried.size(), 1u);
        EXPECT_EQ(tracked[0].name, *c.name);
        EXPECT_EQ(flurried[0].name, *c.name);
        // The same expectation is used twice: as text for the tracker, and with its original types
        // for Flurry. A value of 3 therefore has to be "3" in the first case and the number 3 in
        // the second.
        EXPECT_EQ(tracked[0].parameters, asRecorded(c.parameters)) << tracked[0].parameters.dump();
        EXPECT_EQ(flurried[0].parameters, c.parameters) << flurried[0].parameters.dump();
        // The timed flag is checked on the Flurry side alone; in the table, the search action is
        // the row that sets it.
        EXPECT_EQ(flurried[0].timed, c.timedOnFlurry);
    }
}

// Numbers that do not fit stop at the limit of the type and do not wrap. 99999999999 fits into 64
// bits and is kept by GaugewellWrapper, while FlurryWrapper ends at 2147483647, the largest 32-bit
// value. The leading "#" is optional, as the negative case shows.
TEST_F(AnalyticsFacadesTest, EmoticonIdsFollowEachFacadesIntegerWidth) {
    EXPECT_EQ(GaugewellWrapper::revavEmoticonEmojiParameter("#99999999999"), (Json{{"id", 99999999999LL}}));
    EXPECT_EQ(FlurryWrapper::revavEmoticonEmojiParameter("#99999999999"), (Json{{"id", 2147483647}}));
    EXPECT_EQ(FlurryWrapper::revavEmoticonEmojiParameter("-99999999999"), (Json{{"id", -2147483648LL}}));
    EXPECT_EQ(GaugewellWrapper::revavEmoticonEmojiParameter("#999999999999999999999"),
              (Json{{"id", 9223372036854775807LL}}));
    // A sign without digits is not a number, so there are no parameters at all rather than an id
    // of 0.
    EXPECT_TRUE(GaugewellWrapper::revavEmoticonEmojiParameter("# -").is_null());
}

// Covers the methods whose effect differs between the facades: GaugewellWrapper records the gender
// as an event, whereas FlurryWrapper stores it in the session state.
TEST_F(AnalyticsFacadesTest, FacadeSpecificPageViewsAndUserData) {
    GaugewellWrapper::logPVOfGameTab("kdlw");
    GaugewellWrapper::logDiscoverTab();
    GaugewellWrapper::logMineTab();
    GaugewellWrapper::setGender("female");
    GaugewellWrapper::setGender("male");
    // None of these three values may record anything. The "f" that Flurry accepts below is not
    // recognised by GaugewellWrapper, which reacts to the full words used above.
    for (const std::optional<std::string>& other :
         {std::optional<std::string>("f"), std::optional<std::string>(""), std::optional<std::string>()}) {
        GaugewellWrapper::setGender(other);
    }
    const auto tracked = newTrackerEvents();
    // Three page views and two genders make five; a sixth event would mean that one of the values
    // in the loop had been logged.
    ASSERT_EQ(tracked.size(), 5u);
    EXPECT_EQ(tracked[0].name, "PV_TAB_GAME");
    EXPECT_EQ(tracked[0].parameters, (Json{{"game_code", "kdlw"}}));
    EXPECT_EQ(tracked[1].name, "PV_TAB_DISCOVERY");
    EXPECT_EQ(tracked[2].name, "PV_TAB_MINE");
    EXPECT_EQ(tracked[3].name, "女");
    EXPECT_TRUE(tracked[3].parameters.is_null());
    EXPECT_EQ(tracked[4].name, "男");

    // The second argument asks for a timed event, which the next call ends under the same name.
    FlurryWrapper::logPVOfGameTab("kdlw", true);
    FlurryWrapper::endTimedEventOfGameTabPVWithGameCode(std::nullopt);
    FlurryWrapper::setGender("f");
    // Read directly, because newFlurryEvents would reject the record that ends the timed event.
    const auto events = Flurry::recordedEvents();
    // Two events after three calls: setting the gender adds none.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "PV_TAB_GAME");
    EXPECT_TRUE(events[0].timed);
    EXPECT_EQ(events[1].kind, Flurry::RecordedEvent::Kind::EndTimedEvent);
    ASSERT_TRUE(events[1].parameters);
    // A missing game code is sent as an empty text and the key stays in place.
    EXPECT_EQ(*events[1].parameters, (Json{{"game_code", ""}}));
    EXPECT_EQ(Flurry::recordedState().gender, "f");
}

TEST_F(AnalyticsFacadesTest, SetupStartsTheTrackerWithKeyVersionAndChannel) {
    const auto tracker = GaugewellWrapper::tracker();
    EXPECT_EQ(tracker->appKey(), "KT-7C3E-A19D25F6C08B");  // from the bundle configuration
    EXPECT_EQ(tracker->appVersion(), "1.0.0");
    EXPECT_EQ(tracker->appChannel(), "AppStore");
    EXPECT_TRUE(tracker->isSessionOpen());
    const auto configuration = RIVizodud::configuration();
    EXPECT_EQ(configuration.eventReceiverURL, "");  // the demo configuration names no receiver
    // Only the length of the two keys is checked, not their content.
    EXPECT_EQ(configuration.batchKey.size(), 16u);
    EXPECT_EQ(configuration.campaignKey.size(), 16u);

    // The order of these calls is the test: the event "X" lies between login and logout and must
    // carry the user id, while what follows the logout must not.
    GaugewellWrapper::loginUser("u1");
    GaugewellWrapper::logEvent("X");
    GaugewellWrapper::logoutUser();
    GaugewellWrapper::setLocation(31.2, 121.5);
    GaugewellWrapper::logPVForEveryVCWithTitle("页面");
    // All records are wanted here, including the session line that newTrackerEvents leaves out.
    const auto records = trackerRecords();
    std::vector<std::string> kinds;
    for (const auto& record : records) {
        // Events are listed by their id and other records by their type, so the session line
        // appears as "s" at the front.
        kinds.push_back(record["dataType"] == "e" ? record["eventId"].get<std::string>()
                                                  : record["dataType"].get<std::string>());
    }
    // The assertion is fatal because the checks below pick records by index: 2 is "X", 4 the
    // location and 5 the page view.
    ASSERT_EQ(kinds,
              (std::vector<std::string>{"s", "da_u_login", "X", "da_u_logout", "da_location", "iOS_PV_GENERIC"}));
    EXPECT_EQ(records[2]["userId"], "u1");
    EXPECT_DOUBLE_EQ(records[4]["latitude"].get<double>(), 31.2);
    // After the logout the id is an empty text; the key itself remains in the record.
    EXPECT_EQ(records[4]["userId"], "");
    // Logging in and out does not start a new session: the last record still has the session id of
    // the first.
    EXPECT_EQ(records[5]["sessionUuid"], records[0]["sessionUuid"]);
}

TEST_F(AnalyticsFacadesTest, StaticFileReportCarriesTheRegisteredPackageVersion) {
    // The facade asks this function for the version when it builds a report. The tracker stores
    // attributes as text, so the integer 17 is expected back as "17".
    ZUNSetStaticFilesVersionProvider([] { return std::int64_t{17}; });
    GaugewellWrapper::logErrorOfStaticFileMissing("html/a.html");
    const auto tracked = newTrackerEvents();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].parameters["staticFileVersion"], "17");
    EXPECT_FALSE(tracked[0].parameters.contains("error"));
    EXPECT_FALSE(tracked[0].parameters.contains("uid"));

    // While someone is logged in, the account layer publishes the user's id.
    ZUNSetLoggedInUserIdForReports("p1");
    // The published id applies to both facades at once. It appears in the report as it was given,
    // whereas the user events in the table above send an MD5 digest.
    GaugewellWrapper::logErrorOfStaticFileMissing("html/a.html");
    FlurryWrapper::logErrorOfStaticFileMissing("html/a.html");
    // Withdraws the id again, so the report that follows has no "uid" key at all.
    ZUNSetLoggedInUserIdForReports(std::nullopt);
    GaugewellWrapper::logErrorOfStaticFileMissing("html/b.html");
    const auto later = newTrackerEvents();
    // The first report was already handed out by the earlier call, which leaves the one made while
    // logged in and the one made afterwards.
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].parameters["uid"], "p1");
    EXPECT_FALSE(later[1].parameters.contains("uid"));
    const auto flurried = newFlurryEvents();
    // Fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(flurried.empty());
    EXPECT_EQ(flurried.back().parameters["uid"], "p1");
}

}  // namespace
