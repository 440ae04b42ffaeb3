#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSURL.h"

class NSAttributedString;
class ZUNShareWebPageModel;

// Platform of a game ("category").
enum ZUNGameType : std::uint64_t { ZUNGameTypeUnknown = 0, ZUNGameTypeMobile = 1, ZUNGameTypePC = 2 };
// Screen orientation of a game or its video ("orientation", "video.orientation").
enum ZUNGameOrientation : std::uint64_t {
    ZUNGameOrientationUnknown = 0,
    ZUNGameOrientationLandscape = 1,
    ZUNGameOrientationPortrait = 2,
};
// Where the game is shown ("status").
enum ZUNGameStatus : std::uint64_t { ZUNGameStatusDisp = 0, ZUNGameStatusZone = 1 };

// One of the publisher's games as the application server sends it: in the
// catalogue, on the game page, in the account's zones and wherever a game is
// embedded. Texts are kept only when sent as JSON strings; the four coded
// fields map their texts exactly ("mobile", "pc", "landscape", "portrait",
// "disp", "zone"), anything else reading 0; a "video" that is not an object
// leaves the three video fields unset. Reading one from JSON queues its
// icon with the shared image prefetcher, so lists find the icons cached.
// Subclasses pass modelClass() as their superclass and keep every key.
class ZUNBaseGameModel : public ZUNBaseModel {
public:
    std::optional<std::string> identifier;                       // "_id"
    std::optional<std::string> name;                             // "name"
    std::optional<std::string> code;                             // "code": the key of zone requests and the game map
    std::optional<std::string> brief;                            // "brief"
    std::optional<std::string> genre;                            // "genre"
    std::optional<std::string> icon;                             // "icon"
    std::optional<std::string> defaultAvatar;                    // "default_avatar"
    std::optional<std::string> backgroundURL;                    // "background"
    std::optional<std::string> namePinyin;                       // "pinyin"
    std::optional<std::string> namePinyinShort;                  // "pinyin_short"
    std::uint64_t gameType = ZUNGameTypeUnknown;                 // "category"
    std::optional<std::string> subType;                          // "sub_category"
    std::optional<std::string> size;                             // "size"
    double timeUpdate = 0;                                       // "time_update", server seconds
    std::optional<std::string> version;                          // "version"
    std::optional<std::string> scheme;                           // "scheme": the whole URL the installed game answers
    std::optional<std::string> iTunesId;                         // "itunes_id"
    std::optional<std::string> period;                           // "period"
    std::optional<std::string> desc;                             // "desc"
    double heightPresent = 0;                                    // "height_present"
    double widthPresent = 0;                                     // "width_present"
    std::uint64_t orientation = ZUNGameOrientationUnknown;       // "orientation"
    std::vector<std::string> albums;                             // "albums": screenshot URLs
    std::optional<std::string> videoURL;                         // "video.play_url"
    std::optional<std::string> videoCoverURL;                    // "video.cover"
    std::uint64_t videoOrientation = ZUNGameOrientationUnknown;  // "video.orientation"
    std::uint64_t status = ZUNGameStatusDisp;                    // "status"
    bool isRecommend = false;                                    // "is_rec"
    std::int64_t likeCount = 0;                                  // "like_count"
    std::int64_t playerCount = 0;                                // "player_count"
    std::optional<std::string> simpleDesc;                       // "phrase"

    // The game is installed: its scheme opens on this device. Asked afresh
    // on every call.
    bool downloaded() const;
    // The store identifier is a non-empty text of decimal digits only.
    bool canDownload() const;

    // The URL made from a whole scheme text, only when it names another app:
    // a custom scheme, never http, https, file, or one of this app's own URL
    // schemes (the server or the game map could otherwise turn "open the
    // game" into a web page, a local file or one of our own commands). None
    // for a missing or empty text or one that is no URL.
    static std::optional<NSURL> launchURLForScheme(const std::optional<std::string>& scheme);

    // "landscape" 1, "portrait" 2, else 0; back: 1, 2 to their texts, else "".
    static JSONTransformer<std::uint64_t> orientationJSONTransformer();
    // "mobile" 1, "pc" 2, else 0; back: their texts, else "".
    static JSONTransformer<std::uint64_t> gameTypeJSONTransformer();
    // "disp" 0, "zone" 1, else 0; back: 1 "zone", else "disp".
    static JSONTransformer<std::uint64_t> statusJSONTransformer();

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    void modelDidReadJSON() override;
};

// One activity entrance of a game page.
class ZUNGameInfoActivityModel : public ZUNBaseModel {
public:
    Json entry;                                      // "entry": an object, else null
    std::optional<std::string> imageUrlString;       // "icon"
    std::optional<std::string> smallImageUrlString;  // "icon_small"
    std::optional<std::string> desc;                 // "title"
    std::int64_t order = 0;                          // "order"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// An entrance record of the same family; the game page keeps its entrances
// as activity models.
class ZUNGameInfoEntranceModel : public ZUNBaseModel {
public:
    std::optional<std::string> iconUrl;  // "icon"
    std::optional<std::string> title;    // "title"
    Json entry;                          // "entry": an object, else null

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// The data of one game page, assembled by the page from its answer: the
// game, its activities (kept in ascending "order"), its essence articles as
// sent, its share data and the viewer's like state. Main thread only (the
// player count text reads the shared style sheet).
class ZUNGameInfo : public ZUNBaseModel {
public:
    std::shared_ptr<ZUNBaseGameModel> baseModel;
    bool isLiked = false;
    std::shared_ptr<ZUNShareWebPageModel> shareData;
    Json essence;  // "articles" as sent

    const std::vector<std::shared_ptr<ZUNGameInfoActivityModel>>& activities() const { return activities_; }
    // Stores its own copy sorted by ascending order (a stable sort: equal
    // orders keep the given order).
    void setActivities(std::vector<std::shared_ptr<ZUNGameInfoActivityModel>> activities);

    // "N+人在玩" with "N+人" in red, N the player count's display form
    // (9999, 1.2万, 1万); with no players the short phrase in the plain look.
    std::shared_ptr<NSAttributedString> playerCountString() const;
    // The game's description, else its brief, else "".
    std::string desc() const;
    // The last update as "2016年03月05日", in the device's calendar, locale
    // and time zone.
    std::string updateTime() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    std::vector<std::shared_ptr<ZUNGameInfoActivityModel>> activities_;
};
