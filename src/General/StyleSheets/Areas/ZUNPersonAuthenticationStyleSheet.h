#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of real-person verification: the verification page, its header, benefit and condition views and its
// bottom bar (lengths unrounded except two). It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_PERSON_AUTHENTICATION_STYLE_SHEET_VALUES(X, owner)                                         \
    X(owner, CGSize, avatarSize, AvatarSize)                                                           \
    X(owner, CGFloat, bordthWidth, BordthWidth)                                                        \
    X(owner, CGFloat, medalToAvatarOffset, MedalToAvatarOffset)                                        \
    X(owner, CGSize, medalSize, MedalSize)                                                             \
    X(owner, std::shared_ptr<UIColor>, colorOfBorderForAuthentication, ColorOfBorderForAuthentication) \
    X(owner, std::shared_ptr<UIColor>, colorOfBorderForApply, ColorOfBorderForApply)                   \
    X(owner, CGFloat, heightOfHead, HeightOfHead)                                                      \
    X(owner, CGFloat, heightOfBottomView, HeightOfBottomView)                                          \
    X(owner, CGFloat, titleToBottomViewOffset, TitleToBottomViewOffset)                                \
    X(owner, CGFloat, avatarOffsetToCenterY, AvatarOffsetToCenterY)                                    \
    X(owner, CGFloat, titleToIconOffset, TitleToIconOffset)                                            \
    X(owner, CGSize, sizeOfIcon, SizeOfIcon)                                                           \
    X(owner, CGFloat, marginToLeftSuperView, MarginToLeftSuperView)                                    \
    X(owner, CGSize, sizeOfIconWithLabelSize, SizeOfIconWithLabelSize)                                 \
    X(owner, std::shared_ptr<UIColor>, colorOfItemTitle, ColorOfItemTitle)                             \
    X(owner, std::shared_ptr<UIColor>, colorPrefixView, ColorPrefixView)                               \
    X(owner, CGFloat, heightOfFooterView, HeightOfFooterView)

class ZUNPersonAuthenticationStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNPersonAuthenticationStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNPersonAuthenticationStyleSheet();

    struct PersonAuthenticationValues {
        ZUN_PERSON_AUTHENTICATION_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_PERSON_AUTHENTICATION_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, personAuthentication_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNPersonAuthenticationStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNPersonAuthenticationStyleSheet, ZUNStyleSheet, PersonAuthenticationValues,
                                       personAuthentication_)

private:
    std::shared_ptr<PersonAuthenticationValues> personAuthentication_;
};
