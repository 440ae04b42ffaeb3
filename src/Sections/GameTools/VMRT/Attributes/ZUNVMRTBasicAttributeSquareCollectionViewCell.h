#pragma once
// A school or a scene of the basic-attribute picker: a centred title in a
// thin rounded border, solid blue with light text when selected. Main thread
// only.

#include <memory>
#include <string>

#include "Platform/UIKit/UICollectionViewCell.h"

class UILabel;

class ZUNVMRTBasicAttributeSquareCollectionViewCell : public UICollectionViewCell {
public:
    // The cell with its label in the normal style (the factory the page registers).
    static std::shared_ptr<ZUNVMRTBasicAttributeSquareCollectionViewCell> initWithFrame(CGRect frame);
    explicit ZUNVMRTBasicAttributeSquareCollectionViewCell(CGRect frame);

    // Shows the text and sets the selected state.
    void setTitle(const std::string& title, bool selected);

    // Applies the selected or the normal style.
    void setSelected(bool selected) override;
    // Highlighting changes nothing.
    void setHighlighted(bool highlighted) override;
    // Clears the text.
    void prepareForReuse() override;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    void applyStyle(bool selected);

    std::shared_ptr<UILabel> titleLabel_;
};
