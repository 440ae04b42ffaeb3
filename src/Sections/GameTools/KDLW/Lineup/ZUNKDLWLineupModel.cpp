#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupModel.h"

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/StyleSheets/Areas/ZUNKDLWLineupStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroFormModel.h"
#include "Support/Model/JSONAdapter.h"

ZUNKDLWLineupModel::~ZUNKDLWLineupModel() = default;

const JSONModelClass& ZUNKDLWLineupModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNKDLWLineupModel>("ZUNKDLWLineupModel", &ZUNLineupModel::modelClass()).build();
    return cls;
}

std::shared_ptr<ZUNKDLWLineupModel> ZUNKDLWLineupModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNKDLWLineupModel>(dictionary, error);
}

std::vector<std::shared_ptr<ZUNKDLWLineupModel>> ZUNKDLWLineupModel::modelsFromJSONArray(const Json& array) {
    auto models = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNKDLWLineupModel>(array);
    std::erase(models, nullptr);
    return models;
}

const NSAttributeDictionary* ZUNKDLWLineupModel::descriptionStringAttributes() const {
    static const NSAttributeDictionary attributes = [] {
        const auto& css = ZUNKDLWLineupStyleSheet::currentStyleSheet();
        auto paragraph = std::make_shared<NSMutableParagraphStyle>();
        paragraph->setAlignment(NSTextAlignmentJustified);
        paragraph->setLineSpacing(css->descriptionLineSpacing());
        return NSAttributeDictionary{{NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(paragraph)},
                                     {NSFontAttributeName, css->descriptionLabelFont()}};
    }();
    return &attributes;
}

std::shared_ptr<ZUNHeroFormModel> ZUNKDLWLineupModel::createHeroFormModel() const {
    return std::make_shared<ZUNKDLWHeroFormModel>();
}

std::shared_ptr<ZUNLineupCellFrameModel> ZUNKDLWLineupModel::createLineupCellFrameModelWithWidth(CGFloat width) {
    const auto& css = ZUNKDLWLineupStyleSheet::currentStyleSheet();
    NSAttributeDictionary attributes = *descriptionStringAttributes();
    attributes[NSBaselineOffsetAttributeName] = 0.0;
    attributedDescription = std::make_shared<NSAttributedString>(lineupDesc.value_or(""), attributes);

    auto frame = std::make_shared<ZUNLineupCellFrameModel>();
    // The description spans the screen, whatever width the list has.
    const CGFloat textWidth = UIScreen::mainScreen()->bounds().size.width - 2 * css->descriptionLabelMargin();
    frame->fullTextViewHeight = ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
        *attributedDescription, textWidth, true);
    frame->textViewHeight = ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
        *attributedDescription, textWidth, false);
    frame->lineupViewHeight = width - 2 * css->lineupLRMargin() - 2 * css->displayCellMargin();
    const CGFloat fixedPart = type == ZUNLineupTypeSystem ? css->systemPendingHeight() : css->userPendingHeight();
    frame->cellHeight = frame->lineupViewHeight + frame->textViewHeight + fixedPart;
    frame->fullCellHeight = frame->lineupViewHeight + frame->fullTextViewHeight + fixedPart;
    frame->displayMode = 0;
    cellFrame = frame;
    return frame;
}
