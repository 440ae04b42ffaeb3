#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallHeadModel.h"

#include <limits>

#include "General/Controls/ZUNDateManager.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"

namespace {

CGFloat displayWallHeadHeight(const NSAttributedString& text, CGFloat width) {
    return text
        .boundingRectWithSize(CGSizeMake(width, std::numeric_limits<CGFloat>::max()),
                              NSStringDrawingUsesLineFragmentOrigin)
        .size.height;
}

CGFloat displayWallHeadScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

}  // namespace

ZUNDisplayWallHeadModel::ZUNDisplayWallHeadModel() {
    setTwoAttributes();
}

void ZUNDisplayWallHeadModel::setTwoAttributes() {
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setLineSpacing(4.8);
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    redStringAttributes = {{NSParagraphStyleAttributeName, paragraph},
                           {NSFontAttributeName, UIFont::systemFontOfSize(14.4)},
                           {NSForegroundColorAttributeName, sheet->colorOfDisplayHeadRed()}};
    normalStringAttributes = {{NSParagraphStyleAttributeName, paragraph},
                              {NSFontAttributeName, UIFont::systemFontOfSize(11.2)},
                              {NSForegroundColorAttributeName, sheet->colorOfDarkText()}};
    setupOneLineHeight();
    setupTwoLinesHeight();
}

void ZUNDisplayWallHeadModel::setupOneLineHeight() {
    const NSAttributedString line("line", redStringAttributes);
    oneLineHeight = displayWallHeadHeight(line, std::numeric_limits<CGFloat>::max());
}

void ZUNDisplayWallHeadModel::setupTwoLinesHeight() {
    NSMutableAttributedString lines(NSAttributedString("line1", redStringAttributes));
    lines.appendAttributedString(NSAttributedString("\nline2", normalStringAttributes));
    twoLinesHeight = displayWallHeadHeight(lines, std::numeric_limits<CGFloat>::max());
}

void ZUNDisplayWallHeadModel::getHeadModelFromActivityModel(const ZUNActivityModel& activity) {
    setFullStringAndSizeWithActivityModel(activity);
    imagePath = activity.posterPath;
    detailUrl = activity.ruleUrl;
    buttonWidth = 25;
    buttonHeight = 22;
    buttonBottom = 0;
    buttomTrailing = 0;
    labelTop = 8;
    labelBottom = 5;
    labelLeading = 10;
    labelTrailing = 10;
    lineViewHeight = 11.2;
    lineViewTop = 3.8;
    const CGFloat width = displayWallHeadScreenWidth();
    labelWidth = width - 20;
    imageWidth = width;
    imageHeight = width / 1.5;
    cellHeight = imageHeight + labelTop + labelBottom + labelHeight;
    if (!isPresent) cellHeight -= 64;
}

void ZUNDisplayWallHeadModel::setFullStringAndSizeWithActivityModel(const ZUNActivityModel& activity) {
    subTitle = createFullStringWithActivity(activity);
    const CGFloat measured = displayWallHeadHeight(*subTitle, displayWallHeadScreenWidth() - 20);
    labelHeight = measured < twoLinesHeight ? oneLineHeight + 5 : twoLinesHeight + 6;
    subTitle->appendAttributedString(NSAttributedString("\n\n\n", normalStringAttributes));
}

std::shared_ptr<NSMutableAttributedString> ZUNDisplayWallHeadModel::createFullStringWithActivity(
    const ZUNActivityModel& activity) {
    auto full = createFirstSectionStringWithActivity(activity);
    lineViewLeading =
        full->boundingRectWithSize(CGSizeMake(std::numeric_limits<CGFloat>::max(), std::numeric_limits<CGFloat>::max()),
                                   NSStringDrawingUsesLineFragmentOrigin)
            .size.width;
    full->appendAttributedString(*createSecondSectionStringWithActivity(activity));
    return full;
}

std::shared_ptr<NSMutableAttributedString> ZUNDisplayWallHeadModel::createFirstSectionStringWithActivity(
    const ZUNActivityModel& activity) {
    const std::int64_t seconds = ZUNDateManager::manager()->numberOfSecondsFromNowToServerTime(activity.endTime);
    auto first = std::make_shared<NSMutableAttributedString>();
    first->appendAttributedString(*createTimeLeftAttributedString(seconds));
    first->appendAttributedString(*createTimeTailString());
    return first;
}

std::shared_ptr<NSAttributedString> ZUNDisplayWallHeadModel::createSecondSectionStringWithActivity(
    const ZUNActivityModel& activity) const {
    return std::make_shared<NSAttributedString>("   " + activity.subTitle.value_or(""), normalStringAttributes);
}

std::shared_ptr<NSAttributedString> ZUNDisplayWallHeadModel::createTimeLeftAttributedString(std::int64_t seconds) {
    std::string text;
    if (seconds <= 0) {
        isFinishFlag = true;
        text = "已结束";
    } else {
        isFinishFlag = false;
        text = seconds <= 86400 ? std::string("今天") : std::to_string(seconds / 86400) + "天";
    }
    return std::make_shared<NSAttributedString>(text, redStringAttributes);
}

std::shared_ptr<NSAttributedString> ZUNDisplayWallHeadModel::createTimeTailString() const {
    return std::make_shared<NSAttributedString>(isFinishFlag ? "   " : "后结束   ", normalStringAttributes);
}
