// The campaign activation and the crash capture of the tracker.
#include <pthread.h>
#include <nlohmann/json.hpp>

#include <execinfo.h>
#include <algorithm>

#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformClock.h"
#include "SDKs/Analytics/DACrashReporter.h"
#include "SDKs/Analytics/DADatabase.h"
#include "SDKs/Analytics/DAJsonFormatter.h"
#include "SDKs/Analytics/DALog.h"
#include "SDKs/Analytics/DA_Base64.h"
#include "SDKs/Analytics/RIVizodud.h"
#include "SDKs/Analytics/RIVizodudState.h"

namespace {

std::string riVizodudCrashFilePath() {
    const std::string store = DADatabase::databaseFilePath();
    return store.substr(0, store.rfind('/')) + "/gaugewell.crash";
}

std::string riVizodudReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

void RIVizodud::enableCampaign() {
    async(
        "enableCampaign", [this] { activateCampaign(state_->appKey, state_->appVersion, state_->appChannel); }, true);
}

void RIVizodud::enableCampaignWithKey(const std::optional<std::string>& key,
                                      const std::optional<std::string>& appVersion,
                                      const std::optional<std::string>& appChannel) {
    // The store is read on the queue only.
    async(
        "enableCampaignWithKey", [this, key, appVersion, appChannel] { activateCampaign(key, appVersion, appChannel); },
        true);
}

void RIVizodud::activateCampaign(const std::optional<std::string>& key, const std::optional<std::string>& appVersion,
                                 const std::optional<std::string>& appChannel) {
    auto store = DADatabase::sharedDatabase();
    if (!store || store->hasAppActivated()) return;
    if (!key || key->empty()) {
        DALOG("Campaign key is invalid, abort");
        return;
    }
    const std::string info = DAJsonFormatter::formatCampaignInfo(key, appVersion, appChannel);
    const auto enciphered = encryptCampaignInfo(dataFromString(info));
    if (!enciphered) return;
    std::string encoded = DA_Base64::base64EncodedString(*enciphered);
    encoded = riVizodudReplaceAll(riVizodudReplaceAll(encoded, "/", "%2F"), "+", "%2B");
    const auto settings = configuration();
    if (!isAllowedReceiverURL(settings.campaignReceiverURL)) {
        DALOG("The campaign receiver must be an https URL (plain http only on the loopback host), not sent");
        return;
    }
    const std::string text = settings.campaignReceiverURL + "/?action=activate&data=" + encoded;
    const auto url = NSURL::URLWithString(text);
    if (!url) return;
    async(
        "enableCampaign",
        [url = *url, timeout = settings.requestTimeout] {
            NSURLRequest request(url, NSURLRequestReloadIgnoringLocalCacheData, timeout);
            request.setHTTPMethod("GET");
            std::shared_ptr<NSURLResponse> response;
            NSErrorPtr error;
            NSURLConnection::sendSynchronousRequest(request, &response, &error);
            const auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            if (!error && http && http->statusCode() == 200) {
                if (auto store = DADatabase::sharedDatabase()) store->markAppAsActivated();
            }
        },
        true);
}

void RIVizodud::enableCrashReporting() {
    if (!DACrashReporter::install(riVizodudCrashFilePath())) {
        DALOG("Failed to open the crash file, crash capture not installed");
        return;
    }
    async("enableCrashReporting", [this] {
        if (state_->sessionUUID) DACrashReporter::setSessionUUID(*state_->sessionUUID);
    });
}

std::vector<std::string> RIVizodud::getBacktrace() {
    void* frames[128];
    const int count = backtrace(frames, 128);
    std::vector<std::string> symbols;
    if (char** texts = backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i) symbols.emplace_back(texts[i]);
        std::free(texts);
    }
    return symbols;
}

void RIVizodud::saveUnhandledExceptionInfo(const std::optional<std::string>& name,
                                           const std::optional<std::string>& callstack) {
    if (!DACrashReporter::countCrash()) return;
    char thread[64] = {};
    pthread_getname_np(pthread_self(), thread, sizeof thread);
    const Json attributes = orderedAttributes({{"name", name}, {"callstack", callstack}, {"threadName", thread}});
    sharedTracker()->trackEvent(std::string("da_crash"), 0, 0, 0, std::string(), std::string(), attributes, false);
}

void RIVizodud::storeCrashRecordsFromLastRun() {
    auto store = DADatabase::sharedDatabase();
    if (!store) return;
    const State& state = *state_;
    for (const auto& record : DACrashReporter::takeRecords(riVizodudCrashFilePath())) {
        const Json attributes =
            orderedAttributes({{"name", record.name}, {"callstack", record.callstack}, {"threadName", record.thread}});
        const std::optional<std::string> session =
            record.session.empty() ? state.sessionUUID : std::optional<std::string>(record.session);
        store->saveEventWithJsonString(DAJsonFormatter::formatEventWith(
            std::string("da_crash"), session, record.time > 0 ? record.time : PlatformClock::wallTime(), 0,
            state.userId, 0, 0, std::string(), std::string(), attributes));
    }
}
