/*
 * Maps a published line-up and prepares the texts and heights that its list cell needs. The
 * mapping registers the base record's fields again with lenient readers and adds the recommend
 * flag. For the layout, createLineupCellFrameModelWithWidth takes the attributes from
 * descriptionStringAttributes, builds the attributed description, measures it and adds up the
 * card. The font and the line-up type must therefore be set before the frame is made.
 */
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEHeroFormModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELenientMapping.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESlotImages.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// The base record's properties, taken over so that a value of the wrong
// kind counts as missing instead of costing the whole line-up.
template <typename M>
M ZUNPRXELineupModel::*prxeLineupMember(M ZUNLineupModel::*member) {
    // The address of an inherited field has the base class in its type, while the builder below
    // works on the derived class. The conversion is implicit in C++, and M is deduced from the
    // field.
    return static_cast<M ZUNPRXELineupModel::*>(member);
}

NSAttributeDictionary prxeDescriptionAttributes(const std::shared_ptr<UIFont>& font) {
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setAlignment(NSTextAlignmentJustified);
    paragraph->setLineSpacing(ZUNPRXEGCStyleSheet::currentStyleSheet()->descriptionLineSpacing());
    // The style is stored under its immutable base type, not as the mutable object it was built
    // with.
    return NSAttributeDictionary{{NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(paragraph)},
                                 {NSFontAttributeName, font}};
}

}  // namespace

ZUNPRXELineupModel::~ZUNPRXELineupModel() = default;

const JSONModelClass& ZUNPRXELineupModel::modelClass() {
    using M = ZUNPRXELineupModel;
    using Text = std::optional<std::string>;
    using ZUNPRXEMapping::lenient;
    // The player goes through lenientRecord: a value that is no object, or one that does not map,
    // leaves the line-up without a player but keeps the line-up.
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNPRXELineupModel", &ZUNLineupModel::modelClass())
            .property("identifier", prxeLineupMember(&ZUNLineupModel::identifier), std::string("_id"),
                      lenient<std::string>())
            .property("bookmarked", prxeLineupMember(&ZUNLineupModel::bookmarked), std::string("have_bookmarked"),
                      JSONTransformers::booleanTransformer())
            .property("likeCount", prxeLineupMember(&ZUNLineupModel::likeCount), std::string("like_count"),
                      lenient<std::int64_t>())
            .property("commentCount", prxeLineupMember(&ZUNLineupModel::commentCount), std::string("comment_count"),
                      lenient<std::int64_t>())
            .property("time", prxeLineupMember(&ZUNLineupModel::time), std::string("time"), lenient<std::int64_t>())
            .property("createTime", prxeLineupMember(&ZUNLineupModel::createTime), std::string("create_time"),
                      lenient<std::int64_t>())
            .property("lineupName", prxeLineupMember(&ZUNLineupModel::lineupName), std::string("title"),
                      lenient<Text>())
            .property("lineupDesc", prxeLineupMember(&ZUNLineupModel::lineupDesc), std::string("desc"), lenient<Text>())
            .property("player", prxeLineupMember(&ZUNLineupModel::player), std::string("player"),
                      ZUNPRXEMapping::lenientRecord<ZUNUserInfoModel>())
            .property("isRecommand", &M::isRecommand_, std::string("recommend"), JSONTransformers::booleanTransformer())
            .build();
    return cls;
}

std::shared_ptr<ZUNPRXELineupModel> ZUNPRXELineupModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNPRXELineupModel>(dictionary, error);
}

std::vector<std::shared_ptr<ZUNPRXELineupModel>> ZUNPRXELineupModel::modelsFromJSONArray(const Json& array) {
    // recordsOfArray gives none for a value that is not an array; callers get an empty list
    // instead and need no check.
    return ZUNPRXEMapping::recordsOfArray<ZUNPRXELineupModel>(array).value_or(
        std::vector<std::shared_ptr<ZUNPRXELineupModel>>{});
}

