#include "SDKs/LumoSDK/APIObject/VQMediaMessage.h"

#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "SDKs/LumoSDK/APIManager/VQAPIManager.h"
#include "SDKs/LumoSDK/APIManager/VQLog.h"
#include "SDKs/LumoSDK/APIObject/VQDictionaryValues.h"

namespace {

constexpr std::size_t mediaMaxURLLength = 10240;
constexpr std::size_t mediaMaxExtInfoLength = 2048;

enum MediaType : std::int64_t {
    MediaTypeImage = 1,
    MediaTypeMusic = 2,
    MediaTypeAppExtend = 3,
    MediaTypeWebpage = 4,
    MediaTypeVideo = 5,
};

// Present: exists and not empty.
bool mediaPresentWithin(const std::optional<std::string>& text, std::size_t limit) {
    return text && !text->empty() && utf16Length(*text) <= limit;
}

std::string mediaLengthFailure(const std::string& what, std::size_t length, std::size_t limit) {
    return what + " " + std::to_string(length) + " > " + std::to_string(limit);
}

void mediaReport(const VQApiObject& object, const std::string& failure) {
    VQAPIManager::sharedManager()->log(failure,
                                       std::dynamic_pointer_cast<const VQApiObject>(object.weak_from_this().lock()));
}

Json mediaDictionary(std::int64_t mediaType) {
    Json dictionary = Json::object();
    dictionary["mediaType"] = mediaType;
    return dictionary;
}

}  // namespace

// MARK: Image

Json VQImageObject::encodeToNSDict() const {
    Json dictionary = mediaDictionary(MediaTypeImage);
    VQDictionarySet(dictionary, "imageUrl", imageUrl);
    VQDictionarySet(dictionary, "imageData", imageData);
    return dictionary;
}

void VQImageObject::decodeFromNSDict(const Json& dictionary) {
    imageUrl = VQDictionaryText(dictionary, "imageUrl");
    imageData = VQDictionaryData(dictionary, "imageData");
}

bool VQImageObject::isValid() const {
    std::string failure;
    if (!imageData && !imageUrl) {
        failure = "imageUrl & imageData == nil";
    } else if (imageData && imageData->size() > maxImageDataLength) {
        failure = mediaLengthFailure("imageData", imageData->size(), maxImageDataLength);
    } else if (imageUrl && utf16Length(*imageUrl) > mediaMaxURLLength) {
        failure = mediaLengthFailure("imagUrl", utf16Length(*imageUrl), mediaMaxURLLength);
    } else {
        return true;
    }
    mediaReport(*this, failure);
    return false;
}

std::string VQImageObject::stringifyToJSONString() const {
    return "{imageUrl:" + VQTextOrNil(imageUrl) + "}";
}

// MARK: Music

Json VQMusicObject::encodeToNSDict() const {
    Json dictionary = mediaDictionary(MediaTypeMusic);
    VQDictionarySet(dictionary, "musicUrl", musicUrl);
    VQDictionarySet(dictionary, "musicDataUrl", musicDataUrl);
    VQDictionarySet(dictionary, "musicLowBandUrl", musicLowBandUrl);
    VQDictionarySet(dictionary, "musicLowBandDataUrl", musicLowBandDataUrl);
    return dictionary;
}

void VQMusicObject::decodeFromNSDict(const Json& dictionary) {
    musicUrl = VQDictionaryText(dictionary, "musicUrl");
    musicDataUrl = VQDictionaryText(dictionary, "musicDataUrl");
    musicLowBandUrl = VQDictionaryText(dictionary, "musicLowBandUrl");
    musicLowBandDataUrl = VQDictionaryText(dictionary, "musicLowBandDataUrl");
}

bool VQMusicObject::isValid() const {
    for (const auto* url : {&musicUrl, &musicLowBandUrl, &musicDataUrl, &musicLowBandDataUrl})
        if (mediaPresentWithin(*url, mediaMaxURLLength)) return true;
    if (musicLowBandDataUrl && !musicLowBandDataUrl->empty())
        mediaReport(*this,
                    mediaLengthFailure("musicLowBandDataUrl", utf16Length(*musicLowBandDataUrl), mediaMaxURLLength));
    else
        mediaReport(*this, "musicLowBandDataUrl == nil!");
    return false;
}

std::string VQMusicObject::stringifyToJSONString() const {
    return "{musicUrl:" + VQTextOrNil(musicUrl) + ",musicDataUrl:" + VQTextOrNil(musicDataUrl) +
           ",musicLowBandUrl:" + VQTextOrNil(musicLowBandUrl) +
           ",musicLowBandDataUrl:" + VQTextOrNil(musicLowBandDataUrl) + "}";
}

