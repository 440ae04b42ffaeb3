#include "General/Spotlight/ZUNSearchManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Database/ZUNSharedDatabase.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Navigation/ZUNPresentWithCloseItem.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/CoreSpotlight/CSSearchableIndex.h"
#include "Platform/CoreSpotlight/CSSearchableItem.h"
#include "Platform/CoreSpotlight/NSUserActivity.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Support/Model/JSONAdapter.h"

namespace {

constexpr const char* kSearchDomainPrefix = "com.example.zunapp.search";
constexpr const char* kSearchZonesRefreshNotification = "ZUNCurrentPlayerManagerZonesRefreshNotification";
constexpr std::size_t kSearchChatPartnerLimit = 20;

std::optional<std::string> searchText(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string searchFormat(const char* suffix, const std::optional<std::string>& name) {
    return name.value_or("") + suffix;
}

}  // namespace

// MARK: - Item keys

ZUNSearchableItemModel::~ZUNSearchableItemModel() = default;

const JSONModelClass& ZUNSearchableItemModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNSearchableItemModel>("ZUNSearchableItemModel", &ZUNBaseModel::modelClass())
            .property("domainIdentifier", &ZUNSearchableItemModel::domainIdentifier, "domainIdentifier")
            .property("data", &ZUNSearchableItemModel::data, "data",
                      JSONTransformers::reversibleTransformer([](const Json& value) { return value; }))
            .build();
    return cls;
}

std::string ZUNSearchableItemModel::uniqueIdentifier() const {
    // nlohmann's objects keep their keys sorted: the text is stable.
    return Json{{"domainIdentifier", domainIdentifier ? Json(*domainIdentifier) : Json(nullptr)}, {"data", data}}
        .dump();
}

ZUNSearchGame ZUNSearchGame::fromJSON(const Json& game) {
    ZUNSearchGame result;
    if (!game.is_object()) return result;
    result.identifier = searchText(game, "_id");
    result.name = searchText(game, "name");
    result.genre = searchText(game, "genre");
    result.period = searchText(game, "period");
    result.desc = searchText(game, "desc");
    result.icon = searchText(game, "icon");
    return result;
}

// MARK: - The manager

std::shared_ptr<ZUNSearchManager> ZUNSearchManager::manager() {
    ZUN_ASSERT_MAIN_THREAD();
    static std::shared_ptr<ZUNSearchManager> shared = [] {
        if (PlatformDevice::compareSystemVersion("9.0") == NSOrderedAscending)
            return std::shared_ptr<ZUNSearchManager>();
        auto made = std::make_shared<ZUNSearchManager>();
        NSNotificationCenter::defaultCenter()->addObserver(
            made, &ZUNSearchManager::currentPlayerZonesChangedNotification, kSearchZonesRefreshNotification);
        return made;
    }();
    return shared;
}

ZUNSearchManager::ZUNSearchManager() = default;
ZUNSearchManager::~ZUNSearchManager() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

ZUNSearchManager::Sources& ZUNSearchManager::sources() {
    ZUN_ASSERT_MAIN_THREAD();
    static Sources shared;
    return shared;
}

std::string ZUNSearchManager::gameDomainIdentifier() {
    ZUN_ASSERT_MAIN_THREAD();
    return std::string(kSearchDomainPrefix) + ".game";
}
std::string ZUNSearchManager::zoneDomainIdentifier() {
    ZUN_ASSERT_MAIN_THREAD();
    return std::string(kSearchDomainPrefix) + ".zone";
}
std::string ZUNSearchManager::articleDomainIdentifer() {
    ZUN_ASSERT_MAIN_THREAD();
    return std::string(kSearchDomainPrefix) + ".article";
}
std::string ZUNSearchManager::videoDomainIdentifier() {
    ZUN_ASSERT_MAIN_THREAD();
    return std::string(kSearchDomainPrefix) + ".video";
}
std::string ZUNSearchManager::chatListDomainIdentifier() {
    ZUN_ASSERT_MAIN_THREAD();
    return std::string(kSearchDomainPrefix) + ".chat";
}

