/*
 * Keeps one login record in memory and moves it between its fields and two stores, user defaults
 * and the keychain. The first request for the shared record sets its environment and runs
 * loadData, which may reset or migrate the fields, fills the gaps and saves the result. Afterwards
 * the fields are the working copy: touchAccount and the two error-code updates change memory only
 * and leave saveData to the caller, while resetData and markVerifyStatusNeedRefresh save at once.
 */
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailStorage.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"

namespace {

// Nothing is converted: a stored number such as 42 counts as absent, like null.
std::optional<std::string> accountDataText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

Json accountDataTextJson(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json();
}

Json accountDataObject(const Json& value) {
    return value.is_object() ? value : Json();
}

bool accountDataTrue(const Json& value) {
    return JsonNumber::isNumber(value) && JsonNumber::boolValue(value);
}

CorvaneCoinrailAccountData::VerifyStatusFetcher& accountDataFetcherSlot() {
    static CorvaneCoinrailAccountData::VerifyStatusFetcher fetcher;
    return fetcher;
}

const char* accountDataOldestPrefix(const std::optional<std::string>& env) {
    if (env == "Production") return "CorvaneCoinrail.";
    if (env == "Sandbox") return "CorvaneCoinrailSandbox.";
    if (env == "Test") return "CorvaneCoinrailTest.";
    return nullptr;
}

}  // namespace

std::int64_t CorvaneCoinrailAccountData::nowSeconds() {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<std::int64_t>(std::floor(NSDate::date().timeIntervalSince1970()));
}

// The argument counts on the first call only; later calls return the same record whatever they
// pass. env must be set before loadData, which compares it with the stored one and picks the
// migration prefix by it.
std::shared_ptr<CorvaneCoinrailAccountData> CorvaneCoinrailAccountData::sharedInstanceInEnv(
    const std::string& environment) {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<CorvaneCoinrailAccountData> shared = [&] {
        auto data = std::make_shared<CorvaneCoinrailAccountData>();
        data->env = environment;
        data->loadData();
        return data;
    }();
    return shared;
}

// The configuration's environment must be set before the first call, since a later change does not
// reach the record already made.
std::shared_ptr<CorvaneCoinrailAccountData> CorvaneCoinrailAccountData::sharedInstance() {
    ZUN_ASSERT_MAIN_THREAD();
    return sharedInstanceInEnv(CorvaneCoinrailConfig::sharedInstance()->environment);
}

void CorvaneCoinrailAccountData::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto storage = CorvaneCoinrailStorage::sharedInstance();
    const Json storedEnv = storage->objectForKey("env");
    // No stored env, as on a first run, is not a switch. With "Production" stored and "Sandbox"
    // now set, resetData clears the record and saves it under "Sandbox" before the fields are read
    // below.
    if (storedEnv.is_string() && accountDataText(storedEnv) != env) resetData();

    uniqueId = accountDataText(storage->objectForKey("uniqueId"));
    inLogin = accountDataTrue(storage->objectForKey("inLogin"));
    userInfos = accountDataObject(storage->objectForKey("userInfos"));
    bindEmails = accountDataObject(storage->objectForKey("bindEmails"));
    mobileUserInfos = accountDataObject(storage->objectForKey("mobileUserInfos"));
    udid = accountDataText(storage->objectForKey("udid"));
    version = accountDataText(storage->objectForKey("version"));
    devId = accountDataText(storage->objectForKey("devId"));
    encKey = accountDataText(storage->objectForKey("encKey"));
    passmereDeviceId = accountDataText(storage->objectForKey("passmereDeviceId"));
    currentUsername = accountDataText(storage->objectForKey("currentUsername"));
    const Json verifyTime = storage->objectForKey("mobileStatusNextVerifyTime");
    mobileStatusNextVerifyTime =
        verifyTime.is_number() ? std::optional<std::int64_t>(JsonNumber::integerValue(verifyTime)) : std::nullopt;
    appInstalled = accountDataTrue(storage->objectForKey("appInstalled"));

    // This flag is kept in the defaults half and udid in the keychain half, so a missing flag
    // beside a present udid tells a reinstallation from a first run. resetData clears both, which
    // leads to the migration branch.
    if (!appInstalled) {
        appInstalled = true;
        if (udid) {
            // The keychain outlived an earlier installation: keep the device
            // identities, drop the saved accounts.
            userInfos = Json::object();
            mobileUserInfos = Json::object();
        } else {
            migrateKeychainData();
        }
    }
    // These fallbacks must follow the migration, which can leave uniqueId absent and the account
    // objects null. A version already stored is kept.
    if (!version) version = CorvaneCoinrailUtils::kSDKVersion;
    if (!mobileUserInfos.is_object()) mobileUserInfos = Json::object();
    if (!userInfos.is_object()) userInfos = Json::object();
    if (!uniqueId) {
        uniqueId = CorvaneCoinrailUtils::uniqueDeviceIdentifier();
        CorvaneCoinrailLog::debug("first time: made a unique id");
    }
    if (!bindEmails.is_object()) bindEmails = Json::object();
    // Once this is stored, the next load finds appInstalled set and skips the migration.
    saveData();
}

