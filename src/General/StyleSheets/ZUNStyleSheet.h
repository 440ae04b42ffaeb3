#pragma once

#include <map>
#include <memory>
#include <new>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/NSObject.h"

class UIColor;
class UIFont;
class UIImage;

// The look of the app: every colour, font, length, size, alpha, duration
// and badge image that views use. Lengths and font sizes follow a design
// drawn for a screen 720 points wide: "scaled n" is round((W / 720) × n)
// computed in double precision in that order and rounded half away from zero,
// with W the main screen's width when the sheet is made (so W = 414, n = 180
// gives 103, not 104).
//
// Views never make sheets: they ask a sheet class for currentStyleSheet and
// read values from it. Each class has one shared sheet, made on first request
// (thread-safe) and kept for the rest of the process; its values are computed
// then, from the screen as it was, and never change with the screen after
// that. Area sheets derive from this class (or another area sheet) and add
// their own values; every value is answered by the one shared set of values
// of the class that declares it, so a base value read through any area sheet
// is the very object read through ZUNStyleSheet::currentStyleSheet(), and a
// value written through one sheet is seen through all that inherit it.
//
// Area sheets follow one pattern: their values sit in a struct held through a
// shared pointer; the class constructor used by currentStyleSheet() takes
// the parent's shared values (ZUNStyleSheet(SharedValues)), computes its own
// and nothing else.
//
// Tests: the shared sheets freeze at first use, and every test runs in its
// own process, so a test sets the screen (PlatformDevice::setScreen) before it
// first asks for a sheet. To compare several screen profiles in one test,
// construct sheets directly (ZUNStyleSheet sheet;): a sheet made that way
// computes every value from the current screen and shares nothing.
//
// Values are read on the main thread; they are written, if ever, before
// views use them.

// A class's shared sheet (currentStyleSheet, and defaultStyleSheet, the same
// object): made on first request and never replaced or destroyed (destructors
// of other statics at exit may still read it). It lives in a static slot of its
// class, and so do the records of values it reads (its class's own and those of
// its ancestors' shared sheets), so requests answer a plain pointer whose
// address, like the records', is fixed when the program is linked. A caller
// that keeps the sheet keeps the pointer (auto sheet = X::currentStyleSheet());
// it stays valid until the process ends.
//
// The first request on each thread goes through a function-local static
// (thread-safe: one thread makes the sheet, the others wait for it) and then
// notes in a per-thread flag that the sheet is made. Later requests on that
// thread read the flag with a plain load, which the compiler can keep in a
// register over several reads in a row; a shared atomic flag would be loaded
// again at every read. A request also tells the compiler that the sheet reads
// its records in their slots (readsSharedRecords), so a read at a call site
// (X::currentStyleSheet()->value()) is the flag and a load at a fixed address:
// no reference count, no load of the sheet's or a record's address. Reading
// from any thread is safe; writing values is not (see above).
//
// Each class's .cpp defines the slot and how its shared sheet is constructed
// with ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(Class, constructor arguments); the
// constructor used there moves the class's own record into its slot
// (ZUNStyleSheetKeepSharedRecord).
template <class Object>
union ZUNStyleSheetSlot {
    constexpr ZUNStyleSheetSlot() : empty() {}
    ~ZUNStyleSheetSlot() {}  // never destroys the object
    char empty;
    Object object;
};

// Moves a shared sheet's record, just computed, into its slot; answers a
// pointer to it that owns nothing (the record, like the sheet, stays for the
// whole process).
template <class Record>
std::shared_ptr<Record> ZUNStyleSheetKeepSharedRecord(ZUNStyleSheetSlot<Record>& slot, std::shared_ptr<Record> made) {
    ::new (static_cast<void*>(&slot.object)) Record(std::move(*made));
    return std::shared_ptr<Record>(std::shared_ptr<Record>(), &slot.object);
}

#define ZUN_STYLE_SHEET_SHARED_SHEET(Class)                                      \
    static Class* currentStyleSheet() {                                          \
        static constinit thread_local bool setOnThisThread = false;              \
        if (!setOnThisThread) [[unlikely]]                                       \
            setOnThisThread = makeSharedStyleSheetOnce();                        \
        Class* sheet = &sharedStyleSheet_.object;                                \
        /* True by construction; lets the compiler read the records in place. */ \
        if (!readsSharedRecords(*sheet)) __builtin_unreachable();                \
        return sheet;                                                            \
    }                                                                            \
    static Class* defaultStyleSheet() {                                          \
        return currentStyleSheet();                                              \
    }                                                                            \
                                                                                 \