ZUNSearchableItemModel ZUNSearchManager::searchableItemModelForGame(const ZUNSearchGame& game) {
    ZUN_ASSERT_MAIN_THREAD();
    return {gameDomainIdentifier(), Json{{"code", game.identifier ? Json(*game.identifier) : Json(nullptr)}}};
}
ZUNSearchableItemModel ZUNSearchManager::searchableItemModelForZone(const ZUNSearchZone& zone) {
    ZUN_ASSERT_MAIN_THREAD();
    return {zoneDomainIdentifier(), Json{{"code", zone.code ? Json(*zone.code) : Json(nullptr)}}};
}
ZUNSearchableItemModel ZUNSearchManager::searchableItemModelForArticle(const ZUNSearchArticle& article) {
    ZUN_ASSERT_MAIN_THREAD();
    return {articleDomainIdentifer(), article.entry};
}
ZUNSearchableItemModel ZUNSearchManager::searchableItemModelForVideo(const ZUNSearchVideo& video) {
    ZUN_ASSERT_MAIN_THREAD();
    return {videoDomainIdentifier(), Json{{"video_id", video.videoId ? Json(*video.videoId) : Json(nullptr)}}};
}
ZUNSearchableItemModel ZUNSearchManager::searchableItemModelForUserId(const std::string& userId) {
    ZUN_ASSERT_MAIN_THREAD();
    return {chatListDomainIdentifier(), Json{{"user_id", userId}}};
}

std::vector<std::string> ZUNSearchManager::searchKeywordsForArticle(const ZUNSearchArticle& article) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto type = article.type.value_or("");
    if (type == "vote") return {"投票"};
    if (type == "pk") return {"PK"};
    if (type == "video") return {"视频"};
    if (type == "album") return {"图集"};
    if (type == "topic") return {"话题"};
    if (type == "forum-thread-graphic" || type == "forum-thread-text") return {"游戏圈"};
    return {};
}

void ZUNSearchManager::afterStartupDelay(std::function<void(const std::shared_ptr<ZUNSearchManager>&)> work) {
    std::weak_ptr<ZUNSearchManager> weak = self<ZUNSearchManager>();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(delayTimeForStartup * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weak, work = std::move(work)] {
                       if (auto manager = weak.lock()) work(manager);
                   });
}

void ZUNSearchManager::indexItem(const ZUNSearchableItemModel& key, const std::string& domain,
                                 const std::shared_ptr<CSSearchableItemAttributeSet>& attributes,
                                 const std::optional<std::string>& thumbnailURL) {
    const auto identifier = key.uniqueIdentifier();
    thumbnailDataFromUrl(thumbnailURL, [identifier, domain, attributes](const std::optional<NSData>& data) {
        if (data) attributes->thumbnailData = *data;
        CSSearchableIndex::defaultSearchableIndex()->indexSearchableItems(
            {std::make_shared<CSSearchableItem>(identifier, domain, attributes)});
    });
}

void ZUNSearchManager::indexGames() {
    ZUN_ASSERT_MAIN_THREAD();
    afterStartupDelay([](const std::shared_ptr<ZUNSearchManager>&) {
        ZUNHTTPInterfaceManager::manager()->gamesWithSuccess(
            [](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
                auto manager = ZUNSearchManager::manager();
                if (!manager || !response) return;
                const auto& object = response->responseObject();
                auto games = object.is_object() ? object.find("games") : object.end();
                if (!object.is_object() || games == object.end() || !games->is_array()) return;
                for (const auto& game : *games) manager->indexGame(ZUNSearchGame::fromJSON(game));
            },
            nullptr);
    });
}

