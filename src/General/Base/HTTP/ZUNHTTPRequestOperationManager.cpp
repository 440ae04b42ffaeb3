#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "General/Additions/NSString+Enhanced.h"
#include "General/Additions/UIDeviceHardware.h"
#include "General/Base/Cache/ZUNPermanentURLCache.h"
#include "General/Base/HTTP/TidewellKeys.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNStaticResourcesVersionCheck.h"
#include "General/Base/HTTP/ZUNUnicodeEscapedJSONRequestSerializer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Configuration/ZUNConfigurationReader.h"
#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/Foundation/PlatformUTF8.h"
#include "Support/HTTP/HTTPRequestSerializer.h"
#include "Support/HTTP/HTTPResponseSerializer.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

constexpr const char* kDeviceIdKeychainKey = "ZUN_DEVICE_ID";
constexpr const char* kStaticResourcesPath = "/static-resources/";
constexpr const char* kStaticResourcesVersionHeader = "Static-Resources-Version";

// The signing secret, fetched once per process.
const std::string& signingSecret() {
    static const std::string secret = TidewellKeys().ks();
    return secret;
}

std::optional<NSURL> configuredHost() {
    return ZUNConfigurationReader::reader()->applicationServerURL();
}

// What the main bundle says, read once: the bundle and its information
// dictionary stay the same for the life of the process.
struct ZUNManagerBundleFacts {
    std::string keychainService;            // the keychain service of the app's own items
    std::optional<std::string> appVersion;  // CFBundleShortVersionString
};

const ZUNManagerBundleFacts& managerBundleFacts() {
    static const ZUNManagerBundleFacts facts = [] {
        const auto bundle = NSBundle::mainBundle();
        const std::string identifier = bundle->bundleIdentifier();
        const Json version = bundle->objectForInfoDictionaryKey("CFBundleShortVersionString");
        return ZUNManagerBundleFacts{identifier.empty() ? std::string("ZUNKeychainService") : identifier,
                                     version.is_string() ? std::optional(version.get<std::string>()) : std::nullopt};
    }();
    return facts;
}

const std::string& keychainService() {
    return managerBundleFacts().keychainService;
}

std::string dimensions(double width, double height) {
    return std::to_string(static_cast<long long>(std::trunc(width))) + "x" +
           std::to_string(static_cast<long long>(std::trunc(height)));
}

// A private key's value as a boolean: a boolean or a number (non-zero).
bool flagValue(const Json& value) {
    return JsonNumber::isNumber(value) && JsonNumber::boolValue(value);
}

// The common header values that cost file reads, kept for the process and
// made again when what they come from changes: the device id (the keychain
// file, decrypted and parsed) while the keychain, its place and the vendor
// identifier stay as they were; the language (the main bundle's
// localisation folders) while the device's preferred languages do.
class ZUNCommonHeaderCache {
public:
    static ZUNCommonHeaderCache& shared() {
        static ZUNCommonHeaderCache cache;
        return cache;
    }

    std::optional<std::string> deviceId() {
        const std::uint64_t changes = PlatformKeychain::changeCount();  // before reading: a later change re-reads
        // The keychain file lies at a fixed place under the sandbox root.
        std::string root = PlatformSandbox::root().native();
        auto vendor = PlatformDevice::identifierForVendor();
        {
            std::lock_guard lock(mutex_);
            if (device_ && device_->changes == changes && device_->root == root && device_->vendor == vendor) {
                return device_->value;
            }
        }
        auto value = ZUNHTTPRequestOperationManager::getDeviceIdFromKeyChain();
        std::lock_guard lock(mutex_);
        device_ = DeviceEntry{changes, std::move(root), std::move(vendor), value};
        return value;
    }

    std::optional<std::string> language() {
        auto languages = PlatformDevice::preferredLanguages();
        {
            std::lock_guard lock(mutex_);
            if (language_ && language_->languages == languages) return language_->value;
        }
        const auto localizations = NSBundle::mainBundle()->preferredLocalizations();
        std::optional<std::string> value = localizations.empty() ? std::nullopt : std::optional(localizations.front());
        std::lock_guard lock(mutex_);
        language_ = LanguageEntry{std::move(languages), value};
        return value;
    }

private:
    struct DeviceEntry {
        std::uint64_t changes = 0;
        std::string root;
        std::optional<std::string> vendor;
        std::optional<std::string> value;
    };
    struct LanguageEntry {
        std::vector<std::string> languages;
        std::optional<std::string> value;
    };
    std::mutex mutex_;
    std::optional<DeviceEntry> device_;
    std::optional<LanguageEntry> language_;
};

