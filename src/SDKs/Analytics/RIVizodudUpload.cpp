// The upload step of the tracker and the helpers the campaign activation
// shares: gzip, the two ciphers, SHA-1 and the receiver URL rule.
#include <zlib.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/CommonCrypto/CommonDigest.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSData+Hex.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformURLPolicy.h"
#include "SDKs/Analytics/DADatabase.h"
#include "SDKs/Analytics/DADeviceInfo.h"
#include "SDKs/Analytics/DAJsonFormatter.h"
#include "SDKs/Analytics/DALog.h"
#include "SDKs/Analytics/DA_NSCEncryption.h"
#include "SDKs/Analytics/RIVizodud.h"
#include "SDKs/Analytics/RIVizodudState.h"

std::optional<NSData> RIVizodud::gzipDeflateData(const NSData& data) {
    if (data.empty()) return data;
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    constexpr std::size_t kChunk = 16384;
    NSData output(kChunk);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    do {
        if (stream.total_out >= output.size()) output.resize(output.size() + kChunk);
        stream.next_out = output.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(output.size() - stream.total_out);
        rc = deflate(&stream, Z_FINISH);
    } while (rc == Z_OK || (rc == Z_BUF_ERROR && stream.avail_out == 0));
    deflateEnd(&stream);
    if (rc != Z_STREAM_END) return std::nullopt;
    output.resize(stream.total_out);
    return output;
}

std::optional<NSData> RIVizodud::encryptData(const NSData& data) {
    return DA_NSCEncryption::encryptAES128Data(data, configuration().batchKey);
}

std::optional<NSData> RIVizodud::encryptCampaignInfo(const NSData& data) {
    return DA_NSCEncryption::encryptAES128Data(data, configuration().campaignKey);
}

std::string RIVizodud::SHA1(const std::string& text) {
    return hexEncodedString(CC_SHA1(dataFromString(text)));
}

bool RIVizodud::isAllowedReceiverURL(const std::string& url) {
    return PlatformIsHTTPSOrLoopbackURL(url);
}

void RIVizodud::uploadTask() {
    State& state = *state_;
    if (state.isUploading || !state.started) return;
    if (hooks_->sendOnWifi && DADeviceInfo::networkType() != "wifi") return;
    auto store = DADatabase::sharedDatabase();
    if (!store || store->unmarkEventCount() == 0) return;
    const bool began = store->beginTransaction("prepare_uploading");
    state.isUploading = true;
    std::int64_t uploadNumber = 0;
    bool prepared = began && store->incrementUploadNumberByOneAsNewUploadNumber(&uploadNumber);
    if (prepared) {
        const std::string header =
            DAJsonFormatter::formatHeaderFor(uploadNumber, store->persistedTimestamp(), PlatformClock::wallTime(),
                                             state.appKey, state.appVersion, state.appChannel, state.customUDID);
        std::int64_t metricsId = 0;
        prepared =
            store->saveMetricsWithJsonString(header, uploadNumber, &metricsId) && store->markEventsForUpload(metricsId);
    }
    if (!prepared) {
        if (began) store->rollbackTransaction("prepare_uploading");
        state.isUploading = false;
        return;
    }
    store->releaseTransaction("prepare_uploading");
    if (!sendData(dataFromString(store->jsonStringForUploading()), configuration().eventReceiverURL)) {
        state.isUploading = false;
    }
}

bool RIVizodud::sendData(const NSData& data, const std::string& url) {
    if (data.empty()) return false;
    if (url.empty()) {
        DALOG("No event receiver is configured, the batch stays stored");
        return false;
    }
    if (!isAllowedReceiverURL(url)) {
        DALOG("The event receiver must be an https URL (plain http only on the loopback host), not sent");
        return false;
    }
    const auto compressed = gzipDeflateData(data);
    if (!compressed) return false;
    auto body = encryptData(*compressed);
    if (!body) return false;
    async(
        "sendData", [this, body = std::move(*body)] { sendOnQueue(body); }, true);
    return true;
}

void RIVizodud::sendOnQueue(const NSData& body) {
    State& state = *state_;
    const auto settings = configuration();
    const auto url = NSURL::URLWithString(settings.eventReceiverURL);
    if (!url) {
        state.isUploading = false;
        return;
    }
    NSURLRequest request(*url, NSURLRequestReloadIgnoringLocalCacheData, settings.requestTimeout);
    request.setHTTPMethod("POST");
    // The receiver is not ours: these are exactly the fields it reads, in its
    // order. Its labels say gzip whatever the body holds (the gzip stream is
    // enciphered under the batch key); the receiver deciphers, then inflates.
    request.setValue(std::to_string(DAJsonFormatter::roundedTime(PlatformClock::wallTime())), "x-upload-time");
    request.setValue(std::string("application/x-gzip"), "Content-Type");
    request.setValue(std::string("gzip"), "Content-Encoding");
    request.setValue(std::to_string(body.size()), "Content-Length");
    request.setValue(std::string("1.5"), "SDK-Ver");
    request.setValue(SHA1(state.appKey.value_or("")), "Hashed-APPKEY");
    request.setHTTPBody(body);
    std::shared_ptr<NSURLResponse> response;
    NSErrorPtr error;
    const auto answer = NSURLConnection::sendSynchronousRequest(request, &response, &error);
    const auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
    bool confirmed = false;
    if (answer && !error && http && http->statusCode() == 200) {
        const Json parsed = NSJSONSerialization::JSONObjectWithData(*answer).value_or(nullptr);
        if (parsed.is_object() && parsed.contains("code") && parsed["code"].is_number() &&
            JsonNumber::real(parsed["code"]) == 200.0) {
            confirmed = true;
        }
    }
    if (confirmed) {
        if (auto store = DADatabase::sharedDatabase()) store->deleteUploadedData();
    }
    state.isUploading = false;
}
