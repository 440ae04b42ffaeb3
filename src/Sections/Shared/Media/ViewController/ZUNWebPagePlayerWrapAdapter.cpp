#include "Sections/Shared/Media/ViewController/ZUNWebPagePlayerWrapAdapter.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Sections/Shared/Media/Player/ZUNMPViewController.h"
#include "Sections/Shared/Media/Player/ZUNPlayerWrap.h"

ZUNWebPagePlayerWrapAdapter::ZUNWebPagePlayerWrapAdapter() : wrap_(std::make_shared<ZUNPlayerWrap>()) {}
ZUNWebPagePlayerWrapAdapter::~ZUNWebPagePlayerWrapAdapter() = default;

std::shared_ptr<ZUNVideoItem> ZUNWebPagePlayerWrapAdapter::videoItemFromWebPageVideo(const ZUNWebPageVideoItem& video) {
    auto item = std::make_shared<ZUNVideoItem>();
    item->videoURL = video.videoURL;
    item->coverURL = video.coverURL;
    item->orientation = video.orientation;
    return item;
}

std::shared_ptr<ZUNWebPagePlayItem> ZUNWebPagePlayerWrapAdapter::setupPlayerItemWithVideoItem(
    const ZUNWebPageVideoItem& video) {
    auto item = wrap_->setupPlayerItemWithVideoItem(videoItemFromWebPageVideo(video));
    return item ? std::make_shared<ZUNWebPagePlayItemAdapter>(item) : nullptr;
}

void ZUNWebPagePlayerWrapAdapter::playWithOriginalFrame(CGRect frame, const std::shared_ptr<ZUNWebPagePlayItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    auto adapter = std::dynamic_pointer_cast<ZUNWebPagePlayItemAdapter>(item);
    if (!adapter) return;
    wrap_->playWithOriginalFrame(frame, adapter->item());
}

std::shared_ptr<UIViewController> ZUNWebPagePlayerWrapAdapter::playerViewController() const {
    return wrap_->playerViewController();
}

void ZUNWebPagePlayerWrapAdapter::setPlayerViewController(const std::shared_ptr<UIViewController>& controller) {
    wrap_->setPlayerViewController(std::dynamic_pointer_cast<ZUNMPViewController>(controller));
}

void ZUNWebPagePlayItemAdapter::setParentViewController(const std::shared_ptr<UIViewController>& parent) {
    item_->parentViewController = parent;
}

void ZUNWebPagePlayItemAdapter::setDefaultFullscreen(bool fullscreen) {
    item_->defaultFullscreen = fullscreen;
}

void ZUNWebPagePlayItemAdapter::setOriginFrame(CGRect frame) {
    item_->originFrame = frame;
}

CGRect ZUNWebPagePlayItemAdapter::originFrame() const {
    return item_->originFrame;
}

void ZUNWebPagePlayItemAdapter::setBackAction(std::function<void()> action) {
    item_->backAction = std::move(action);
}

void ZUNWebPagePlayItemAdapter::setFullscreenAction(std::function<void(bool fullscreen)> action) {
    item_->fullscreenAction = std::move(action);
}
