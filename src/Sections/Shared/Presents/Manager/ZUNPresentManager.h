#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/OnceBlock.h"

class NSTimer;
class UIView;

// The live flower store of the logged-in user: how many flowers the user can
// still give (flowerCount) and has received (receivedFlowerCount), sending
// one flower with retries, and the daily login reward with its one-time
// fly-to-the-tab-bar animation.
//
// Counts are kept per user id in the standard user defaults
// ("ZUNPresentFlowerKeyPrefix" / "ZUNPresentReceivedFlowerKeyPrefix" followed
// by the id), so they show at once after a restart, and are corrected from the
// server. A server count is stored less the sends of that user still in flight.
// Every change of a stored count posts kPresentCountChangedNotification or
// kReceivedPresentCountChangedNotification (object: the manager, no user info).
//
// What it guards beyond the plain store:
// - a send is refused, without a request, while the giveable count is 0 or
//   below;
// - an answer is stored under the user who asked, never under whoever is
//   logged in when it arrives;
// - a login reward refused without "flowers_count" keeps the stored count;
// - a send whose every try failed gives the flower back and announces it with
//   kFlowerSendingFailedNotification, so lists that raised a receiver's count
//   can lower it again.
//
// The daily timer is armed for the next local midnight when the manager is
// made, asks for the reward when it fires and arms itself again 5 s later; it
// is never stopped.
//
// Threads: main thread only (checked in debug builds). Server answers, the
// timer and the delayed retries arrive on the main queue.
class ZUNPresentManager : public NSObject {
public:
    static constexpr const char* kPresentCountChangedNotification = "ZUNPresentManagerPresentCountChangedNotification";
    static constexpr const char* kReceivedPresentCountChangedNotification =
        "ZUNPresentManagerReceivedPresentCountChangedNotification";
    // Posted once per send whose every try failed, after the flower was given
    // back. Object: the manager; user info: the sender's and the receiver's ids.
    static constexpr const char* kFlowerSendingFailedNotification = "ZUNPresentManagerFlowerSendingFailedNotification";
    static constexpr const char* kFlowerSendingFailedSenderKey = "ZUNPresentManagerFlowerSendingFailedSenderKey";
    static constexpr const char* kFlowerSendingFailedReceiverKey = "ZUNPresentManagerFlowerSendingFailedReceiverKey";

    static constexpr const char* kFlowerKeyPrefix = "ZUNPresentFlowerKeyPrefix";
    static constexpr const char* kReceivedFlowerKeyPrefix = "ZUNPresentReceivedFlowerKeyPrefix";
    // Written once the reward animation has been played on this installation.
    static constexpr const char* kFlowerReceivedAnimationKey = "ZUNPresentFlowerReceivedAnimationKey";

    static constexpr const char* kNoFlowerMessage = "今日可获鲜花已达上限，请明日再来";
    static constexpr const char* kNoNetworkMessage = "最遥远的距离，就是没有网络";

    // The screens the reward animation may play over, as the screen registry
    // names them.
    static constexpr const char* kDiscoveryScreenClass = "ZUNDiscoveryMainViewController";
    static constexpr const char* kZoneScreenClass = "ZUNSpecialAreaViewController";
    static constexpr const char* kMySpaceScreenClass = "ZUNMySpaceMainTableViewController";

    // The one manager, made on first use (thread-safe); making it arms the
    // daily timer. Main thread.
    static std::shared_ptr<ZUNPresentManager> manager();

    ZUNPresentManager();
    ~ZUNPresentManager() override;

    double presentLoginRewardRetryInterval = 1200;    // seconds before a failed reward request is repeated
    double sendingFlowerRetryInterval = 0.5;          // seconds between two tries of one send
    std::int64_t sendingFlowerRetryMaximumCount = 5;  // tries of one send, the first included
    // Sending user id → task ids of that user's sends in flight. Emptied sets stay.
    std::map<std::string, std::set<std::string>> pendingFlowerSendingTasks;
    std::shared_ptr<NSTimer> presentRequestTimer;
    // User id → flowers of a reward whose animation has not been played yet.
    std::map<std::string, std::int64_t> pendingIncrementAnimations;

    // ---- Counts ----
    // Of the current user; 0 while nobody is logged in.
    std::int64_t flowerCount() const;
    std::int64_t receivedFlowerCount() const;
    void setReceivedFlowerCount(std::int64_t count);

    static std::string flowerKeyForUser(const std::string& userId);
    static std::string receivedFlowerKeyForUser(const std::string& userId);
    // The stored count; 0 for an empty id or a missing key. Not clamped.
    std::int64_t flowerCountForUser(const std::string& userId) const;
    std::int64_t receivedFlowerCountForUser(const std::string& userId) const;
    // Stores and notifies when the count changed; nothing for an empty id.
    void setFlowerCountForUser(const std::string& userId, std::int64_t count);
    void setReceivedFlowerCountForUser(const std::string& userId, std::int64_t count);
    // The server's count less that user's sends in flight (may be negative).
    void setServerFlowerCountForUser(const std::string& userId, std::int64_t count);
    void updateServerFlowerCount(std::int64_t count, const std::string& userId) {
        setServerFlowerCountForUser(userId, count);
    }
    void postFlowerCountChangedNotification();
    void postReceivedFlowerCountChangedNotification();

    // ---- Sending ----
    // True when a send was started and the flower already deducted. False
    // (silently) without a receiver, without a login, to oneself; with the
    // no-network message when unreachable; with kNoFlowerMessage at 0 or fewer
    // flowers. The last flower is sent and the message shown.
    bool sendFlowerToUser(const std::string& userId);
    // One try and, on failure, the remaining ones sendingFlowerRetryInterval
    // apart; completion gets none on success, the last message otherwise. It
    // runs once (it is lost, and reported, when the manager goes between tries).
    void sendFlowerToUserInternal(const std::string& userId, std::int64_t retryCount,
                                  OnceBlock<void(const std::optional<std::string>& message)> completion);
    void noFlowerToast();

    // ---- Server refresh and daily reward ----
    // requestPresent, then checkoutReceivedPresentCount, then checkoutPresentCount.
    void updateWhenUserChange();
    // A login's profile can become current only after the login change was
    // announced, when the store had no user to ask for: once a profile of a
    // user the store has not updated for is current, updateWhenUserChange.
    void updateWhenProfileChanges();
    void checkoutPresentCount();
    void checkoutReceivedPresentCount();
    void requestPresent();
    void startPresentRequestTimer();
    void presentRequestTimerFired();

    // ---- Reward animation ----
    void showLoginRewardFlowerIfNeededWithIncrement(std::int64_t increment, const std::string& userId);
    // The user is the current one, the key window's root is the app's tab bar
    // controller and the front-most screen is the discovery or a zone page.
    bool eligableForRewardedFlowerAnimationForUser(const std::string& userId) const;
    // Called by the zone page whenever it comes on screen.
    void playRewardedFlowerAnimationIfPending();
    // Flower and light grow at the screen's centre, shrink into the vanishing
    // point (window coordinates) and leave a "+ n" label there. Views are added
    // to containerView and removed when done.
    void playFlowerGetWhenLoginAnimation(std::int64_t increment, CGPoint vanishingPoint,
                                         const std::shared_ptr<UIView>& containerView);

private:
    static std::string currentUserId();
    // The user of the last updateWhenUserChange that had one.
    std::string lastUpdatedUserId_;
};
