#pragma once
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/QuartzCore/CALayer.h"

class AVPlayer;

inline constexpr const char* AVLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline constexpr const char* AVLayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
inline constexpr const char* AVLayerVideoGravityResize = "AVLayerVideoGravityResize";

// Shows its player's current video frame as its contents (a CGImage of the
// video's natural size, placed by the gravity). readyForDisplay turns true
// with the first frame. Main thread only.
class AVPlayerLayer : public CALayer {
public:
    static std::shared_ptr<AVPlayerLayer> playerLayerWithPlayer(const std::shared_ptr<AVPlayer>& player);
    AVPlayerLayer();
    ~AVPlayerLayer() override;

    const std::shared_ptr<AVPlayer>& player() const { return player_; }
    void setPlayer(const std::shared_ptr<AVPlayer>& player);
    const std::string& videoGravity() const { return videoGravity_; }
    // Unknown values are ignored.
    void setVideoGravity(const std::string& gravity);
    bool isReadyForDisplay() const { return readyForDisplay_; }

private:
    friend class AVPlayer;
    void showFrame(const CGImageRef& frame);

    std::shared_ptr<AVPlayer> player_;
    std::string videoGravity_ = AVLayerVideoGravityResizeAspect;
    bool readyForDisplay_ = false;
};
