#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class ZUNGameInfo;

// The data of one game page: loads the game of an id from GET
// "/shortcut/games/<id>" into a ZUNGameInfo (the game, its activities, essence
// articles and share data), the logged-in viewer's like state from GET
// "/likes/<id>", and derives what the page shows of the game's media. One per
// page; the page binds the answers to its views.
//
// The like state and the game may answer in either order: a like state that
// arrives first is kept (likeStateBeforeGame) and becomes the game info's when
// the game arrives, one that arrives later replaces it; either way the info ends
// with the server's state. "have_liked" missing or not a number counts as not
// liked.
//
// Media items: the game has a video when its "video.play_url" is non-empty
// text; the items are then the video cover (an empty address without one)
// followed by the screenshots, else the screenshots alone.
//
// Main thread only (checked in debug builds). The blocks run on the main queue,
// after the state they report is stored; request callbacks hold the manager
// weakly, so a manager that is gone reports nothing.
class ZUNGameManager : public NSObject {
public:
    using GameLoaded = std::function<void(const std::shared_ptr<ZUNGameInfo>& info)>;
    using LoadFailed = std::function<void()>;
    using LikeStateChanged = std::function<void(bool liked)>;

    ZUNGameManager();
    ~ZUNGameManager() override;

    // Called once the game arrived (with the stored info), once its load failed,
    // and whenever a like state arrived after the game. Each may be null.
    GameLoaded gameLoaded;
    LoadFailed loadFailed;
    LikeStateChanged likeStateChanged;

    const std::string& gameId() const { return gameId_; }
    // None keeps an empty id; sends nothing.
    void setGameId(const std::optional<std::string>& gameId);

    // GET "/shortcut/games/<id>"; a successful answer replaces the info.
    void loadGame();
    // GET "/likes/<id>" while somebody is logged in; false (nothing sent)
    // otherwise.
    bool loadLikeState();

    // The last loaded (or given) info; null before.
    const std::shared_ptr<ZUNGameInfo>& gameInfo() const { return gameInfo_; }
    // Replaces the info (prefetching its screenshots) and derives the media
    // items; null clears them.
    void setGameInfo(std::shared_ptr<ZUNGameInfo> info);
    // A like state that came before the game; false without one.
    bool likeStateBeforeGame() const { return likeStateBeforeGame_; }

    // The info of a game page answer ({"game", "entrances", "articles",
    // "share_data"}); parts missing or of the wrong kind stay empty.
    static std::shared_ptr<ZUNGameInfo> gameInfoOfAnswer(const Json& answer);
    // Whether a like-state answer says liked.
    static bool likedOfAnswer(const Json& answer);

    // Media of the current info.
    bool hasVideo() const;
    bool isPortraitGame() const;
    bool hasMedia() const { return !mediaItems_.empty(); }
    const std::vector<std::string>& mediaItems() const { return mediaItems_; }
    // The screenshots' width-to-height ratio; 0 when a measure is missing or
    // zero (never infinite) or without a game.
    float screenshotWidthHeightRatio() const { return screenshotWidthHeightRatio_; }

private:
    void handleGameAnswer(const Json& answer);
    void handleLikeAnswer(bool liked);

    std::string gameId_;
    std::shared_ptr<ZUNGameInfo> gameInfo_;
    bool likeStateBeforeGame_ = false;
    std::vector<std::string> mediaItems_;
    float screenshotWidthHeightRatio_ = 0;
};
