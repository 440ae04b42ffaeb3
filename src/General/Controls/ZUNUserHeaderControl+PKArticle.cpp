/*
 * Shows a commenter's side as an image among the header's decorator views, so the header's own
 * layout places it.
 */
#include "General/Controls/ZUNUserHeaderControl+PKArticle.h"

#include "General/Controls/ZUNUserHeaderControl.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

void setupUIForPKArticleForRed(ZUNUserHeaderControl& header, bool red) {
    ZUN_ASSERT_MAIN_THREAD();
    static const auto redImage = UIImage::imageNamed("ic_pk_red");
    static const auto blueImage = UIImage::imageNamed("ic_pk_blue");
    auto badge = std::dynamic_pointer_cast<UIImageView>(header.viewWithTag(kZUNUserHeaderControlPKSideBadgeTag));
    if (!badge) {
        badge = std::make_shared<UIImageView>(nullptr);
        // The tag is how the next call finds this view; without it each call would add another.
        badge->setTag(kZUNUserHeaderControlPKSideBadgeTag);
        header.addDecoratorView(badge);
    }
    badge->setImage(red ? redImage : blueImage);
}
