#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/NSAttributeValue.h"

class NSAttributedString;
class NSMutableAttributedString;
class ZUNActivityModel;

// The head row of an activity page: the countdown line with the activity's
// wording, the poster and their sizes, computed from an activity for the head
// cell. The countdown is the text of the moment the model was filled; it does
// not tick. Lengths in points. Main thread (it measures text).
class ZUNDisplayWallHeadModel {
public:
    // The two text styles and the heights of one and of two lines.
    ZUNDisplayWallHeadModel();

    std::optional<std::string> imagePath;  // the activity's poster
    // Countdown (red), tail and wording (normal), then "\n\n\n" (not measured).
    std::shared_ptr<NSMutableAttributedString> subTitle;
    std::optional<std::string> detailUrl;  // the activity's rules page
    bool isPresent = false;                // the page was presented from outside (set before filling)
    CGFloat cellHeight = 0;
    CGFloat imageHeight = 0, imageWidth = 0;
    CGFloat labelHeight = 0, labelWidth = 0;
    CGFloat labelTop = 0, labelBottom = 0, labelLeading = 0, labelTrailing = 0;
    CGFloat buttonHeight = 0, buttonWidth = 0, buttonBottom = 0, buttomTrailing = 0;
    CGFloat lineViewLeading = 0, lineViewHeight = 0, lineViewTop = 0;
    NSAttributeDictionary redStringAttributes;
    NSAttributeDictionary normalStringAttributes;
    CGFloat oneLineHeight = 0, twoLinesHeight = 0;
    bool isFinishFlag = false;  // the activity has ended (set while the countdown is made)

    // Fills every field but isPresent from the activity.
    void getHeadModelFromActivityModel(const ZUNActivityModel& activity);

    void setTwoAttributes();
    void setupOneLineHeight();
    void setupTwoLinesHeight();
    // subTitle and labelHeight: one line + 5 below two lines' height, else two lines + 6.
    void setFullStringAndSizeWithActivityModel(const ZUNActivityModel& activity);
    std::shared_ptr<NSMutableAttributedString> createFullStringWithActivity(const ZUNActivityModel& activity);
    std::shared_ptr<NSMutableAttributedString> createFirstSectionStringWithActivity(const ZUNActivityModel& activity);
    std::shared_ptr<NSAttributedString> createSecondSectionStringWithActivity(const ZUNActivityModel& activity) const;
    // "已结束" at 0 seconds or fewer, "今天" up to a day, else "<whole days>天".
    std::shared_ptr<NSAttributedString> createTimeLeftAttributedString(std::int64_t seconds);
    // "   " after an ended activity, "后结束   " otherwise.
    std::shared_ptr<NSAttributedString> createTimeTailString() const;
};
