#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "General/Additions/NSString+whitespace.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/NSAttributedString+Height.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// "_id": a text; a number is taken in decimal; anything else empty.
JSONTransformer<std::string> vmrtListIdentifierTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::string> {
                if (value.is_string()) return value.get<std::string>();
                if (value.is_number()) return JsonNumber::decimalText(value);
                return std::nullopt;
            },
            nullptr};
}

// "player": the author when the object maps; otherwise none.
JSONTransformer<std::shared_ptr<ZUNUserInfoModel>> vmrtListPlayerTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::shared_ptr<ZUNUserInfoModel>> {
                if (!value.is_object()) return std::nullopt;
                auto player = JSONAdapter::modelOfClass<ZUNUserInfoModel>(value);
                if (!player) return std::nullopt;
                return player;
            },
            nullptr};
}

// "attributes": the build's attributes from an object; anything else none.
JSONTransformer<std::shared_ptr<ZUNVMRTBasicAttributeModel>> vmrtListAttributeTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::shared_ptr<ZUNVMRTBasicAttributeModel>> {
                if (!value.is_object()) return std::nullopt;
                auto attribute = ZUNVMRTBasicAttributeModel::modelFromJSON(value);
                if (!attribute) return std::nullopt;
                return attribute;
            },
            nullptr};
}

}  // namespace

ZUNVMRTListModel::~ZUNVMRTListModel() = default;

const JSONModelClass& ZUNVMRTListModel::modelClass() {
    using M = ZUNVMRTListModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNVMRTListModel", &ZUNLineupModel::modelClass())
            // The shared fields, read leniently.
            .property<std::string>("identifier", &M::identifier, std::string("_id"), vmrtListIdentifierTransformer())
            .property<bool>("liked", &M::liked, std::string("have_liked"), JSONTransformers::booleanTransformer())
            .property<bool>("bookmarked", &M::bookmarked, std::string("have_bookmarked"),
                            JSONTransformers::booleanTransformer())
            .property<std::int64_t>("likeCount", &M::likeCount, std::string("like_count"),
                                    JSONTransformers::integerValueTransformer())
            .property<std::int64_t>("commentCount", &M::commentCount, std::string("comment_count"),
                                    JSONTransformers::integerValueTransformer())
            .property<std::int64_t>("time", &M::time, std::string("time"), JSONTransformers::integerValueTransformer())
            .property<std::int64_t>("createTime", &M::createTime, std::string("create_time"),
                                    JSONTransformers::integerValueTransformer())
            .property<std::optional<std::string>>("lineupName", &M::lineupName, std::string("title"),
                                                  JSONTransformers::textTransformer())
            .property<std::optional<std::string>>("lineupDesc", &M::lineupDesc, std::string("desc"),
                                                  JSONTransformers::textTransformer())
            .property<std::shared_ptr<ZUNUserInfoModel>>("player", &M::player, std::string("player"),
                                                         vmrtListPlayerTransformer())
            // The build's own.
            .property("style", &M::style, std::string("style"), JSONTransformers::textTransformer())
            .property("isRecommand", &M::isRecommand, std::string("recommend"), JSONTransformers::booleanTransformer())
            .property("entry", &M::entry, std::string("entry"), JSONTransformers::objectValueTransformer())
            .property("attribute", &M::attribute, std::string("attributes"), vmrtListAttributeTransformer())
            .property("nagativeSkills", &M::nagativeSkills, std::string("negative"),
                      ZUNVMRTSkillItemModel::arrayTransformer())
            .property("positiveSkills", &M::positiveSkills, std::string("positive"),
                      ZUNVMRTSkillItemModel::arrayTransformer())
            .property("stuntSkills", &M::stuntSkills, std::string("stunt"), ZUNVMRTSkillItemModel::arrayTransformer())
            .property("talentSkills", &M::talentSkills, std::string("talent"),
                      ZUNVMRTSkillItemModel::arrayTransformer())
            .property("cardContentHeight", &M::cardContentHeight_, std::nullopt)
            .build();
    return cls;
}

std::shared_ptr<ZUNVMRTListModel> ZUNVMRTListModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNVMRTListModel>(dictionary, error);
}

std::vector<std::shared_ptr<ZUNVMRTListModel>> ZUNVMRTListModel::modelsFromJSONArray(const Json& array) {
    std::vector<std::shared_ptr<ZUNVMRTListModel>> models;
    if (!array.is_array()) return models;
    for (const auto& element : array) {
        if (!element.is_object()) continue;
        if (auto model = modelFromJSON(element)) models.push_back(std::move(model));
    }
    return models;
}

