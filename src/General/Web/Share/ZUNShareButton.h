#pragma once
#include <cstdint>
#include <memory>

#include "General/Controls/ZUNActionButton.h"
#include "Platform/Foundation/PassKey.h"

// The share button of the like/comment/share bars: "分享" with the share icon
// of its style (0 and 2 on light backgrounds, 1 on dark ones; other styles
// show neither image nor colours). It does not shrink; after a tap it flashes
// its highlighted look and dissolves back. Its own action does nothing: the
// bar that shows it attaches the tap's handler. Main thread only.
class ZUNShareButton : public ZUNActionButton {
public:
    static std::shared_ptr<ZUNShareButton> initWithStyle(std::uint8_t style);
    explicit ZUNShareButton(PassKey<ZUNShareButton>) {}

    void applyStyle() override;
    void doAction() override {}
};
