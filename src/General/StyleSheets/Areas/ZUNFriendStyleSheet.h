/*
 * One list of rows describes the friend values, and the class expands it twice: once for the
 * fields of FriendValues, once for the accessors that reach them through friend_. A value
 * therefore needs a row in the list and an assignment in friendStyleSheetMakeValues, which fills
 * the record while a sheet is being constructed. Both constructors set friend_ from such a record;
 * they differ in how the base part is built. Because the rows are joined by backslashes, a line
 * comment between them would swallow or cut off the rest of the list.
 */
#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of friends: card matching, correlation cards and bodies, the match screen, the find-friends entry
// card, profile completion, the friend list, its search and the friend requests (several values take fixed forms on
// screens 480 points tall or less). It adds these values to the base sheet's and changes none of those; its shared
// sheet answers inherited values with the objects of the sheet that declares them. See ZUNStyleSheet.h for the scaling
// rule and ZUNAreaStyleSheet.h for how area sheets share their values.
#define ZUN_FRIEND_STYLE_SHEET_VALUES(X, owner)                                                                \
    X(owner, CGFloat, friendListAvatarSize, FriendListAvatarSize)                                              \
    X(owner, CGFloat, friendListAvatarRightMargin, FriendListAvatarRightMargin)                                \
    X(owner, CGFloat, friendListAvatarTopBottomMargin, FriendListAvatarTopBottomMargin)                        \
    X(owner, CGFloat, friendListSearchEmptyViewHeight, FriendListSearchEmptyViewHeight)                        \
    X(owner, std::shared_ptr<UIColor>, friendListSearchBarBackgroundColor, FriendListSearchBarBackgroundColor) \
    X(owner, CGSize, friendRequestRightViewSize, FriendRequestRightViewSize)                                   \
    X(owner, CGSize, findFriendCardSize, FindFriendCardSize)                                                   \
    X(owner, CGSize, findFriendButtonSize, FindFriendButtonSize)                                               \
    X(owner, CGFloat, findFriendButtonBottomMargin, FindFriendButtonBottomMargin)                              \
    X(owner, CGSize, findFriendRedHeartSmallSize, FindFriendRedHeartSmallSize)                                 \
    X(owner, CGSize, findFriendChatButtonSmallSize, FindFriendChatButtonSmallSize)                             \
    X(owner, CGFloat, findFriendRedHeartOffsetY, FindFriendRedHeartOffsetY)                                    \
    X(owner, CGFloat, findFriendChatOffsetY, FindFriendChatOffsetY)                                            \
    X(owner, CGFloat, findFriendRedHeartScale, FindFriendRedHeartScale)                                        \
    X(owner, CGFloat, findFriendRedHeartAlpha, FindFriendRedHeartAlpha)                                        \
    X(owner, CGPoint, centerOffset, CenterOffset)                                                              \
    X(owner, CGSize, avatarBackgroundSize, AvatarBackgroundSize)                                               \
    X(owner, std::shared_ptr<UIColor>, avatarBackgroundBordColor, AvatarBackgroundBordColor)                   \
    X(owner, CGFloat, avatarBackgroundBordWidth, AvatarBackgroundBordWidth)                                    \
    X(owner, CGFloat, avatarBackgroundViewToTop, AvatarBackgroundViewToTop)                                    \
    X(owner, CGFloat, avatarBackgroundViewToTopBig, AvatarBackgroundViewToTopBig)                              \
    X(owner, CGSize, avatarSize, AvatarSize)                                                                   \
    X(owner, std::shared_ptr<UIFont>, nickNameFont, NickNameFont)                                              \
    X(owner, CGFloat, nickNameViewToAvatarBackgroundView, NickNameViewToAvatarBackgroundView)                  \
    X(owner, std::int64_t, cardTextAlignment, CardTextAlignment)                                               \
    X(owner, std::shared_ptr<UIFont>, tagFont, TagFont)                                                        \
    X(owner, CGFloat, tagToNickNameLabel, TagToNickNameLabel)                                                  \
    X(owner, CGFloat, genderToNickNameLabel, GenderToNickNameLabel)                                            \
    X(owner, std::int64_t, manifestoNumber, ManifestoNumber)                                                   \
    X(owner, CGFloat, manifestoToTagLabel, ManifestoToTagLabel)                                                \
    X(owner, std::shared_ptr<UIColor>, blackColor, BlackColor)                                                 \
    X(owner, CGSize, allInfoButtonSize, AllInfoButtonSize)                                                     \
    X(owner, CGFloat, allInfobuttonToBottom, AllInfobuttonToBottom)                                            \
    X(owner, std::shared_ptr<UIFont>, allInfoFont, AllInfoFont)                                                \
    X(owner, CGFloat, allInfoBordWidth, AllInfoBordWidth)                                                      \
    X(owner, CGRect, defaultRect, DefaultRect)                                                                 \
    X(owner, CGFloat, heightOfIntersectionView, HeightOfIntersectionView)                                      \
    X(owner, CGFloat, intersectionViewToTop, IntersectionViewToTop)                                            \
    X(owner, CGFloat, intersectionRightMargin, IntersectionRightMargin)                                        \
    X(owner, CGFloat, intersectionFontSize, IntersectionFontSize)                                              \
    X(owner, CGSize, gameIconSize, GameIconSize)                                                               \
    X(owner, CGFloat, cornerOfGameIcon, CornerOfGameIcon)                                                      \
    X(owner, CGFloat, gapsBetweenGames, GapsBetweenGames)                                                      \
    X(owner, CGFloat, gameIconToIntersectionView, GameIconToIntersectionView)                                  \
    X(owner, CGFloat, gameLabelToGameIcon, GameLabelToGameIcon)                                                \
    X(owner, CGFloat, gapsBeteenGameLabel, GapsBeteenGameLabel)                                                \
    X(owner, CGSize, labelIconSize, LabelIconSize)                                                             \
    X(owner, CGFloat, labelIconToLabel, LabelIconToLabel)                                                      \
    X(owner, CGFloat, labelIconToIntersectionView, LabelIconToIntersectionView)                                \
    X(owner, CGFloat, betweenLabelIcon, BetweenLabelIcon)                                                      \
    X(owner, CGFloat, articleViewToIntersectionView, ArticleViewToIntersectionView)                            \
    X(owner, CGSize, outsideViewSize, OutsideViewSize)                                                         \
    X(owner, CGSize, midlesideViewSize, MidlesideViewSize)                                                     \
    X(owner, CGSize, insideViewSize, InsideViewSize)                                                           \
    X(owner, CGSize, avatarInsideSize, AvatarInsideSize)                                                       \
    X(owner, CGSize, coordinateSize, CoordinateSize)                                                           \
    X(owner, CGFloat, descToOutsideView, DescToOutsideView)                                                    \
    X(owner, CGFloat, itPlaysTipsToTopView, ItPlaysTipsToTopView)                                              \
    X(owner, CGFloat, seperatorLineViewMarginToSuperView, SeperatorLineViewMarginToSuperView)                  \
    X(owner, CGFloat, seperatorLineViewMarginToLabel, SeperatorLineViewMarginToLabel)                          \
    X(owner, CGFloat, gameIconsViewToLabel, GameIconsViewToLabel)                                              \
    X(owner, CGSize, gameIconItemSize, GameIconItemSize)                                                       \
    X(owner, CGSize, friendMatchedRedHeartSize, FriendMatchedRedHeartSize)                                     \
    X(owner, CGFloat, friendMatchedAvatarSize, FriendMatchedAvatarSize)                                        \
    X(owner, CGFloat, friendMatchedAvatarBorderWidth, FriendMatchedAvatarBorderWidth)                          \
    X(owner, std::shared_ptr<UIColor>, friendMatchedAvatarBorderColor, FriendMatchedAvatarBorderColor)         \
    X(owner, CGPoint, friendMatchedAvatarOffset, FriendMatchedAvatarOffset)                                    \
    X(owner, CGFloat, friendMatchedTopMargin1, FriendMatchedTopMargin1)                                        \
    X(owner, CGFloat, friendMatchedTopMargin2, FriendMatchedTopMargin2)                                        \
    X(owner, CGFloat, friendMatchedContentHeight, FriendMatchedContentHeight)                                  \
    X(owner, CGFloat, friendMatchedButtonBottomMargin, FriendMatchedButtonBottomMargin)                        \
    X(owner, CGSize, friendPopupPageButtonSize, FriendPopupPageButtonSize)                                     \
    X(owner, CGFloat, findFriendEntryTitleTopMargin, FindFriendEntryTitleTopMargin)                            \
    X(owner, CGFloat, findFriendEntryTitleDarkTopMargin, FindFriendEntryTitleDarkTopMargin)                    \
    X(owner, CGSize, findFriendEntryBackgroundImageSize, FindFriendEntryBackgroundImageSize)                   \
    X(owner, CGSize, findFriendEntryContentSize, FindFriendEntryContentSize)                                   \
    X(owner, CGFloat, findFriendEntryIntrinsicHeight, FindFriendEntryIntrinsicHeight)                          \
    X(owner, CGFloat, friendCompleteInformationTitleBottomMargin, FriendCompleteInformationTitleBottomMargin)  \
    X(owner, CGSize, recommandCellImageViewSize, RecommandCellImageViewSize)                                   \
    X(owner, std::shared_ptr<UIFont>, gameTitleFont, GameTitleFont)

