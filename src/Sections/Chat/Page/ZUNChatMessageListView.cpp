#include "Sections/Chat/Page/ZUNChatMessageListView.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/Chat/Cells/ZUNChatMessageCollectionViewCell.h"
#include "Sections/Chat/Page/ZUNChatCollectionViewFlowLayout.h"
#include "Sections/Chat/Page/ZUNChatDateCell.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"

ZUNChatMessageListView::ZUNChatMessageListView(PassKey<ZUNChatMessageListView>, CGRect frame,
                                               std::shared_ptr<UICollectionViewLayout> layout)
    : ZUNUICollectionView(frame, std::move(layout)) {}

std::shared_ptr<ZUNChatMessageListView> ZUNChatMessageListView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    auto layout = std::make_shared<ZUNChatCollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(sheet->itemLineSpacing());
    layout->setSectionInset(UIEdgeInsetsMake(sheet->itemLineSpacing(), 0, sheet->itemLineSpacing(), 0));
    auto list = std::make_shared<ZUNChatMessageListView>(PassKey<ZUNChatMessageListView>(), frame, layout);
    list->chatLayout_ = layout;
    list->setBackgroundColor(UIColor::clearColor());
    list->touchesShouldBeCancelledInControl = true;
    list->setBounces(true);
    list->setAlwaysBounceVertical(true);
    list->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    ZUNChatMessageCollectionViewCell::registerAllChatMessageCellTypesForCollectionView(*list);
    list->registerClass<ZUNChatDateCell>(ZUNChatDateCell::kReuseIdentifier);
    std::weak_ptr<ZUNChatMessageListView> weak = list;
    list->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(list, [weak](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
            const auto shown = weak.lock();
            if (shown && recognizer && recognizer->state() == UIGestureRecognizerStateEnded && shown->tapped)
                shown->tapped();
        }));
    return list;
}
