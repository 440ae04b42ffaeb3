#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

class CSSearchableItemAttributeSet;
class NSNotification;
class NSUserActivity;
class UIImage;
class UIViewController;

// The key of one indexed item: its domain and what the domain needs to open
// it. uniqueIdentifier() is the compact JSON text of
// {"domainIdentifier", "data"}; the same item always gives the same text.
class ZUNSearchableItemModel : public ZUNBaseModel {
public:
    std::optional<std::string> domainIdentifier;
    Json data;

    ZUNSearchableItemModel() = default;
    ZUNSearchableItemModel(std::string domain, Json data)
        : domainIdentifier(std::move(domain)), data(std::move(data)) {}
    ZUNSearchableItemModel(const ZUNSearchableItemModel&) = default;
    ~ZUNSearchableItemModel() override;
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    std::string uniqueIdentifier() const;
};

// What the index reads of the content it indexes; the sections hand their
// models over in these forms.
struct ZUNSearchGame {  // a publisher game ("/games/" element)
    std::optional<std::string> identifier, name, genre, period, desc, icon;
    // From a "games" element: "_id", "name", "genre", "period", "desc", "icon".
    static ZUNSearchGame fromJSON(const Json& game);
};
struct ZUNSearchZone {
    std::optional<std::string> code, name, icon;
};
struct ZUNSearchVideo {
    std::optional<std::string> videoId, name, desc, type, videoURL, coverURL;
    std::optional<double> duration;
    std::optional<long> watchedCount;
};
struct ZUNSearchArticle {
    std::optional<std::string> title, type, thumbURL, shareURL;
    Json entry;
    std::optional<double> duration;
};

// The app's content in the system's search index: the publisher's games, the
// player's zones, articles and videos seen, and up to 20 chat partners; the
// article being read is the current user activity. A tapped result or a
// continued activity comes back through handleIndexedUserActivity, which
// opens the item's screen over whatever is on screen.
//
// manager() answers null on systems before 9.0 (every call then does
// nothing). Main thread only, except thumbnails, which are scaled and encoded
// on a global queue and handed back on the main queue.
class ZUNSearchManager : public NSObject {
public:
    static std::shared_ptr<ZUNSearchManager> manager();
    ZUNSearchManager();
    ~ZUNSearchManager() override;

    std::shared_ptr<NSUserActivity> userActivity;
    double delayTimeForStartup = 5;

    // What the index needs of subsystems above it (chat library, zones);
    // while one is not installed its part indexes nothing and records "not
    // available" in the app event log.
    struct Sources {
        // The chat library's logged-in user id.
        std::function<std::optional<std::string>()> chatUserId;
        // Partner user ids of the conversations, most recent first.
        std::function<std::vector<std::string>()> conversationPartnerIds;
        // The current player's zones.
        std::function<std::vector<ZUNSearchZone>()> zones;
        // Switches to the zone tab on a zone (appGoToZone:).
        std::function<void(const std::string& code)> goToZone;
    };
    static Sources& sources();

    void indexGames();
    void indexGame(const ZUNSearchGame& game);
    void indexVideo(const ZUNSearchVideo& video);
    void indexArticle(const ZUNSearchArticle& article);
    void beginArticleUserActivity(const ZUNSearchArticle& article);
    void updateChatListIndexes();
    void clearChatListIndexes();
    void currentPlayerZonesChangedNotification(const NSNotification& notification);
    void updateGameZones();
    void deleteAllIndexes();
    bool handleIndexedUserActivity(const std::shared_ptr<NSUserActivity>& activity);

    static std::string gameDomainIdentifier();
    static std::string zoneDomainIdentifier();
    static std::string articleDomainIdentifer();
    static std::string videoDomainIdentifier();
    static std::string chatListDomainIdentifier();
    static ZUNSearchableItemModel searchableItemModelForGame(const ZUNSearchGame& game);
    static ZUNSearchableItemModel searchableItemModelForZone(const ZUNSearchZone& zone);
    static ZUNSearchableItemModel searchableItemModelForArticle(const ZUNSearchArticle& article);
    static ZUNSearchableItemModel searchableItemModelForVideo(const ZUNSearchVideo& video);
    static ZUNSearchableItemModel searchableItemModelForUserId(const std::string& userId);
    static std::vector<std::string> searchKeywordsForArticle(const ZUNSearchArticle& article);

    void fetchContentAttributeSetForArticle(
        const ZUNSearchArticle& article,
        std::function<void(const std::shared_ptr<CSSearchableItemAttributeSet>&)> completion);
    void thumbnailDataFromUrl(const std::optional<std::string>& url,
                              std::function<void(const std::optional<NSData>&)> completion);
    static std::shared_ptr<UIImage> adjustedImageForThumbnail(const std::shared_ptr<UIImage>& image);
    void indexUserActivity(const std::shared_ptr<NSUserActivity>& activity);
    bool presentViewControllOnTopMostViewController(const std::shared_ptr<UIViewController>& screen);

private:
    bool handleItemAction(const std::shared_ptr<NSUserActivity>& activity);
    bool handleHandoff(const std::shared_ptr<NSUserActivity>& activity);
    void indexItem(const ZUNSearchableItemModel& key, const std::string& domain,
                   const std::shared_ptr<CSSearchableItemAttributeSet>& attributes,
                   const std::optional<std::string>& thumbnailURL);
    void afterStartupDelay(std::function<void(const std::shared_ptr<ZUNSearchManager>&)> work);
};
