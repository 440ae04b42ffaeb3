#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "SDKs/LumoSDK/APIObject/VQApiObject.h"

class UIImage;

// The messenger's media messages: a title, a description, a thumbnail and one
// media object. Each class has a dictionary form (the JSON object the
// exchange archives on the pasteboard; data values are JSON binaries), a
// validity test and, except the two public-account objects, a one-line
// description for failure reports. Absent values are left out of the
// dictionary form. Texts are measured in UTF-16 code units, data in bytes.
//
// Validation never changes an object; a failure with a text is handed to
// VQAPIManager::log with the failing object, which files a failure report.
// Main thread only (like the whole SDK).

// Base of the media objects and of VQMediaMessage.
class VQMediaObject : public VQApiObject {
public:
    virtual bool isValid() const = 0;
};

class VQImageObject : public VQMediaObject {
public:
    static constexpr std::size_t maxImageDataLength = 10485760;
    static std::shared_ptr<VQImageObject> object() { return std::make_shared<VQImageObject>(); }

    std::optional<NSData> imageData;
    std::optional<std::string> imageUrl;

    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    bool isValid() const override;
    std::string stringifyToJSONString() const override;
    const char* className() const override { return "VQImageObject"; }
};

class VQMusicObject : public VQMediaObject {
public:
    static std::shared_ptr<VQMusicObject> object() { return std::make_shared<VQMusicObject>(); }

    std::optional<std::string> musicUrl;
    std::optional<std::string> musicLowBandUrl;
    std::optional<std::string> musicDataUrl;
    std::optional<std::string> musicLowBandDataUrl;

    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    bool isValid() const override;
    std::string stringifyToJSONString() const override;
    const char* className() const override { return "VQMusicObject"; }
};

class VQAppExtendObject : public VQMediaObject {
public:
    static std::shared_ptr<VQAppExtendObject> object() { return std::make_shared<VQAppExtendObject>(); }

    std::optional<std::string> url;
    std::optional<std::string> extInfo;
    std::optional<NSData> fileData;

    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    bool isValid() const override;
    std::string stringifyToJSONString() const override;
    const char* className() const override { return "VQAppExtendObject"; }
};

class VQWebpageObject : public VQMediaObject {
public:
    static std::shared_ptr<VQWebpageObject> object() { return std::make_shared<VQWebpageObject>(); }

    std::optional<std::string> webpageUrl;

    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    bool isValid() const override;
    std::string stringifyToJSONString() const override;
    const char* className() const override { return "VQWebpageObject"; }
};

class VQVideoObject : public VQMediaObject {
public:
    static std::shared_ptr<VQVideoObject> object() { return std::make_shared<VQVideoObject>(); }

    std::optional<std::string> videoUrl;
    std::optional<std::string> videoLowBandUrl;

    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    bool isValid() const override;
    std::string stringifyToJSONString() const override;
    const char* className() const override { return "VQVideoObject"; }
};

// A public account's audio item. It is written with the music code, so a
// reader gets a VQMusicObject back. Its failures are only printed.
class VQPAAudioObject : public VQMediaObject {
public:
    static std::shared_ptr<VQPAAudioObject> object() { return std::make_shared<VQPAAudioObject>(); }

    std::optional<std::string> paID;
    std::optional<std::string> iconURL;
    std::optional<std::string> audioURL;
    Json audioDuration;  // a number, or null

    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    bool isValid() const override;
    const char* className() const override { return "VQPAAudioObject"; }
};

// A public account's card. It has no media code, so a reader gets no media
// object back. Its failures are only printed.
class VQPACardObject : public VQMediaObject {
public:
    static std::shared_ptr<VQPACardObject> object() { return std::make_shared<VQPACardObject>(); }

    std::optional<std::string> paID;

    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    bool isValid() const override;
    const char* className() const override { return "VQPACardObject"; }
};

class VQMediaMessage : public VQApiObject {
public:
    static constexpr std::size_t maxTitleLength = 512;
    static constexpr std::size_t maxDescriptionLength = 1024;
    static constexpr std::size_t maxThumbDataLength = 65536;

    static std::shared_ptr<VQMediaMessage> message() { return std::make_shared<VQMediaMessage>(); }

    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<NSData> thumbData;
    std::shared_ptr<VQMediaObject> mediaObject;

    // The image's JPEG data at quality 0.75; unchanged for no image or one
    // that does not convert.
    void setThumbImage(const std::shared_ptr<UIImage>& image);

    Json encodeToNSDict() const override;
    // A "mediaObject" with codes 1 to 5 makes a new media object of that kind;
    // any other code fills the media object the message already has.
    void decodeFromNSDict(const Json& dictionary) override;
    bool isValid() const;
    std::string stringifyToJSONString() const override;
    const char* className() const override { return "VQMediaMessage"; }
};
