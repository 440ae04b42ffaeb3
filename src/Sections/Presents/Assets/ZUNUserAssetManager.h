#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class ZUNHTTPInterfaceFailureResponseObject;
class ZUNHTTPInterfaceSuccessResponseObject;
class ZUNUserAssetModel;
class ZUNUserInfoModel;

// Why a purchase was or was not started.
enum class ZUNUserAssetPurchaseStart {
    Started,
    NotLoggedIn,       // nobody logged in, or no user id ("请先登录" shown)
    NoNetwork,         // unreachable (the network-failure message shown)
    DiamondNotEnough,  // the diamonds on the device do not cover it (nothing shown)
};

// The asset model of the logged-in user (diamonds, giveable and received
// flowers, open tasks): kept in step with the profile record and the server,
// the daily diamond login reward, and flowers bought with diamonds through an
// update transaction (the diamonds leave at once and come back on failure).
// Giving flowers is the present manager's.
//
// The launch installs it: updateWhenUserChange on every login change,
// updateWhenProfileChanges on every profile change. Answers are stored for
// the user who asked; the model drops answers for another user.
//
// Threads: main thread only (checked in debug builds); server answers and the
// delayed retry arrive on the main queue.
class ZUNUserAssetManager : public NSObject {
public:
    static constexpr const char* kNotLoggedInMessage = "请先登录";
    static constexpr const char* kRewardTaskName = "登录";

    using PurchaseSuccess = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&)>;
    using PurchaseFailure = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)>;

    // The one manager, made on first use.
    static std::shared_ptr<ZUNUserAssetManager> manager();

    // The current user's model; null while nobody is logged in.
    std::shared_ptr<ZUNUserAssetModel> userAsset;
    // Seconds before a failed diamond login-reward request is asked again
    // (while the same user stays logged in).
    double presentLoginRewardRetryInterval = 1200;

    // The count of the current user's asset; 0 without a model.
    std::int64_t countOfAsset(std::int64_t assetType) const;
    // The open tasks; 0 without a model or a value.
    std::int64_t remainTaskCount() const;

    // updateUserAssetModel; then, with a model, the reward and both counts.
    void updateWhenUserChange();
    // A profile of a user not asked for yet becomes current: updateWhenUserChange;
    // otherwise the model takes the profile's counts.
    void updateWhenProfileChanges();
    void updateAssetCount() { checkoutPresentCount(); }
    // A model for the current profile's user (kept when it is the same user),
    // null when nobody is logged in; then the profile's counts.
    void updateUserAssetModel();
    void setAssetFromModel(const std::shared_ptr<ZUNUserInfoModel>& userInfo);

    // POST "/diamonds/mine/login-reward".
    void requestPresent();
    // GET "/flowers/mine" and "/diamonds/mine".
    void checkoutPresentCount();
    // GET "/flowers/received/types/flower/total".
    void checkoutReceivedPresentCount();
    // "diamond_count" becomes the user's diamonds; a positive
    // "rewarded_diamond_count" shows "+ n 钻石" titled with the task 0.35 s
    // later and asks for the counts.
    void receiveRewardedDiamondData(const Json& data, const std::string& taskName, const std::string& userId);

    // n flowers at p diamonds each. Refusals send nothing and say why; once
    // started the diamonds (n × p) are taken at once and the purchase is
    // POSTed; success keeps them, adds the answer's "flower_count" to the
    // flowers and asks for the counts; failure gives them back and asks for
    // the counts. The callbacks run after that, on the main queue.
    ZUNUserAssetPurchaseStart purchaseFlower(std::int64_t flowerCount, std::int64_t diamondPrice,
                                             PurchaseSuccess success, PurchaseFailure failure);

private:
    static std::string currentUserId();
    std::string lastUpdatedUserId_;
};
