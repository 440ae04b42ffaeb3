#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"

namespace {

CGFloat designUnit() {
    return UIScreen::mainScreen()->bounds().size.width / 720.0;
}

bool privacyFlag(const Json& privacy, const char* key) {
    if (!privacy.is_object()) return false;
    auto found = privacy.find(key);
    if (found == privacy.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    if (found->is_number()) return found->get<double>() != 0;
    if (found->is_string()) {
        const auto& text = found->get_ref<const std::string&>();
        return text == "true" || text == "YES" || text == "yes" || (!text.empty() && text[0] >= '1' && text[0] <= '9');
    }
    return false;
}

Json storedRecords() {
    auto stored =
        NSUserDefaults::standardUserDefaults()->objectForKey(ZUNOtherHomepageShowVennAndGamesLogic::kDefaultsKey);
    return stored.is_array() ? stored : Json::array();
}

bool recordIsOfViewer(const Json& record, const std::string& viewer) {
    if (!record.is_object()) return false;
    auto found = record.find(ZUNOtherHomepageShowVennAndGamesLogic::kSelfUserIdKey);
    return found != record.end() && found->is_string() && found->get_ref<const std::string&>() == viewer;
}

bool listHolds(const Json& ids, const std::string& id) {
    if (!ids.is_array()) return false;
    return std::any_of(ids.begin(), ids.end(), [&](const Json& value) {
        return value.is_string() && value.get_ref<const std::string&>() == id;
    });
}

}  // namespace

std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic> ZUNOtherHomepageShowVennAndGamesLogic::initWithData(
    std::shared_ptr<ZUNOtherHomepageGame> gameInfo) {
    auto logic =
        std::make_shared<ZUNOtherHomepageShowVennAndGamesLogic>(PassKey<ZUNOtherHomepageShowVennAndGamesLogic>());
    logic->gameInfo = std::move(gameInfo);
    return logic;
}

std::optional<std::string> ZUNOtherHomepageShowVennAndGamesLogic::currentUserId() {
    if (!ZUNLoginManager::manager()->hasLogin()) return std::nullopt;
    auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!info || !info->userId || info->userId->empty()) return std::nullopt;
    return info->userId;
}

std::size_t ZUNOtherHomepageShowVennAndGamesLogic::gamesCount() const {
    return gameInfo ? gameInfo->games.size() : 0;
}

bool ZUNOtherHomepageShowVennAndGamesLogic::isMyselfHomepage() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto me = currentUserId();
    if (!me || !gameInfo || !gameInfo->userInfo || !gameInfo->userInfo->userId) return false;
    return *me == *gameInfo->userInfo->userId;
}

bool ZUNOtherHomepageShowVennAndGamesLogic::isShowVennDigram() const {
    return gameInfo && gameInfo->commonGameCount >= 1 && !isMyselfHomepage();
}

bool ZUNOtherHomepageShowVennAndGamesLogic::isShowGames() const {
    return gamesCount() >= 1;
}

bool ZUNOtherHomepageShowVennAndGamesLogic::isShowGamesTitle() const {
    const std::int64_t common = gameInfo ? gameInfo->commonGameCount : 0;
    return common != static_cast<std::int64_t>(gamesCount());
}

bool ZUNOtherHomepageShowVennAndGamesLogic::isShowRole() const {
    if (!gameInfo || !gameInfo->userInfo) return false;
    return privacyFlag(gameInfo->userInfo->privacy, "allow_access_roles");
}

bool ZUNOtherHomepageShowVennAndGamesLogic::isShowSingleGameTitle() const {
    if (gamesCount() != 1 || !isShowRole()) return true;
    const auto& game = gameInfo->games.front();
    return !(game && !game->roles.empty());
}

CGFloat ZUNOtherHomepageShowVennAndGamesLogic::getGamesHeight() const {
    CGFloat units = 0;
    if (isShowGames()) units += 144;
    if (isShowGamesTitle()) units += 64;
    if (isShowSingleGameTitle()) units += 34;
    return units * designUnit();
}

CGFloat ZUNOtherHomepageShowVennAndGamesLogic::getVennHeight() const {
    return isShowVennDigram() ? 166 * designUnit() : 0;
}

std::string ZUNOtherHomepageShowVennAndGamesLogic::thirdPersionOrMeString() const {
    if (isMyselfHomepage()) return "我";
    if (gameInfo && gameInfo->userInfo) return gameInfo->userInfo->thirdPersonGenderString();
    return "Ta";
}

bool ZUNOtherHomepageShowVennAndGamesLogic::isFirstTimeSeeItsHomepage(
    const std::optional<std::string>& otherUserId) const {
    ZUN_ASSERT_MAIN_THREAD();
    auto me = currentUserId();
    if (!otherUserId || !me) return false;
    const auto records = storedRecords();
    for (const auto& record : records) {
        if (!recordIsOfViewer(record, *me)) continue;
        return !listHolds(record.value(kOtherUserIdsKey, Json::array()), *otherUserId);
    }
    return true;
}

void ZUNOtherHomepageShowVennAndGamesLogic::alreadySeenItsHomepage(
    const std::optional<std::string>& otherUserId) const {
    ZUN_ASSERT_MAIN_THREAD();
    auto me = currentUserId();
    if (!otherUserId || !me) return;
    auto records = storedRecords();
    Json updated = Json::array();
    Json ownRecord;
    for (auto& record : records) {
        if (ownRecord.is_null() && recordIsOfViewer(record, *me)) {
            ownRecord = record;
        } else if (record.is_object()) {
            updated.push_back(record);
        }
    }
    Json ids = Json::array();
    if (ownRecord.is_object()) {
        auto stored = ownRecord.value(kOtherUserIdsKey, Json::array());
        if (listHolds(stored, *otherUserId)) return;
        for (const auto& id : stored)
            if (id.is_string()) ids.push_back(id);
    }
    ids.push_back(*otherUserId);
    // The owners seen most recently stay; the oldest go first.
    if (ids.size() > kMaximumOwnersPerViewer) {
        ids.erase(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(ids.size() - kMaximumOwnersPerViewer));
    }
    // The viewer who just recorded a visit moves to the end; the viewers who
    // recorded none for longest leave the list first.
    updated.push_back(Json{{kSelfUserIdKey, *me}, {kOtherUserIdsKey, ids}});
    if (updated.size() > kMaximumViewers) {
        updated.erase(updated.begin(), updated.begin() + static_cast<std::ptrdiff_t>(updated.size() - kMaximumViewers));
    }
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(updated, kDefaultsKey);
    defaults->synchronize();
}
