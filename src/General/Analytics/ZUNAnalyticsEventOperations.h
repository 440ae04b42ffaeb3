#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"

class UIImage;

// The event vocabulary both analytics facades share. GaugewellWrapper and
// FlurryWrapper derive from this template with themselves as Facade and so
// offer every operation below with the same event names and parameters; each
// facade hands the finished event to its own service through
// Facade::recordEvent(name, parameters, timed).
//
// Value rules:
// - normalised text: a text of at least one character, otherwise "" (a
//   missing value included);
// - required text: the event is dropped unless the value is a text of at
//   least one character;
// - hashed id: the MD5 (32 lower-case hexadecimal digits) of the normalised
//   user id, so a missing id is sent as the MD5 of "".
//
// All operations are class-level, return nothing and report no failure; they
// are called on the main thread and return at once.
template <typename Facade>
class ZUNAnalyticsEventOperations {
public:
    using Text = std::optional<std::string>;

    ZUNAnalyticsEventOperations() = delete;

    // Home-screen quick actions.
    static void logHomeScreenActionToFindFriendViewController();
    // Both values are required texts.
    static void logHomeScreenActionToLastVisitedGameForumByGameId(const Text& gameId, const Text& forumName);

    // "games": the game codes joined by "," (left out for no games); "uid": hashed id.
    static void logPrivateMsgPercentageWithUid(const Text& uid, const std::vector<std::string>& gameCodes);

    // Banners and columns: "PV_" and the upper-cased key name, with
    // "game_code", "entry_type" and "entry_title" as normalised texts.
    static void logDiscoveryBannerWithGameCode(const Text& gameCode, const Text& entryType, const Text& entryTitle);
    static void logDiscoveryColumnWithGameCode(const Text& gameCode, const Text& entryType, const Text& entryTitle);
    static void logZoneBannerWithGameCode(const Text& gameCode, const Text& entryType, const Text& entryTitle);
    static void logZoneColumnWithGameCode(const Text& gameCode, const Text& entryType, const Text& entryTitle);
    static void logBannerAndColumnWithKeyName(const std::string& keyName, const Text& gameCode, const Text& entryType,
                                              const Text& entryTitle);
    static void logDiscoverySeeMoreEventWithEntryType(const Text& entryType, const Text& entryTitle);
    // "PV_ENTRANCE_" and the upper-cased entrance name; the parameters as given
    // (a JSON object, or null for none).
    static void logEntranceEvent(const std::string& entranceName, const Json& parameters);
    static void logZoneMoreGameEventWithGameCode(const Text& gameCode);
    static void logDiscoveryVideosEventWithTitle(const Text& title);
    static void logShareButtonPressEventWithTitle(const Text& title, const Text& URL, const Text& type,
                                                  std::uint64_t snsType);

    // User pages and message tabs (ids are hashed).
    static void logUserHomePageEventWithGuestUid(const Text& guestUid, const Text& ownerUid);
    static void logPrivateMsgButtonEventWithGuestUid(const Text& guestUid, const Text& ownerUid);
    static void logReplyAndLikeTabEventWithUid(const Text& uid);
    static void logSystemMsgTabEventWithUid(const Text& uid);
    static void logPrivateMsgTabEventWithUid(const Text& uid);

    static void logLongPressBackEventInPage(const Text& pageTitle);
    // Both values are required texts; a timed event where the service has them.
    static void logSearchActionWithType(const Text& type, const Text& title);
    static void logGoingToFindFriendSettingEventWhenGuideIsShowing(bool showingGuide);

    // Peeks.
    static void logPeekEventInDisplayWallWithName(const Text& wallName, const Text& photoUrl,
                                                  const Text& previewAction);
    static void logPeekEventInDiscoveryWithVCTitle(const Text& title);
    static void logPeekEventInSpecialAreaWithVCTitle(const Text& title);
    static void logPeekEventInOtherHomePageMoreRole();

