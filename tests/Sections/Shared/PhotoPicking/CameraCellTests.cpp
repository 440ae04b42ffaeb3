#include <gtest/gtest.h>

#include "../../../Support/PlatformTest.h"
#include "General/StyleSheets/Areas/ZUNPhotoPickerStyleSheet.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPhotoPickerAlbumCollectionViewCell.h"

namespace {

class CameraCell : public PlatformTest {};

TEST_F(CameraCell, AStaticTileWithTheCentredIconAndATouchOverlay) {
    ZUNPhotoPickerAlbumCameraCollectionViewCell cell(CGRectMake(0, 0, 93, 93));
    cell.layoutIfNeeded();
    const auto icon = UIImage::imageNamed("ic_album_camera");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(cell.iconImageView()->image(), icon);
    const CGRect iconFrame = cell.iconImageView()->frame();
    EXPECT_EQ(iconFrame.size.width, icon->size().width);
    EXPECT_EQ(iconFrame.size.height, icon->size().height);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(iconFrame), 46.5);
    EXPECT_DOUBLE_EQ(CGRectGetMidY(iconFrame), 46.5);
    // The colour reaches beyond the edges and is clipped; the icon lies above
    // the overlay.
    EXPECT_TRUE(cell.contentView()->clipsToBounds());
    EXPECT_TRUE(CGRectEqualToRect(cell.imageView()->frame(), CGRectMake(-4, -4, 101, 101)));
    EXPECT_EQ(cell.imageView()->image(), nullptr);
    const auto& subviews = cell.contentView()->subviews();
    ASSERT_EQ(subviews.size(), 3u);
    EXPECT_EQ(subviews[1], cell.highlightedView());
    EXPECT_EQ(subviews[2], cell.iconImageView());

    // Touch and selection share the overlay: the last call decides.
    struct Step {
        bool highlight;  // else select
        bool value;
        bool overlayShown;
    };
    const Step steps[] = {
        {true, true, true}, {true, false, false}, {false, true, true}, {true, false, false}, {false, false, false}};
    EXPECT_TRUE(cell.highlightedView()->isHidden()) << "at rest";
    for (const auto& step : steps) {
        if (step.highlight)
            cell.setHighlighted(step.value);
        else
            cell.setSelected(step.value);
        EXPECT_EQ(!cell.highlightedView()->isHidden(), step.overlayShown)
            << (step.highlight ? "highlight " : "select ") << step.value;
    }

    // No live picture: the switch changes nothing.
    cell.setRunning(true);
    EXPECT_FALSE(cell.running());
    EXPECT_EQ(cell.contentView()->subviews().size(), 3u);
}

}  // namespace
