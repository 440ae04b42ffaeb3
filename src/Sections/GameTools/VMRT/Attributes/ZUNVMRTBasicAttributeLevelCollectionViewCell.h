#pragma once
// The level input of the basic-attribute picker: a rounded, centred
// number-pad field that clears itself when editing begins; it starts with
// "1". Main thread only.

#include <cstdint>
#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UITextField;

class ZUNVMRTBasicAttributeLevelCollectionViewCell : public UICollectionViewCell {
public:
    // The cell with its input (the factory the page registers).
    static std::shared_ptr<ZUNVMRTBasicAttributeLevelCollectionViewCell> initWithFrame(CGRect frame);
    explicit ZUNVMRTBasicAttributeLevelCollectionViewCell(CGRect frame);

    // 1 when the input is empty, else its integer value (leading digits; 0
    // for text without any).
    std::uint64_t level() const;
    // Shows the number in the input.
    void setLevel(std::uint64_t level);

    const std::shared_ptr<UITextField>& levelInput() const { return levelInput_; }

private:
    std::shared_ptr<UITextField> levelInput_;
};
