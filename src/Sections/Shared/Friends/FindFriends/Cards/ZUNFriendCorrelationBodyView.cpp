#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationBodyView.h"

#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"

ZUNFriendCorrelationBodyView::ZUNFriendCorrelationBodyView(const std::shared_ptr<ZUNFriendCorrelationModel>& model)
    : UIView(ZUNFriendStyleSheet::currentStyleSheet()->defaultRect()),
      css_(ZUNFriendStyleSheet::currentStyleSheet()),
      model_(model) {}

ZUNFriendCorrelationBodyView::~ZUNFriendCorrelationBodyView() = default;

void ZUNFriendCorrelationBodyView::updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>&) {
    ZUN_ASSERT_MAIN_THREAD();
}
