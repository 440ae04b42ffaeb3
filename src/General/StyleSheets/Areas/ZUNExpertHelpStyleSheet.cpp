/*
 * Builds the expert help record and stores it in expertHelp_ from either constructor. Lengths pass
 * through the metrics' scaled(), apart from one fixed height, and nothing is read from the base
 * sheet, whose parameter is therefore unnamed.
 */
#include "General/StyleSheets/Areas/ZUNExpertHelpStyleSheet.h"

#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"

namespace {

std::shared_ptr<ZUNExpertHelpStyleSheet::ExpertHelpValues> expertHelpStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNExpertHelpStyleSheet::ExpertHelpValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    const auto black = UIColor::blackColor();
    v.quetionContentLabelTopMargin = s(26);
    v.questionImageSize = s(160);
    v.questionEssenceIndicatorImageViewSize = s(62);
    v.helpEntryTitleInnerMargin = s(16);
    v.helpEntryNameInnerMargin = s(24);
    v.helpEntryBackgroundImageSize = CGSizeMake(s(656), s(270));
    // Black at 60 percent opacity, so what lies under the mask still shows through.
    v.helpEntryBackgroundMaskColor = black->colorWithAlphaComponent(0.6);
    v.helpEntryHeaderImageSize = s(150);
    v.helpEntryHeaderImageBorderWidth = s(3);
    v.helpEntryHeight = s(459);
    // Not passed through s(), unlike the other lengths here, so it stays 320 on every screen.
    v.questionUploadTextViewHeight = 320;
    return values;
}

}  // namespace

ZUNExpertHelpStyleSheet::ZUNExpertHelpStyleSheet() : expertHelp_(expertHelpStyleSheetMakeValues(*this)) {}

ZUNExpertHelpStyleSheet::ZUNExpertHelpStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      expertHelp_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, expertHelpStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNExpertHelpStyleSheet, SharedValues{})
