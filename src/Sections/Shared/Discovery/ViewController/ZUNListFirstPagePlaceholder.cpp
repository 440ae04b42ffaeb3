#include "Sections/Shared/Discovery/ViewController/ZUNListFirstPagePlaceholder.h"

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Lists/Loading/ZUNLoadingView.h"

void ZUNShowPlaceholderWhileLoading(ZUNHTTPInterfaceManager& manager,
                                    const std::shared_ptr<ZUNLoadingView>& placeholder) {
    if (!placeholder) return;
    std::weak_ptr<ZUNLoadingView> weak = placeholder;
    manager.loadingStart = [weak] {
        if (auto view = weak.lock()) view->showAnimated(true, nullptr);
    };
    manager.loadingEnd = [weak] {
        if (auto view = weak.lock()) view->hide();
    };
}
