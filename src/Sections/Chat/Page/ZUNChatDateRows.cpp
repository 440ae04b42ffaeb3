#include "Sections/Chat/Page/ZUNChatDateRows.h"

#include <algorithm>
#include <iterator>

bool ZUNChatDateRows::isTitle(std::int64_t item) const {
    return std::binary_search(rows_.begin(), rows_.end(), item);
}

std::int64_t ZUNChatDateRows::rowAtOrBefore(std::int64_t item) const {
    auto it = std::upper_bound(rows_.begin(), rows_.end(), item);
    if (it == rows_.begin()) return -1;
    return *std::prev(it);
}

std::int64_t ZUNChatDateRows::rowAfter(std::int64_t item) const {
    auto it = std::upper_bound(rows_.begin(), rows_.end(), item);
    return it == rows_.end() ? -1 : *it;
}

void ZUNChatDateRows::normalise() {
    if (std::is_sorted(rows_.begin(), rows_.end()) && std::adjacent_find(rows_.begin(), rows_.end()) == rows_.end())
        return;
    std::sort(rows_.begin(), rows_.end());
    rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
}

void ZUNChatDateRows::shift(std::int64_t from, std::int64_t by) {
    if (by == 0) return;
    for (auto it = std::lower_bound(rows_.begin(), rows_.end(), from); it != rows_.end(); ++it) *it += by;
    normalise();
}

void ZUNChatDateRows::insertRow(std::int64_t item) {
    auto it = std::lower_bound(rows_.begin(), rows_.end(), item);
    if (it == rows_.end() || *it != item) rows_.insert(it, item);
}

void ZUNChatDateRows::eraseRow(std::int64_t item) {
    auto it = std::lower_bound(rows_.begin(), rows_.end(), item);
    if (it != rows_.end() && *it == item) rows_.erase(it);
}

std::int64_t ZUNChatDateRows::messageIndexForItem(std::int64_t item) const {
    // The rows at or before the item stand in front of it.
    const auto rowsThrough = std::upper_bound(rows_.begin(), rows_.end(), item) - rows_.begin();
    return item - static_cast<std::int64_t>(rowsThrough);
}

ZUNChatDateRows::ItemPlace ZUNChatDateRows::searchPlaceOfItem(std::int64_t item) const {
    // The next item of a pass may stand past the next row.
    const std::size_t next = lastThrough_ + 1;
    const bool nextFits =
        next <= rows_.size() && rows_[next - 1] <= item && (next == rows_.size() || rows_[next] > item);
    const auto through = nextFits ? rows_.begin() + static_cast<std::ptrdiff_t>(next)
                                  : std::upper_bound(rows_.begin(), rows_.end(), item);
    lastThrough_ = static_cast<std::size_t>(through - rows_.begin());
    const bool title = through != rows_.begin() && *std::prev(through) == item;
    const auto rowsThrough = static_cast<std::int64_t>(lastThrough_);
    return ItemPlace{title, item - rowsThrough + (title ? 1 : 0)};
}

std::int64_t ZUNChatDateRows::itemForMessageIndex(std::int64_t messageIndex) const {
    // The k-th row (from 0) labels message rows_[k] - k; those labels never
    // decrease, so the rows labelling messages up to messageIndex are a prefix.
    std::int64_t low = 0;
    std::int64_t high = count();
    while (low < high) {
        const std::int64_t k = low + (high - low) / 2;
        if (rows_[static_cast<std::size_t>(k)] - k <= messageIndex)
            low = k + 1;
        else
            high = k;
    }
    return messageIndex + low;
}

void ZUNChatDateRows::rebuild(std::int64_t count, const TimeAt& timeAt) {
    rows_.clear();
    double previous = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double time = timeAt(i);
        if (i == 0 || time - previous > interval_) rows_.push_back(i + static_cast<std::int64_t>(rows_.size()));
        previous = time;
    }
}

