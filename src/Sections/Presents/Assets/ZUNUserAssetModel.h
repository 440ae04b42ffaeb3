#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class ZUNUserInfoModel;

// The countable assets of one user: diamonds (type 0), giveable flowers
// (type 1) and received flowers (type 2).
enum ZUNUserAssetType : std::int64_t {
    ZUNUserAssetTypeDiamond = 0,
    ZUNUserAssetTypeFlower = 1,
    ZUNUserAssetTypeReceivedFlower = 2,
};

// One change the user started (spending diamonds, giving a flower), applied to
// the count at once and pending until the server answers. Compared by identity.
class ZUNUserAssetUpdateTransaction : public NSObject {
public:
    explicit ZUNUserAssetUpdateTransaction(std::int64_t updateCount) : updateCount(updateCount) {}
    const std::int64_t updateCount;  // what the transaction added to its asset's count
};

// One asset of a model. Changed only through its model, which holds the lock.
class ZUNUserAsset : public NSObject {
public:
    // Sets the count to -1 (no value yet), which posts the changed notification.
    static std::shared_ptr<ZUNUserAsset> initWithType(std::int64_t assetType);
    explicit ZUNUserAsset(PassKey<ZUNUserAsset>) {}

    std::int64_t assetType() const { return assetType_; }
    // The count including the pending transactions; -1 until a first value.
    std::int64_t count() const { return count_; }
    // Unchanged: nothing. Otherwise stores the value and posts
    // kChangedNotification with the type on the main thread (at once when
    // already there, else queued).
    void setCount(std::int64_t count);
    // The server's count plus every pending transaction.
    void setServerCount(std::int64_t serverCount);
    std::shared_ptr<ZUNUserAssetUpdateTransaction> beginUpdateTransaction(std::int64_t amount);
    // True when the transaction was pending here: it leaves the pending set
    // (success keeps its amount, failure takes it back). Settled or foreign
    // transactions answer false and change nothing.
    bool successUpdate(const std::shared_ptr<ZUNUserAssetUpdateTransaction>& transaction);
    bool failUpdate(const std::shared_ptr<ZUNUserAssetUpdateTransaction>& transaction);
    std::size_t pendingTransactionCount() const { return updateTransactions_.size(); }

private:
    std::int64_t assetType_ = 0;
    std::int64_t count_ = 0;
    bool hasCount_ = false;
    std::set<std::shared_ptr<ZUNUserAssetUpdateTransaction>> updateTransactions_;
};

// The assets of one logged-in user, owned by the user asset manager. A change
// the user starts is an update transaction: applied at once, settled by the
// server's answer; a server count is taken as the server's value plus the
// transactions still pending.
//
// Threads: every operation takes the model's own recursive lock. Count changes
// are announced on the main thread; the open-task change on the changing
// thread, with the lock held.
class ZUNUserAssetModel : public NSObject {
public:
    static constexpr const char* kChangedNotification = "ZUNUserAssetModelChangedNotificationName";
    static constexpr const char* kChangedNotificationUserAssetTypeKey =
        "ZUNUserAssetModelChangedNotificationUserAssetTypeKey";
    static constexpr const char* kRemainTaskChangedNotification = "ZUNUserAssetModelRemainTaskChangedNotificationName";

    // Creates the assets of types 1, 2 and 0, in this order (one changed
    // notification each, count -1); remainTaskCount -1 without notification.
    ZUNUserAssetModel();

    // The user the model belongs to; set by the owner right after creation.
    std::shared_ptr<ZUNUserInfoModel> user;

    // The asset of the type, created when missing.
    std::shared_ptr<ZUNUserAsset> userAssetForAssetType(std::int64_t assetType);
    // The asset's count, 0 while it is negative (no value yet).
    std::int64_t countOfAsset(std::int64_t assetType);
    // Only for the model's own user: an answer asked for another user (the
    // login changed meanwhile) is dropped.
    void setServerCount(std::int64_t count, std::int64_t assetType, const std::string& userId);
    std::shared_ptr<ZUNUserAssetUpdateTransaction> beginUpdateUserAsset(std::int64_t assetType, std::int64_t increment);
    // Offered to the assets in turn; the first that holds it settles it.
    void successUpdate(const std::shared_ptr<ZUNUserAssetUpdateTransaction>& transaction);
    void failUpdate(const std::shared_ptr<ZUNUserAssetUpdateTransaction>& transaction);

    // -1 until a first value.
    std::int64_t remainTaskCount();
    void setRemainTaskCount(std::int64_t count);

private:
    std::recursive_mutex lock_;
    std::set<std::shared_ptr<ZUNUserAsset>> userAssets_;
    std::int64_t remainTaskCount_ = -1;
};
