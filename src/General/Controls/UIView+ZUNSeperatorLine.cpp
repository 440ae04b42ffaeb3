/*
 * Adds a thin line view to a receiver and pins it to one edge by constraints. The overload without
 * a colour takes the style sheet's separator colour and calls the full one, which adds the line
 * before constraining it.
 */
#include "General/Controls/UIView+ZUNSeperatorLine.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIView.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<UIView> zun_createSeperatorLineAtPosition(const std::shared_ptr<UIView>& receiver, long position,
                                                          const std::shared_ptr<UIColor>& color) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!receiver) return nullptr;
    auto line = std::make_shared<UIView>(CGRectZero);
    line->setBackgroundColor(color);
    receiver->addSubview(line);
    // The line is already a subview here, so an unknown position still returns a view, with the
    // zero frame and no constraints.
    if (position < 0 || position > 3) return line;
    const CGFloat pixel = ZUNStyleSheet::currentStyleSheet()->lengthOf1px();
    UIView* owner = receiver.get();
    ConstraintBuilder::make(line, [&](ConstraintMaker& make) {
        // Positions 2 and 3 are upright lines: they span the height and fix the width. The switch
        // then adds the one edge still open, so position 2 ends with top, bottom, width and
        // leading.
        if (position >= 2) {
            make.top().bottom().equalTo(owner);
            make.width().equalTo(pixel);
        } else {
            make.leading().trailing().equalTo(owner);
            make.height().equalTo(pixel);
        }
        switch (position) {
            case 0:
                make.top().equalTo(owner);
                break;
            case 1:
                make.bottom().equalTo(owner);
                break;
            case 2:
                make.leading().equalTo(owner);
                break;
            default:
                make.trailing().equalTo(owner);
                break;
        }
    });
    return line;
}

std::shared_ptr<UIView> zun_createSeperatorLineAtPosition(const std::shared_ptr<UIView>& receiver, long position) {
    return zun_createSeperatorLineAtPosition(receiver, position,
                                             ZUNStyleSheet::currentStyleSheet()->colorOfSeperatorOnLightBackground());
}
