#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class PHAsset;
class UIImage;

enum class PHImageContentMode : long { AspectFit = 0, AspectFill = 1 };

enum class PHImageRequestOptionsDeliveryMode : long { Opportunistic = 0, HighQualityFormat = 1, FastFormat = 2 };
enum class PHImageRequestOptionsResizeMode : long { None = 0, Fast = 1, Exact = 2 };

// How a picture is asked for.
//  - synchronous: the handler has run (once, with the best picture; the
//    delivery mode is then ignored) when the request returns.
//  - deliveryMode of an asynchronous request: Opportunistic answers twice, a
//    degraded picture first and the best one after it (once only when a
//    caching manager has the best one ready); HighQualityFormat answers once
//    with the best picture; FastFormat answers once with the quick one.
//  - resizeMode: None answers the stored picture at its full size; Fast and
//    Exact fit it to the target (this library resizes exactly for both).
struct PHImageRequestOptions {
    bool synchronous = false;
    PHImageRequestOptionsDeliveryMode deliveryMode = PHImageRequestOptionsDeliveryMode::Opportunistic;
    PHImageRequestOptionsResizeMode resizeMode = PHImageRequestOptionsResizeMode::Fast;
};

using PHImageRequestID = std::int32_t;
inline constexpr PHImageRequestID PHInvalidImageRequestID = 0;
// A target size asking for the picture at its full size.
inline constexpr CGSize PHImageManagerMaximumSize = {-1, -1};

// Keys of a result's info dictionary.
inline constexpr const char* PHImageResultIsDegradedKey = "PHImageResultIsDegradedKey";  // bool
inline constexpr const char* PHImageResultRequestIDKey = "PHImageResultRequestIDKey";    // number

// Pictures of library assets. The best picture is the stored one fitted into
// the target size (aspect fit: inside it; aspect fill: covering it), never
// enlarged, at scale 1, orientation applied; the quick (degraded) one is the
// library's thumbnail, the same fitted into at most kThumbnailSide pixels on
// a side. None for an asset without a picture. Small pictures (see
// kStoredThumbnailSide) come from the thumbnails the library stores with each
// asset, made once per size; the original is decoded only to make them (and
// for larger pictures), and not kept decoded. Every answer is an image object
// of its own. A synchronous request renders on the calling thread; an
// asynchronous one on a background queue, its answers coming later on the
// main queue; a cancelled request hears nothing more (and one cancelled
// before its turn is not rendered). Any thread.
class PHImageManager : public NSObject {
public:
    using ResultHandler = std::function<void(std::shared_ptr<UIImage> result, const Json& info)>;

    static std::shared_ptr<PHImageManager> defaultManager();

    PHImageRequestID requestImageForAsset(const std::shared_ptr<PHAsset>& asset, CGSize targetSize,
                                          PHImageContentMode contentMode, const PHImageRequestOptions& options,
                                          ResultHandler resultHandler);
    void cancelImageRequest(PHImageRequestID requestID);

    static constexpr double kThumbnailSide = 120;
    // Pictures of at most this many pixels on each side are the library's
    // stored thumbnails: made once per asset and size, then answered from
    // store. Larger ones are drawn from the original for each request.
    static constexpr double kStoredThumbnailSide = 512;

    PHImageManager();
    ~PHImageManager() override;

protected:
    // The best picture fitted as the request asks (none without a picture).
    static std::shared_ptr<UIImage> platformRenderImage(const PHAsset& asset, CGSize targetSize,
                                                        PHImageContentMode contentMode,
                                                        PHImageRequestOptionsResizeMode resizeMode);
    // A picture prepared ahead for exactly this request, if any (the caching
    // manager's).
    virtual std::shared_ptr<UIImage> platformPreparedImage(const PHAsset& asset, CGSize targetSize,
                                                           PHImageContentMode contentMode) const;

private:
    bool isPending(PHImageRequestID requestID) const;
    void deliver(PHImageRequestID requestID, const ResultHandler& handler, std::shared_ptr<UIImage> image,
                 bool degraded, bool last);

    mutable std::mutex mutex_;
    std::set<PHImageRequestID> pending_;
    PHImageRequestID nextRequestID_ = 1;
};
