/*
 * Marks a post author's avatar with a badge and border colour chosen from the forum level; both
 * are set together, and just for the two levels that carry rights.
 */
#include "Sections/GameForum/Model/ZUNUserHeaderControl+GameForumPost.h"

#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"

void setupUIForGameForumCapacityLevel(ZUNUserHeaderControl& header, std::int64_t level) {
    ZUN_ASSERT_MAIN_THREAD();
    const char* badge = nullptr;
    if (level == ZUNGameForumCapacityLevelSenior) {
        badge = "badge_admin_small";
    } else if (level == ZUNGameForumCapacityLevelJunior) {
        badge = "badge_viceadmin_small";
    } else {
        // Leaving here means badge is set whenever the lines below use it.
        return;
    }
    header.setUserTagImage(UIImage::imageNamed(badge));
    header.setUserHeaderBoarderColor(
        ZUNGameForumStyleSheet::currentStyleSheet()->postCapacityLevelUserHeaderBorderColor());
}