// Values are computed during construction and not again: friendStyleSheetMakeValues is called from
// the two constructors and nowhere else. The choice between the short-screen and the scaled layout
// is thus made once per sheet, and a different screen needs a newly constructed one. The public
// constructor default-constructs the base part, whereas the protected one passes its SharedValues
// on. In both, the base part is finished before friend_ is initialised, which lets the builder
// read inherited fonts, the background colour and the global margin.
class ZUNFriendStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNFriendStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNFriendStyleSheet();

    // Public because friendStyleSheetMakeValues, a free function, names this type in its return
    // type and writes the fields one by one. The record is created with make_shared, which
    // value-initialises it, so a row without an assignment still compiles and leaves a zero number
    // or a null pointer unless the field macro says otherwise. That matters most for the colours
    // and fonts, which are shared_ptr. Assignments go by name, so moving a row does not change any
    // value.
    struct FriendValues {
        // The owner argument is only a placeholder here, since a field declaration has no object
        // to go through. As an example, the row for friendListAvatarSize gives a CGFloat field of
        // that name, which the builder sets to s(80). The type is a single macro argument, and
        // angle brackets do not protect a comma, so a map type written out with key and value
        // would be split in two; give such a type an alias first.
        ZUN_FRIEND_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    // The same rows, now with friend_ as the owner, so the accessors reach the record of this
    // sheet. They may name friend_ ahead of its declaration because member function bodies are
    // compiled as if the class were complete. The builder must not call them, as friend_ is not
    // initialised at that time; derived values such as friendMatchedContentHeight read from v
    // instead. Each row carries two spellings of its name, since the preprocessor cannot change
    // the case of a letter.
    ZUN_FRIEND_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, friend_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNFriendStyleSheet(SharedValues shared);
    // The four arguments have to agree with the declarations around them: this class, its direct
    // base, the record type and the member that holds the record. If another class were put
    // between this one and ZUNStyleSheet, the second argument would have to change along with the
    // class head and the protected constructor.
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNFriendStyleSheet, ZUNStyleSheet, FriendValues, friend_)

private:
    // A shared_ptr, so the record can have more than one owner: the protected constructor gives
    // the new record to ZUNStyleSheetKeepSharedRecord along with sharedRecord_ and stores what
    // that returns, while the public one stores the new record directly. The trailing underscore
    // cannot be dropped, as friend alone is a keyword.
    std::shared_ptr<FriendValues> friend_;
};
