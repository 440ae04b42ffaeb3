#include "Platform/AVFoundation/AVPlayerLayer.h"

#include "Platform/AVFoundation/AVPlayer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CATransaction.h"

AVPlayerLayer::AVPlayerLayer() {
    setContentsGravity(kCAGravityResizeAspect);
}

AVPlayerLayer::~AVPlayerLayer() {
    if (player_) player_->removeLayer(this);
}

std::shared_ptr<AVPlayerLayer> AVPlayerLayer::playerLayerWithPlayer(const std::shared_ptr<AVPlayer>& player) {
    auto layer = std::make_shared<AVPlayerLayer>();
    layer->setPlayer(player);
    return layer;
}

void AVPlayerLayer::setPlayer(const std::shared_ptr<AVPlayer>& player) {
    ZUN_ASSERT_MAIN_THREAD();
    if (player == player_) return;
    if (player_) player_->removeLayer(this);
    player_ = player;
    readyForDisplay_ = false;
    if (player_) player_->addLayer(std::static_pointer_cast<AVPlayerLayer>(shared_from_this()));
}

void AVPlayerLayer::setVideoGravity(const std::string& gravity) {
    if (gravity == AVLayerVideoGravityResizeAspect) {
        setContentsGravity(kCAGravityResizeAspect);
    } else if (gravity == AVLayerVideoGravityResizeAspectFill) {
        setContentsGravity(kCAGravityResizeAspectFill);
    } else if (gravity == AVLayerVideoGravityResize) {
        setContentsGravity(kCAGravityResize);
    } else {
        return;
    }
    videoGravity_ = gravity;
}

void AVPlayerLayer::showFrame(const CGImageRef& frame) {
    // New frames replace the old at once, with no implicit fade.
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    setContentsImage(frame);
    CATransaction::commit();
    readyForDisplay_ = true;
}
