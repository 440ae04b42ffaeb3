#include "Sections/Chat/Cells/ZUNChatMessageCellContentManagerBase.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellEmoticonContentManager.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellEntryContentManagers.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellImageContentManager.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellTextContentManager.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"

ZUNChatMessageCellContentManagerBase::ZUNChatMessageCellContentManagerBase() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    messageBubbleLeftBorderColor = UIColor::clearColor();
    messageBubbleRightBorderColor = UIColor::clearColor();
    messageBubbleLeftColor = sheet->contentLeftFillColor();
    messageBubbleRightColor = sheet->contentRightFillColor();
    messageBubbleHighlightedColor = sheet->contentLeftHighlightedFillColor();
}

ZUNChatMessageCellContentManagerBase::~ZUNChatMessageCellContentManagerBase() = default;

bool ZUNChatMessageCellContentManagerBase::touchedFromViewController(const std::shared_ptr<UIViewController>&) {
    return false;
}

bool ZUNChatMessageCellContentManagerBase::performAction(const std::string&) {
    return false;
}

CGSize ZUNChatMessageCellContentManagerBase::currentSizeForWidth(double) {
    return CGSizeZero;
}

const std::map<std::string, ZUNChatMessageCellContentManagerBase::Kind>&
ZUNChatMessageCellContentManagerBase::classesForTypes() {
    static const std::map<std::string, Kind> kinds = {
        {WrenletTextMessage_textType(),
         {"ZUNChatMessageCellTextContentManager",
          [] { return std::make_shared<ZUNChatMessageCellTextContentManager>(); },
          &ZUNChatMessageCellTextContentManager::estimatedHeightInternal,
          [](const ZUNChatMessageModel&) { return defaultLeftContentInset(); }}},
        {WrenletTextMessage_emoticonType(),
         {"ZUNChatMessageCellEmoticonContentManager",
          [] { return std::make_shared<ZUNChatMessageCellEmoticonContentManager>(); },
          &ZUNChatMessageCellEmoticonContentManager::estimatedHeightInternal,
          [](const ZUNChatMessageModel&) { return UIEdgeInsetsZero; }}},
        {WrenletTextMessage_circleStyleEntryType(),
         {"ZUNChatMessageCellCircleStyleEntryContentManager",
          [] { return std::make_shared<ZUNChatMessageCellCircleStyleEntryContentManager>(); },
          &ZUNChatMessageCellCircleStyleEntryContentManager::estimatedHeightInternal,
          [](const ZUNChatMessageModel&) { return defaultLeftContentInset(); }}},
        {WrenletTextMessage_squareStyleEntryType(),
         {"ZUNChatMessageCellSquareStyleEntryContentManager",
          [] { return std::make_shared<ZUNChatMessageCellSquareStyleEntryContentManager>(); },
          &ZUNChatMessageCellSquareStyleEntryContentManager::estimatedHeightInternal,
          [](const ZUNChatMessageModel&) { return defaultLeftContentInset(); }}},
        {WrenletImageMessage_imageType(),
         {"ZUNChatMessageCellImageContentManager",
          [] { return std::make_shared<ZUNChatMessageCellImageContentManager>(); },
          &ZUNChatMessageCellImageContentManager::estimatedHeightInternal,
          [](const ZUNChatMessageModel&) { return UIEdgeInsetsZero; }}},
    };
    return kinds;
}

std::string ZUNChatMessageCellContentManagerBase::messageTypeForModel(const ZUNChatMessageModel& model) {
    if (const auto& known = model.displayType()) return *known;
    const auto text = WrenletMessage_asTextMessage(model.message());
    auto type = text ? WrenletTextMessage_messageType(*text) : WrenletTextMessage_textType();
    if (!classesForTypes().count(type)) type = WrenletTextMessage_textType();
    model.setDisplayType(type);
    return type;
}

const ZUNChatMessageCellContentManagerBase::Kind& ZUNChatMessageCellContentManagerBase::classForModel(
    const ZUNChatMessageModel& model) {
    return classesForTypes().at(messageTypeForModel(model));
}

std::shared_ptr<ZUNChatMessageCellContentManagerBase> ZUNChatMessageCellContentManagerBase::managerForModel(
    const ZUNChatMessageModel& model) {
    ZUN_ASSERT_MAIN_THREAD();
    return classForModel(model).make();
}

double ZUNChatMessageCellContentManagerBase::estimatedHeight(const ZUNChatMessageModel& model, double width) {
    return classForModel(model).estimatedHeightInternal(model, width);
}

UIEdgeInsets ZUNChatMessageCellContentManagerBase::leftContentInsetForModel(const ZUNChatMessageModel& model) {
    return classForModel(model).leftContentInsetForModelInternal(model);
}

UIEdgeInsets ZUNChatMessageCellContentManagerBase::defaultLeftContentInset() {
    return ZUNChatStyleSheet::currentStyleSheet()->contentLeftEdgeInsets();
}

const std::string& ZUNChatMessageCellContentManagerBase::unsupportHintString() {
    static const std::string hint = "低版本客户端不支持此消息类型。";
    return hint;
}
