/*
 * Takes a snapshot of the saved accounts as JSON entries whose keys are the ones the account cell
 * reads. Login and management modes are held only as flags inside the entries, so the queries scan
 * the list, and an empty list is in neither mode. Later changes to the account store do not reach
 * the list, apart from the current username, which setLoginMode reads afresh.
 */
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListManager.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"

namespace {

bool accountListAnyFlag(const Json& entries, const char* key) {
    for (const auto& entry : entries)
        if (CorvaneCoinrail_bool(entry, key)) return true;
    return false;
}

}  // namespace

CorvaneCoinrailAccountListManager::CorvaneCoinrailAccountListManager() : mutableUserArray_(Json::array()) {
    const auto store = CorvaneCoinrailAccountData::sharedInstance();
    const auto current = store->currentUsername;
    // Without a record object the list stays an empty array.
    if (!store->userInfos.is_object()) return;
    for (const auto& [name, record] : store->userInfos.items()) {
        const std::string type = CorvaneCoinrail_text(record, "type").value_or("");
        // Guest accounts are left out, so list indexes do not match positions in the store.
        if (type == "guest") continue;
        mutableUserArray_.push_back(Json{{"type", type},
                                         {"nickname", CorvaneCoinrail_text(record, "nickname").value_or("")},
                                         {"avatar", CorvaneCoinrail_text(record, "avatar").value_or("")},
                                         {"username", name},
                                         {"manageMode", false},
                                         {"loginMode", false},
                                         {"isCurrentUser", current == name}});
    }
}

void CorvaneCoinrailAccountListManager::setLoginMode(bool mode, size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index >= mutableUserArray_.size()) return;
    Json entry = mutableUserArray_[index];
    entry["loginMode"] = mode;
    mutableUserArray_[index] = entry;
    // The current account loses its mark while a login runs and regains it afterwards. With the
    // current account at 0, setLoginMode(true, 2) clears the mark of entry 0; if the login made
    // entry 2 current, setLoginMode(false, 2) marks entry 2 and leaves 0 cleared.
    const auto current = CorvaneCoinrailAccountData::sharedInstance()->currentUsername;
    for (auto& other : mutableUserArray_) {
        if (!current || CorvaneCoinrail_text(other, "username") != current) continue;
        Json copy = other;
        copy["isCurrentUser"] = !mode;
        other = copy;
    }
}

void CorvaneCoinrailAccountListManager::setManageMode(bool mode) {
    ZUN_ASSERT_MAIN_THREAD();
    for (auto& entry : mutableUserArray_) {
        Json copy = entry;
        copy["manageMode"] = mode;
        entry = copy;
    }
}

void CorvaneCoinrailAccountListManager::removeUserAtIndex(size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index >= mutableUserArray_.size()) return;
    const auto name = CorvaneCoinrail_text(mutableUserArray_[index], "username");
    // The login is removed while the entry still exists to supply the name. Erasing then moves
    // later entries down by one, so indexes held by a caller go stale.
    if (name) CorvaneCoinrailLoginModel::sharedModel()->removeLogin(*name);
    mutableUserArray_.erase(index);
}

bool CorvaneCoinrailAccountListManager::inLoginMode() const {
    ZUN_ASSERT_MAIN_THREAD();
    return accountListAnyFlag(mutableUserArray_, "loginMode");
}

bool CorvaneCoinrailAccountListManager::inManageMode() const {
    ZUN_ASSERT_MAIN_THREAD();
    return accountListAnyFlag(mutableUserArray_, "manageMode");
}
