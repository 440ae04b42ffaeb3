#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of system notifications and gifts: the notification rows with their bubble and the list footer.
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_SYSTEM_NOTIFICATION_STYLE_SHEET_VALUES(X, owner)                                 \
    X(owner, CGFloat, marginToUpArraw, MarginToUpArraw)                                      \
    X(owner, CGFloat, avatarSize, AvatarSize)                                                \
    X(owner, CGFloat, defaultUpArrawHeight, DefaultUpArrawHeight)                            \
    X(owner, std::shared_ptr<UIColor>, colorOfDateLabel, ColorOfDateLabel)                   \
    X(owner, CGFloat, marginToTextContent, MarginToTextContent)                              \
    X(owner, CGFloat, topToContentView, TopToContentView)                                    \
    X(owner, CGFloat, widthOfDateLabel, WidthOfDateLabel)                                    \
    X(owner, CGFloat, vGapToUpArraw, VGapToUpArraw)                                          \
    X(owner, CGFloat, upArrawToTitle, UpArrawToTitle)                                        \
    X(owner, CGFloat, constantHeightExceptUpArraw, ConstantHeightExceptUpArraw)              \
    X(owner, UIEdgeInsets, upArrowImageInsets, UpArrowImageInsets)                           \
    X(owner, CGFloat, contentTextViewExternHeight, ContentTextViewExternHeight)              \
    X(owner, std::shared_ptr<UIFont>, contentTextFont, ContentTextFont)                      \
    X(owner, UIEdgeInsets, downloadOrOpenButtonTitleInsets, DownloadOrOpenButtonTitleInsets) \
    X(owner, CGFloat, heightOfFootView, HeightOfFootView)                                    \
    X(owner, CGFloat, heightOfFootViewButton, HeightOfFootViewButton)

class ZUNSystemNotificationStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNSystemNotificationStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNSystemNotificationStyleSheet();

    struct SystemNotificationValues {
        ZUN_SYSTEM_NOTIFICATION_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_SYSTEM_NOTIFICATION_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, systemNotification_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNSystemNotificationStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNSystemNotificationStyleSheet, ZUNStyleSheet, SystemNotificationValues,
                                       systemNotification_)

private:
    std::shared_ptr<SystemNotificationValues> systemNotification_;
};