void ZUNSearchManager::indexGame(const ZUNSearchGame& game) {
    ZUN_ASSERT_MAIN_THREAD();
    auto attributes = std::make_shared<CSSearchableItemAttributeSet>(kUTTypeItem);
    attributes->title = searchFormat(" 游戏介绍", game.name);
    // The keywords end before the first one missing.
    for (const auto* keyword : {&game.name, &game.genre, &game.period}) {
        if (!*keyword) break;
        attributes->keywords.push_back(**keyword);
    }
    attributes->contentDescription = game.desc;
    indexItem(searchableItemModelForGame(game), gameDomainIdentifier(), attributes, game.icon);
}

void ZUNSearchManager::indexVideo(const ZUNSearchVideo& video) {
    ZUN_ASSERT_MAIN_THREAD();
    auto attributes = std::make_shared<CSSearchableItemAttributeSet>(kUTTypeVideo);
    attributes->title = video.name;
    attributes->contentDescription = video.desc;
    attributes->producer = video.type;
    attributes->url = video.videoURL;
    attributes->duration = video.duration;
    attributes->playCount = video.watchedCount;
    indexItem(searchableItemModelForVideo(video), videoDomainIdentifier(), attributes, video.coverURL);
}

void ZUNSearchManager::fetchContentAttributeSetForArticle(
    const ZUNSearchArticle& article,
    std::function<void(const std::shared_ptr<CSSearchableItemAttributeSet>&)> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto attributes = std::make_shared<CSSearchableItemAttributeSet>(kUTTypeItem);
    attributes->title = article.title;
    attributes->keywords = searchKeywordsForArticle(article);
    attributes->relatedUniqueIdentifier = searchableItemModelForArticle(article).uniqueIdentifier();
    const auto type = article.type.value_or("");
    if (type == "pk" || type == "video" || type == "graphic") {
        if (type == "video") attributes->duration = article.duration;
        thumbnailDataFromUrl(article.thumbURL, [attributes, completion](const std::optional<NSData>& data) {
            if (data) attributes->thumbnailData = *data;
            if (completion) completion(attributes);
        });
        return;
    }
    if (completion) completion(attributes);
}

void ZUNSearchManager::indexArticle(const ZUNSearchArticle& article) {
    ZUN_ASSERT_MAIN_THREAD();
    fetchContentAttributeSetForArticle(article, [](const std::shared_ptr<CSSearchableItemAttributeSet>& attributes) {
        CSSearchableIndex::defaultSearchableIndex()->indexSearchableItems({std::make_shared<CSSearchableItem>(
            attributes->relatedUniqueIdentifier.value_or(""), articleDomainIdentifer(), attributes)});
    });
}

void ZUNSearchManager::beginArticleUserActivity(const ZUNSearchArticle& article) {
    ZUN_ASSERT_MAIN_THREAD();
    auto activity = std::make_shared<NSUserActivity>(articleDomainIdentifer());
    activity->title = article.title;
    const auto keywords = searchKeywordsForArticle(article);
    activity->keywords = std::set<std::string>(keywords.begin(), keywords.end());
    activity->userInfo = Json{{"all", article.entry}};
    activity->requiredUserInfoKeys = {"all"};
    activity->webpageURL = article.shareURL;
    activity->eligibleForPublicIndexing = true;
    activity->eligibleForSearch = true;
    std::weak_ptr<ZUNSearchManager> weak = self<ZUNSearchManager>();
    fetchContentAttributeSetForArticle(
        article, [weak, activity](const std::shared_ptr<CSSearchableItemAttributeSet>& attributes) {
            auto manager = weak.lock();
            if (!manager) return;
            activity->contentAttributeSet = attributes;
            manager->indexUserActivity(activity);
        });
}

void ZUNSearchManager::indexUserActivity(const std::shared_ptr<NSUserActivity>& activity) {
    ZUN_ASSERT_MAIN_THREAD();
    userActivity = activity;
    if (activity) activity->becomeCurrent();
}

