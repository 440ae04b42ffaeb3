#include "Sections/Discovery/SectionManager/ZUNDiscoveryEncounterSectionManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryEncounterCollectionViewCell.h"

namespace {

constexpr const char* kEncounterCell = "ZUNDiscoveryEncounterCollectionViewCell";
constexpr const char* kEncounterOrigin = "discovery";

}  // namespace

void ZUNDiscoveryEncounterSectionManager::setRawData(const Json& rawData) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNDiscoverySectionManager::setRawData(rawData);
    users = JSONAdapter::modelsOfClass<ZUNUserInfoModel>(validArrayOf(rawData, "users"))
                .value_or(std::vector<std::shared_ptr<ZUNUserInfoModel>>());
}

bool ZUNDiscoveryEncounterSectionManager::rawDataValid(const Json& rawData) {
    return !validArrayOf(rawData, "users").is_null();
}

void ZUNDiscoveryEncounterSectionManager::prepare() {
    ZUNDiscoverySectionManager::prepare();
    if (auto view = collectionView.lock()) view->registerClass<ZUNDiscoveryEncounterCollectionViewCell>(kEncounterCell);
}

NSInteger ZUNDiscoveryEncounterSectionManager::numberOfItems() const {
    const auto count = static_cast<NSInteger>(users.size());
    // A guest sees the first user only; with no users there is nothing to show.
    return ZUNLoginManager::manager()->hasLogin() ? count : std::min<NSInteger>(count, 1);
}

std::shared_ptr<UICollectionViewCell> ZUNDiscoveryEncounterSectionManager::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    auto cell = std::dynamic_pointer_cast<ZUNDiscoveryEncounterCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kEncounterCell, indexPath));
    if (cell && item < users.size() && users[item]) cell->setData(*users[item]);
    return cell;
}

std::optional<CGSize> ZUNDiscoveryEncounterSectionManager::sizeForItemAtIndexPath(UICollectionView&,
                                                                                  UICollectionViewLayout&,
                                                                                  NSIndexPath) {
    const auto& sheet = ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat height = sheet->friendListAvatarSize() + 2 * sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat W = screenWidth();
    return CGSizeMake(ZUNLoginManager::manager()->hasLogin() ? W / 2 : W, height);
}

void ZUNDiscoveryEncounterSectionManager::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item >= users.size() || !users[item]) return;
    const auto userId = users[item]->userId;
    auto login = ZUNLoginManager::manager();
    if (login->hasLogin()) {
        openFindFriendForUserId(userId);
        return;
    }
    std::weak_ptr<ZUNDiscoveryEncounterSectionManager> weakSelf = self<ZUNDiscoveryEncounterSectionManager>();
    login->presentLoginPopUpViewControllerFromViewController(
        viewController.lock(),
        bindWeak(weakSelf, &ZUNDiscoveryEncounterSectionManager::openFindFriendForUserId, userId), [] {});
}

void ZUNDiscoveryEncounterSectionManager::openFindFriendForUserId(const std::optional<std::string>& userId) const {
    pushViewController(ZUNUnavailableScreenViewController::screenOrUnavailable(
        kFindFriendScreen,
        Json{{"game_code", nullptr}, {"user_id", userId ? Json(*userId) : Json(nullptr)}, {"from", kEncounterOrigin}}));
}
