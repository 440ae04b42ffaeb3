#pragma once
// The row of a recommended PRXE line-up: the title with the time on its
// right, the expandable description, the formation and the bar (which the
// row fills with the record itself). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupTableViewCell.h"

class UILabel;
class ZUNExpandableLabelView;

class ZUNPRXELineupRecommandTableViewCell : public ZUNPRXELineupTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNPRXELineupRecommandTableViewCell";

    static std::shared_ptr<ZUNPRXELineupRecommandTableViewCell> initWithStyle(
        UITableViewCellStyle style, std::optional<std::string> reuseIdentifier = kReuseIdentifier);
    ZUNPRXELineupRecommandTableViewCell(PassKey<ZUNPRXELineupRecommandTableViewCell>, UITableViewCellStyle style,
                                        std::optional<std::string> reuseIdentifier);
    ~ZUNPRXELineupRecommandTableViewCell() override;

    // Time (simplified or full), title, the bar's record, description,
    // formation; bar and bottom line hidden when needOperationView is false.
    void setSelfView(const std::shared_ptr<ZUNLineupModel>& model, bool simplifiedTime) override;
    void setPerformanceWithBackgroundColor(const std::shared_ptr<UIColor>& color) override;
    void layoutSubviews() override;

    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ZUNExpandableLabelView>& labelView() const { return labelView_; }

private:
    void setup();

    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> timeLabel_;
    std::shared_ptr<ZUNExpandableLabelView> labelView_;
};