void ZUNSearchManager::updateChatListIndexes() {
    ZUN_ASSERT_MAIN_THREAD();
    afterStartupDelay([](const std::shared_ptr<ZUNSearchManager>& manager) {
        auto& sources = ZUNSearchManager::sources();
        if (!sources.chatUserId || !sources.conversationPartnerIds) {
            ZUNAppEventLog::shared().notAvailable("event", "search: chat partners", "no chat sources installed");
            return;
        }
        auto info = ZUNUserInfoManager::manager()->userInfo();
        const auto chatUser = sources.chatUserId();
        if (!info || !info->userId || !chatUser || *chatUser != *info->userId) return;
        auto partners = sources.conversationPartnerIds();
        if (partners.size() > kSearchChatPartnerLimit) partners.resize(kSearchChatPartnerLimit);
        std::weak_ptr<ZUNSearchManager> weak = manager;
        for (const auto& partner : partners) {
            ZUNSharedDatabase::database()->fetchUserWithIdAndSyncWithServer(
                partner, [weak](const ZUNSharedDatabase::Record& record) {
                    auto user = std::dynamic_pointer_cast<ZUNUserInfoModel>(record);
                    auto manager = weak.lock();
                    if (!manager || !user || !user->userId) return;
                    auto attributes = std::make_shared<CSSearchableItemAttributeSet>(kUTTypeItem);
                    attributes->title = user->nickname;
                    attributes->contentDescription = "触摸来查看个人主页";
                    std::optional<std::string> avatar;
                    if (user->avatarURL()) avatar = user->avatarURL()->absoluteString();
                    manager->indexItem(searchableItemModelForUserId(*user->userId), chatListDomainIdentifier(),
                                       attributes, avatar);
                });
        }
    });
}

void ZUNSearchManager::clearChatListIndexes() {
    ZUN_ASSERT_MAIN_THREAD();
    CSSearchableIndex::defaultSearchableIndex()->deleteSearchableItemsWithDomainIdentifiers(
        {chatListDomainIdentifier()});
}

void ZUNSearchManager::currentPlayerZonesChangedNotification(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    afterStartupDelay([](const std::shared_ptr<ZUNSearchManager>& manager) { manager->updateGameZones(); });
}

void ZUNSearchManager::updateGameZones() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& sources = ZUNSearchManager::sources();
    if (!sources.zones) {
        ZUNAppEventLog::shared().notAvailable("event", "search: zones", "no zone source installed");
        return;
    }
    CSSearchableIndex::defaultSearchableIndex()->deleteSearchableItemsWithDomainIdentifiers({zoneDomainIdentifier()});
    for (const auto& zone : sources.zones()) {
        auto attributes = std::make_shared<CSSearchableItemAttributeSet>(kUTTypeItem);
        attributes->title = searchFormat(" 专区", zone.name);
        attributes->contentDescription = "触摸来打开专区";
        indexItem(searchableItemModelForZone(zone), zoneDomainIdentifier(), attributes, zone.icon);
    }
}

void ZUNSearchManager::deleteAllIndexes() {
    ZUN_ASSERT_MAIN_THREAD();
    CSSearchableIndex::defaultSearchableIndex()->deleteAllSearchableItemsWithCompletionHandler();
}

// MARK: - Continuing an activity

bool ZUNSearchManager::handleIndexedUserActivity(const std::shared_ptr<NSUserActivity>& activity) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!activity) return false;
    if (activity->activityType() == CSSearchableItemActionType) return handleItemAction(activity);
    return handleHandoff(activity);
}