std::optional<std::string> textValue(const Json& dictionary, const char* key) {
    if (!dictionary.is_object()) return std::nullopt;
    const auto it = dictionary.find(key);
    if (it == dictionary.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

ZUNHTTPRequestOperationManager::ZUNHTTPRequestOperationManager() : ZUNHTTPRequestOperationManager(configuredHost()) {}

ZUNHTTPRequestOperationManager::ZUNHTTPRequestOperationManager(std::optional<NSURL> baseURL)
    : HTTPRequestOperationManager(std::move(baseURL)) {
    setRequestSerializer(ZUNUnicodeEscapedJSONRequestSerializer::serializer());
    // The security policy always validates host names against the system's
    // trust; there is nothing to switch on.
    setUpCommonHeaders();
    static std::once_flag reachabilityStarted;
    std::call_once(reachabilityStarted, [this] { reachabilityManager()->startMonitoring(); });
}

ZUNHTTPRequestOperationManager::~ZUNHTTPRequestOperationManager() = default;

std::shared_ptr<ZUNHTTPRequestOperationManager> ZUNHTTPRequestOperationManager::manager() {
    return std::make_shared<ZUNHTTPRequestOperationManager>();
}

void ZUNHTTPRequestOperationManager::setUpCommonHeaders() {
    const auto serializer = requestSerializer();
    serializer->setValue("iOS", "SYSTEM-TYPE");
    serializer->setValue(managerBundleFacts().appVersion, "APP-VERSION");
    serializer->setValue(ZUNCommonHeaderCache::shared().deviceId(), "DEVICE-ID");
    serializer->setValue("Apple", "BRAND");
    serializer->setValue(UIDeviceHardware::platformString(), "MODEL");
    serializer->setValue(ZUNCommonHeaderCache::shared().language(), "LANGUAGE");
    const CGRect bounds = PlatformDevice::screenBounds();
    const CGFloat scale = PlatformDevice::screenScale();
    serializer->setValue(dimensions(bounds.size.width * scale, bounds.size.height * scale), "RESOLUTION");
    serializer->setValue(dimensions(bounds.size.width, bounds.size.height), "SCREEN-SIZE");
    serializer->setValue(PlatformDevice::systemVersion(), "SYSTEM-VERSION");

    const auto login = ZUNLoginManager::manager();
    if (login->hasLogin()) {
        if (const auto user = login->currentUser()) {
            serializer->setValue(user->userId, "COINRAIL-USER-ID");
            serializer->setValue(user->deviceId, "COINRAIL-DEVICE-ID");
            serializer->setValue(user->token, "COINRAIL-TOKEN");
        }
    }
}

ZUNHTTPRequestOperationManager::CacheResponseBlock ZUNHTTPRequestOperationManager::notStoredInURLCache() {
    return [](const std::shared_ptr<NSURLConnection>&, const std::shared_ptr<NSCachedURLResponse>&) {
        return std::shared_ptr<NSCachedURLResponse>();
    };
}

std::optional<std::string> ZUNHTTPRequestOperationManager::getDeviceIdFromKeyChain() {
    const std::string service = keychainService();
    if (auto stored = PlatformKeychain::stringForService(service, kDeviceIdKeychainKey); stored && !stored->empty()) {
        return stored;
    }
    auto vendorId = PlatformDevice::identifierForVendor();
    if (!vendorId || vendorId->empty()) return std::nullopt;
    // A failed store is tried again next time; the vendor identifier is the
    // same value meanwhile.
    PlatformKeychain::setString(*vendorId, service, kDeviceIdKeychainKey);
    return vendorId;
}

void ZUNHTTPRequestOperationManager::createSignatureWithURLPath(const std::optional<std::string>& path,
                                                                const std::optional<std::string>& queryString,
                                                                const std::optional<std::string>& body,
                                                                const std::optional<std::string>& coinrailDeviceId,
                                                                const std::optional<std::string>& coinrailUserid,
                                                                const std::optional<std::string>& coinrailToken,
                                                                const SignatureBlock& block) const {
    const auto view = [](const std::optional<std::string>& part) {
        return part ? std::string_view(*part) : std::string_view();
    };
    signParts(view(path), view(queryString), view(body), view(coinrailDeviceId), view(coinrailUserid),
              view(coinrailToken), block);
}

void ZUNHTTPRequestOperationManager::signParts(std::string_view path, std::string_view queryString,
                                               std::string_view body, std::string_view coinrailDeviceId,
                                               std::string_view coinrailUserid, std::string_view coinrailToken,
                                               const SignatureBlock& block) const {
    const auto serializer = requestSerializer();
    std::optional<std::string> common[3];
    std::size_t size = path.size() + queryString.size() + body.size() + coinrailDeviceId.size() +
                       coinrailUserid.size() + coinrailToken.size();
    const char* const commonFields[3] = {"SYSTEM-TYPE", "APP-VERSION", "DEVICE-ID"};
    for (int i = 0; i < 3; ++i) {
        common[i] = serializer->valueForHTTPHeaderField(commonFields[i]);
        if (common[i]) size += common[i]->size();
    }
    std::string message;
    message.reserve(size);
    message.append(path).append(queryString).append(body);
    for (const auto& value : common) {
        if (value) message += *value;
    }
    message.append(coinrailDeviceId).append(coinrailUserid).append(coinrailToken);

    const std::string randomString = randomStringWithLength(16);
    const std::string& secret = signingSecret();
    std::string key;
    key.reserve(secret.size() + randomString.size());
    key.append(secret).append(randomString);
    const std::string signature = hmacWithHashingAlgorithm(message, kCCHmacAlgSHA1, key).value_or("");
    if (block) block(signature, randomString);
}

Json ZUNHTTPRequestOperationManager::calculateSignatureWithData(const Json& data) const {
    Json result = Json::object();
    createSignatureWithURLPath(textValue(data, "url_path"), textValue(data, "querystring"), textValue(data, "body"),
                               textValue(data, "coinrail_device_id"), textValue(data, "coinrail_user_id"),
                               textValue(data, "coinrail_token"),
                               [&result](const std::string& signature, const std::string& randomString) {
                                   result["signature"] = signature;
                                   result["random_string"] = randomString;
                               });
    const auto serializer = requestSerializer();
    result["system_type"] = serializer->valueForHTTPHeaderField("SYSTEM-TYPE").value_or("");
    result["app_version"] = serializer->valueForHTTPHeaderField("APP-VERSION").value_or("");
    result["device_id"] = serializer->valueForHTTPHeaderField("DEVICE-ID").value_or("");
    return result;
}

void ZUNHTTPRequestOperationManager::addSignature(NSURLRequest& request) const {
    std::string_view path;
    std::string_view query;
    if (const auto& url = request.URL()) {
        path = url->percentEncodedPath();
        if (url->query()) query = *url->query();
    }
    // The body as text; a body that is not UTF-8 text counts as absent.
    std::string_view body;
    if (const auto& data = request.HTTPBody()) {
        const std::string_view bytes(reinterpret_cast<const char*>(data->data()), data->size());
        if (PlatformUTF8::isValid(bytes)) body = bytes;
    }
    const auto serializer = requestSerializer();
    const auto deviceId = serializer->valueForHTTPHeaderField("COINRAIL-DEVICE-ID");
    const auto userId = serializer->valueForHTTPHeaderField("COINRAIL-USER-ID");
    const auto token = serializer->valueForHTTPHeaderField("COINRAIL-TOKEN");
    const auto view = [](const std::optional<std::string>& part) {
        return part ? std::string_view(*part) : std::string_view();
    };
    signParts(path, query, body, view(deviceId), view(userId), view(token),
              [&request](const std::string& signature, const std::string& randomString) {
                  request.setValue(randomString, "RANDOM-STRING");
                  request.setValue(signature, "AUTHENTICATION");
              });
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPRequestOperationManager::HTTPRequestOperationWithRequest(
    const NSURLRequest& request, Success success, Failure failure) {
    NSURLRequest signedRequest = request;
    addSignature(signedRequest);

    bool cached = false;
    if (request.cachePolicy() != NSURLRequestReloadIgnoringLocalCacheData) {
        cached = NSURLCache::sharedURLCache()->cachedResponseForRequest(request) != nullptr;
    }
    if (!cached && loadingStart) loadingStart();

    const bool handsOverVersion =
        !signedRequest.URL() || signedRequest.URL()->percentEncodedPath() != kStaticResourcesPath;
    LoadingBlock end = cached ? LoadingBlock() : loadingEnd;

    Success wrappedSuccess = [success = std::move(success), end, handsOverVersion](
                                 const std::shared_ptr<HTTPRequestOperation>& operation, const Json& responseObject) {
        if (handsOverVersion) {
            std::optional<std::string> version;
            if (const auto response = operation ? operation->response() : nullptr) {
                version = response->valueForHTTPHeaderField(kStaticResourcesVersionHeader);
            }
            ZUNCheckStaticResourcesVersion(version);
        }
        if (end) end();
        if (success) success(operation, responseObject);
    };
    Failure wrappedFailure = [failure = std::move(failure), end](const std::shared_ptr<HTTPRequestOperation>& operation,
                                                                 const NSErrorPtr& error) {
        if (end) end();
        if (failure) failure(operation, error);
    };
    auto operation = HTTPRequestOperationManager::HTTPRequestOperationWithRequest(
        signedRequest, std::move(wrappedSuccess), std::move(wrappedFailure));
    if (cacheResponseBlock) operation->setCacheResponseBlock(cacheResponseBlock);
    return operation;
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPRequestOperationManager::GET(const std::string& path,
                                                                          const Json& parameters, Success success,
                                                                          Failure failure) {
    bool ignoreCache = false;
    bool permanent = false;
    const Json* sent = &parameters;
    Json stripped;
    if (parameters.is_object() && (parameters.contains(ZUNHTTPRequestIgnoreCacheParameterKey) ||
                                   parameters.contains(ZUNHTTPRequestNeedPermanentURLCacheKey))) {
        stripped = parameters;
        if (const auto it = stripped.find(ZUNHTTPRequestIgnoreCacheParameterKey); it != stripped.end()) {
            ignoreCache = flagValue(*it);
            stripped.erase(it);
        }
        if (const auto it = stripped.find(ZUNHTTPRequestNeedPermanentURLCacheKey); it != stripped.end()) {
            permanent = flagValue(*it);
            stripped.erase(it);
        }
        sent = &stripped;
    }

    NSErrorPtr error;
    auto request = requestWithMethod("GET", path, *sent, &error);
    if (!request) return enqueue(std::nullopt, error, std::move(success), std::move(failure));

    if (ignoreCache) {
        request->setCachePolicy(NSURLRequestReloadIgnoringLocalCacheData);
    } else if (permanent && returnResponseFromPermanentURLCacheForRequest(*request, success)) {
        // The cached answer stands in for a failure of the fresh request.
        failure = nullptr;
    }

    auto operation = HTTPRequestOperationWithRequest(*request, std::move(success), std::move(failure));
    if (permanent) {
        operation->setCacheResponseBlock(
            [block = cacheResponseBlock, original = *request](const std::shared_ptr<NSURLConnection>& connection,
                                                              const std::shared_ptr<NSCachedURLResponse>& proposed) {
                auto response = block ? block(connection, proposed) : proposed;
                if (response) ZUNPermanentURLCache::sharedCache()->storeCachedResponse(response, original);
                return response;
            });
    }
    enqueueOperation(operation);
    return operation;
}

bool ZUNHTTPRequestOperationManager::returnResponseFromPermanentURLCacheForRequest(const NSURLRequest& request,
                                                                                   const Success& success) {
    const auto cached = ZUNPermanentURLCache::sharedCache()->cachedResponseForRequest(request);
    if (!cached) return false;
    Json envelope = responseSerializer()->responseObjectForResponse(cached->response(), cached->data(), nullptr);
    if (!envelope.is_object()) return false;
    // A stored refusal (any status but "ok", kept because it came with 200) counts as none too: handed over, it
    // would decide the request as a failure before the fresh answer, which then had nowhere to go.
    if (!std::dynamic_pointer_cast<ZUNHTTPInterfaceSuccessResponseObject>(
            ZUNHTTPInterfaceResponseObject::responseObjectWithOperation(nullptr, envelope)))
        return false;
    envelope[ZUNHTTPResponseFromPermanentURLCacheKey] = true;
    if (success) success(nullptr, envelope);
    return true;
}
