#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

class UIImage;

// What a share carries: text (0), an image with a text (1), or a web page
// (title, description, thumbnail and address, 2). Shared by the caller's
// content record and the message the dispatcher sends.
enum CorvaneShareDataType : int {
    CorvaneShareDataTypeText = 0,
    CorvaneShareDataTypeImage = 1,
    CorvaneShareDataTypeWebpage = 2,
};

// The caller's input for one share. Plain fields, nothing checked here: which
// of them a kind needs is decided by the share facade (the direct path checks
// presence; the sheet path passes everything on as it is). Absent values are
// std::nullopt; an empty text counts as present.
class CorvaneShareContent : public NSObject {
public:
    int dataType = CorvaneShareDataTypeText;
    std::optional<std::string> text;        // text (0), the text sent with the image (1)
    std::optional<std::string> title;       // web page (2)
    std::optional<std::string> desc;        // web page (2)
    std::optional<NSData> imageData;        // encoded image (1)
    std::optional<NSData> thumbnailData;    // image (1, optional), web page (2)
    std::optional<std::string> webpageUrl;  // web page (2)
};

// Base of the media objects a message carries.
class CorvaneBaseMediaObject : public NSObject {
public:
    // A new object of the class it is called on (CorvaneImageObject::object()
    // makes an image object), every field empty.
    static std::shared_ptr<CorvaneBaseMediaObject> object() { return std::make_shared<CorvaneBaseMediaObject>(); }

    std::optional<std::string> objectID;  // nothing in the SDK fills it; the microblog request uses it when set
    std::optional<std::string> title;
    std::optional<std::string> desc;
    // The dispatcher fits it in place to the platforms' limit before sending.
    std::optional<NSData> thumbnailData;
};

class CorvaneImageObject : public CorvaneBaseMediaObject {
public:
    static std::shared_ptr<CorvaneImageObject> object() { return std::make_shared<CorvaneImageObject>(); }

    std::optional<NSData> imageData;
    // The picture decoded from imageData; null without bytes or when they are
    // no image.
    std::shared_ptr<UIImage> image() const;
};

class CorvaneWebpageObject : public CorvaneBaseMediaObject {
public:
    static std::shared_ptr<CorvaneWebpageObject> object() { return std::make_shared<CorvaneWebpageObject>(); }

    std::optional<std::string> webpageUrl;
};

// The message the dispatcher sends: built by the share facade from a content
// record (text: text and bText; image: text and an image object; web page: a
// web-page object). It stays with the dispatcher until the next share.
class CorvaneShareData : public NSObject {
public:
    static std::shared_ptr<CorvaneShareData> message() { return std::make_shared<CorvaneShareData>(); }

    int dataType = CorvaneShareDataTypeText;
    std::optional<std::string> text;                      // kinds 0 and 1
    bool bText = false;                                   // true for a plain-text message
    std::shared_ptr<CorvaneBaseMediaObject> mediaObject;  // kinds 1 and 2

    // The message for a content record, by its data type; null for a type
    // outside 0…2. Fields the kind does not use are left behind.
    static std::shared_ptr<CorvaneShareData> messageFromContent(const CorvaneShareContent& content);
};
