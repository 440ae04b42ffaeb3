#include "Sections/GameTools/VMRT/Model/ZUNVMRTPoint.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNVMRTPoint> ZUNVMRTPoint::point() {
    // A function-local static: created once, safely from any thread.
    static const std::shared_ptr<ZUNVMRTPoint> shared = std::make_shared<ZUNVMRTPoint>();
    return shared;
}

void ZUNVMRTPoint::setAvailablePoint(std::int64_t value) {
    ZUN_ASSERT_MAIN_THREAD();
    availablePoint_ = value;
}

void ZUNVMRTPoint::setCurrentPoint(std::int64_t value) {
    ZUN_ASSERT_MAIN_THREAD();
    currentPoint_ = value;
}

void ZUNVMRTPoint::beginWithCharacterLevel(std::int64_t characterLevel) {
    ZUN_ASSERT_MAIN_THREAD();
    availablePoint_ = characterLevel;
    currentPoint_ = 0;
}

bool ZUNVMRTPoint::canRaise(std::int64_t slotLevel, std::int64_t maxLevel, std::int64_t rowRequestLevel,
                            std::optional<std::int64_t> nextLevelRequestLevel) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (slotLevel >= maxLevel) return false;
    if (currentPoint_ >= availablePoint_) return false;
    const bool nextLevelTooHigh = nextLevelRequestLevel && *nextLevelRequestLevel > availablePoint_;
    return !(nextLevelTooHigh && rowRequestLevel >= availablePoint_);
}

bool ZUNVMRTPoint::raise(std::int64_t slotLevel, std::int64_t maxLevel, std::int64_t rowRequestLevel,
                         std::optional<std::int64_t> nextLevelRequestLevel) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!canRaise(slotLevel, maxLevel, rowRequestLevel, nextLevelRequestLevel)) return false;
    ++currentPoint_;
    return true;
}

bool ZUNVMRTPoint::lower(std::int64_t slotLevel) {
    ZUN_ASSERT_MAIN_THREAD();
    if (slotLevel <= 0) return false;
    --currentPoint_;
    return true;
}
