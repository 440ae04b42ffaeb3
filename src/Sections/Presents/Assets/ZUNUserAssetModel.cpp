#include "Sections/Presents/Assets/ZUNUserAssetModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNRunBlockOnMainThread.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"

// ---- ZUNUserAsset ----

std::shared_ptr<ZUNUserAsset> ZUNUserAsset::initWithType(std::int64_t assetType) {
    auto asset = std::make_shared<ZUNUserAsset>(PassKey<ZUNUserAsset>());
    asset->assetType_ = assetType;
    asset->setCount(-1);
    return asset;
}

void ZUNUserAsset::setCount(std::int64_t count) {
    if (hasCount_ && count == count_) return;
    hasCount_ = true;
    count_ = count;
    const std::int64_t type = assetType_;
    ZUNRunBlockOnMainThread([type] {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNUserAssetModel::kChangedNotification, nullptr,
            Json{{ZUNUserAssetModel::kChangedNotificationUserAssetTypeKey, type}});
    });
}

void ZUNUserAsset::setServerCount(std::int64_t serverCount) {
    std::int64_t pending = 0;
    for (const auto& transaction : updateTransactions_) pending += transaction->updateCount;
    setCount(serverCount + pending);
}

std::shared_ptr<ZUNUserAssetUpdateTransaction> ZUNUserAsset::beginUpdateTransaction(std::int64_t amount) {
    auto transaction = std::make_shared<ZUNUserAssetUpdateTransaction>(amount);
    setCount(count_ + amount);
    updateTransactions_.insert(transaction);
    return transaction;
}

bool ZUNUserAsset::successUpdate(const std::shared_ptr<ZUNUserAssetUpdateTransaction>& transaction) {
    return updateTransactions_.erase(transaction) > 0;
}

bool ZUNUserAsset::failUpdate(const std::shared_ptr<ZUNUserAssetUpdateTransaction>& transaction) {
    if (!updateTransactions_.contains(transaction)) return false;
    setCount(count_ - transaction->updateCount);
    updateTransactions_.erase(transaction);
    return true;
}

// ---- ZUNUserAssetModel ----

ZUNUserAssetModel::ZUNUserAssetModel() {
    userAssetForAssetType(ZUNUserAssetTypeFlower);
    userAssetForAssetType(ZUNUserAssetTypeReceivedFlower);
    userAssetForAssetType(ZUNUserAssetTypeDiamond);
}

std::shared_ptr<ZUNUserAsset> ZUNUserAssetModel::userAssetForAssetType(std::int64_t assetType) {
    std::lock_guard guard(lock_);
    for (const auto& asset : userAssets_) {
        if (asset->assetType() == assetType) return asset;
    }
    auto asset = ZUNUserAsset::initWithType(assetType);
    userAssets_.insert(asset);
    return asset;
}

std::int64_t ZUNUserAssetModel::countOfAsset(std::int64_t assetType) {
    std::lock_guard guard(lock_);
    const std::int64_t count = userAssetForAssetType(assetType)->count();
    return count < 0 ? 0 : count;
}

void ZUNUserAssetModel::setServerCount(std::int64_t count, std::int64_t assetType, const std::string& userId) {
    std::lock_guard guard(lock_);
    if (!user || !user->userId || *user->userId != userId) return;
    userAssetForAssetType(assetType)->setServerCount(count);
}

std::shared_ptr<ZUNUserAssetUpdateTransaction> ZUNUserAssetModel::beginUpdateUserAsset(std::int64_t assetType,
                                                                                       std::int64_t increment) {
    std::lock_guard guard(lock_);
    return userAssetForAssetType(assetType)->beginUpdateTransaction(increment);
}

void ZUNUserAssetModel::successUpdate(const std::shared_ptr<ZUNUserAssetUpdateTransaction>& transaction) {
    std::lock_guard guard(lock_);
    for (const auto& asset : userAssets_) {
        if (asset->successUpdate(transaction)) return;
    }
}

void ZUNUserAssetModel::failUpdate(const std::shared_ptr<ZUNUserAssetUpdateTransaction>& transaction) {
    std::lock_guard guard(lock_);
    for (const auto& asset : userAssets_) {
        if (asset->failUpdate(transaction)) return;
    }
}

std::int64_t ZUNUserAssetModel::remainTaskCount() {
    std::lock_guard guard(lock_);
    return remainTaskCount_;
}

void ZUNUserAssetModel::setRemainTaskCount(std::int64_t count) {
    std::lock_guard guard(lock_);
    if (count == remainTaskCount_) return;
    remainTaskCount_ = count;
    NSNotificationCenter::defaultCenter()->postNotificationName(kRemainTaskChangedNotification, self<NSObject>());
}
