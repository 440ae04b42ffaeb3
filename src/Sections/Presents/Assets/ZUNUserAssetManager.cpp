#include "Sections/Presents/Assets/ZUNUserAssetManager.h"

#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIView+Toast.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Presents/Assets/ZUNUserAssetModel.h"

namespace {

void assetManagerAfter(double seconds, std::function<void()> block) {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(seconds * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), std::move(block));
}

}  // namespace

std::shared_ptr<ZUNUserAssetManager> ZUNUserAssetManager::manager() {
    static std::once_flag once;
    static std::shared_ptr<ZUNUserAssetManager> shared;
    std::call_once(once, [] { shared = std::make_shared<ZUNUserAssetManager>(); });
    return shared;
}

std::string ZUNUserAssetManager::currentUserId() {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    return info && info->userId ? *info->userId : std::string();
}

std::int64_t ZUNUserAssetManager::countOfAsset(std::int64_t assetType) const {
    return userAsset ? userAsset->countOfAsset(assetType) : 0;
}

std::int64_t ZUNUserAssetManager::remainTaskCount() const {
    if (!userAsset) return 0;
    const auto count = userAsset->remainTaskCount();
    return count < 0 ? 0 : count;
}

void ZUNUserAssetManager::updateWhenUserChange() {
    ZUN_ASSERT_MAIN_THREAD();
    updateUserAssetModel();
    if (!userAsset) return;
    lastUpdatedUserId_ = currentUserId();
    requestPresent();
    checkoutReceivedPresentCount();
    checkoutPresentCount();
}

void ZUNUserAssetManager::updateWhenProfileChanges() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto userId = currentUserId();
    if (!userId.empty() && userId != lastUpdatedUserId_) {
        updateWhenUserChange();
        return;
    }
    updateUserAssetModel();
}

void ZUNUserAssetManager::updateUserAssetModel() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    const bool sameUser = userAsset && userAsset->user && userAsset->user->userId && info && info->userId &&
                          *userAsset->user->userId == *info->userId;
    if (!sameUser) {
        if (!ZUNLoginManager::manager()->hasLogin() || !info || !info->userId || info->userId->empty()) {
            userAsset = nullptr;
            return;
        }
        userAsset = std::make_shared<ZUNUserAssetModel>();
        userAsset->user = info;
    }
    setAssetFromModel(info);
}

void ZUNUserAssetManager::setAssetFromModel(const std::shared_ptr<ZUNUserInfoModel>& userInfo) {
    if (!userAsset || !userInfo || !userInfo->userId) return;
    userAsset->setServerCount(userInfo->flowersCount, ZUNUserAssetTypeFlower, *userInfo->userId);
    userAsset->setServerCount(userInfo->diamondCount, ZUNUserAssetTypeDiamond, *userInfo->userId);
    userAsset->setRemainTaskCount(userInfo->remainTaskCount);
}

void ZUNUserAssetManager::requestPresent() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string userId = currentUserId();
    if (!ZUNLoginManager::manager()->hasLogin() || userId.empty()) return;
    std::weak_ptr<ZUNUserAssetManager> weak = self<ZUNUserAssetManager>();
    ZUNHTTPInterfaceManager::manager()->loginRewardDiamondWithSuccess(
        [weak, userId](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            if (auto strong = weak.lock())
                strong->receiveRewardedDiamondData(response->responseObject(), kRewardTaskName, userId);
        },
        [weak, userId](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            auto strong = weak.lock();
            if (!strong) return;
            assetManagerAfter(strong->presentLoginRewardRetryInterval, [weak, userId] {
                auto again = weak.lock();
                if (again && currentUserId() == userId) again->requestPresent();
            });
            strong->checkoutPresentCount();
        });
}

void ZUNUserAssetManager::receiveRewardedDiamondData(const Json& data, const std::string& taskName,
                                                     const std::string& userId) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data.is_object()) return;
    if (auto count = data.find("diamond_count"); count != data.end() && zun_isValidNumberAsRemoteData(*count)) {
        if (userAsset) userAsset->setServerCount(count->get<std::int64_t>(), ZUNUserAssetTypeDiamond, userId);
    }
    auto rewarded = data.find("rewarded_diamond_count");
    if (rewarded == data.end() || !zun_isValidNumberAsRemoteData(*rewarded)) return;
    const auto increment = rewarded->get<std::int64_t>();
    if (increment <= 0) return;
    assetManagerAfter(0.35, [increment, taskName] {
        const auto window = UIApplication::sharedApplication()->keyWindow();
        if (window) {
            makeTitledToast(window, "+ " + std::to_string(increment) + " 钻石", 2, std::string("center"), taskName);
        }
    });
    checkoutPresentCount();
}

