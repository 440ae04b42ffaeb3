#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of expert questions and answers.
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_EXPERT_HELP_STYLE_SHEET_VALUES(X, owner)                                                \
    X(owner, CGFloat, quetionContentLabelTopMargin, QuetionContentLabelTopMargin)                   \
    X(owner, CGFloat, questionImageSize, QuestionImageSize)                                         \
    X(owner, CGFloat, questionEssenceIndicatorImageViewSize, QuestionEssenceIndicatorImageViewSize) \
    X(owner, CGFloat, helpEntryTitleInnerMargin, HelpEntryTitleInnerMargin)                         \
    X(owner, CGFloat, helpEntryNameInnerMargin, HelpEntryNameInnerMargin)                           \
    X(owner, CGSize, helpEntryBackgroundImageSize, HelpEntryBackgroundImageSize)                    \
    X(owner, std::shared_ptr<UIColor>, helpEntryBackgroundMaskColor, HelpEntryBackgroundMaskColor)  \
    X(owner, CGFloat, helpEntryHeaderImageSize, HelpEntryHeaderImageSize)                           \
    X(owner, CGFloat, helpEntryHeaderImageBorderWidth, HelpEntryHeaderImageBorderWidth)             \
    X(owner, CGFloat, helpEntryHeight, HelpEntryHeight)                                             \
    X(owner, CGFloat, questionUploadTextViewHeight, QuestionUploadTextViewHeight)

class ZUNExpertHelpStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNExpertHelpStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNExpertHelpStyleSheet();

    struct ExpertHelpValues {
        ZUN_EXPERT_HELP_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_EXPERT_HELP_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, expertHelp_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNExpertHelpStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNExpertHelpStyleSheet, ZUNStyleSheet, ExpertHelpValues, expertHelp_)

private:
    std::shared_ptr<ExpertHelpValues> expertHelp_;
};
