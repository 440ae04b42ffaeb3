#pragma once

#include <memory>
#include <string>

class UIControl;
class UITableView;

// UITableView(ZUNToastSectionTitle): while a finger slides along a long
// list's section index, the touched title shows large in a dark rounded
// square in the middle of the visible table; it fades out when the finger
// lets go of the index (or 1.5 s later when the table has no index). The
// toast is made on first use and kept by the table; it follows scrolling.
// Main thread.

// Called from the data source's sectionForSectionIndexTitle with the title.
void zun_toastSectionTitle(UITableView& tableView, const std::string& title);
// Fades the toast out over 0.25 s (nothing without a toast).
void zun_hideSectionTitleToast(UITableView& tableView);
// Centres the toast in the table's bounds (the visible area).
void zun_updateToastSectionTitleFrame(UITableView& tableView);
// The table's own section index control, or null.
std::shared_ptr<UIControl> zun_sectionIndexView(const UITableView& tableView);
