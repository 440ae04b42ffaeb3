#pragma once
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class ZUNBaseGameModel;
class ZUNDirectionButton;

// The game page's bottom bar, outside its scroll view: the download button
// ("下载游戏", or "打开游戏" once installed) for a mobile game with a store
// identifier, the open-zone button ("打开专区") for a game with a zone; side by
// side when both show, one centred, and the bar collapses when neither does.
// The page targets the buttons.
//
// Main thread only.
class ZUNGameBottomBar : public UIView {
public:
    explicit ZUNGameBottomBar(PassKey<ZUNGameBottomBar>);
    static std::shared_ptr<ZUNGameBottomBar> init();

    // The buttons fill the bar until a game is shown.
    void makeConstraints();
    void applyStyle();
    // The buttons of the game (none: both hidden).
    void showGame(const std::shared_ptr<ZUNBaseGameModel>& game);
    // Lays the shown buttons out and sets the bar's height.
    void updateLayout();

    const std::shared_ptr<ZUNDirectionButton>& downloadButton() const { return downloadButton_; }
    const std::shared_ptr<ZUNDirectionButton>& openZoneButton() const { return openZoneButton_; }

private:
    std::shared_ptr<ZUNDirectionButton> downloadButton_;
    std::shared_ptr<ZUNDirectionButton> openZoneButton_;
};
