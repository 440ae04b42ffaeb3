#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZUNAppScannerGameModel;

// What the zone tab shows: whether it is still in its first-time state (the
// zone list instead of the zone root page), the code of the last shown zone
// and the few zone games viewed most recently. Kept in the standard user
// defaults, shared by every account of the device. Main thread only (checked
// in debug builds).
class ZUNSpecialAreaShowLogic {
public:
    static constexpr const char* kFirstTimeKey = "ZUNSpecialAreaShowLogicFirstTimeKey";
    static constexpr const char* kLastSpecialAreaKey = "ZUNSpecialAreaShowLogicLastSpecialAreaKey";
    static constexpr const char* kRecentReviewGamesKey = "ZUNSpecialAreaShowLogicRecentReviewGames";
    // How many codes the recent list keeps, and how many of a seeding list
    // are recorded.
    static constexpr std::size_t kRecentReviewGamesLimit = 3;
    static constexpr std::size_t kRecentReviewGamesSeedCount = 5;

    using GameList = std::vector<std::shared_ptr<ZUNAppScannerGameModel>>;
    using RecentGameListBlock = std::function<void(const std::optional<GameList>& games)>;

    ZUNSpecialAreaShowLogic() = delete;

    // True while nothing is stored.
    static bool isFirstTime();
    static void setFirstTime(bool firstTime);
    // None while nothing is stored.
    static std::optional<std::string> lastSpecialAreaId();
    // An empty or absent code is ignored (the old one stays).
    static void setLastSpecialArea(const std::optional<std::string>& code);
    // Puts a non-empty code first, drops its repeat and keeps the first
    // kRecentReviewGamesLimit codes; an empty code is ignored.
    static void addRecentReviewGameWithCode(const std::optional<std::string>& code);
    // The stored codes, most recent first; none while nothing is stored.
    static std::optional<std::vector<std::string>> recentReviewGames();
    // The recent games for the zone list. In the first-time state: logged
    // in, the server's recently played games (GET
    // "/zones/games/played/recent/"; none on failure); logged out, the
    // installed games of the game map (at once). The first
    // kRecentReviewGamesSeedCount of them are recorded in list order.
    // Otherwise: one code-only record per stored code, none without codes.
    // Nothing happens without a block.
    static void recentGameList(RecentGameListBlock block);
};
