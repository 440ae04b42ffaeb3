#pragma once
#include <memory>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UICollectionViewCell.h"

// The base of collection cells filled from one data object; subclasses
// override updateCellInfoForData. Main thread only.
class ZUNBaseCollectionViewCell : public UICollectionViewCell {
public:
    using UICollectionViewCell::UICollectionViewCell;

    virtual void updateCellInfoForData(const std::shared_ptr<NSObject>& /*data*/) {}
};