ZUNChatDateRows::Update ZUNChatDateRows::insertMessage(std::int64_t a, std::int64_t n, const TimeAt& timeAt) {
    const std::int64_t r = count();
    if (n == 1) {
        rows_ = {0};
        return {{0, 1}, {}};
    }
    const double time = timeAt(a);
    const double gapPrev = a == 0 ? 0 : gap(timeAt(a - 1), time);
    const double gapNext = a == n - 1 ? 0 : gap(timeAt(a + 1), time);
    if (a == 0) {
        if (gapNext > interval_) {
            shift(0, 2);
            insertRow(0);
            return {{0, 1}, {}};
        }
        shift(1, 1);
        return {{1}, {0}};
    }
    if (a == n - 1) {
        if (gapPrev > interval_) {
            insertRow(a + r);
            return {{a + r, a + r + 1}, {}};
        }
        return {{a + r}, {}};
    }
    const std::int64_t p = itemForMessageIndex(a);
    const std::int64_t t = rowAtOrBefore(p);
    if (gapPrev > interval_ && gapNext > interval_) {
        shift(t, 2);
        insertRow(t);
        return {{t, t + 1}, {}};
    }
    if (gapPrev > interval_) {
        shift(t + 1, 1);
        return {{t + 1}, {t}};
    }
    if (gapNext > interval_) {
        shift(t, 1);
        return {{t}, {}};
    }
    if (gapPrev + gapNext > interval_) {
        eraseRow(t);
        return {{}, {t}};
    }
    shift(t + 1, 1);
    return {{p}, {}};
}

ZUNChatDateRows::Update ZUNChatDateRows::deleteMessage(std::int64_t a, std::int64_t n, double deletedTime,
                                                       const TimeAt& timeAt) {
    if (a == 0 && n == 0) {
        rows_.clear();
        return {{0, 1}, {}};
    }
    const double gapPrev = a == 0 ? 0 : gap(timeAt(a - 1), deletedTime);
    const double gapNext = a == n ? 0 : gap(timeAt(a), deletedTime);
    const std::int64_t p = itemForMessageIndex(a);
    const std::int64_t t = rowAtOrBefore(p);
    const std::int64_t u = rowAfter(t);
    auto shiftFromU = [&](std::int64_t by) {
        if (u >= 0) shift(u, by);
    };
    if (a == 0) {
        if (gapNext > interval_) {
            eraseRow(0);
            shift(0, -2);
            return {{0, 1}, {}};
        }
        shiftFromU(-1);
        return {{1}, {0}};
    }
    if (a == n) {
        if (gapPrev > interval_) {
            eraseRow(t);
            return {{t, t + 1}, {}};
        }
        return {{p}, {}};
    }
    if (gapPrev > interval_ && gapNext > interval_) {
        eraseRow(t);
        shiftFromU(-2);
        return {{t, t + 1}, {}};
    }
    if (gapPrev > interval_) {
        shiftFromU(-1);
        return {{t + 1}, {t}};
    }
    if (gapNext > interval_) {
        shiftFromU(-1);
        return {{p}, {}};
    }
    if (gapPrev + gapNext > interval_) {
        insertRow(p);
        return {{}, {p}};
    }
    shiftFromU(-1);
    return {{p}, {}};
}

void ZUNChatDateRows::insertHistory(std::int64_t added, const TimeAt& timeAt) {
    if (added <= 0) return;
    std::vector<std::int64_t> fresh;
    double previous = 0;
    for (std::int64_t k = 0; k < added; ++k) {
        const double time = timeAt(k);
        if (k == 0 || time - previous > interval_) fresh.push_back(k + static_cast<std::int64_t>(fresh.size()));
        previous = time;
    }
    if (!rows_.empty()) {
        const auto moveBy = added + static_cast<std::int64_t>(fresh.size());
        if (timeAt(added) - previous > interval_) {
            for (const auto row : rows_) fresh.push_back(row + moveBy);
        } else {
            for (const auto row : rows_) {
                if (row >= 1) fresh.push_back(row + moveBy - 1);
            }
        }
    }
    rows_ = std::move(fresh);
    normalise();
}