bool ZUNSearchManager::handleItemAction(const std::shared_ptr<NSUserActivity>& activity) {
    const auto& info = activity->userInfo;
    std::shared_ptr<ZUNSearchableItemModel> model;
    if (info.is_object()) {
        auto identifier = info.find(CSSearchableItemActivityIdentifier);
        if (identifier != info.end() && identifier->is_string()) {
            const auto parsed = NSJSONSerialization::JSONObjectWithData(identifier->get_ref<const std::string&>());
            if (parsed) model = JSONAdapter::modelOfClass<ZUNSearchableItemModel>(*parsed);
        }
    }
    const std::optional<std::string> domain = model ? model->domainIdentifier : std::nullopt;
    FlurryWrapper::logSearchActionWithType(domain, activity->title);
    GaugewellWrapper::logSearchActionWithType(domain, activity->title);
    if (!model || !domain) return false;
    const Json& data = model->data;
    auto text = [&data](const char* key) { return data.is_object() && data.contains(key) ? data[key] : Json(nullptr); };
    if (*domain == chatListDomainIdentifier()) {
        return presentViewControllOnTopMostViewController(
            ZUNScreenRegistry::make("ZUNOthersHomepageViewController", Json{{"user_id", text("user_id")}}));
    }
    if (*domain == videoDomainIdentifier()) {
        return presentViewControllOnTopMostViewController(
            ZUNScreenRegistry::make("ZUNVideoDetailViewController", Json{{"video_id", text("video_id")}}));
    }
    if (*domain == zoneDomainIdentifier()) {
        auto& sources = ZUNSearchManager::sources();
        const auto code = text("code");
        if (!sources.goToZone || !code.is_string()) return false;
        sources.goToZone(code.get<std::string>());
        return true;
    }
    if (*domain == gameDomainIdentifier()) {
        return presentViewControllOnTopMostViewController(
            ZUNScreenRegistry::make("ZUNGameViewController", Json{{"game_code", text("code")}}));
    }
    if (*domain == articleDomainIdentifer()) {
        auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(data);
        return screen && presentViewControllOnTopMostViewController(screen);
    }
    return false;
}

bool ZUNSearchManager::handleHandoff(const std::shared_ptr<NSUserActivity>& activity) {
    if (activity->activityType() != articleDomainIdentifer()) return false;
    const auto& info = activity->userInfo;
    const Json entry = info.is_object() && info.contains("all") ? info["all"] : Json(nullptr);
    // A hand-off comes from another device: its entry is an outside one, like
    // another app's URL or a push (web pages only on trusted addresses).
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntryFromOutside(entry);
    FlurryWrapper::logSearchActionWithType(articleDomainIdentifer(), activity->title);
    GaugewellWrapper::logSearchActionWithType(articleDomainIdentifer(), activity->title);
    return screen && presentViewControllOnTopMostViewController(screen);
}

bool ZUNSearchManager::presentViewControllOnTopMostViewController(const std::shared_ptr<UIViewController>& screen) {
    ZUN_ASSERT_MAIN_THREAD();
    return zun_presentOnFrontmostWithCloseItem(screen);
}

// MARK: - Thumbnails

void ZUNSearchManager::thumbnailDataFromUrl(const std::optional<std::string>& url,
                                            std::function<void(const std::optional<NSData>&)> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!completion) return;
    std::optional<NSURL> address = url ? NSURL::URLWithString(*url) : std::nullopt;
    if (!address) {
        dispatch_async(dispatch_get_main_queue(), [completion] { completion(std::nullopt); });
        return;
    }
    ZUNWebImageManager::sharedManager()->downloadImageWithURL(
        address, 0, nullptr,
        [completion](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType, bool finished,
                     const std::optional<NSURL>&) {
            if (!image || error || !finished) {
                completion(std::nullopt);
                return;
            }
            dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [image, completion] {
                auto data = UIImagePNGRepresentation(adjustedImageForThumbnail(image));
                dispatch_async(dispatch_get_main_queue(), [data, completion] { completion(data); });
            });
        });
}

std::shared_ptr<UIImage> ZUNSearchManager::adjustedImageForThumbnail(const std::shared_ptr<UIImage>& image) {
    if (!image) return nullptr;
    const auto size = image->size();
    if (size.width <= 0 || size.height <= 0) return image;
    const CGSize target = size.width > size.height ? CGSize{180, 180 * size.height / size.width}
                                                   : CGSize{270 * size.width / size.height, 270};
    return scaledToSize(*image, target);
}