// MARK: App data

Json VQAppExtendObject::encodeToNSDict() const {
    Json dictionary = mediaDictionary(MediaTypeAppExtend);
    VQDictionarySet(dictionary, "url", url);
    VQDictionarySet(dictionary, "extInfo", extInfo);
    VQDictionarySet(dictionary, "fileData", fileData);
    return dictionary;
}

void VQAppExtendObject::decodeFromNSDict(const Json& dictionary) {
    url = VQDictionaryText(dictionary, "url");
    extInfo = VQDictionaryText(dictionary, "extInfo");
    fileData = VQDictionaryData(dictionary, "fileData");
}

bool VQAppExtendObject::isValid() const {
    if (mediaPresentWithin(url, mediaMaxURLLength)) return true;
    if (mediaPresentWithin(extInfo, mediaMaxExtInfoLength)) return true;
    if (fileData && fileData->size() <= VQImageObject::maxImageDataLength) return true;
    if (fileData)
        mediaReport(*this, mediaLengthFailure("fileData", fileData->size(), VQImageObject::maxImageDataLength));
    else
        mediaReport(*this, "fileData == nil!");
    return false;
}

std::string VQAppExtendObject::stringifyToJSONString() const {
    return "{url:" + VQTextOrNil(url) + ",extInfo:" + VQTextOrNil(extInfo) + "}";
}

// MARK: Web page

Json VQWebpageObject::encodeToNSDict() const {
    Json dictionary = mediaDictionary(MediaTypeWebpage);
    VQDictionarySet(dictionary, "webpageUrl", webpageUrl);
    return dictionary;
}

void VQWebpageObject::decodeFromNSDict(const Json& dictionary) {
    webpageUrl = VQDictionaryText(dictionary, "webpageUrl");
}

bool VQWebpageObject::isValid() const {
    if (mediaPresentWithin(webpageUrl, mediaMaxURLLength)) return true;
    if (webpageUrl && !webpageUrl->empty())
        mediaReport(*this, mediaLengthFailure("webpageUrl", utf16Length(*webpageUrl), mediaMaxURLLength));
    else
        mediaReport(*this, "webpageUrl nil!");
    return false;
}

std::string VQWebpageObject::stringifyToJSONString() const {
    return "{webpageUrl:" + VQTextOrNil(webpageUrl) + "}";
}

// MARK: Video

Json VQVideoObject::encodeToNSDict() const {
    Json dictionary = mediaDictionary(MediaTypeVideo);
    VQDictionarySet(dictionary, "videoUrl", videoUrl);
    VQDictionarySet(dictionary, "videoLowBandUrl", videoLowBandUrl);
    return dictionary;
}

void VQVideoObject::decodeFromNSDict(const Json& dictionary) {
    videoUrl = VQDictionaryText(dictionary, "videoUrl");
    videoLowBandUrl = VQDictionaryText(dictionary, "videoLowBandUrl");
}

bool VQVideoObject::isValid() const {
    if (mediaPresentWithin(videoUrl, mediaMaxURLLength) || mediaPresentWithin(videoLowBandUrl, mediaMaxURLLength))
        return true;
    if (videoLowBandUrl && !videoLowBandUrl->empty())
        mediaReport(*this, mediaLengthFailure("videoLowBandUrl", utf16Length(*videoLowBandUrl), mediaMaxURLLength));
    else
        mediaReport(*this, "videoLowBandUrl == nil");
    return false;
}

std::string VQVideoObject::stringifyToJSONString() const {
    return "{videoUrl:" + VQTextOrNil(videoUrl) + ",videoLowBandUrl:" + VQTextOrNil(videoLowBandUrl) + "}";
}

// MARK: Public account

Json VQPAAudioObject::encodeToNSDict() const {
    Json dictionary = mediaDictionary(MediaTypeMusic);
    VQDictionarySet(dictionary, "publicAccountID", paID);
    VQDictionarySet(dictionary, "publicAccountIconURL", iconURL);
    VQDictionarySet(dictionary, "publicAccountAudioURL", audioURL);
    if (audioDuration.is_number()) dictionary["publicAccountAudioDuration"] = audioDuration;
    return dictionary;
}

