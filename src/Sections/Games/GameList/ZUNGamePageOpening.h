#pragma once
#include <memory>

class UIViewController;
class ZUNBaseGameModel;

// Pushes the game page of a game by its identifier (gotoGamePageWithGameId);
// nothing without a game. Main thread only.
void ZUNOpenGamePage(UIViewController& from, const std::shared_ptr<ZUNBaseGameModel>& game);
