#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of the game tools' build-publish form (fixed points).
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_GAME_SIMULATOR_STYLE_SHEET_VALUES(X, owner)           \
    X(owner, CGFloat, nameInputFieldHeight, NameInputFieldHeight) \
    X(owner, CGFloat, descInputFieldHeight, DescInputFieldHeight)

class ZUNGameSimulatorStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNGameSimulatorStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNGameSimulatorStyleSheet();

    struct GameSimulatorValues {
        ZUN_GAME_SIMULATOR_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_GAME_SIMULATOR_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, gameSimulator_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNGameSimulatorStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNGameSimulatorStyleSheet, ZUNStyleSheet, GameSimulatorValues, gameSimulator_)
    // For the shared sheets of subclasses: this class's shared values too.
    struct SharedGameSimulatorValues {};
    ZUNGameSimulatorStyleSheet(SharedValues shared, SharedGameSimulatorValues);

private:
    std::shared_ptr<GameSimulatorValues> gameSimulator_;
};