// Tries the user-defaults layout first and turns to the oldest keychain layout only without it. A
// layout that is found replaces the fields it covers, so a value it lacks becomes absent. Saving
// is left to loadData.
void CorvaneCoinrailAccountData::migrateKeychainData() {
    ZUN_ASSERT_MAIN_THREAD();
    const Json olderDefaults =
        NSUserDefaults::standardUserDefaults()->dictionaryForKey("CorvaneCoinrailUserDefaultsKey");
    const Json olderKeychain = CorvaneCoinrailStorage::readKeychainItem("CorvaneCoinrailKeychainKey");

    if (olderDefaults.is_object() && olderDefaults.contains("userInfos")) {
        userInfos = accountDataObject(olderDefaults["userInfos"]);
        passmereDeviceId = accountDataText(CorvaneCoinrail_member(olderDefaults, "passmereDeviceId"));
        devId = accountDataText(CorvaneCoinrail_member(olderDefaults, "devId"));
        uniqueId = accountDataText(CorvaneCoinrail_member(olderDefaults, "uniqueId"));
        mobileUserInfos = accountDataObject(CorvaneCoinrail_member(olderDefaults, "mobileUserInfos"));
        udid = accountDataText(CorvaneCoinrail_member(olderKeychain, "udid"));
        encKey = accountDataText(CorvaneCoinrail_member(olderKeychain, "encKey"));
        CorvaneCoinrailLog::debug("migrated the older user-defaults layout");
        return;
    }
    const char* prefix = accountDataOldestPrefix(env);
    if (!prefix) return;
    const auto item = [&](const char* name) {
        return CorvaneCoinrailStorage::readKeychainItem(std::string(prefix) + name);
    };
    // The saved accounts decide whether this layout exists: without them no field is touched. It
    // has no mobileUserInfos, so loadData supplies an empty object where none was read.
    const Json oldestUsers = item("U0k3ns");
    if (oldestUsers.is_null()) return;
    userInfos = accountDataObject(oldestUsers);
    passmereDeviceId = accountDataText(item("2d4"));
    devId = accountDataText(item("1d"));
    uniqueId = accountDataText(item("uniqueid34"));
    udid = accountDataText(item("u34i34"));
    encKey = accountDataText(item("k3y"));
    CorvaneCoinrailLog::debug("migrated the oldest keychain layout");
}

// env is kept, so the emptied record is saved for the environment now in force. uniqueId is made
// anew at once; bindEmails and mobileStatusNextVerifyTime keep their values.
void CorvaneCoinrailAccountData::resetData() {
    ZUN_ASSERT_MAIN_THREAD();
    passmereDeviceId.reset();
    encKey.reset();
    currentUsername.reset();
    devId.reset();
    udid.reset();
    version.reset();
    inLogin = false;
    appInstalled = false;
    uniqueId = CorvaneCoinrailUtils::uniqueDeviceIdentifier();
    userInfos = Json::object();
    mobileUserInfos = Json::object();
    saveData();
}

// An absent field is passed on as null, not left out, so the storage hears of its removal. The
// keychain half is written even when the defaults half failed.
bool CorvaneCoinrailAccountData::saveData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto storage = CorvaneCoinrailStorage::sharedInstance();
    const bool defaultsOk = storage->setObjects({
        {"inLogin", inLogin},
        {"currentUsername", accountDataTextJson(currentUsername)},
        {"mobileStatusNextVerifyTime", mobileStatusNextVerifyTime ? Json(*mobileStatusNextVerifyTime) : Json()},
        {"bindEmails", bindEmails},
        {"appInstalled", appInstalled},
    });
    const bool keychainOk = storage->setPersistantObjects({
        {"uniqueId", accountDataTextJson(uniqueId)},
        {"devId", accountDataTextJson(devId)},
        {"mobileUserInfos", mobileUserInfos},
        {"userInfos", userInfos},
        {"passmereDeviceId", accountDataTextJson(passmereDeviceId)},
        {"encKey", accountDataTextJson(encKey)},
        {"version", accountDataTextJson(version)},
        {"udid", accountDataTextJson(udid)},
        {"env", accountDataTextJson(env)},
    });
    if (!keychainOk) CorvaneCoinrailLog::always("saving the account data to the keychain failed");
    return defaultsOk && keychainOk;
}

std::string CorvaneCoinrailAccountData::description() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto show = [](const std::optional<std::string>& v) { return v ? *v : std::string("(null)"); };
    // Tells whether a value is set without showing it; for the same reason only the names of the
    // saved accounts are listed below, not their records.
    const auto secret = [](const std::optional<std::string>& v) {
        return v ? std::string("(set)") : std::string("(null)");
    };
    std::string names;
    if (userInfos.is_object())
        for (const auto& [name, record] : userInfos.items()) names += (names.empty() ? "" : ", ") + name;
    return "uniqueId: " + show(uniqueId) + "\ndevId: " + show(devId) + "\nuserInfos: [" + names +
           "]\ninLogin: " + (inLogin ? "1" : "0") + "\npassmereDeviceId: " + show(passmereDeviceId) +
           "\ncurrentUsername: " + show(currentUsername) + "\nencKey: " + secret(encKey) +
           "\nversion: " + show(version) + "\nudid: " + secret(udid) + "\nenv: " + show(env) +
           "\nappInstalled: " + (appInstalled ? "1" : "0");
}

