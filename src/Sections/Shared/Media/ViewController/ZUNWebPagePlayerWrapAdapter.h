#pragma once
#include <memory>

#include "General/Web/WebPage/ZUNWebPageServices.h"

class ZUNPlayerWrap;
class ZUNPlayItem;
class ZUNVideoItem;

// The player wrap as web pages use it ("video/play"): ZUNWebPageServices::
// makePlayerWrap answers one of these (ZUNMediaScreens::installServices
// installs it). Main thread only.
class ZUNWebPagePlayerWrapAdapter : public ZUNWebPagePlayerWrap {
public:
    ZUNWebPagePlayerWrapAdapter();
    ~ZUNWebPagePlayerWrapAdapter() override;

    // The record the wrap plays: the page's play URL, cover and orientation.
    static std::shared_ptr<ZUNVideoItem> videoItemFromWebPageVideo(const ZUNWebPageVideoItem& video);

    std::shared_ptr<ZUNWebPagePlayItem> setupPlayerItemWithVideoItem(const ZUNWebPageVideoItem& video) override;
    void playWithOriginalFrame(CGRect frame, const std::shared_ptr<ZUNWebPagePlayItem>& item) override;
    std::shared_ptr<UIViewController> playerViewController() const override;
    void setPlayerViewController(const std::shared_ptr<UIViewController>& controller) override;

    const std::shared_ptr<ZUNPlayerWrap>& wrap() const { return wrap_; }

private:
    std::shared_ptr<ZUNPlayerWrap> wrap_;
};

// A play item as the page fills it.
class ZUNWebPagePlayItemAdapter : public ZUNWebPagePlayItem {
public:
    explicit ZUNWebPagePlayItemAdapter(std::shared_ptr<ZUNPlayItem> item) : item_(std::move(item)) {}
    void setParentViewController(const std::shared_ptr<UIViewController>& parent) override;
    void setDefaultFullscreen(bool fullscreen) override;
    void setOriginFrame(CGRect frame) override;
    CGRect originFrame() const override;
    void setBackAction(std::function<void()> action) override;
    void setFullscreenAction(std::function<void(bool fullscreen)> action) override;
    const std::shared_ptr<ZUNPlayItem>& item() const { return item_; }

private:
    std::shared_ptr<ZUNPlayItem> item_;
};
