#pragma once
#include <memory>
#include <string>

#include "Sections/Chat/Cells/ZUNChatMessageCellContentManagerBase.h"

class UIImageView;
class UILabel;

// The address of the icon a square entry card shows when its payload has no
// icon and its entry type has no icon of its own in the app.
extern const char* const kZUNChatEntryDefaultIconURL;

// The cards of shared entries (display types "entry-circle" and
// "entry-square"): a card on a light fill with an outline of the sender's
// side, no bubble mask and no menu besides the cell's "删除". A tap opens the
// entry through the entry router on the chat page's navigation stack and the
// bubble flashes; a card without an entry to open does nothing. Cards come
// from peers, so their entries are built as entries from outside the app.
//
// The card's views do not take touches: they reach the cell's bubble
// control. A model without a payload leaves the card as it was. Main thread
// only.
class ZUNChatMessageCellEntryContentManagerBase : public ZUNChatMessageCellContentManagerBase {
public:
    ZUNChatMessageCellEntryContentManagerBase();
    ~ZUNChatMessageCellEntryContentManagerBase() override;

    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }

    std::shared_ptr<UIView> contentView() const override;
    bool touchedFromViewController(const std::shared_ptr<UIViewController>& viewController) override;

protected:
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIImageView> iconImageView_;
};

// The circle card: a one-line header strip (the payload's content) over a
// separator, then a round icon with the payload's title beside it.
class ZUNChatMessageCellCircleStyleEntryContentManager : public ZUNChatMessageCellEntryContentManagerBase {
public:
    ZUNChatMessageCellCircleStyleEntryContentManager();
    ~ZUNChatMessageCellCircleStyleEntryContentManager() override;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }

    void setData() override;
    CGSize currentSizeForWidth(double width) override;
    static double estimatedHeightInternal(const ZUNChatMessageModel& model, double width);

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> contentLabel_;
    std::shared_ptr<UIView> separatorView_;
};

// The square card: a square icon (the payload's, else one for the entry's
// type, else the default icon) with the payload's title beside it, at most
// two lines, emoji tags shown as emoji. The card is as wide as its title
// needs, never narrower than the sheet's minimum.
class ZUNChatMessageCellSquareStyleEntryContentManager : public ZUNChatMessageCellEntryContentManagerBase {
public:
    // Titles are cut to this many UTF-16 units before they are parsed.
    static constexpr long kMaximumTitleLength = 300;

    ZUNChatMessageCellSquareStyleEntryContentManager();
    ~ZUNChatMessageCellSquareStyleEntryContentManager() override;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

    void setData() override;
    CGSize currentSizeForWidth(double width) override;
    static double estimatedHeightInternal(const ZUNChatMessageModel& model, double width);

private:
    std::shared_ptr<UILabel> titleLabel_;
};
