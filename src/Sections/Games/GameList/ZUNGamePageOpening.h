#pragma once
#include <memory>

class UIViewController;
class ZUNBaseGameModel;

// Pushes the game page of a game (by its identifier, the screen class
// "ZUNGameViewController") on the controller's navigation stack, animated.
// Without that screen the launch log records "not available" and the HUD
// says so. Main thread only.
void ZUNOpenGamePage(UIViewController& from, const std::shared_ptr<ZUNBaseGameModel>& game);
