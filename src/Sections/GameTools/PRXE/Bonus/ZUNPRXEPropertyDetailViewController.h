#pragma once

#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"

class UIButton;
class UILabel;
class UIView;
class ZUNDetailOfAttributeModel;
class ZUNDetailOfAttributeView;

// A small card page over the army configuration: the title "属性加成详情",
// a separator, an attribute view without header, and a close button below
// the card. Before a summary arrives (or with none) the rows show 0, 0, 0.0
// and "无". Main thread only.
class ZUNPRXEPropertyDetailViewController : public ZUNUIViewController {
public:
    static std::shared_ptr<ZUNPRXEPropertyDetailViewController> initWithModel(
        std::shared_ptr<ZUNDetailOfAttributeModel> model);
    explicit ZUNPRXEPropertyDetailViewController(PassKey<ZUNPRXEPropertyDetailViewController>);
    ~ZUNPRXEPropertyDetailViewController() override;

    const std::shared_ptr<ZUNDetailOfAttributeModel>& model() const { return model_; }
    // Stores the summary, shows it and lays the card out again.
    void setModel(std::shared_ptr<ZUNDetailOfAttributeModel> model);

    const std::shared_ptr<UIView>& baseView() const { return baseView_; }
    const std::shared_ptr<UILabel>& titlelabel() const { return titlelabel_; }
    const std::shared_ptr<UIView>& seperatorLineView() const { return seperatorLineView_; }
    const std::shared_ptr<ZUNDetailOfAttributeView>& attributeView() const { return attributeView_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Leaves the page (goBack).
    void close();

private:
    void layoutCard();

    std::shared_ptr<ZUNDetailOfAttributeModel> model_;
    std::shared_ptr<UIView> baseView_;
    std::shared_ptr<UILabel> titlelabel_;
    std::shared_ptr<UIView> seperatorLineView_;
    std::shared_ptr<ZUNDetailOfAttributeView> attributeView_;
    std::shared_ptr<UIButton> closeButton_;
};