void VQPAAudioObject::decodeFromNSDict(const Json& dictionary) {
    paID = VQDictionaryText(dictionary, "publicAccountID");
    iconURL = VQDictionaryText(dictionary, "publicAccountIconURL");
    audioURL = VQDictionaryText(dictionary, "publicAccountAudioURL");
    const auto found = dictionary.find("publicAccountAudioDuration");
    audioDuration = found != dictionary.end() && found->is_number() ? *found : Json();
}

bool VQPAAudioObject::isValid() const {
    if (mediaPresentWithin(iconURL, mediaMaxURLLength) || mediaPresentWithin(audioURL, mediaMaxURLLength) ||
        (paID && !paID->empty()))
        return true;
    Json holder = Json::object();
    if (audioDuration.is_number()) holder["d"] = audioDuration;
    if (const auto duration = VQDictionaryInteger(holder, "d"); duration && *duration >= 1) return true;
    VQLog("paAudio;audioDuration valid!");
    return false;
}

Json VQPACardObject::encodeToNSDict() const {
    Json dictionary = Json::object();
    VQDictionarySet(dictionary, "publicAccountID", paID);
    return dictionary;
}

void VQPACardObject::decodeFromNSDict(const Json& dictionary) {
    paID = VQDictionaryText(dictionary, "publicAccountID");
}

bool VQPACardObject::isValid() const {
    if (paID && !paID->empty()) return true;
    VQLog("pACardObject;paID nil!");
    return false;
}

// MARK: Media message

void VQMediaMessage::setThumbImage(const std::shared_ptr<UIImage>& image) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!image) return;
    if (auto jpeg = UIImageJPEGRepresentation(image, 0.75)) thumbData = std::move(*jpeg);
}

Json VQMediaMessage::encodeToNSDict() const {
    Json dictionary = Json::object();
    VQDictionarySet(dictionary, "title", title);
    VQDictionarySet(dictionary, "description", description);
    VQDictionarySet(dictionary, "thumbData", thumbData);
    if (mediaObject) dictionary["mediaObject"] = mediaObject->encodeToNSDict();
    return dictionary;
}

void VQMediaMessage::decodeFromNSDict(const Json& dictionary) {
    title = VQDictionaryText(dictionary, "title");
    description = VQDictionaryText(dictionary, "description");
    thumbData = VQDictionaryData(dictionary, "thumbData");
    const auto found = dictionary.find("mediaObject");
    if (found == dictionary.end() || !found->is_object()) return;
    switch (VQDictionaryInteger(*found, "mediaType").value_or(0)) {
        case MediaTypeImage:
            mediaObject = VQImageObject::object();
            break;
        case MediaTypeMusic:
            mediaObject = VQMusicObject::object();
            break;
        case MediaTypeAppExtend:
            mediaObject = VQAppExtendObject::object();
            break;
        case MediaTypeWebpage:
            mediaObject = VQWebpageObject::object();
            break;
        case MediaTypeVideo:
            mediaObject = VQVideoObject::object();
            break;
        default:
            break;
    }
    if (mediaObject) mediaObject->decodeFromNSDict(*found);
}

bool VQMediaMessage::isValid() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::string kind;
    if (std::dynamic_pointer_cast<VQImageObject>(mediaObject))
        kind = "image";
    else if (std::dynamic_pointer_cast<VQMusicObject>(mediaObject))
        kind = "music";
    else if (std::dynamic_pointer_cast<VQWebpageObject>(mediaObject))
        kind = "webpage";
    else if (std::dynamic_pointer_cast<VQVideoObject>(mediaObject))
        kind = "video";
    else if (std::dynamic_pointer_cast<VQAppExtendObject>(mediaObject))
        kind = "appExtend";
    std::string failure;
    if (title && utf16Length(*title) > maxTitleLength) {
        failure = mediaLengthFailure(kind + " title", utf16Length(*title), maxTitleLength);
    } else if (description && utf16Length(*description) > maxDescriptionLength) {
        failure = mediaLengthFailure(kind + " description", utf16Length(*description), maxDescriptionLength);
    } else if (thumbData && thumbData->size() > maxThumbDataLength) {
        failure = mediaLengthFailure(kind + " thumbData", thumbData->size(), maxThumbDataLength);
    } else if (std::dynamic_pointer_cast<VQImageObject>(mediaObject) && !thumbData) {
        failure = "image thumbData == nil";
    } else {
        return !mediaObject || mediaObject->isValid();
    }
    mediaReport(*this, failure);
    return false;
}

std::string VQMediaMessage::stringifyToJSONString() const {
    return "{title:" + VQTextOrNil(title) + ",desc:" + VQTextOrNil(description) + "}";
}
