#pragma once

#include <memory>

class ZUNHTTPInterfaceManager;
class ZUNLoadingView;

// The loading hooks of a paged list's first page: the placeholder shows its
// loading look (animated) when the request is set up and hides when the
// answer arrives (both only for a request the URL cache cannot answer). The
// placeholder is held weakly; none sets no hooks. Main thread.
void ZUNShowPlaceholderWhileLoading(ZUNHTTPInterfaceManager& manager,
                                    const std::shared_ptr<ZUNLoadingView>& placeholder);
