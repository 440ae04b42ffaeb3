#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class ZUNHTTPInterfaceSuccessResponseObject;
class ZUNHTTPInterfaceFailureResponseObject;
class ZUNSAGameModel;
class ZUNSARoleModel;

// The signed-in player's zones: the games the account has zones for (loaded
// from the application server with the codes of the publisher games
// installed on the device), the current game and the chosen role per game.
//
// Zones live in memory only. The current game code and the role choices are
// kept in the standard user defaults under kCurrentGameKeyPrefix and
// kRoleIdForGameCodeDictKeyPrefix followed by the logged-in user's id (the
// login manager's current user; the bare prefix while nobody is logged in),
// so the anonymous player and every account keep their own values.
//
// Every load posts kZonesRefreshNotification (object: the manager) after the
// caller's block ran: user info "status" → kZonesRefreshNotificationSuccess,
// or kZonesRefreshNotificationFailure with "data" → {"status", "message"} of
// the failure. A failed load changes nothing.
//
// A login change (either way) clears the in-memory current game and role
// choices and reloads the zones ignoring the cache; when the reload succeeds
// and the previous current game is among the new zones it stays current
// (stored under the new user). An answer to a load asked for another user
// than the one logged in when it arrives is dropped whole: nothing is stored,
// written, called back or posted (the load of the login change answers in its
// place).
//
// Main thread only (checked in debug builds); the success block may run twice
// for one load (the permanent URL cache's answer, then the server's).
class ZUNCurrentPlayerManager : public NSObject {
public:
    static constexpr const char* kZonesRefreshNotification = "ZUNCurrentPlayerManagerZonesRefreshNotification";
    static constexpr const char* kZonesRefreshNotificationSuccess =
        "ZUNCurrentPlayerManagerZonesRefreshNotificationSuccess";
    static constexpr const char* kZonesRefreshNotificationFailure =
        "ZUNCurrentPlayerManagerZonesRefreshNotificationFailure";
    static constexpr const char* kCurrentGameKeyPrefix = "ZUNCurrentPlayerCurrentGameUserDefaultKeyPrefix:";
    static constexpr const char* kRoleIdForGameCodeDictKeyPrefix =
        "ZUNCurrentPlayerRoleIdForGameCodeDictUserDefaultKeyPrefix:";

    using Success = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&)>;
    using Failure = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)>;
    using LoadingBlock = std::function<void()>;

    // The shared manager, made on first use; making it registers the
    // login-change listener.
    static std::shared_ptr<ZUNCurrentPlayerManager> manager();

    ZUNCurrentPlayerManager();
    ~ZUNCurrentPlayerManager() override;

    // The zones of the last successful load, server order; empty before it.
    const std::vector<std::shared_ptr<ZUNSAGameModel>>& zones() const;
    bool hasGameCode(const std::optional<std::string>& code) const;
    // The first zone with the code, else null.
    std::shared_ptr<ZUNSAGameModel> gameForCode(const std::optional<std::string>& code) const;

    // The current game code: none without zones; else the one in memory, else
    // the stored one (even when no zone has it: the next load clears it), else
    // the first zone's code, which is then stored.
    std::optional<std::string> currentGameCode();
    // Keeps the code and stores it; none removes the stored entry.
    void setCurrentGameCode(const std::optional<std::string>& code);
    std::shared_ptr<ZUNSAGameModel> currentGame();

    // The chosen role id of a game: the stored one (even when the game no
    // longer has it), else the game's first role's, which is then stored;
    // none when the game has no roles.
    std::optional<std::string> roleIdForGameCode(const std::optional<std::string>& code);
    // The game's role with the chosen id; when none matches, the first role
    // (its id replacing the stored one; no roles removes the entry).
    std::shared_ptr<ZUNSARoleModel> roleForGameCode(const std::optional<std::string>& code);
    std::shared_ptr<ZUNSARoleModel> roleForCurrentGame();
    // Stores the choice (none removes the game's entry); nothing when equal.
    void setRoleId(const std::optional<std::string>& roleId, const std::optional<std::string>& gameCode);

    // Loads: cache allowed; cache allowed with loading blocks; cache ignored.
    // All forward to queryZonesIgnoreCache. Every block may be null.
    void queryZonesWithSuccess(Success success, Failure failure);
    void queryZonesWithLoadingStart(LoadingBlock loadingStart, LoadingBlock loadingEnd, Success success,
                                    Failure failure);
    void refreshZonesWithSuccess(Success success, Failure failure);
    // GET "/zones/" with one "game_code" per installed game (none: no query).
    void queryZonesIgnoreCache(bool ignoreCache, LoadingBlock loadingStart, LoadingBlock loadingEnd, Success success,
                               Failure failure);

    // The user-default keys of the logged-in user (bare prefixes while nobody
    // is logged in or the login carries no user id).
    static std::string currentGameKey();
    static std::string roleIdForGameCodeDictKey();

private:
    void loginUserDidChange();
    std::map<std::string, std::string>& roleIdForGameCodeDict();

    std::vector<std::shared_ptr<ZUNSAGameModel>> zones_;
    std::optional<std::string> currentGameCode_;
    std::optional<std::map<std::string, std::string>> roleIdForGameCodeDict_;
};
