#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of my-space pages: the voice-introduction recorder and its stopwatch, the listeners page, the
// user-info album grid, the nickname editor, the profile-completion and feedback pages. It adds these values to the
// base sheet's and changes none of those; its shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_MY_SPACE_STYLE_SHEET_VALUES(X, owner)                                                         \
    X(owner, CGFloat, recordButtonSize, RecordButtonSize)                                                 \
    X(owner, CGFloat, recordCircleWaveSize, RecordCircleWaveSize)                                         \
    X(owner, std::shared_ptr<UIColor>, recordCircleWaveColor, RecordCircleWaveColor)                      \
    X(owner, std::shared_ptr<UIColor>, recordCircleReleasingColor, RecordCircleReleasingColor)            \
    X(owner, CGFloat, recordCircleWaveSpeed, RecordCircleWaveSpeed)                                       \
    X(owner, CGFloat, doneButtonSize, DoneButtonSize)                                                     \
    X(owner, CGFloat, doneButtonBottomMargin, DoneButtonBottomMargin)                                     \
    X(owner, CGFloat, recordBuddyLabelBottomMargin, RecordBuddyLabelBottomMargin)                         \
    X(owner, CGFloat, playDoneButtonInnerMargin, PlayDoneButtonInnerMargin)                               \
    X(owner, CGFloat, recordButtonBottomMargin, RecordButtonBottomMargin)                                 \
    X(owner, CGFloat, retryButtonBottomMargin, RetryButtonBottomMargin)                                   \
    X(owner, CGFloat, timeLabelTopMargin, TimeLabelTopMargin)                                             \
    X(owner, CGFloat, voiceEmptyLabelTopMargin, VoiceEmptyLabelTopMargin)                                 \
    X(owner, CGFloat, voiceEmptyImageViewTopMargin, VoiceEmptyImageViewTopMargin)                         \
    X(owner, CGSize, voiceEmptyImageSize, VoiceEmptyImageSize)                                            \
    X(owner, std::shared_ptr<UIFont>, voiceStopwatchLabelFont, VoiceStopwatchLabelFont)                   \
    X(owner, CGFloat, voicePlayedAvatarSize, VoicePlayedAvatarSize)                                       \
    X(owner, CGFloat, voicePlayedCollectionViewLeftRightMargin, VoicePlayedCollectionViewLeftRightMargin) \
    X(owner, CGFloat, voicePlayedCollectionViewTopMargin, VoicePlayedCollectionViewTopMargin)             \
    X(owner, CGSize, sizeOfShowAlbumCell, SizeOfShowAlbumCell)                                            \
    X(owner, CGFloat, minimumLineSpacingOfShowAlbumVC, MinimumLineSpacingOfShowAlbumVC)                   \
    X(owner, CGFloat, minimumInteritemSpacingOfShowAlbumVC, MinimumInteritemSpacingOfShowAlbumVC)         \
    X(owner, CGSize, maxSizeOfAvatarImage, MaxSizeOfAvatarImage)                                          \
    X(owner, CGFloat, nicknameTextFieldTop, NicknameTextFieldTop)                                         \
    X(owner, CGFloat, nicknameTextFieldHeight, NicknameTextFieldHeight)                                   \
    X(owner, CGFloat, confirmButtonTop, ConfirmButtonTop)                                                 \
    X(owner, CGFloat, confirmButtonHeight, ConfirmButtonHeight)                                           \
    X(owner, CGFloat, heightOfContentTextView, HeightOfContentTextView)                                   \
    X(owner, CGFloat, hOffset, HOffset)                                                                   \
    X(owner, CGFloat, infoCompleteTableViewTop, InfoCompleteTableViewTop)                                 \
    X(owner, CGFloat, settingButtonTop, SettingButtonTop)                                                 \
    X(owner, CGFloat, settingButtonHeight, SettingButtonHeight)                                           \
    X(owner, CGFloat, friendButtonBottom, FriendButtonBottom)                                             \
    X(owner, CGFloat, quitButtonBottom, QuitButtonBottom)                                                 \
    X(owner, CGFloat, quitButtonHeight, QuitButtonHeight)                                                 \
    X(owner, CGFloat, quitButtonWidth, QuitButtonWidth)                                                   \
    X(owner, std::shared_ptr<UIColor>, colorOfSuffixStar, ColorOfSuffixStar)

class ZUNMySpaceStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNMySpaceStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNMySpaceStyleSheet();

    struct MySpaceValues {
        ZUN_MY_SPACE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_MY_SPACE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, mySpace_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNMySpaceStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNMySpaceStyleSheet, ZUNStyleSheet, MySpaceValues, mySpace_)

private:
    std::shared_ptr<MySpaceValues> mySpace_;
};
