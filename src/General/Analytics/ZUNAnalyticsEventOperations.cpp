#include "General/Analytics/ZUNAnalyticsEventOperations.h"

#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "General/Additions/NSString+Enhanced.h"
#include "General/Additions/NSString+MD5.h"
#include "General/Additions/UIDeviceHardware.h"
#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformUTF8.h"
#include "Platform/UIKit/UIImage.h"

namespace {

using Text = std::optional<std::string>;

bool isValidText(const Text& value) {
    return !zun_isEmpty(value);
}

std::string normalisedText(const Text& value) {
    return isValidText(value) ? *value : std::string();
}

std::string hashedId(const Text& uid) {
    return MD5Digest(normalisedText(uid));
}

// Whole seconds, halves away from zero; a duration that is not finite is 0.
std::int64_t roundedSeconds(double seconds) {
    return std::isfinite(seconds) ? JsonNumber::integerFromReal(std::round(seconds)) : 0;
}

std::mutex& staticFilesVersionMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<std::int64_t()>& staticFilesVersionProvider() {
    static std::function<std::int64_t()> provider;
    return provider;
}

std::mutex& loggedInUserIdMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& loggedInUserIdForReports() {
    static std::optional<std::string> userId;
    return userId;
}

std::int64_t installedStaticFilesVersion() {
    std::function<std::int64_t()> provider;
    {
        std::lock_guard<std::mutex> lock(staticFilesVersionMutex());
        provider = staticFilesVersionProvider();
    }
    return provider ? provider() : 0;
}

std::string infoText(const char* key) {
    const Json value = NSBundle::mainBundle()->objectForInfoDictionaryKey(key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

struct ImageSizeLevel {
    std::int64_t level;
    std::int64_t smallestArea;
    const char* name;
};

// Skips blanks, line ends and "#", then reads an optionally signed decimal
// integer, saturating at the bounds of I; none when no digit follows.
template <typename I>
std::optional<I> scanEmoticonId(std::string_view text) {
    static const NSCharacterSet skipped =
        NSCharacterSet::whitespaceAndNewlineCharacterSet().setByAddingCharactersInString("#");
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        const char32_t c = PlatformUTF8::decodeNext(text, next);
        if (!skipped.characterIsMember(c)) break;
        i = next;
    }
    const auto scan = PlatformNumberText::scanInteger(text, i);
    if (!scan.hasDigits) return std::nullopt;
    constexpr I max = std::numeric_limits<I>::max();
    constexpr I min = std::numeric_limits<I>::min();
    if (scan.value > static_cast<std::int64_t>(max)) return max;
    if (scan.value < static_cast<std::int64_t>(min)) return min;
    return static_cast<I>(scan.value);
}

}  // namespace

void ZUNSetStaticFilesVersionProvider(std::function<std::int64_t()> provider) {
    std::lock_guard<std::mutex> lock(staticFilesVersionMutex());
    staticFilesVersionProvider() = std::move(provider);
}

void ZUNSetLoggedInUserIdForReports(std::optional<std::string> userId) {
    std::lock_guard<std::mutex> lock(loggedInUserIdMutex());
    loggedInUserIdForReports() = std::move(userId);
}

std::optional<std::string> ZUNLoggedInUserIdForReports() {
    std::lock_guard<std::mutex> lock(loggedInUserIdMutex());
    return loggedInUserIdForReports();
}

// Every operation ends in F::recordEvent(name, parameters, timed); null
// parameters stand for none.

template <typename F>
void ZUNAnalyticsEventOperations<F>::logHomeScreenActionToFindFriendViewController() {
    F::recordEvent("3D_HOMESCREEN_FIND_FRIEND", Json(), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logHomeScreenActionToLastVisitedGameForumByGameId(const Text& gameId,
                                                                                       const Text& forumName) {
    if (!isValidText(gameId) || !isValidText(forumName)) return;
    F::recordEvent("3D_HOMESCREEN_LAST_VISITED_GAME_FORUM", Json{{"gameId", *gameId}, {"name", *forumName}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPrivateMsgPercentageWithUid(const Text& uid,
                                                                    const std::vector<std::string>& gameCodes) {
    Json parameters = Json::object();
    if (!gameCodes.empty()) {
        std::string games;
        for (std::size_t i = 0; i < gameCodes.size(); ++i) {
            if (i > 0) games += ",";
            games += gameCodes[i];
        }
        parameters["games"] = games;
    }
    parameters["uid"] = hashedId(uid);
    F::recordEvent("PRIVATE_MSG_PERCENTAGE", parameters, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logDiscoveryBannerWithGameCode(const Text& gameCode, const Text& entryType,
                                                                    const Text& entryTitle) {
    logBannerAndColumnWithKeyName("discovery_banner", gameCode, entryType, entryTitle);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logDiscoveryColumnWithGameCode(const Text& gameCode, const Text& entryType,
                                                                    const Text& entryTitle) {
    logBannerAndColumnWithKeyName("discovery_column", gameCode, entryType, entryTitle);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logZoneBannerWithGameCode(const Text& gameCode, const Text& entryType,
                                                               const Text& entryTitle) {
    logBannerAndColumnWithKeyName("zone_banner", gameCode, entryType, entryTitle);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logZoneColumnWithGameCode(const Text& gameCode, const Text& entryType,
                                                               const Text& entryTitle) {
    logBannerAndColumnWithKeyName("zone_column", gameCode, entryType, entryTitle);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logBannerAndColumnWithKeyName(const std::string& keyName, const Text& gameCode,
                                                                   const Text& entryType, const Text& entryTitle) {
    F::recordEvent("PV_" + uppercaseString(keyName),
                   Json{{"game_code", normalisedText(gameCode)},
                        {"entry_type", normalisedText(entryType)},
                        {"entry_title", normalisedText(entryTitle)}},
                   false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logDiscoverySeeMoreEventWithEntryType(const Text& entryType,
                                                                           const Text& entryTitle) {
    F::recordEvent("PV_DISCOVERY_SEE_MORE",
                   Json{{"entry_type", normalisedText(entryType)}, {"entry_title", normalisedText(entryTitle)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logEntranceEvent(const std::string& entranceName, const Json& parameters) {
    F::recordEvent("PV_ENTRANCE_" + uppercaseString(entranceName), parameters, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logZoneMoreGameEventWithGameCode(const Text& gameCode) {
    F::recordEvent("PV_ZONE_MORE_GAMES", Json{{"game_code", normalisedText(gameCode)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logDiscoveryVideosEventWithTitle(const Text& title) {
    F::recordEvent("PV_DISCOVERY_VIDEO", Json{{"title", normalisedText(title)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logShareButtonPressEventWithTitle(const Text& title, const Text& URL,
                                                                       const Text& type, std::uint64_t snsType) {
    F::recordEvent("PV_SHARE_BUTTON",
                   Json{{"title", normalisedText(title)},
                        {"url", normalisedText(URL)},
                        {"type", normalisedText(type)},
                        {"snsType", snsType}},
                   false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logUserHomePageEventWithGuestUid(const Text& guestUid, const Text& ownerUid) {
    F::recordEvent("USER_HOMEPAGE", Json{{"other_uid", hashedId(guestUid)}, {"my_uid", hashedId(ownerUid)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPrivateMsgButtonEventWithGuestUid(const Text& guestUid, const Text& ownerUid) {
    F::recordEvent("PRIVATE_MSG_ON_OTHER", Json{{"other_uid", hashedId(guestUid)}, {"my_uid", hashedId(ownerUid)}},
                   false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logReplyAndLikeTabEventWithUid(const Text& uid) {
    F::recordEvent("REPLY_LIKE_TAB", Json{{"uid", hashedId(uid)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logSystemMsgTabEventWithUid(const Text& uid) {
    F::recordEvent("SYSTEM_MSG_TAB", Json{{"uid", hashedId(uid)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPrivateMsgTabEventWithUid(const Text& uid) {
    F::recordEvent("PRIVATE_MSG_TAB", Json{{"uid", hashedId(uid)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logLongPressBackEventInPage(const Text& pageTitle) {
    F::recordEvent("LONGPRESS_BACK_BUTTON", Json{{"pageTitle", normalisedText(pageTitle)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logSearchActionWithType(const Text& type, const Text& title) {
    if (!isValidText(type) || !isValidText(title)) return;
    F::recordEvent("PV_SEARCH_ACTION", Json{{"type", *type}, {"pageTitle", *title}}, true);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logGoingToFindFriendSettingEventWhenGuideIsShowing(bool showingGuide) {
    F::recordEvent("PRESS_SETTING_IN_FIND_FRIEND", Json{{"showingGuide", showingGuide}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPeekEventInDisplayWallWithName(const Text& wallName, const Text& photoUrl,
                                                                       const Text& previewAction) {
    F::recordEvent("3D_PEEK_DISPLAY_WALL",
                   Json{{"wallName", normalisedText(wallName)},
                        {"photoUrl", normalisedText(photoUrl)},
                        {"previewAction", normalisedText(previewAction)}},
                   false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPeekEventInDiscoveryWithVCTitle(const Text& title) {
    F::recordEvent("3D_PEEK_DISCOVERY", Json{{"title", normalisedText(title)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPeekEventInSpecialAreaWithVCTitle(const Text& title) {
    F::recordEvent("3D_PEEK_SPECIALAREA", Json{{"title", normalisedText(title)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPeekEventInOtherHomePageMoreRole() {
    F::recordEvent("3D_PEEK_OTHERHOMEPAGE_MORE_ROLE", Json(), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logRevAvEventInPMWithId(const Text& emoticonId, const Text& text) {
    F::recordEvent("PM_REVAV", Json{{"id", normalisedText(emoticonId)}, {"text", normalisedText(text)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logUploadedImage(const std::shared_ptr<UIImage>& image, const Text& uploadType) {
    const auto level = imageSizeStringForImage(image);
    if (!level || level->empty()) return;
    F::recordEvent("PV_SEND_IMAGE", Json{{"level", *level}, {"type", normalisedText(uploadType)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPMImage(const std::shared_ptr<UIImage>& image) {
    const auto level = imageSizeStringForImage(image);
    if (!level || level->empty()) return;
    F::recordEvent("PM_IMAGE", Json{{"level", *level}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPresentFlowerRankingList() {
    F::recordEvent("PV_FLOWER_RANKING", Json(), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logUserHomepageFromPresentFlowerRankingList() {
    F::recordEvent("PV_FR_USER_HOME", Json(), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPresentFlowerRankingListFromDiscovery() {
    F::recordEvent("PV_FR_FROM_DISCOVERY", Json(), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logSendFlowerAtPresentFlowerRankingList() {
    F::recordEvent("FR_SEND_FLOWER_FROM_BOARD", Json(), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logSendFLowerAtUserHomepage() {
    F::recordEvent("FR_SEND_FLOWER_FROM_HOME", Json(), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logErrorOfStaticFileMissing(const Text& filePath) {
    logErrorOfStaticFile(filePath, "ERROR_STATIC_FILE_MISSING", nullptr);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logErrorOfStaticFileCopyError(const Text& filePath, const NSErrorPtr& error) {
    logErrorOfStaticFile(filePath, "ERROR_STATIC_FILE_COPY_ERROR", error);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logErrorOfStaticFileBundleCopyError(const Text& filePath,
                                                                         const NSErrorPtr& error) {
    logErrorOfStaticFile(filePath, "ERROR_STATIC_FILE_BUNDLE_COPY_ERROR", error);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logCopyErrorOfNONewStaticFilesAtPath(const Text& filePath,
                                                                          const NSErrorPtr& error) {
    logErrorOfStaticFile(filePath, "ERROR_STATIC_FILE_NOT_MODIFIED_COPY_ERROR", error);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logErrorOfStaticFile(const Text& filePath, const std::string& eventName,
                                                          const NSErrorPtr& error) {
    Json parameters = Json::object();
    if (filePath) parameters["filePath"] = *filePath;
    if (const auto deviceId = PlatformDevice::identifierForVendor()) parameters["deviceId"] = *deviceId;
    if (const auto userId = ZUNLoggedInUserIdForReports()) parameters["uid"] = *userId;
    parameters["appVersion"] = infoText("CFBundleShortVersionString") + "|build:" + infoText("CFBundleVersion");
    parameters["iOSVersion"] = PlatformDevice::systemVersion();
    parameters["staticFileVersion"] = installedStaticFilesVersion();
    parameters["model"] = UIDeviceHardware::platformString();
    if (error) parameters["error"] = error->localizedDescription();
    F::recordEvent(eventName, parameters, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logMyVoice() {
    F::recordEvent("PV_MY_VOICE", Json(), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logVoiceRecordedWithDuration(double seconds, bool uploaded) {
    F::recordEvent("MY_VOICE_RECORDING",
                   Json{{"duration", roundedSeconds(seconds)}, {"upload", std::int64_t{uploaded ? 1 : 0}}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logVoicePlayedWithUserId(const Text& userId, double seconds) {
    if (!isValidText(userId)) return;
    F::recordEvent("USER_HOME_VOICE_PLAYBACK", Json{{"uid", MD5Digest(*userId)}, {"duration", roundedSeconds(seconds)}},
                   false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logGalleryViewedWithUserId(const Text& userId, std::int64_t startIndex) {
    if (!isValidText(userId)) return;
    F::recordEvent("USER_HOME_GALLERY", Json{{"uid", MD5Digest(*userId)}, {"position", startIndex}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logMyVoiceAvatarTouchedWithUser(bool avatar) {
    F::recordEvent("MY_VOICE_AVATAR_TOUCH", Json{{"type", avatar ? "avatar" : "more_btn"}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logScreenShotFromViewController(const Text& controllerClassName,
                                                                     bool hasSentToFriend, bool hasSentToGameForum) {
    if (!isValidText(controllerClassName)) return;
    F::recordEvent("SCREENSHOT",
                   Json{{"from", *controllerClassName},
                        {"hasSentToFriend", hasSentToFriend},
                        {"hasSentToGameForum", hasSentToGameForum}},
                   false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logEmojiInPM(const Text& emoji) {
    if (isValidText(emoji)) F::recordEvent("PM_EMOJI", emojiParameter(*emoji), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logStaticRevavInPM(const Text& emoticonTag) {
    if (isValidText(emoticonTag)) F::recordEvent("PM_REVAV_STATIC", revavEmoticonEmojiParameter(*emoticonTag), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logStaticRevavInComment(const Text& emoticonTag) {
    if (isValidText(emoticonTag)) {
        F::recordEvent("COMMENT_EMOTICON_REVAV", revavEmoticonEmojiParameter(*emoticonTag), false);
    }
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logEmojiInComment(const Text& emoji) {
    if (isValidText(emoji)) F::recordEvent("COMMENT_EMOTICON_EMOJI", emojiParameter(*emoji), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logStaticRevavInGameForumPost(const Text& emoticonTag) {
    if (isValidText(emoticonTag)) {
        F::recordEvent("THREAD_EMOTICON_REVAV", revavEmoticonEmojiParameter(*emoticonTag), false);
    }
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logEmojiInGameForumPost(const Text& emoji) {
    if (isValidText(emoji)) F::recordEvent("THREAD_EMOTICON_EMOJI", emojiParameter(*emoji), false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPVForEveryVCWithTitle(const Text& title) {
    F::recordEvent("iOS_PV_GENERIC", Json{{"title", isValidText(title) ? *title : std::string("other")}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logAddNewCollocationInVMRT(bool isLogin) {
    F::recordEvent("LINEUP", Json{{"l10", stringFromLoginState(isLogin)}}, false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logBookmarkInVMRT(bool added, bool isLogin) {
    F::recordEvent("BOOKMARK",
                   Json{{"lineup_l10", std::string(added ? "add" : "remove") + "-" + stringFromLoginState(isLogin)}},
                   false);
}

template <typename F>
void ZUNAnalyticsEventOperations<F>::logPVLineupInVMRT(const Text& lineupId, bool isLogin) {
    F::recordEvent("PV_LINEUP", Json{{"l10", lineupId.value_or("") + "-" + stringFromLoginState(isLogin)}}, false);
}

template <typename F>
std::optional<std::string> ZUNAnalyticsEventOperations<F>::imageSizeStringForImage(
    const std::shared_ptr<UIImage>& image) {
    // Made once per facade, on first use (thread-safe), largest area first.
    static const std::array<ImageSizeLevel, 5> levels = {{
        {1, 1000500, "750 * 1334"},
        {2, 250125, "375 * 667"},
        {3, 54000, "180 * 300"},
        {4, 2500, "50 * 50"},
        {5, 0, "0 * 0"},
    }};
    double area = 0;
    if (image) {
        const CGSize size = image->size();
        area = std::trunc(static_cast<double>(size.width) * static_cast<double>(size.height));
    }
    for (const auto& row : levels) {
        if (static_cast<double>(row.smallestArea) <= area) {
            return "Level " + std::to_string(row.level) + " (>=" + row.name + ")";
        }
    }
    return std::nullopt;
}

template <typename F>
Json ZUNAnalyticsEventOperations<F>::emojiParameter(const std::string& emoji) {
    const std::u16string units = utf16FromUTF8(emoji);
    std::uint64_t codePoint = 0;
    for (std::size_t i = 0; i < units.size() && i < 4; ++i) {
        codePoint |= static_cast<std::uint64_t>(units[i]) << (16 * i);
    }
    return Json{{"str", emoji}, {"code_point", static_cast<std::int64_t>(codePoint)}};
}

template <typename F>
Json ZUNAnalyticsEventOperations<F>::revavEmoticonEmojiParameter(const std::string& text) {
    const auto number = scanEmoticonId<typename F::EmoticonId>(text);
    if (!number) return Json();
    return Json{{"id", *number}};
}

template <typename F>
std::string ZUNAnalyticsEventOperations<F>::stringFromLoginState(bool isLogin) {
    return isLogin ? "user" : "guest";
}

template class ZUNAnalyticsEventOperations<GaugewellWrapper>;
template class ZUNAnalyticsEventOperations<FlurryWrapper>;