std::shared_ptr<ZUNHeroFormModel> ZUNPRXELineupModel::createHeroFormModel() const {
    return std::make_shared<ZUNPRXEHeroFormModel>();
}

std::shared_ptr<UIFont> ZUNPRXELineupModel::effectiveDescriptionLabelFont() const {
    return descriptionLabelFont ? descriptionLabelFont
                                : ZUNPRXEGCStyleSheet::currentStyleSheet()->descriptionLabelFont();
}

const NSAttributeDictionary* ZUNPRXELineupModel::descriptionStringAttributes() const {
    if (!descriptionLabelFont) {
        // Filled once with the style sheet's values at the first call; a later change of the sheet
        // does not reach these attributes.
        static const NSAttributeDictionary shared =
            prxeDescriptionAttributes(ZUNPRXEGCStyleSheet::currentStyleSheet()->descriptionLabelFont());
        return &shared;
    }
    // Built on first use and again when the record's font has changed. Fonts are compared by
    // object, so an equal font in another object also causes a rebuild.
    if (!ownAttributes_ ||
        NSAttributeValueForName(*ownAttributes_, NSFontAttributeName).object<UIFont>() != descriptionLabelFont) {
        // A new dictionary replaces the old one, which is not altered: a copied record shares the
        // pointer and keeps its attributes. A raw pointer handed out earlier may dangle after
        // this, so callers should not hold on to it.
        ownAttributes_ = std::make_shared<NSAttributeDictionary>(prxeDescriptionAttributes(descriptionLabelFont));
    }
    return ownAttributes_.get();
}

std::shared_ptr<ZUNLineupCellFrameModel> ZUNPRXELineupModel::createLineupCellFrameModelWithWidth(CGFloat) {
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    // Works on a copy, because the dictionary behind the pointer may be the one shared by all
    // records without a font of their own.
    NSAttributeDictionary attributes = *descriptionStringAttributes();
    attributes[NSBaselineOffsetAttributeName] = 0.0;
    // Kept on the record as well as measured below, so the heights belong to exactly this text and
    // these attributes.
    attributedDescription = std::make_shared<NSAttributedString>(lineupDesc.value_or(""), attributes);

    auto frame = std::make_shared<ZUNLineupCellFrameModel>();
    // Always laid out for the full screen width, whatever the list's width.
    const CGFloat textWidth = UIScreen::mainScreen()->bounds().size.width - 2 * css->lengthOfGlobalLeftRightMargin();
    frame->fullTextViewHeight = ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
        *attributedDescription, textWidth, true);
    // The same text and width as above; only the last argument differs, true for the full height
    // and false for the collapsed one.
    frame->textViewHeight = ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
        *attributedDescription, textWidth, false);
    const auto generalImage = ZUNPRXEGeneralSlotDefaultImage();
    // Without an image the slots count as 0 high, and the army is only as high as its two gaps.
    const CGFloat slotHeight = generalImage ? generalImage->size().height : 0;
    frame->lineupViewHeight = 3 * slotHeight + 2 * css->lengthOfHorizontalSpacing4();
    const CGFloat pending = type == ZUNLineupTypeSystem ? css->systemPendingHeight() : css->userPendingHeight();
    // With an army of 200, a collapsed text of 40, a full text of 90, a fixed part of 50 and a
    // spacing of 8, cellHeight is 200 + 40 + 50 + 16 = 306 and fullCellHeight is 200 + 90 + 50 + 8
    // = 348.
    frame->cellHeight = frame->lineupViewHeight + frame->textViewHeight + pending + 2 * css->lengthOfVerticalSpacing1();
    frame->fullCellHeight =
        frame->lineupViewHeight + frame->fullTextViewHeight + pending + css->lengthOfVerticalSpacing1();
    frame->displayMode = 0;
    cellFrame = frame;
    return frame;
}