    static void logRevAvEventInPMWithId(const Text& emoticonId, const Text& text);
    // "level": the image's size level (see imageSizeStringForImage).
    static void logUploadedImage(const std::shared_ptr<UIImage>& image, const Text& uploadType);
    static void logPMImage(const std::shared_ptr<UIImage>& image);

    // Flower rankings.
    static void logPresentFlowerRankingList();
    static void logUserHomepageFromPresentFlowerRankingList();
    static void logPresentFlowerRankingListFromDiscovery();
    static void logSendFlowerAtPresentFlowerRankingList();
    static void logSendFLowerAtUserHomepage();

    // Static-file error reports: the file, the device, the user, the app and
    // package versions and the error's description (see logErrorOfStaticFile).
    static void logErrorOfStaticFileMissing(const Text& filePath);
    static void logErrorOfStaticFileCopyError(const Text& filePath, const NSErrorPtr& error);
    static void logErrorOfStaticFileBundleCopyError(const Text& filePath, const NSErrorPtr& error);
    static void logCopyErrorOfNONewStaticFilesAtPath(const Text& filePath, const NSErrorPtr& error);
    static void logErrorOfStaticFile(const Text& filePath, const std::string& eventName, const NSErrorPtr& error);

    // Voice and gallery; durations are rounded to whole seconds, halves away from zero.
    static void logMyVoice();
    static void logVoiceRecordedWithDuration(double seconds, bool uploaded);
    // The user id is a required text.
    static void logVoicePlayedWithUserId(const Text& userId, double seconds);
    static void logGalleryViewedWithUserId(const Text& userId, std::int64_t startIndex);
    static void logMyVoiceAvatarTouchedWithUser(bool avatar);

    // "from": the controller's class name; nothing is logged without one.
    static void logScreenShotFromViewController(const Text& controllerClassName, bool hasSentToFriend,
                                                bool hasSentToGameForum);

    // Emoji and emoticons; the text is required.
    static void logEmojiInPM(const Text& emoji);
    static void logStaticRevavInPM(const Text& emoticonTag);
    static void logStaticRevavInComment(const Text& emoticonTag);
    static void logEmojiInComment(const Text& emoji);
    static void logStaticRevavInGameForumPost(const Text& emoticonTag);
    static void logEmojiInGameForumPost(const Text& emoji);

    // The page view every screen records when its view loads: "title", or
    // "other" without one.
    static void logPVForEveryVCWithTitle(const Text& title);

    // Line-up tools.
    static void logAddNewCollocationInVMRT(bool isLogin);
    static void logBookmarkInVMRT(bool added, bool isLogin);
    static void logPVLineupInVMRT(const Text& lineupId, bool isLogin);

    // Helpers of the operations above.
    // "Level <n> (>=<name>)" from the image's area in points; a missing image
    // counts as 0 x 0. None only for a negative area.
    static std::optional<std::string> imageSizeStringForImage(const std::shared_ptr<UIImage>& image);
    // {"str": the text, "code_point": its first up to four UTF-16 units, unit i
    // shifted left by 16 x i}.
    static Json emojiParameter(const std::string& emoji);
    // {"id": the first integer of the text, after blanks, line ends and "#"};
    // null when there is none.
    static Json revavEmoticonEmojiParameter(const std::string& text);
    // "user" or "guest".
    static std::string stringFromLoginState(bool isLogin);
};

// The installed static-files version carried by the static-file error
// reports. The static-files manager sits above the facades (it reports
// through them), so it registers this when it is created; until then the
// reports carry 0.
void ZUNSetStaticFilesVersionProvider(std::function<std::int64_t()> provider);

// The logged-in user's id carried by the static-file error reports ("uid"),
// none while nobody is logged in. The reports are made on background queues,
// so the account layer (which sits above the facades) publishes the id here
// from the main thread whenever the login or the profile changes.
void ZUNSetLoggedInUserIdForReports(std::optional<std::string> userId);
std::optional<std::string> ZUNLoggedInUserIdForReports();
