/*
 * Builds the requests and responses of the exchange and turns them into dictionary forms and back.
 * Constructing a message fills in its addresses from the shared manager, and each concrete
 * constructor then sets its type code. Encoding starts from a common head and adds the fields of
 * the class; decoding reads the head first and overwrites what the constructor set. The keys
 * written and read here must stay in step, because the two halves run in different apps.
 */
#include "SDKs/LumoSDK/APIObject/VQApiMessage.h"

#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/LumoSDK/APIManager/VQAPIManager.h"
#include "SDKs/LumoSDK/APIObject/VQDictionaryValues.h"
#include "SDKs/LumoSDK/APIObject/VQMediaMessage.h"

namespace {

// The addresses every new message starts with.
void apiMessageAddresses(std::optional<std::string>& fromAppID, std::optional<std::string>& toAppID) {
    // The id is copied when the message is built, so registerApp has to run first; a later
    // registration does not reach existing messages.
    const auto manager = VQAPIManager::sharedManager();
    fromAppID = manager->appID();
    // Inside the messenger toAppID stays empty until the caller sets it, and the manager refuses
    // to send a message without one.
    if (!manager->isLumoApp()) toAppID = std::string(VQLumoShareScheme);
}

Json apiMessageHead(std::int64_t type, const std::optional<std::string>& fromAppID,
                    const std::optional<std::string>& toAppID) {
    Json dictionary = Json::object();
    dictionary["type"] = type;
    // An id that is not set leaves its key out instead of writing a null, and decoding then gives
    // none again.
    VQDictionarySet(dictionary, "fromAppID", fromAppID);
    VQDictionarySet(dictionary, "toAppID", toAppID);
    return dictionary;
}

void apiRequestDecodeHead(VQBaseReq& request, const Json& dictionary) {
    // Only the low 32 bits survive: a stored 4294967297 is read as 1. A missing or non-numeric
    // type becomes 0, which is no VQMessageType.
    request.type = VQDictionaryInt32(dictionary, "type").value_or(0);
    request.fromAppID = VQDictionaryText(dictionary, "fromAppID");
    request.toAppID = VQDictionaryText(dictionary, "toAppID");
}

Json apiResponseHead(const VQBaseResp& response) {
    Json dictionary = apiMessageHead(response.type, response.fromAppID, response.toAppID);
    dictionary["code"] = response.code;
    VQDictionarySet(dictionary, "errDescription", response.errDescription);
    return dictionary;
}

void apiResponseDecodeHead(VQBaseResp& response, const Json& dictionary) {
    response.type = VQDictionaryInt32(dictionary, "type").value_or(0);
    // Negative codes survive the narrowing, so -2 comes back as VQErrCodeUserCancel. A missing
    // code reads as 0, the same value as VQSuccess.
    response.code = VQDictionaryInt32(dictionary, "code").value_or(0);
    response.errDescription = VQDictionaryText(dictionary, "errDescription");
    response.fromAppID = VQDictionaryText(dictionary, "fromAppID");
    response.toAppID = VQDictionaryText(dictionary, "toAppID");
}

// A missing or non-object "message" leaves the pointer as it was, which is null in a newly built
// request.
void apiDecodeMessage(std::shared_ptr<VQMediaMessage>& message, const Json& dictionary) {
    const auto found = dictionary.find("message");
    if (found == dictionary.end() || !found->is_object()) return;
    message = VQMediaMessage::message();
    message->decodeFromNSDict(*found);
}

}  // namespace

VQBaseReq::VQBaseReq() {
    // The addresses come from the manager's unlocked state, hence the main thread check even for
    // building a message.
    ZUN_ASSERT_MAIN_THREAD();
    apiMessageAddresses(fromAppID, toAppID);
}

VQBaseResp::VQBaseResp() {
    ZUN_ASSERT_MAIN_THREAD();
    apiMessageAddresses(fromAppID, toAppID);
}

// MARK: SendMessageToVQReq

SendMessageToVQReq::SendMessageToVQReq() {
    type = VQMessageTypeSendMessageToVQReq;
}

// Changes the request as well as checking it, so the fields that survive depend on bText at the
// time of the call.
bool SendMessageToVQReq::isValid() {
    if (bText) {
        message = nullptr;
        std::string failure;
        if (!text) {
            // An empty string passes; only an absent text is refused here.
            failure = "text == nil";
        } else if (utf16Length(*text) > maxTextLength) {
            failure = "text;" + std::to_string(utf16Length(*text)) + " > " + std::to_string(maxTextLength);
        } else {
            return true;
        }
        // The lock gives null when no shared_ptr owns the request, and the failure is then logged
        // without a related object.
        VQAPIManager::sharedManager()->log(failure,
                                           std::dynamic_pointer_cast<const VQApiObject>(weak_from_this().lock()));
        return false;
    }
    // This return comes before text is cleared, so a refused media request keeps its text.
    if (!message) return false;
    text = std::nullopt;
    return message->isValid();
}

