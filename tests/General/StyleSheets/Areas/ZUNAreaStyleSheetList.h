/*
 * Gathers the area sheet headers and offers one macro that visits every listed sheet class, so
 * that tests can generate code per sheet without keeping a class list of their own. The caller
 * passes a macro of three parameters, which receives the sheet class, its direct parent class and
 * the name of a further list macro. That third argument can be expanded in turn, handing it a
 * per-value macro and one extra argument to be passed along as the first parameter. The tests use
 * the rows in this way for compile-time checks, for a repeated runtime block and for declaring
 * struct members.
 */
#pragma once

// Every area sheet of the style-sheet library: X(Sheet, Parent, VALUES), VALUES
// being the sheet's own value list.
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNDiamondStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNExpertHelpStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNGameSimulatorStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNKDLWHeroFormStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNKDLWLineupStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNKDLWSkillStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNKDLWStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNMyMessageStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNOtherHomepageStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPKArticleStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPersonAuthenticationStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPhotoPickerStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPhotosViewerStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPositionStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNRankingListStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNShareContentStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNSystemNotificationStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNVMRTAttributeStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNVMRTSimulatorPublishStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNVMRTSkillStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"

// The 33 rows are pasted one after another with nothing between them, so the macro given as X must
// bring its own semicolons or braces. Parent has to be the direct base class, because the checks
// compare a sheet with exactly that class. Twenty-seven rows name ZUNStyleSheet, and six name
// another area sheet; ZUNVMRTSimulatorPublishStyleSheet, for instance, hangs under
// ZUNGameSimulatorStyleSheet and not under ZUNVMRTStyleSheet. A parent's row stands before its
// children's rows. A new row changes the total, which the sharing test compares with the literal
// 33, and every row but the last needs its trailing backslash.
#define ZUN_AREA_STYLE_SHEETS(X)                                                                      \
    X(ZUNCommentListStyleSheet, ZUNStyleSheet, ZUN_COMMENT_LIST_STYLE_SHEET_VALUES)                   \
    X(ZUNDiamondStyleSheet, ZUNStyleSheet, ZUN_DIAMOND_STYLE_SHEET_VALUES)                            \
    X(ZUNDiscoveryStyleSheet, ZUNStyleSheet, ZUN_DISCOVERY_STYLE_SHEET_VALUES)                        \
    X(ZUNDisplayWallStyleSheet, ZUNStyleSheet, ZUN_DISPLAY_WALL_STYLE_SHEET_VALUES)                   \
    X(ZUNExpertHelpStyleSheet, ZUNStyleSheet, ZUN_EXPERT_HELP_STYLE_SHEET_VALUES)                     \
    X(ZUNFriendStyleSheet, ZUNStyleSheet, ZUN_FRIEND_STYLE_SHEET_VALUES)                              \
    X(ZUNGameForumStyleSheet, ZUNStyleSheet, ZUN_GAME_FORUM_STYLE_SHEET_VALUES)                       \
    X(ZUNGameListStyleSheet, ZUNStyleSheet, ZUN_GAME_LIST_STYLE_SHEET_VALUES)                         \
    X(ZUNGameSimulatorStyleSheet, ZUNStyleSheet, ZUN_GAME_SIMULATOR_STYLE_SHEET_VALUES)               \
    X(ZUNHomepageStyleSheet, ZUNStyleSheet, ZUN_HOMEPAGE_STYLE_SHEET_VALUES)                          \
    X(ZUNMyMessageStyleSheet, ZUNStyleSheet, ZUN_MY_MESSAGE_STYLE_SHEET_VALUES)                       \
    X(ZUNMySpaceStyleSheet, ZUNStyleSheet, ZUN_MY_SPACE_STYLE_SHEET_VALUES)                           \
    X(ZUNOtherHomepageStyleSheet, ZUNStyleSheet, ZUN_OTHER_HOMEPAGE_STYLE_SHEET_VALUES)               \
    X(ZUNPKArticleStyleSheet, ZUNStyleSheet, ZUN_PK_ARTICLE_STYLE_SHEET_VALUES)                       \
    X(ZUNPersonAuthenticationStyleSheet, ZUNStyleSheet, ZUN_PERSON_AUTHENTICATION_STYLE_SHEET_VALUES) \
    X(ZUNPhotoPickerStyleSheet, ZUNStyleSheet, ZUN_PHOTO_PICKER_STYLE_SHEET_VALUES)                   \
    X(ZUNPhotosViewerStyleSheet, ZUNStyleSheet, ZUN_PHOTOS_VIEWER_STYLE_SHEET_VALUES)                 \
    X(ZUNPositionStyleSheet, ZUNStyleSheet, ZUN_POSITION_STYLE_SHEET_VALUES)                          \
    X(ZUNPresentStyleSheet, ZUNStyleSheet, ZUN_PRESENT_STYLE_SHEET_VALUES)                            \
    X(ZUNRankingListStyleSheet, ZUNStyleSheet, ZUN_RANKING_LIST_STYLE_SHEET_VALUES)                   \
    X(ZUNShareContentStyleSheet, ZUNStyleSheet, ZUN_SHARE_CONTENT_STYLE_SHEET_VALUES)                 \
    X(ZUNSpecialAreaStyleSheet, ZUNStyleSheet, ZUN_SPECIAL_AREA_STYLE_SHEET_VALUES)                   \
    X(ZUNSystemNotificationStyleSheet, ZUNStyleSheet, ZUN_SYSTEM_NOTIFICATION_STYLE_SHEET_VALUES)     \
    X(ZUNKDLWLineupStyleSheet, ZUNStyleSheet, ZUN_KDLW_LINEUP_STYLE_SHEET_VALUES)                     \
    X(ZUNKDLWStyleSheet, ZUNStyleSheet, ZUN_KDLW_STYLE_SHEET_VALUES)                                  \
    X(ZUNKDLWHeroFormStyleSheet, ZUNKDLWStyleSheet, ZUN_KDLW_HERO_FORM_STYLE_SHEET_VALUES)            \
    X(ZUNKDLWSkillStyleSheet, ZUNKDLWStyleSheet, ZUN_KDLW_SKILL_STYLE_SHEET_VALUES)                   \
    X(ZUNPRXEStyleSheet, ZUNStyleSheet, ZUN_PRXE_STYLE_SHEET_VALUES)                                  \
    X(ZUNPRXEGCStyleSheet, ZUNPRXEStyleSheet, ZUN_PRXEGC_STYLE_SHEET_VALUES)                          \
    X(ZUNVMRTStyleSheet, ZUNStyleSheet, ZUN_VMRT_STYLE_SHEET_VALUES)                                  \
    X(ZUNVMRTAttributeStyleSheet, ZUNVMRTStyleSheet, ZUN_VMRT_ATTRIBUTE_STYLE_SHEET_VALUES)           \
    X(ZUNVMRTSkillStyleSheet, ZUNVMRTStyleSheet, ZUN_VMRT_SKILL_STYLE_SHEET_VALUES)                   \
    X(ZUNVMRTSimulatorPublishStyleSheet, ZUNGameSimulatorStyleSheet, ZUN_VMRT_SIMULATOR_PUBLISH_STYLE_SHEET_VALUES)
