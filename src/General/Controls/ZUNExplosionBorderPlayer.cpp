#include "General/Controls/ZUNExplosionBorderPlayer.h"

#include "Platform/UIKit/UIView.h"

std::shared_ptr<ZUNExplosionBorderPlayer> ZUNExplosionBorderPlayer::initWithView(const std::shared_ptr<UIView>& view) {
    if (!view) return nullptr;
    auto player = std::make_shared<ZUNExplosionBorderPlayer>();
    player->setTargetView(view);
    return player;
}

bool ZUNExplosionBorderPlayer::play() {
    if (!targetView()) return false;
    return isAvailable();
}