void ZUNUserAssetManager::checkoutPresentCount() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string userId = currentUserId();
    if (!ZUNLoginManager::manager()->hasLogin() || userId.empty()) return;
    std::weak_ptr<ZUNUserAssetManager> weak = self<ZUNUserAssetManager>();
    ZUNHTTPInterfaceManager::manager()->myFlowerCountWithCompletion([weak, userId](NSInteger count) {
        if (count == static_cast<NSInteger>(NSNotFound)) return;
        auto strong = weak.lock();
        if (strong && strong->userAsset) strong->userAsset->setServerCount(count, ZUNUserAssetTypeFlower, userId);
    });
    ZUNHTTPInterfaceManager::manager()->myDiamondsWithSuccess(
        [weak, userId](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto strong = weak.lock();
            if (!strong || !strong->userAsset) return;
            const Json diamonds = response->objectForKey("diamond_count");
            if (zun_isValidNumberAsRemoteData(diamonds)) {
                strong->userAsset->setServerCount(diamonds.get<std::int64_t>(), ZUNUserAssetTypeDiamond, userId);
            }
            const Json tasks = response->objectForKey("remain_task_count");
            // Only the asker's model takes the open tasks.
            if (zun_isValidNumberAsRemoteData(tasks) && strong->userAsset->user &&
                strong->userAsset->user->userId == userId) {
                strong->userAsset->setRemainTaskCount(tasks.get<std::int64_t>());
            }
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {});
}

void ZUNUserAssetManager::checkoutReceivedPresentCount() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string userId = currentUserId();
    if (!ZUNLoginManager::manager()->hasLogin() || userId.empty()) return;
    std::weak_ptr<ZUNUserAssetManager> weak = self<ZUNUserAssetManager>();
    ZUNHTTPInterfaceManager::manager()->flowerReceivedCountWithCompletion([weak, userId](NSInteger count) {
        if (count < 0) return;
        auto strong = weak.lock();
        if (strong && strong->userAsset) {
            strong->userAsset->setServerCount(count, ZUNUserAssetTypeReceivedFlower, userId);
        }
    });
}

ZUNUserAssetPurchaseStart ZUNUserAssetManager::purchaseFlower(std::int64_t flowerCount, std::int64_t diamondPrice,
                                                              PurchaseSuccess success, PurchaseFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string userId = currentUserId();
    if (!ZUNLoginManager::manager()->hasLogin() || userId.empty() || !userAsset) {
        showInfoWithStatus(kNotLoggedInMessage);
        return ZUNUserAssetPurchaseStart::NotLoggedIn;
    }
    if (zun_checkAndShowNetworkFailure()) return ZUNUserAssetPurchaseStart::NoNetwork;
    const std::int64_t cost = flowerCount * diamondPrice;
    if (userAsset->countOfAsset(ZUNUserAssetTypeDiamond) < cost) return ZUNUserAssetPurchaseStart::DiamondNotEnough;

    auto model = userAsset;
    auto transaction = model->beginUpdateUserAsset(ZUNUserAssetTypeDiamond, -cost);
    std::weak_ptr<ZUNUserAssetManager> weak = self<ZUNUserAssetManager>();
    ZUNHTTPInterfaceManager::manager()->exchangeFlowerWithFlowerCount(
        flowerCount, diamondPrice,
        [weak, model, transaction, userId,
         success](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            model->successUpdate(transaction);
            const Json bought = response->objectForKey("flower_count");
            if (zun_isValidNumberAsRemoteData(bought)) {
                model->setServerCount(bought.get<std::int64_t>() + model->countOfAsset(ZUNUserAssetTypeFlower),
                                      ZUNUserAssetTypeFlower, userId);
            }
            if (auto strong = weak.lock()) strong->checkoutPresentCount();
            if (success) success(response);
        },
        [weak, model, transaction, failure](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
            model->failUpdate(transaction);
            if (auto strong = weak.lock()) strong->checkoutPresentCount();
            if (failure) failure(response);
        });
    return ZUNUserAssetPurchaseStart::Started;
}
