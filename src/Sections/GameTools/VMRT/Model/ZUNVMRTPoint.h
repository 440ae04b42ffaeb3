#pragma once
// The talent points of the talent chooser opened last: the budget (the
// character level) and the points spent over all four slots, one level of a
// slot costing one point. One counter for the process.
//
// The counter is created once, safely from any thread; its values are read
// and changed on the main thread only.

#include <cstdint>
#include <memory>
#include <optional>

class ZUNVMRTPoint {
public:
    // The shared counter, never replaced.
    static std::shared_ptr<ZUNVMRTPoint> point();

    std::int64_t availablePoint() const { return availablePoint_; }
    void setAvailablePoint(std::int64_t value);
    std::int64_t currentPoint() const { return currentPoint_; }
    void setCurrentPoint(std::int64_t value);

    // A chooser given its attributes: the budget becomes the character level
    // and nothing is spent.
    void beginWithCharacterLevel(std::int64_t characterLevel);
    // The points still to spend.
    std::int64_t pointsLeft() const { return availablePoint_ - currentPoint_; }

    // Whether a slot at slotLevel may go one level up: below its maxLevel, a
    // point left, and not when the next level's first entry needs a character
    // level above the budget (nextLevelRequestLevel, none when the next level
    // lists nothing) while the row's own entry needs the budget or more
    // (rowRequestLevel).
    bool canRaise(std::int64_t slotLevel, std::int64_t maxLevel, std::int64_t rowRequestLevel,
                  std::optional<std::int64_t> nextLevelRequestLevel) const;
    // Spends one point when canRaise allows it; answers whether it did.
    bool raise(std::int64_t slotLevel, std::int64_t maxLevel, std::int64_t rowRequestLevel,
               std::optional<std::int64_t> nextLevelRequestLevel);
    // Gives one point back when the slot is above level 0; answers whether it did.
    bool lower(std::int64_t slotLevel);

    ZUNVMRTPoint() = default;

private:
    std::int64_t availablePoint_ = 0;
    std::int64_t currentPoint_ = 0;
};
