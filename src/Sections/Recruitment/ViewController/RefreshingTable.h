#pragma once
#include <memory>
#include <utility>

#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Platform/UIKit/UITableView.h"

// A plain table without separators on a clear background, added to the
// screen's view with the screen as its data source and delegate. Main thread
// only.
template <class Screen>
std::shared_ptr<UITableView> addPlainTable(const std::shared_ptr<Screen>& screen) {
    auto table = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    table->setSeparatorStyle(0);
    table->setBackgroundColor(UIColor::clearColor());
    table->setDataSource(screen);
    table->setDelegate(screen);
    screen->view()->addSubview(table);
    return table;
}

// The personal centre's lists: a plain table (above) and a pull-down refresh
// control in it that calls the screen's onRefreshControlValueChanged (the
// screen held weakly). Main thread only.
template <class Screen>
std::pair<std::shared_ptr<UITableView>, std::shared_ptr<UIRefreshControl>> addRefreshingTable(
    const std::shared_ptr<Screen>& screen) {
    auto table = addPlainTable(screen);
    auto refresh = std::make_shared<UIRefreshControl>();
    const std::weak_ptr<Screen> weak = screen;
    refresh->addTarget(
        screen,
        [weak](const auto&) {
            if (auto alive = weak.lock()) alive->onRefreshControlValueChanged();
        },
        UIControlEventValueChanged);
    table->addSubview(refresh);
    return {std::move(table), std::move(refresh)};
}
