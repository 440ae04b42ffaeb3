#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UICollectionViewCell.h"

class UILabel;

// A date row of the chat page: one centred label with the time of the
// message below it.
class ZUNChatDateCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNChatSectionTitleCellIdenfier";

    explicit ZUNChatDateCell(CGRect frame);
    ~ZUNChatDateCell() override;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::optional<std::string>& title() const;
    void setTitle(std::optional<std::string> title);
    // The title of a message's time stamp (seconds since 1970, this
    // device's clock): the date manager's detailed text of it in server time.
    void setTimeStamp(double timeStamp);

private:
    std::shared_ptr<UILabel> titleLabel_;
};
