#pragma once

#include "General/StyleSheets/Areas/ZUNGameSimulatorStyleSheet.h"
#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of the VMRT build publish page.
// It derives from ZUNGameSimulatorStyleSheet and adds these values to its parent's; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_VMRT_SIMULATOR_PUBLISH_STYLE_SHEET_VALUES(X, owner) X(owner, CGSize, sizeOfPickItemView, SizeOfPickItemView)

class ZUNVMRTSimulatorPublishStyleSheet : public ZUNGameSimulatorStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNVMRTSimulatorPublishStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNVMRTSimulatorPublishStyleSheet();

    struct VMRTSimulatorPublishValues {
        ZUN_VMRT_SIMULATOR_PUBLISH_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_VMRT_SIMULATOR_PUBLISH_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, vmrtSimulatorPublish_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNVMRTSimulatorPublishStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNVMRTSimulatorPublishStyleSheet, ZUNGameSimulatorStyleSheet,
                                       VMRTSimulatorPublishValues, vmrtSimulatorPublish_)

private:
    std::shared_ptr<VMRTSimulatorPublishValues> vmrtSimulatorPublish_;
};
