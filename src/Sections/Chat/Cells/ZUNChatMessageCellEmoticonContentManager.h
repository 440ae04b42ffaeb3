#pragma once
#include <memory>

#include "Sections/Chat/Cells/ZUNChatMessageCellContentManagerBase.h"

class UIImageView;

// A sticker: the image the body names, a fixed square with no bubble around
// it (fill, pressed overlay and outline clear) and no padding.
class ZUNChatMessageCellEmoticonContentManager : public ZUNChatMessageCellContentManagerBase {
public:
    ZUNChatMessageCellEmoticonContentManager();
    ~ZUNChatMessageCellEmoticonContentManager() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

    std::shared_ptr<UIView> contentView() const override;
    void setData() override;
    CGSize currentSizeForWidth(double width) override;

    static double estimatedHeightInternal(const ZUNChatMessageModel& model, double width);

private:
    std::shared_ptr<UIImageView> imageView_;
};
