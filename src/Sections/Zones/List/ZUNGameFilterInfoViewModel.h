#pragma once

#include <memory>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/CoreGraphics/CGGeometry.h"

class ZUNGameInfo;

// One game info as a game filter shows it: the info, the size its album is
// shown at (set by whoever shows the game) and the text to show under it.
class ZUNGameFilterInfoViewModel : public ZUNBaseModel {
public:
    explicit ZUNGameFilterInfoViewModel(std::shared_ptr<ZUNGameInfo> gameModel);
    static std::shared_ptr<ZUNGameFilterInfoViewModel> initWithGameModel(std::shared_ptr<ZUNGameInfo> gameModel);

    const std::shared_ptr<ZUNGameInfo>& gameModel() const { return gameModel_; }
    CGSize albumSize{0, 0};
    // The base game's desc when it is a non-empty text; otherwise its brief
    // when it has one (even an empty one); otherwise "".
    std::string desc() const;

private:
    std::shared_ptr<ZUNGameInfo> gameModel_;
};
