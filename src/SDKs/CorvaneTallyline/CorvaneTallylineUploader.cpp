/*
 * Sends two kinds of JSON request to the counting server and reduces each outcome to success or
 * one failure text. initWithSuccess and uploadBatchLogs fill in the same app key, device
 * identifier and SDK version, then hand over to tallylinePost, which posts through the shared HTTP
 * client. An answer that arrives is judged by readAnswer, while a failed request brings its
 * message from the client. Apart from the shared instance, nothing is kept here between calls.
 */
#include "SDKs/CorvaneTallyline/CorvaneTallylineUploader.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/PlatformClock.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineConfig.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineDeviceInfo.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineHTTPClient.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineUtils.h"

std::shared_ptr<CorvaneTallylineUploader> CorvaneTallylineUploader::sharedInstance() {
    // The lambda runs once, on the first call, so "/init" is handed to the HTTP client before a
    // caller gets the instance. uploadBatchLogs is static and does not come through here, so
    // uploading alone does not start a session.
    static const std::shared_ptr<CorvaneTallylineUploader> uploader = [] {
        auto made = std::make_shared<CorvaneTallylineUploader>();
        made->initWithSuccess([] {}, [](const std::string&) {});
        return made;
    }();
    return uploader;
}

std::optional<std::string> CorvaneTallylineUploader::readAnswer(const NSData& body, const std::string& prefix) {
    const auto config = CorvaneTallylineConfig::sharedInstance();
    // A body that is not JSON becomes null and fails the object test below, as an array or a bare
    // number does.
    const Json parsed = NSJSONSerialization::JSONObjectWithData(body).value_or(nullptr);
    if (!parsed.is_object()) return prefix + config->networkErrorString();
    // Both keys have to exist before the reads below, because operator[] on a const object must
    // not be given a missing key.
    if (!parsed.contains("code") || !parsed.contains("description")) return prefix + config->serverErrorString();
    const Json& code = parsed["code"];
    // A number, or a text's leading integer; anything else counts as 0.
    const std::int64_t value = code.is_number() || code.is_string() ? JsonNumber::integerValue(code) : 0;
    // Code "0" accepts. Code 7 with description "bad key" fails with just "bad key": the prefix
    // goes only before the configured texts. A description that is not text is given as its JSON,
    // so 12 becomes "12".
    if (value != 0) {
        const Json& description = parsed["description"];
        return description.is_string() ? description.get<std::string>() : description.dump();
    }
    return std::nullopt;
}

namespace {

void tallylinePost(const std::string& path, const Json& parameters, const std::string& prefix,
                   CorvaneTallylineUploader::Success success, CorvaneTallylineUploader::Failure failure) {
    const auto config = CorvaneTallylineConfig::sharedInstance();
    CorvaneTallylineHTTPClient::sharedClientInEnvironment(config->environment())
        ->postRequest(
            path, parameters,
            [prefix, success, failure](const NSData& body) {
                if (auto why = CorvaneTallylineUploader::readAnswer(body, prefix)) {
                    if (failure) failure(*why);
                } else if (success) {
                    success();
                }
            },
            [failure](const std::string& message, long /*code*/) {
                // The client's message is passed on without the prefix, and its code is dropped.
                if (failure) failure(message);
            });
}

}  // namespace

void CorvaneTallylineUploader::initWithSuccess(Success success, Failure failure) {
    const auto config = CorvaneTallylineConfig::sharedInstance();
    Json parameters = Json::object();
    parameters["app_key"] = config->appKey();
    parameters["device_id"] = CorvaneTallylineUtils::uniqueDeviceIdentifier();
    parameters["sdk_version"] = config->sdkVersion();
    parameters["begin_session"] = "1";
    parameters["timestamp"] = static_cast<long long>(std::floor(PlatformClock::wallTime()));
    parameters["metrics"] = CorvaneTallylineDeviceInfo::metrics();
    tallylinePost("/init", parameters, "init error : ", std::move(success), std::move(failure));
}

void CorvaneTallylineUploader::uploadBatchLogs(const std::optional<std::vector<std::string>>& records, Success success,
                                               Failure failure) {
    // Only a missing list fails; an empty one is still posted, as an encoded empty array.
    if (!records) {
        if (failure) failure("null logs input");
        return;
    }
    Json parsed = Json::array();
    for (const auto& text : *records) {
        // Fragments are allowed, so a record may be a bare number or string as well as an object
        // or array.
        auto record = NSJSONSerialization::JSONObjectWithData(std::string_view(text), NSJSONReadingAllowFragments);
        if (record) parsed.push_back(std::move(*record));
    }
    const auto config = CorvaneTallylineConfig::sharedInstance();
    Json parameters = Json::object();
    parameters["app_key"] = config->appKey();
    parameters["device_id"] = CorvaneTallylineUtils::uniqueDeviceIdentifier();
    parameters["sdk_version"] = config->sdkVersion();
    parameters["events"] = CorvaneTallylineUtils::encodeLogsArray(parsed);
    tallylinePost("/record", parameters, "record error : ", std::move(success), std::move(failure));
}
