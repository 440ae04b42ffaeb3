#include "General/StyleSheets/Areas/ZUNGameSimulatorStyleSheet.h"

#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNGameSimulatorStyleSheet::GameSimulatorValues> gameSimulatorStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNGameSimulatorStyleSheet::GameSimulatorValues>();
    auto& v = *values;
    v.nameInputFieldHeight = 50;
    v.descInputFieldHeight = 100;
    return values;
}

}  // namespace

ZUNGameSimulatorStyleSheet::ZUNGameSimulatorStyleSheet() : gameSimulator_(gameSimulatorStyleSheetMakeValues(*this)) {}

ZUNGameSimulatorStyleSheet::ZUNGameSimulatorStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      gameSimulator_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, gameSimulatorStyleSheetMakeValues(*this))) {}

ZUNGameSimulatorStyleSheet::ZUNGameSimulatorStyleSheet(SharedValues shared, SharedGameSimulatorValues)
    : ZUNStyleSheet(shared), gameSimulator_(currentStyleSheet()->gameSimulator_) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNGameSimulatorStyleSheet, SharedValues{})