private:                                                                         \
    /* Constructed once, by the first request of the process, before any request \
       returns; defined by ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE. */              \
    static ZUNStyleSheetSlot<Class> sharedStyleSheet_;                           \
    /* Constructs the shared sheet in the slot; only makeSharedStyleSheetOnce    \
       calls it. */                                                              \
    static void makeSharedStyleSheet();                                          \
    [[gnu::noinline, gnu::cold]] static bool makeSharedStyleSheetOnce() {        \
        static const bool made = (makeSharedStyleSheet(), true);                 \
        return made;                                                             \
    }                                                                            \
                                                                                 \
public:

// The slot of Class's shared sheet and its construction from the arguments
// given (in the class's .cpp, at namespace scope).
#define ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(Class, ...)                          \
    constinit ZUNStyleSheetSlot<Class> Class::sharedStyleSheet_;                  \
    void Class::makeSharedStyleSheet() {                                          \
        ::new (static_cast<void*>(&sharedStyleSheet_.object)) Class(__VA_ARGS__); \
    }

// A user tag's colour and small badge image (none when the image is missing
// from the app bundle).
struct ZUNStyleSheetUserTag {
    std::shared_ptr<UIColor> color;
    std::shared_ptr<UIImage> image;
};
using ZUNStyleSheetTagConfig = std::map<std::string, ZUNStyleSheetUserTag>;

