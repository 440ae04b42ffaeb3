#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of my messages: the my-message rows.
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_MY_MESSAGE_STYLE_SHEET_VALUES(X, owner)                                       \
    X(owner, CGSize, avartaImageSize, AvartaImageSize)                                    \
    X(owner, CGFloat, behaviorLabelWidth, BehaviorLabelWidth)                             \
    X(owner, CGFloat, publishDateLabelWidth, PublishDateLabelWidth)                       \
    X(owner, CGFloat, upArrowButtonHeight, UpArrowButtonHeight)                           \
    X(owner, CGFloat, upArrowButtonVerticalMarginOnTop, UpArrowButtonVerticalMarginOnTop) \
    X(owner, CGSize, imageSize, ImageSize)                                                \
    X(owner, CGFloat, imageCountLabelHeight, ImageCountLabelHeight)                       \
    X(owner, CGFloat, upArrowButtonLeading, UpArrowButtonLeading)

class ZUNMyMessageStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNMyMessageStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNMyMessageStyleSheet();

    struct MyMessageValues {
        ZUN_MY_MESSAGE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_MY_MESSAGE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, myMessage_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNMyMessageStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNMyMessageStyleSheet, ZUNStyleSheet, MyMessageValues, myMessage_)

private:
    std::shared_ptr<MyMessageValues> myMessage_;
};
