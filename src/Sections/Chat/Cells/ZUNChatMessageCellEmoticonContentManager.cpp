#include "Sections/Chat/Cells/ZUNChatMessageCellEmoticonContentManager.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Wrenlet/Messages/WrenletMessage.h"

ZUNChatMessageCellEmoticonContentManager::ZUNChatMessageCellEmoticonContentManager() {
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    messageBubbleLeftColor = UIColor::clearColor();
    messageBubbleRightColor = UIColor::clearColor();
    messageBubbleHighlightedColor = UIColor::clearColor();
}

ZUNChatMessageCellEmoticonContentManager::~ZUNChatMessageCellEmoticonContentManager() = default;

std::shared_ptr<UIView> ZUNChatMessageCellEmoticonContentManager::contentView() const {
    return imageView_;
}

void ZUNChatMessageCellEmoticonContentManager::setData() {
    const auto text = currentModel ? WrenletMessage_asTextMessage(currentModel->message()) : nullptr;
    imageView_->setImage(text ? WrenletTextMessage_emoticon(*text) : nullptr);
}

CGSize ZUNChatMessageCellEmoticonContentManager::currentSizeForWidth(double) {
    const CGFloat side = ZUNChatStyleSheet::currentStyleSheet()->emojiMessageHeight();
    return CGSizeMake(side, side);
}

double ZUNChatMessageCellEmoticonContentManager::estimatedHeightInternal(const ZUNChatMessageModel&, double) {
    return ZUNChatStyleSheet::currentStyleSheet()->emojiMessageHeight();
}