// The base values: type, getter, setter suffix.
#define ZUN_STYLE_SHEET_BASE_VALUES(X)                                                                              \
    X(std::shared_ptr<UIColor>, colorOfDefaultSeparator, ColorOfDefaultSeparator)                                   \
    X(std::shared_ptr<UIColor>, colorOfDisplayHeadRed, ColorOfDisplayHeadRed)                                       \
    X(std::shared_ptr<UIColor>, colorOfTopLevelNavigationBackground, ColorOfTopLevelNavigationBackground)           \
    X(std::shared_ptr<UIColor>, colorOfGrayButtonBorder, ColorOfGrayButtonBorder)                                   \
    X(std::shared_ptr<UIColor>, colorOfSecondLevelNavigationBackground, ColorOfSecondLevelNavigationBackground)     \
    X(std::shared_ptr<UIColor>, colorOfSelectedSecondLevelNavigationBackground,                                     \
      ColorOfSelectedSecondLevelNavigationBackground)                                                               \
    X(std::shared_ptr<UIColor>, colorOfBackground, ColorOfBackground)                                               \
    X(std::shared_ptr<UIColor>, colorOfSectionTitleBackground, ColorOfSectionTitleBackground)                       \
    X(std::shared_ptr<UIColor>, colorOfListOrCardBackground, ColorOfListOrCardBackground)                           \
    X(std::shared_ptr<UIColor>, colorOfHighlightedMaskOnLightBackground, ColorOfHighlightedMaskOnLightBackground)   \
    X(std::shared_ptr<UIColor>, colorOfHighlightedSectionHeader, ColorOfHighlightedSectionHeader)                   \
    X(std::shared_ptr<UIColor>, colorOfHighlightedMaskOnDarkBackground, ColorOfHighlightedMaskOnDarkBackground)     \
    X(std::shared_ptr<UIColor>, colorOfSeperatorOnDarkBackground, ColorOfSeperatorOnDarkBackground)                 \
    X(std::shared_ptr<UIColor>, colorOfSeperatorOnLightBackground, ColorOfSeperatorOnLightBackground)               \
    X(std::shared_ptr<UIColor>, colorOfBlueTint, ColorOfBlueTint)                                                   \
    X(std::shared_ptr<UIColor>, colorOfSlightBlueTint, ColorOfSlightBlueTint)                                       \
    X(std::shared_ptr<UIColor>, colorOfGreenTint, ColorOfGreenTint)                                                 \
    X(std::shared_ptr<UIColor>, colorOfRedTint, ColorOfRedTint)                                                     \
    X(std::shared_ptr<UIColor>, colorOfSlightRedTint, ColorOfSlightRedTint)                                         \
    X(std::shared_ptr<UIColor>, colorOfOrangeTint, ColorOfOrangeTint)                                               \
    X(std::shared_ptr<UIColor>, colorOfGrayTint, ColorOfGrayTint)                                                   \
    X(std::shared_ptr<UIColor>, colorOfLighterText, ColorOfLighterText)                                             \
    X(std::shared_ptr<UIColor>, colorOfLessLightText, ColorOfLessLightText)                                         \
    X(std::shared_ptr<UIColor>, colorOfLightText, ColorOfLightText)                                                 \
    X(std::shared_ptr<UIColor>, colorOfDarkerText, ColorOfDarkerText)                                               \
    X(std::shared_ptr<UIColor>, colorOfDarkText, ColorOfDarkText)                                                   \
    X(std::shared_ptr<UIColor>, colorOfLessDarkText, ColorOfLessDarkText)                                           \
    X(std::shared_ptr<UIColor>, colorOfShadowText, ColorOfShadowText)                                               \
    X(std::shared_ptr<UIColor>, colorOfVisitedLightText, ColorOfVisitedLightText)                                   \
    X(std::shared_ptr<UIColor>, colorOfVisitedDarkText, ColorOfVisitedDarkText)                                     \
    X(std::shared_ptr<UIColor>, colorOfOrange, ColorOfOrange)                                                       \
    X(CGFloat, lengthOfGlobalLeftRightMargin, LengthOfGlobalLeftRightMargin)                                        \
    X(CGFloat, lengthOfHorizontalSpacing1, LengthOfHorizontalSpacing1)                                              \
    X(CGFloat, lengthOfHorizontalSpacing2, LengthOfHorizontalSpacing2)                                              \
    X(CGFloat, lengthOfHorizontalSpacing3, LengthOfHorizontalSpacing3)                                              \
    X(CGFloat, lengthOfHorizontalSpacing4, LengthOfHorizontalSpacing4)                                              \
    X(CGFloat, lengthOfVerticalGroupSpacing, LengthOfVerticalGroupSpacing)                                          \
    X(CGFloat, lengthOfVerticalSpacing1, LengthOfVerticalSpacing1)                                                  \
    X(CGFloat, lengthOfVerticalSpacing2, LengthOfVerticalSpacing2)                                                  \
    X(CGFloat, lengthOfVerticalSpacing3, LengthOfVerticalSpacing3)                                                  \
    X(CGFloat, lengthOfVerticalSpacing4, LengthOfVerticalSpacing4)                                                  \
    X(std::shared_ptr<UIFont>, fontOfH0, FontOfH0)                                                                  \
    X(std::shared_ptr<UIFont>, fontOfH1, FontOfH1)                                                                  \
    X(std::shared_ptr<UIFont>, fontOfH2, FontOfH2)                                                                  \
    X(std::shared_ptr<UIFont>, fontOfH3, FontOfH3)                                                                  \
    X(std::shared_ptr<UIFont>, fontOfH4, FontOfH4)                                                                  \
    X(std::shared_ptr<UIFont>, fontOfH5, FontOfH5)                                                                  \
    X(std::shared_ptr<UIFont>, fontOfH6, FontOfH6)                                                                  \
    X(std::shared_ptr<UIFont>, fontOfH7, FontOfH7)                                                                  \
    X(std::shared_ptr<UIFont>, fontOfH8, FontOfH8)                                                                  \
    X(std::shared_ptr<UIFont>, fontOfBoldH1, FontOfBoldH1)                                                          \
    X(std::shared_ptr<UIFont>, fontOfBoldH2, FontOfBoldH2)                                                          \
    X(std::shared_ptr<UIFont>, fontOfBoldH3, FontOfBoldH3)                                                          \
    X(std::shared_ptr<UIFont>, fontOfBoldH4, FontOfBoldH4)                                                          \
    X(std::shared_ptr<UIFont>, fontOfBoldH5, FontOfBoldH5)                                                          \
    X(std::shared_ptr<UIFont>, fontOfBoldH6, FontOfBoldH6)                                                          \
    X(std::shared_ptr<UIFont>, fontOfBoldH7, FontOfBoldH7)                                                          \
    X(std::shared_ptr<UIFont>, fontOfBoldH8, FontOfBoldH8)                                                          \
    X(CGFloat, lengthOfRoundedLabelCornerRadius, LengthOfRoundedLabelCornerRadius)                                  \
    X(CGFloat, textFieldHeight, TextFieldHeight)                                                                    \
    X(UIEdgeInsets, textFieldPadding, TextFieldPadding)                                                             \
    X(std::shared_ptr<UIColor>, currentSectionBackgroundColor, CurrentSectionBackgroundColor)                       \
    X(std::shared_ptr<UIColor>, currentSectionTextColor, CurrentSectionTextColor)                                   \
    X(std::shared_ptr<UIColor>, sectionSegmentedTextColor, SectionSegmentedTextColor)                               \
    X(CGFloat, groupSegmentedControlHeight, GroupSegmentedControlHeight)                                            \
    X(CGFloat, textFieldUnderlineWidth, TextFieldUnderlineWidth)                                                    \
    X(CGSize, sectionSegmentedControlSize, SectionSegmentedControlSize)                                             \
    X(CGFloat, sectionSegmentedControlCornerRadius, SectionSegmentedControlCornerRadius)                            \
    X(CGFloat, menuButtonWidth, MenuButtonWidth)                                                                    \
    X(CGFloat, dropdownMenuItemHeight, DropdownMenuItemHeight)                                                      \
    X(std::shared_ptr<UIColor>, dropdownMenuMaskColor, DropdownMenuMaskColor)                                       \
    X(CGFloat, dropdownMenuItemLeftRightMargin, DropdownMenuItemLeftRightMargin)                                    \
    X(CGFloat, dropdownMenuItemIconSize, DropdownMenuItemIconSize)                                                  \
    X(std::shared_ptr<UIColor>, solidButtonDisabledBackgroundColor, SolidButtonDisabledBackgroundColor)             \
    X(std::shared_ptr<UIColor>, solidButtonDisabledTitleColor, SolidButtonDisabledTitleColor)                       \
    X(CGFloat, buttonCornerRadius, ButtonCornerRadius)                                                              \
    X(CGFloat, hollowButtonBorderColorAlpha, HollowButtonBorderColorAlpha)                                          \
    X(CGFloat, hollowButtonHighlightedBackgroundColorAlpha, HollowButtonHighlightedBackgroundColorAlpha)            \
    X(CGFloat, hollowButtonDisableTextColorAlpha, HollowButtonDisableTextColorAlpha)                                \
    X(std::shared_ptr<UIColor>, mediaEntryControlhighlightedColor, MediaEntryControlhighlightedColor)               \
    X(CGFloat, mediaEntryControlVideoIndicatorImageSize, MediaEntryControlVideoIndicatorImageSize)                  \
    X(std::shared_ptr<UIColor>, defaultPlaceholderBlackBackgroundColor, DefaultPlaceholderBlackBackgroundColor)     \
    X(std::shared_ptr<UIColor>, defaultPlaceholderBlackForegroundColor, DefaultPlaceholderBlackForegroundColor)     \
    X(std::shared_ptr<UIColor>, defaultPlaceholderLightBackgroundColor, DefaultPlaceholderLightBackgroundColor)     \
    X(std::shared_ptr<UIColor>, defaultPlaceholderLightForegroundColor, DefaultPlaceholderLightForegroundColor)     \
    X(std::shared_ptr<UIColor>, borderedButtonTitleColor, BorderedButtonTitleColor)                                 \
    X(std::shared_ptr<UIColor>, borderedButtonBorderColor, BorderedButtonBorderColor)                               \
    X(CGFloat, borderedButtonBorderCornerRadius, BorderedButtonBorderCornerRadius)                                  \
    X(CGFloat, borderedButtonBorderWidth, BorderedButtonBorderWidth)                                                \
    X(std::shared_ptr<UIColor>, borderedButtonHighlightedBackgroundColor, BorderedButtonHighlightedBackgroundColor) \
    X(CGFloat, lengthOf1px, LengthOf1px)                                                                            \
    X(CGSize, shadowOffset, ShadowOffset)                                                                           \
    X(std::shared_ptr<UIColor>, navigationBackArrowColor, NavigationBackArrowColor)                                 \
    X(std::shared_ptr<UIColor>, tabBarTextColor, TabBarTextColor)                                                   \
    X(std::shared_ptr<UIColor>, tabBarSelectedTextColor, TabBarSelectedTextColor)                                   \
    X(std::shared_ptr<UIColor>, tabBarBackgroundColor, TabBarBackgroundColor)                                       \
    X(std::shared_ptr<UIColor>, tabBarShadowColor, TabBarShadowColor)                                               \
    X(std::shared_ptr<UIColor>, colorOfWhiteMask, ColorOfWhiteMask)                                                 \
    X(std::shared_ptr<UIColor>, colorOfBlackMask, ColorOfBlackMask)                                                 \
    X(CGFloat, topSegmentedControlMinimumWidth, TopSegmentedControlMinimumWidth)                                    \
    X(CGFloat, topSegmentedControlTitlePadding, TopSegmentedControlTitlePadding)                                    \
    X(CGFloat, valueOfBlurryBackgroundAlpha, ValueOfBlurryBackgroundAlpha)                                          \
    X(CGFloat, lengthOfNavigationBarHeight, LengthOfNavigationBarHeight)                                            \
    X(CGFloat, infiniteScrollingViewHeight, InfiniteScrollingViewHeight)                                            \
    X(CGFloat, userHeaderImageViewSize, UserHeaderImageViewSize)                                                    \
    X(CGFloat, userHeaderImageViewMaximumSize, UserHeaderImageViewMaximumSize)                                      \
    X(CGFloat, userHeaderImageViewRightMargin, UserHeaderImageViewRightMargin)                                      \
    X(CGFloat, userHeaderImageViewInnerMargin, UserHeaderImageViewInnerMargin)                                      \
    X(ZUNStyleSheetTagConfig, userHeaderTagConfig, UserHeaderTagConfig)                                             \
    X(CGFloat, userHeaderImageViewBorderWidth, UserHeaderImageViewBorderWidth)                                      \
    X(CGFloat, plainButtonDisabledAlpha, PlainButtonDisabledAlpha)                                                  \
    X(CGFloat, plainButtonHighlightedAlpha, PlainButtonHighlightedAlpha)                                            \
    X(std::shared_ptr<UIColor>, inputTextViewSeperatorLineColor, InputTextViewSeperatorLineColor)                   \
    X(CGFloat, inputTextViewToolbarHeight, InputTextViewToolbarHeight)                                              \
    X(CGFloat, inputTextViewPickedImageViewHeight, InputTextViewPickedImageViewHeight)                              \
    X(CGFloat, viewCountViewInnerMargin, ViewCountViewInnerMargin)                                                  \
    X(CGSize, viewCountViewSize, ViewCountViewSize)                                                                 \
    X(CGFloat, defaultIconCornerRadius, DefaultIconCornerRadius)                                                    \
    X(CGFloat, topBarHeight, TopBarHeight)                                                                          \
    X(CGFloat, addButtonWidthHeight, AddButtonWidthHeight)                                                          \
    X(CGFloat, addButtonBottomMargin, AddButtonBottomMargin)                                                        \
    X(CGFloat, addButtonShowDuration, AddButtonShowDuration)                                                        \
    X(CGFloat, addButtonDismissDuration, AddButtonDismissDuration)                                                  \
    X(CGFloat, zunTabControlHeight, ZunTabControlHeight)                                                            \
    X(CGFloat, newsBadgeViewHeight, NewsBadgeViewHeight)                                                            \
    X(CGFloat, newsBadgeViewMargin, NewsBadgeViewMargin)                                                            \
    X(CGFloat, newsBadgeViewDotSize, NewsBadgeViewDotSize)                                                          \
    X(CGFloat, warningLengthFlowTextViewHintCornerRadius, WarningLengthFlowTextViewHintCornerRadius)                \
    X(UIEdgeInsets, warningLengthFlowTextViewHintTextInsets, WarningLengthFlowTextViewHintTextInsets)               \
    X(std::shared_ptr<UIColor>, warningLengthFlowTextViewHintBackgroundColor,                                       \
      WarningLengthFlowTextViewHintBackgroundColor)                                                                 \
    X(std::shared_ptr<UIColor>, leftBackgroundGradientStartColor, LeftBackgroundGradientStartColor)                 \
    X(std::shared_ptr<UIColor>, leftBackgroundGradientEndColor, LeftBackgroundGradientEndColor)                     \
    X(std::shared_ptr<UIColor>, rightBackgroundGradientStartColor, RightBackgroundGradientStartColor)               \
    X(std::shared_ptr<UIColor>, rightBackgroundGradientEndColor, RightBackgroundGradientEndColor)                   \
    X(CGFloat, tableViewDefaultPlainHeaderViewHeight, TableViewDefaultPlainHeaderViewHeight)                        \
    X(CGFloat, notificationHeight, NotificationHeight)                                                              \
    X(CGFloat, notificationCloseButtonWidth, NotificationCloseButtonWidth)                                          \
    X(CGSize, notificationDefaultItemActionButtonSize, NotificationDefaultItemActionButtonSize)                     \
    X(CGFloat, pickedItemViewDeleteButtonSize, PickedItemViewDeleteButtonSize)                                      \
    X(CGFloat, pickedItemViewDeleteButtonIconSize, PickedItemViewDeleteButtonIconSize)                              \
    X(CGFloat, pickedItemViewGradientLength, PickedItemViewGradientLength)                                          \
    X(CGFloat, pickedItemViewGradientLengthMore, PickedItemViewGradientLengthMore)                                  \
    X(std::shared_ptr<UIColor>, pickedItemViewBackgroundColor, PickedItemViewBackgroundColor)                       \
    X(CGSize, pickedItemViewDoneButtonSize, PickedItemViewDoneButtonSize)                                           \
    X(CGPoint, pickedItemViewDeleteButtonOffset, PickedItemViewDeleteButtonOffset)                                  \
    X(std::shared_ptr<UIColor>, colorOfRedMask, ColorOfRedMask)                                                     \
    X(CGFloat, transitionDuration, TransitionDuration)                                                              \
    X(CGFloat, bigActionButtonSize, BigActionButtonSize)                                                            \
    X(CGFloat, gapBetweenLikeButtonAndBookmarkButton, GapBetweenLikeButtonAndBookmarkButton)                        \
    X(CGFloat, titledToastCornerRadius, TitledToastCornerRadius)                                                    \
    X(std::shared_ptr<UIColor>, titledToastBackgroundColor, TitledToastBackgroundColor)                             \
    X(CGFloat, defaultAnimationDuration, DefaultAnimationDuration)                                                  \
    X(CGSize, minimumButtonArea, MinimumButtonArea)                                                                 \
    X(CGFloat, defaultCornerRadius, DefaultCornerRadius)                                                            \
    X(CGFloat, gapBetweenContentViewAndCloseButton, GapBetweenContentViewAndCloseButton)