// Indexing adds an entry for a new name, so even a code that matches none of the three leaves an
// empty record. Flags add up: 1340 and then 1342 leave both needSms and needEmail true.
void CorvaneCoinrailAccountData::updateMobileStatusFromSDKServerErrorCode(long code, const std::string& accountName) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!mobileUserInfos.is_object()) mobileUserInfos = Json::object();
    Json& entry = mobileUserInfos[accountName];
    if (!entry.is_object()) entry = Json::object();
    if (code == 1340) entry["needSms"] = true;
    if (code == 1341) entry["needPassword"] = true;
    if (code == 1342) entry["needEmail"] = true;
}

void CorvaneCoinrailAccountData::updateMobileStatusFromPassmereServerErrorCode(long code,
                                                                               const std::string& accountName) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!mobileUserInfos.is_object()) mobileUserInfos = Json::object();
    Json& entry = mobileUserInfos[accountName];
    if (!entry.is_object()) entry = Json::object();
    if (code == 609) entry["needSms"] = true;
    if (code == 602) entry["needThaw"] = true;
}

// Returns a copy, so a change must be written back into mobileUserInfos, as
// resetVerifyStatusForKey does.
Json CorvaneCoinrailAccountData::verifyStatus() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!currentUsername) return nullptr;
    return CorvaneCoinrail_member(CorvaneCoinrail_member(mobileUserInfos, *currentUsername), "verifyStatus");
}

// Makes the due time now, so the next checkTimeAndUpdateVerifyStatus passes its >= test even
// within the same second.
void CorvaneCoinrailAccountData::markVerifyStatusNeedRefresh() {
    ZUN_ASSERT_MAIN_THREAD();
    mobileStatusNextVerifyTime = nowSeconds();
    saveData();
}

// Zeroes the key in a copy and stores the copy back, in memory only. Without a current account or
// a status it returns early, so no empty entry is made.
void CorvaneCoinrailAccountData::resetVerifyStatusForKey(const std::string& key) {
    ZUN_ASSERT_MAIN_THREAD();
    Json status = verifyStatus();
    if (status.is_null() || !currentUsername) return;
    if (status.is_object()) status[key] = 0;
    mobileUserInfos[*currentUsername]["verifyStatus"] = status;
}

void CorvaneCoinrailAccountData::setVerifyStatusFetcher(VerifyStatusFetcher fetcher) {
    ZUN_ASSERT_MAIN_THREAD();
    accountDataFetcherSlot() = std::move(fetcher);
}

// A missing due time counts as 0 and is therefore due. With 1000 stored, a call at 999 reports
// success at once, while one at 1000 hands both callbacks to the fetcher. Without a fetcher
// success is reported even when due.
void CorvaneCoinrailAccountData::checkTimeAndUpdateVerifyStatus(std::function<void()> success,
                                                                std::function<void(long, std::string)> failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (nowSeconds() >= mobileStatusNextVerifyTime.value_or(0) && accountDataFetcherSlot()) {
        accountDataFetcherSlot()(currentUsername.value_or(""), std::move(success), std::move(failure));
        return;
    }
    if (success) success();
}

void CorvaneCoinrailAccountData::touchAccount(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    // contains is asked before indexing, because indexing would add an unknown name as a new
    // account.
    if (userInfos.is_object() && userInfos.contains(name) && userInfos[name].is_object())
        userInfos[name]["lastLoginTime"] = nowSeconds();
}

std::optional<CorvaneCoinrailAccountData::StoredLogin> CorvaneCoinrailAccountData::storedLogin(
    const std::string& name) const {
    ZUN_ASSERT_MAIN_THREAD();
    Json record = CorvaneCoinrail_member(userInfos, name);
    if (!record.is_object()) return std::nullopt;
    StoredLogin stored;
    stored.token = CorvaneCoinrail_text(record, "token");
    stored.uid = CorvaneCoinrail_text(record, "uid");
    stored.type = CorvaneCoinrail_text(record, "type").value_or("");
    // Moved last, since the texts above are read from record and its content is not to be relied
    // on after the move.
    stored.record = std::move(record);
    return stored;
}

// Gives none when no record passes. With times a: 5, b: 9 and c: 9, a is taken first, b replaces
// it and c does not, so b is returned.
std::optional<std::string> CorvaneCoinrailAccountData::mostRecentAccount(
    const std::function<bool(const Json& record)>& test) const {
    ZUN_ASSERT_MAIN_THREAD();
    std::optional<std::string> best;
    long long bestTime = -1;
    if (!userInfos.is_object()) return best;
    for (const auto& [name, record] : userInfos.items()) {
        if (!test(record)) continue;
        const long long time = CorvaneCoinrail_integer(record, "lastLoginTime");
        if (!best || time > bestTime) {  // ties keep the first name in byte order
            best = name;
            bestTime = time;
        }
    }
    return best;
}
