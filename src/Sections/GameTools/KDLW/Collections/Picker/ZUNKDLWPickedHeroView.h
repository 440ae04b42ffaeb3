#pragma once

#include <functional>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewController.h"

class UIButton;
class UILabel;

// The bottom strip of the multiple-hero pickers: a horizontal row of the
// heroes picked so far, each with a close button, the placeholder
// "请选择<min>-<max>个英雄" while none is picked, and the done button "完成 <n>",
// enabled exactly while minimumCountOfHeros ≤ n ≤ maximumCountOfHeros (2 and
// 6 by default). The heroes are held by the row. The owner adds the done
// button's action. Main thread only.
class ZUNKDLWPickedHeroView : public UIView {
public:
    ZUNKDLWPickedHeroView(PassKey<ZUNKDLWPickedHeroView>, CGRect frame);
    ~ZUNKDLWPickedHeroView() override;
    // Builds the parts; the strip is made only this way.
    static std::shared_ptr<ZUNKDLWPickedHeroView> initWithFrame(CGRect frame);

    const std::shared_ptr<ZUNKDLWClosableHeroCollectionViewController>& heroCollectionViewController() const {
        return heroCollectionViewController_;
    }
    const std::shared_ptr<UIButton>& completeButton() const { return completeButton_; }
    const std::shared_ptr<UILabel>& placeholderLabel() const { return placeholderLabel_; }

    std::size_t minimumCountOfHeros() const { return minimumCountOfHeros_; }
    void setMinimumCountOfHeros(std::size_t count);
    std::size_t maximumCountOfHeros() const { return maximumCountOfHeros_; }
    void setMaximumCountOfHeros(std::size_t count);

    // Passed to the row (which ignores a hero it holds, or a removal of one
    // it does not hold), then the strip is updated.
    void setHeroModels(ZUNKDLWHeroModels heroModels);
    void addHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel);
    void removeHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel);
    const ZUNKDLWHeroModels& heroModels() const;

    // After the user removed a hero with its close button.
    std::function<void(const std::shared_ptr<ZUNKDLWHeroModel>&)> heroClosedBlock;

    // Placeholder, done button title and enabled state.
    void updateView();

    void drawRect(CGRect rect) override;
    void layoutSubviews() override;

private:
    void build();

    std::shared_ptr<ZUNKDLWClosableHeroCollectionViewController> heroCollectionViewController_;
    std::shared_ptr<UIButton> completeButton_;
    std::shared_ptr<UILabel> placeholderLabel_;
    std::size_t minimumCountOfHeros_ = 2;
    std::size_t maximumCountOfHeros_ = 6;
};