std::int64_t ZUNVMRTListModel::countOfSkillSections() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::int64_t count = 0;
    for (const auto* group : {&positiveSkills, &nagativeSkills, &stuntSkills, &talentSkills}) {
        if (!group->empty()) ++count;
    }
    return count;
}

const NSAttributeDictionary* ZUNVMRTListModel::descriptionStringAttributes() const {
    ZUN_ASSERT_MAIN_THREAD();
    static const NSAttributeDictionary attributes = [] {
        const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
        auto paragraph = std::make_shared<NSMutableParagraphStyle>();
        paragraph->setAlignment(NSTextAlignmentJustified);
        paragraph->setLineSpacing(css->descriptionLineSpacing());
        return NSAttributeDictionary{{NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(paragraph)},
                                     {NSFontAttributeName, css->descriptionLabelFont()}};
    }();
    return &attributes;
}

CGFloat ZUNVMRTListModel::baseHeight() {
    const auto& prxe = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const auto& vmrt = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGFloat g1 = prxe->lengthOfVerticalSpacing1();
    return prxe->heightOfPlayerHeader() + g1 + vmrt->heightOfTitleNameLabelInListCell() +
           prxe->lengthOfVerticalSpacing2() + g1 + prxe->lengthOfGlobalLeftRightMargin() +
           vmrt->heightOfOperationView() + 2 * g1;
}

std::shared_ptr<ZUNLineupCellFrameModel> ZUNVMRTListModel::createLineupCellFrameModelWithWidth(CGFloat) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& prxe = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const auto& vmrt = ZUNVMRTStyleSheet::currentStyleSheet();
    NSAttributeDictionary attributes = *descriptionStringAttributes();
    attributes[NSBaselineOffsetAttributeName] = 0.0;

    CGFloat fullHeight = 0;
    CGFloat collapsedHeight = 0;
    // A description of blanks and line ends only counts as none.
    const auto text = deleteWhitespaceAndNewlineEx(lineupDesc.value_or(""));
    if (text && !text->empty()) {
        // The description spans the screen, whatever width the list has.
        const CGFloat textWidth =
            UIScreen::mainScreen()->bounds().size.width - 2 * prxe->lengthOfGlobalLeftRightMargin();
        attributedDescription = std::make_shared<NSAttributedString>(*text, attributes);
        fullHeight = ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
            *attributedDescription, textWidth, true);
        collapsedHeight = ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
            *attributedDescription, textWidth, false);
    }

    auto frame = std::make_shared<ZUNLineupCellFrameModel>();
    frame->displayMode = 0;
    // A text long enough for the expand button (defaultNumberOfUnexpendLine
    // lines) shows its first lines collapsed: the row counts the height the
    // collapsed description has (its label view's estimate), not the fixed
    // heightOfUnexpendViewWithShowExpendButton, which is shorter than those
    // lines and let the card cover the last of them.
    frame->textViewHeight = collapsedHeight;
    frame->fullTextViewHeight = fullHeight;
    frame->lineupViewHeight = vmrt->heightOfSkillsViewInList();
    const CGFloat base = baseHeight();
    frame->cellHeight = base + frame->lineupViewHeight + frame->textViewHeight;
    frame->fullCellHeight = base + frame->lineupViewHeight + frame->fullTextViewHeight;
    frame->fullCellHeightWithShowAllSkills = base + frame->fullTextViewHeight + cardContentHeight_;
    cellFrame = frame;
    return frame;
}

void ZUNVMRTListModel::setCardContentHeight(double height) {
    ZUN_ASSERT_MAIN_THREAD();
    cardContentHeight_ = height;
    if (!cellFrame) return;
    // The build page: no operation bar, one gap after the margin, and room
    // for the like button and the page's margins under the card.
    const auto& prxe = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const auto& vmrt = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGFloat g1 = prxe->lengthOfVerticalSpacing1();
    const CGFloat margin = prxe->lengthOfGlobalLeftRightMargin();
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    cellFrame->fullCellHeightWithShowAllSkills =
        prxe->heightOfPlayerHeader() + g1 + vmrt->heightOfTitleNameLabelInListCell() +
        prxe->lengthOfVerticalSpacing2() + g1 + margin + g1 + cellFrame->fullTextViewHeight + height +
        std::round(screenWidth * 80 / 720) + 2 * margin;
}
