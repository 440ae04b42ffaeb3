/*
 * Checks the small helpers around views and devices: model tests by machine identifier, view
 * copies, subview factories, separator lines, snapshots and the operation model. The device checks
 * are parameterised, with a table row holding an identifier and the answers expected for it. The
 * view tests build a small tree, call a helper and inspect the resulting views, with a layout pass
 * first where constraints decide the frame. The snapshot test goes down to pixel bytes, and the
 * model test goes from JSON to an object and on to its copy.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "General/Controls/UIDevice+ZUNEnhance.h"
#include "General/Controls/UIView+Copy.h"
#include "General/Controls/UIView+Snapshot.h"
#include "General/Controls/UIView+ZUNSeperatorLine.h"
#include "General/Controls/UIView+createSubview.h"
#include "General/Controls/ZUNOperationModel.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Support/Model/JSONAdapter.h"

namespace {

class ZUNViewHelpersTest : public PlatformTest {};

// One row of the device table. The flags follow the order of the checks in the test body, and
// aggregate initialisation is positional, so a new flag has to be added at the same place in every
// row.
struct MachineCase {
    const char* machine;
    bool simulator, iPhone4Or4S, iPhone5Family, iPhone6, iPhone6Plus, iPhone6S, iPhone6SPlus;
};

// Combines the platform fixture with gtest's parameter interface, so the device cases get the same
// set-up as the plain tests.
class ZUNDeviceModelTest : public PlatformTest, public ::testing::WithParamInterface<MachineCase> {};

TEST_P(ZUNDeviceModelTest, ModelTestsFollowTheMachineIdentifier) {
    const auto& c = GetParam();
    // Has to come before the first query, because that query fixes the name. A case therefore
    // relies on starting with no name remembered.
    PlatformDevice::setMachineIdentifier(c.machine);
    EXPECT_EQ(machineName(), c.machine);
    EXPECT_EQ(isSimulator(), c.simulator);
    EXPECT_EQ(isIPhone4Or4S(), c.iPhone4Or4S);
    EXPECT_EQ(isIPhone5Or5COr5S(), c.iPhone5Family);
    EXPECT_EQ(isIPhone6(), c.iPhone6);
    EXPECT_EQ(isIPhone6Plus(), c.iPhone6Plus);
    EXPECT_EQ(isIPhone6S(), c.iPhone6S);
    EXPECT_EQ(isIPhone6SPlus(), c.iPhone6SPlus);
    // An empty list matches no machine, whatever the identifier is.
    EXPECT_FALSE(machineNameInList({}));
    debugDevice();
    // Read once per process.
    PlatformDevice::setMachineIdentifier("iPhone9,9");
    // The identifier was changed just above, yet the first answer must stand. For the row
    // "iPhone7,2" the name is still "iPhone7,2" and not "iPhone9,9".
    EXPECT_EQ(machineName(), c.machine);
}

// Rows with a simulator identifier set only the simulator flag, and the others set exactly one
// model flag. The numbers do not follow screen size: "iPhone7,1" is the 6 Plus and "iPhone7,2" the
// 6, while "iPhone8,1" is the 6S and "iPhone8,2" the 6S Plus.
INSTANTIATE_TEST_SUITE_P(Machines, ZUNDeviceModelTest,
                         ::testing::Values(MachineCase{"x86_64", true, false, false, false, false, false, false},
                                           MachineCase{"i386", true, false, false, false, false, false, false},
                                           MachineCase{"iPhone3,3", false, true, false, false, false, false, false},
                                           MachineCase{"iPhone4,1", false, true, false, false, false, false, false},
                                           MachineCase{"iPhone5,4", false, false, true, false, false, false, false},
                                           MachineCase{"iPhone6,2", false, false, true, false, false, false, false},
                                           MachineCase{"iPhone7,2", false, false, false, true, false, false, false},
                                           MachineCase{"iPhone7,1", false, false, false, false, true, false, false},
                                           MachineCase{"iPhone8,1", false, false, false, false, false, true, false},
                                           MachineCase{"iPhone8,2", false, false, false, false, false, false, true}));

TEST_F(ZUNViewHelpersTest, CopiesTakeTheBaseKindAndTheirOwnProperties) {
    // A subclass the copy code cannot know about, used to show that a copy falls back to the base
    // kind.
    class CustomView : public UIView {
    public:
        using UIView::UIView;
    };
    auto custom = std::make_shared<CustomView>(CGRectMake(1, 2, 30, 40));
    custom->setTag(7);
    custom->setAlpha(0.5);
    custom->setUserInteractionEnabled(false);
    custom->setBackgroundColor(UIColor::redColor());
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 20, 10));
    label->setText(std::string("hello"));
    label->setTextAlignment(NSTextAlignmentRight);
    // Gives the label a child, so that the empty subview list of its copy further down means
    // something.
    label->addSubview(std::make_shared<UIView>());
    auto imageView = std::make_shared<UIImageView>(CGRectMake(0, 10, 10, 10));
    imageView->setImage(std::make_shared<UIImage>(CGSizeMake(2, 2), 1));
    imageView->layer()->setCornerRadius(3);
    imageView->setClipsToBounds(true);
    custom->addSubview(label);
    custom->addSubview(imageView);

    auto copied = copyWithZone(custom);
    ASSERT_NE(copied, nullptr);
    // The failed cast proves that the copy is not a CustomView, although the properties held by
    // UIView have been carried over.
    EXPECT_EQ(std::dynamic_pointer_cast<CustomView>(copied), nullptr);
    EXPECT_EQ(copied->frame(), custom->frame());
    EXPECT_EQ(copied->tag(), 7);
    EXPECT_DOUBLE_EQ(copied->alpha(), 0.5);
    EXPECT_FALSE(copied->isUserInteractionEnabled());
    EXPECT_TRUE(copied->backgroundColor()->isEqual(*UIColor::redColor()));
    // A plain view's children are copied too, in their original order, so index 0 is the label and
    // index 1 the image view.
    ASSERT_EQ(copied->subviews().size(), 2u);
    auto labelCopy = std::dynamic_pointer_cast<UILabel>(copied->subviews()[0]);
    ASSERT_NE(labelCopy, nullptr);
    EXPECT_EQ(labelCopy->text(), "hello");
    EXPECT_EQ(labelCopy->textAlignment(), NSTextAlignmentRight);
    EXPECT_TRUE(labelCopy->subviews().empty());
    auto imageCopy = std::dynamic_pointer_cast<UIImageView>(copied->subviews()[1]);
    ASSERT_NE(imageCopy, nullptr);
    // Compares pointers: the copied image view shares the same image object instead of duplicating
    // its pixels.
    EXPECT_EQ(imageCopy->image(), imageView->image());
    EXPECT_DOUBLE_EQ(imageCopy->layer()->cornerRadius(), 3);
    EXPECT_TRUE(imageCopy->clipsToBounds());
    // Copying null gives null, so a caller may pass on an empty pointer without testing it first.
    EXPECT_EQ(copyWithZone(nullptr), nullptr);
}

TEST_F(ZUNViewHelpersTest, AddSubviewWithClassRefusesWhatIsNotAView) {
    auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 200, 100));
    // The factory returns an object that is not a UIView. The result is null and the parent stays
    // empty, so a refusal leaves nothing half added.
    EXPECT_EQ(addSubviewWithClass(
                  parent, [] { return std::make_shared<NSObject>(); }, nullptr),
              nullptr);
    EXPECT_TRUE(parent->subviews().empty());

    auto label = addLabelWithConstraints(parent, [&](ConstraintMaker& make) {
        // The one offset applies to both left and top, which puts the label at (10, 10) with the
        // fixed size 50 × 20.
        make.left().top().equalTo(parent).offset(10);
        make.size().equalTo(CGSizeMake(50, 20));
    });
    ASSERT_NE(label, nullptr);
    // A null constraint block is accepted: the button is still added, but nothing gives it a size,
    // so its frame stays zero.
    auto button = addButtonWithConstraints(parent, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frame(), CGRectZero);
    parent->layoutIfNeeded();
    EXPECT_EQ(label->frame(), CGRectMake(10, 10, 50, 20));
    EXPECT_EQ(parent->subviews().size(), 2u);
}

TEST_F(ZUNViewHelpersTest, SeparatorLinesLieAlongTheirEdgeOnePixelThick) {
    auto bar = std::make_shared<UIView>(CGRectMake(0, 0, 320, 44));
    const CGFloat pixel = ZUNStyleSheet::currentStyleSheet()->lengthOf1px();
    // The position argument selects the edge: 0 top, 1 bottom, 2 leading, 3 trailing. Without a
    // colour, the style sheet's separator colour for light backgrounds is used.
    auto bottom = zun_createSeperatorLineAtPosition(bar, 1);
    auto top = zun_createSeperatorLineAtPosition(bar, 0, UIColor::redColor());
    auto leading = zun_createSeperatorLineAtPosition(bar, 2);
    auto trailing = zun_createSeperatorLineAtPosition(bar, 3);
    // Position 9 names no edge. The line is still created and added to the bar, but gets no
    // constraints and so keeps a zero frame after layout.
    auto loose = zun_createSeperatorLineAtPosition(bar, 9);
    bar->layoutIfNeeded();
    // Far edges subtract the thickness so that the line lies inside the bar: with height 44 the
    // bottom line starts at 44 - pixel and ends exactly at 44.
    EXPECT_EQ(bottom->frame(), CGRectMake(0, 44 - pixel, 320, pixel));
    EXPECT_EQ(top->frame(), CGRectMake(0, 0, 320, pixel));
    EXPECT_EQ(leading->frame(), CGRectMake(0, 0, pixel, 44));
    EXPECT_EQ(trailing->frame(), CGRectMake(320 - pixel, 0, pixel, 44));
    EXPECT_EQ(loose->frame(), CGRectZero);
    EXPECT_EQ(loose->superview(), bar);
    EXPECT_TRUE(
        bottom->backgroundColor()->isEqual(*ZUNStyleSheet::currentStyleSheet()->colorOfSeperatorOnLightBackground()));
    EXPECT_TRUE(top->backgroundColor()->isEqual(*UIColor::redColor()));
}

TEST_F(ZUNViewHelpersTest, SnapshotsDrawTheLayersAndLeaveTransparentAreasBlackInARect) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 20, 10));
    view->setBackgroundColor(UIColor::redColor());
    auto image = snapshotImage(view);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), CGSizeMake(20, 10));
    const auto& pixels = image->pixelData();
    ASSERT_FALSE(pixels.empty());
    // Bytes come four to a pixel, with red first and alpha at index 3, so an opaque red view
    // starts with 255, 0 and has 255 as its fourth byte.
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[3], 255);

    auto clear = std::make_shared<UIView>(CGRectMake(0, 0, 20, 10));
    // The view has no background colour, so nothing is painted into the rectangle. The result has
    // the size of the rectangle, not of the view, and its pixels are opaque black instead of
    // transparent.
    auto part = snapshotImageInRect(clear, CGRectMake(5, 5, 4, 4));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->size(), CGSizeMake(4, 4));
    const auto& black = part->pixelData();
    ASSERT_FALSE(black.empty());
    EXPECT_EQ(black[0], 0);
    EXPECT_EQ(black[1], 0);
    EXPECT_EQ(black[2], 0);
    EXPECT_EQ(black[3], 255);
}

TEST_F(ZUNViewHelpersTest, OperationModelReadsItsPropertiesByNameAndCopiesTheBlock) {
    NSErrorPtr error;
    // JSON keys are matched to properties by name. A negative count checks that the sign survives,
    // and the cast is needed because the adapter returns a more general pointer type.
    auto model = std::dynamic_pointer_cast<ZUNOperationModel>(JSONAdapter::modelOfClass(
        ZUNOperationModel::modelClass(), Json{{"type", 2}, {"text", "Settings"}, {"count", -3}, {"done", 1}}, &error));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->type, 2u);
    EXPECT_EQ(model->text, "Settings");
    EXPECT_EQ(model->count, -3);
    EXPECT_EQ(model->done, 1u);
    int ran = 0;
    // Set in code, since a block cannot come from JSON. It captures the counter by reference, so a
    // call through the copy shows up in the same variable.
    model->operationBlock = [&] { ++ran; };
    auto copied = std::dynamic_pointer_cast<ZUNOperationModel>(model->copy());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isEqual(*model));
    ASSERT_TRUE(copied->operationBlock);
    // Only the copy's block is called, so a count of 1 proves that copy() carried the block over
    // in working order.
    copied->operationBlock();
    EXPECT_EQ(ran, 1);
}

}  // namespace
