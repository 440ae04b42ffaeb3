#pragma once
// What the chat cell tests share.
#include <memory>

#include "Platform/UIKit/UIScreen.h"
#include "Sections/Chat/Cells/ZUNChatMessageCollectionViewCell.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"

// A screen-wide cell as high as the row is estimated, showing the model, laid out.
inline std::shared_ptr<ZUNChatMessageCollectionViewCell> chatCellShowing(
    const std::shared_ptr<ZUNChatMessageModel>& model) {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    const double height = ZUNChatMessageCollectionViewCell::estimatedHeight(*model, width);
    auto cell = std::make_shared<ZUNChatMessageCollectionViewCell>(CGRectMake(0, 0, width, height));
    cell->setData(model);
    cell->layoutIfNeeded();
    return cell;
}