struct ZUNStyleSheetValues {
#define ZUN_STYLE_SHEET_FIELD(type, name, Name) type name{};
    ZUN_STYLE_SHEET_BASE_VALUES(ZUN_STYLE_SHEET_FIELD)
#undef ZUN_STYLE_SHEET_FIELD
};

class ZUNStyleSheet : public NSObject {
public:
    // The shared base sheet; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNStyleSheet)

    // A sheet of its own, computed from the current screen (see above).
    ZUNStyleSheet();

#define ZUN_STYLE_SHEET_ACCESSORS(type, name, Name) \
    const type& name() const {                      \
        return values_->name;                       \
    }                                               \
    void set##Name(type value) {                    \
        values_->name = std::move(value);           \
    }
    ZUN_STYLE_SHEET_BASE_VALUES(ZUN_STYLE_SHEET_ACCESSORS)
#undef ZUN_STYLE_SHEET_ACCESSORS

    // The system font of the size with monospaced digits and the regular
    // weight; the plain system font before system version 9.0.
    std::shared_ptr<UIFont> monospacedDigitFontOfPreferedSize(CGFloat size) const;

    // round((W / 720) × n) for the current main screen's width W.
    static CGFloat scaledLength(CGFloat n);
    // (W / 720) × n unrounded: n units of the 720-point design.
    static CGFloat designLength(CGFloat n);
    // One device pixel, doubled at scale 3 (1, 0.5 and 2/3 point at scale 1,
    // 2 and 3).
    static CGFloat onePixelLength();

protected:
    struct SharedValues {};
    // For area sheets' shared instances: the base values of the shared base
    // sheet.
    explicit ZUNStyleSheet(SharedValues);
    // Whether the sheet reads the base values in the shared base sheet's slot
    // (true of every shared sheet); area sheets add their own records.
    static bool readsSharedRecords(const ZUNStyleSheet& sheet) {
        return sheet.values_.get() == &sharedValuesRecord_.object;
    }

private:
    struct OwnSharedValues {};
    // The shared base sheet: its values computed into their slot.
    explicit ZUNStyleSheet(OwnSharedValues);
    static constinit inline ZUNStyleSheetSlot<ZUNStyleSheetValues> sharedValuesRecord_;
    std::shared_ptr<ZUNStyleSheetValues> values_;
};
