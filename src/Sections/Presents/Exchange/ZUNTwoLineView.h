#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIColor;
class UIFont;
class UIImage;
class UILabel;
class ZUNIconWithLabel;

// A title line above an icon-and-value line. align: 0 left, 2 centred, any
// other value right. Every setter applies at once. Main thread only.
class ZUNTwoLineView : public UIView {
public:
    ZUNTwoLineView();
    ~ZUNTwoLineView() override;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ZUNIconWithLabel>& iconWithLabel() const { return iconWithLabel_; }

    void setTitle(const std::optional<std::string>& title);
    void setIcon(const std::shared_ptr<UIImage>& icon);
    void setDesc(const std::optional<std::string>& desc);
    std::optional<std::string> desc() const;
    void setTitleColor(const std::shared_ptr<UIColor>& color);
    void setTitleFont(const std::shared_ptr<UIFont>& font);
    void setDescColor(const std::shared_ptr<UIColor>& color);
    void setDescFont(const std::shared_ptr<UIFont>& font);
    long align() const { return align_; }
    void setAlign(long align);
    void setVGap(double gap);
    void setHGap(double gap);

    void updateConstraints() override;

private:
    void setDefault();

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<ZUNIconWithLabel> iconWithLabel_;
    long align_ = 0;
    double vGap_ = 0;
};
