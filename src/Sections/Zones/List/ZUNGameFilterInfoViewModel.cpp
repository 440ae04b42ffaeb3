#include "Sections/Zones/List/ZUNGameFilterInfoViewModel.h"

#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"

ZUNGameFilterInfoViewModel::ZUNGameFilterInfoViewModel(std::shared_ptr<ZUNGameInfo> gameModel)
    : gameModel_(std::move(gameModel)) {}

std::shared_ptr<ZUNGameFilterInfoViewModel> ZUNGameFilterInfoViewModel::initWithGameModel(
    std::shared_ptr<ZUNGameInfo> gameModel) {
    return std::make_shared<ZUNGameFilterInfoViewModel>(std::move(gameModel));
}

std::string ZUNGameFilterInfoViewModel::desc() const {
    return gameModel_ ? gameModel_->desc() : std::string();
}
