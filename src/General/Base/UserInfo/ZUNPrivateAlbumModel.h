#pragma once

#include <memory>
#include <optional>
#include <string>

#include "General/Media/ZUNWebImageModel.h"

class UIImage;

// One photo of a user's album: its id ("_id"), image address ("url", the
// inherited `icon`) and description ("desc"); for the current user's own
// album also the upload's state and progress and the path of the picture
// kept on the device until the server has it.
//
// A record mapped from JSON (a server photo) is uploaded: state 1, progress
// 1. Threads: the album's records are read and changed on the main thread.
class ZUNPrivateAlbumModel : public ZUNWebImageModel {
public:
    enum State : long { Uploading = 0, Uploaded = 1, Failed = 2 };

    // Empty or none while the photo is not registered on the server.
    std::optional<std::string> identifier;
    double progress = 1.0;  // 0 to 1
    long state = Uploaded;
    // The full path of the picture file kept for the upload (a path, not a URL).
    std::optional<std::string> fileURL;

    ZUNPrivateAlbumModel() = default;
    // A local picture not on the server: failed, progress 0.
    static std::shared_ptr<ZUNPrivateAlbumModel> initWithImage(std::shared_ptr<UIImage> image);

    bool hasIdentifier() const { return identifier && !identifier->empty(); }

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
