#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class ZUNOtherHomepageGame;

// What the top of a homepage shows about games, decided afresh on every call
// from one homepage record and the login at that moment: the common-games
// diagram, the strip of the owner's games with its heading and the names
// under its icons, whether role cards may show, the heights these take
// (design units: screen width / 720, not rounded), the pronoun for texts
// about the owner, and whether the viewer sees this homepage for the first
// time on this device.
//
// First visits are kept in the standard user defaults under "ZUNOtherHomepage":
// an array of {"ZUNSelfUserIds": viewer id, "ZUNOtherUserIds": [owner ids in
// the order first seen]}, one record per viewer, oldest viewer first. The
// list is bounded: a viewer keeps the kMaximumOwnersPerViewer owners seen
// most recently and the list keeps the kMaximumViewers viewers who recorded
// a visit most recently. Nothing is recorded without a logged-in user whose
// profile id is known.
//
// Main thread only.
class ZUNOtherHomepageShowVennAndGamesLogic : public NSObject {
public:
    static constexpr const char* kDefaultsKey = "ZUNOtherHomepage";
    static constexpr const char* kSelfUserIdKey = "ZUNSelfUserIds";
    static constexpr const char* kOtherUserIdsKey = "ZUNOtherUserIds";
    static constexpr std::size_t kMaximumOwnersPerViewer = 200;
    static constexpr std::size_t kMaximumViewers = 20;

    static std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic> initWithData(
        std::shared_ptr<ZUNOtherHomepageGame> gameInfo);
    explicit ZUNOtherHomepageShowVennAndGamesLogic(PassKey<ZUNOtherHomepageShowVennAndGamesLogic>) {}

    std::shared_ptr<ZUNOtherHomepageGame> gameInfo;

    bool isShowVennDigram() const;
    bool isShowGames() const;
    bool isShowGamesTitle() const;
    bool isShowSingleGameTitle() const;
    // The owner's "allow_access_roles" privacy flag (missing reads false).
    bool isShowRole() const;
    CGFloat getGamesHeight() const;
    CGFloat getVennHeight() const;
    bool isMyselfHomepage() const;
    // "我" on the own homepage, else the owner's "他", "她" or "Ta".
    std::string thirdPersionOrMeString() const;

    bool isFirstTimeSeeItsHomepage(const std::optional<std::string>& otherUserId) const;
    void alreadySeenItsHomepage(const std::optional<std::string>& otherUserId) const;

    // The logged-in user's profile id; none while logged out or unknown.
    static std::optional<std::string> currentUserId();

private:
    std::size_t gamesCount() const;
};