// Writes whichever of text and message are set, whatever bText says; isValid is what narrows them
// to one kind.
Json SendMessageToVQReq::encodeToNSDict() const {
    Json dictionary = apiMessageHead(type, fromAppID, toAppID);
    dictionary["bText"] = bText;
    VQDictionarySet(dictionary, "text", text);
    VQDictionarySet(dictionary, "comment", comment);
    dictionary["scene"] = scene;
    if (message) dictionary["message"] = message->encodeToNSDict();
    return dictionary;
}

void SendMessageToVQReq::decodeFromNSDict(const Json& dictionary) {
    apiRequestDecodeHead(*this, dictionary);
    bText = VQDictionaryBool(dictionary, "bText").value_or(false);
    text = VQDictionaryText(dictionary, "text");
    comment = VQDictionaryText(dictionary, "comment");
    scene = VQDictionaryInt32(dictionary, "scene").value_or(0);
    apiDecodeMessage(message, dictionary);
}

// For log lines, not for parsing: keys are unquoted and text is inserted unescaped. Without a text
// and with scene 1 the result is "{text:nil,scene:1}".
std::string SendMessageToVQReq::stringifyToJSONString() const {
    return "{text:" + VQTextOrNil(text) + ",scene:" + std::to_string(scene) + "}";
}

// MARK: ShowMessageFromVQReq

ShowMessageFromVQReq::ShowMessageFromVQReq() {
    type = VQMessageTypeShowMessageFromVQReq;
}

Json ShowMessageFromVQReq::encodeToNSDict() const {
    Json dictionary = apiMessageHead(type, fromAppID, toAppID);
    if (message) dictionary["message"] = message->encodeToNSDict();
    return dictionary;
}

void ShowMessageFromVQReq::decodeFromNSDict(const Json& dictionary) {
    apiRequestDecodeHead(*this, dictionary);
    apiDecodeMessage(message, dictionary);
}

// MARK: SendOAuthToVQReq

SendOAuthToVQReq::SendOAuthToVQReq() {
    type = VQMessageTypeSendOAuthToVQReq;
}

Json SendOAuthToVQReq::encodeToNSDict() const {
    Json dictionary = apiMessageHead(type, fromAppID, toAppID);
    VQDictionarySet(dictionary, "scope", scope);
    VQDictionarySet(dictionary, "state", state);
    return dictionary;
}

void SendOAuthToVQReq::decodeFromNSDict(const Json& dictionary) {
    apiRequestDecodeHead(*this, dictionary);
    scope = VQDictionaryText(dictionary, "scope");
    state = VQDictionaryText(dictionary, "state");
}

// MARK: Responses

SendMessageToVQResp::SendMessageToVQResp() {
    type = VQMessageTypeSendMessageToVQResp;
}

Json SendMessageToVQResp::encodeToNSDict() const {
    return apiResponseHead(*this);
}

void SendMessageToVQResp::decodeFromNSDict(const Json& dictionary) {
    apiResponseDecodeHead(*this, dictionary);
}

ShowMessageFromVQResp::ShowMessageFromVQResp() {
    type = VQMessageTypeShowMessageFromVQResp;
}

Json ShowMessageFromVQResp::encodeToNSDict() const {
    return apiMessageHead(type, fromAppID, toAppID);
}

void ShowMessageFromVQResp::decodeFromNSDict(const Json& dictionary) {
    apiResponseDecodeHead(*this, dictionary);
}

SendOAuthToVQResp::SendOAuthToVQResp() {
    type = VQMessageTypeSendOAuthToVQResp;
}

Json SendOAuthToVQResp::encodeToNSDict() const {
    Json dictionary = apiResponseHead(*this);
    VQDictionarySet(dictionary, "authCode", authCode);
    VQDictionarySet(dictionary, "state", state);
    // The spelling of this key is part of the exchanged form, so it must match the one
    // decodeFromNSDict reads.
    dictionary["exprieSeonds"] = exprieSeonds;
    return dictionary;
}

void SendOAuthToVQResp::decodeFromNSDict(const Json& dictionary) {
    apiResponseDecodeHead(*this, dictionary);
    authCode = VQDictionaryText(dictionary, "authCode");
    state = VQDictionaryText(dictionary, "state");
    // Read at full 64-bit width, unlike type and code; a missing value gives 0.
    exprieSeonds = VQDictionaryInteger(dictionary, "exprieSeonds").value_or(0);
}
