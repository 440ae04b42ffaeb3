#include "Sections/Chat/Page/ZUNChatDateRows.h"

#include <iterator>

std::int64_t ZUNChatDateRows::rowAtOrBefore(std::int64_t item) const {
    auto it = rows_.upper_bound(item);
    if (it == rows_.begin()) return -1;
    return *std::prev(it);
}

std::int64_t ZUNChatDateRows::rowAfter(std::int64_t item) const {
    auto it = rows_.upper_bound(item);
    return it == rows_.end() ? -1 : *it;
}

void ZUNChatDateRows::shift(std::int64_t from, std::int64_t by) {
    if (by == 0) return;
    std::set<std::int64_t> moved;
    for (const auto row : rows_) moved.insert(row >= from ? row + by : row);
    rows_ = std::move(moved);
}

std::int64_t ZUNChatDateRows::messageIndexForItem(std::int64_t item) const {
    const auto t = rowAtOrBefore(item);
    if (t < 0) return item;
    // Rows before t, and t itself.
    const auto rowsThrough = static_cast<std::int64_t>(std::distance(rows_.begin(), rows_.upper_bound(t)));
    return item - rowsThrough;
}

std::int64_t ZUNChatDateRows::itemForMessageIndex(std::int64_t messageIndex) const {
    std::int64_t k = 0;
    std::int64_t labelled = 0;
    for (const auto row : rows_) {
        if (row - k <= messageIndex) ++labelled;
        ++k;
    }
    return messageIndex + labelled;
}

void ZUNChatDateRows::rebuild(std::int64_t count, const TimeAt& timeAt) {
    rows_.clear();
    double previous = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double time = timeAt(i);
        if (i == 0 || time - previous > interval_) rows_.insert(i + static_cast<std::int64_t>(rows_.size()));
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
            rows_.insert(0);
            return {{0, 1}, {}};
        }
        shift(1, 1);
        return {{1}, {0}};
    }
    if (a == n - 1) {
        if (gapPrev > interval_) {
            rows_.insert(a + r);
            return {{a + r, a + r + 1}, {}};
        }
        return {{a + r}, {}};
    }
    const std::int64_t p = itemForMessageIndex(a);
    const std::int64_t t = rowAtOrBefore(p);
    if (gapPrev > interval_ && gapNext > interval_) {
        shift(t, 2);
        rows_.insert(t);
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
        rows_.erase(t);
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
            rows_.erase(0);
            shift(0, -2);
            return {{0, 1}, {}};
        }
        shiftFromU(-1);
        return {{1}, {0}};
    }
    if (a == n) {
        if (gapPrev > interval_) {
            rows_.erase(t);
            return {{t, t + 1}, {}};
        }
        return {{p}, {}};
    }
    if (gapPrev > interval_ && gapNext > interval_) {
        rows_.erase(t);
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
        rows_.insert(p);
        return {{}, {p}};
    }
    shiftFromU(-1);
    return {{p}, {}};
}

void ZUNChatDateRows::insertHistory(std::int64_t added, const TimeAt& timeAt) {
    if (added <= 0) return;
    std::set<std::int64_t> fresh;
    double previous = 0;
    for (std::int64_t k = 0; k < added; ++k) {
        const double time = timeAt(k);
        if (k == 0 || time - previous > interval_) fresh.insert(k + static_cast<std::int64_t>(fresh.size()));
        previous = time;
    }
    if (!rows_.empty()) {
        const auto moveBy = added + static_cast<std::int64_t>(fresh.size());
        std::set<std::int64_t> moved;
        if (timeAt(added) - previous > interval_) {
            for (const auto row : rows_) moved.insert(row + moveBy);
        } else {
            for (const auto row : rows_) {
                if (row >= 1) moved.insert(row + moveBy - 1);
            }
        }
        rows_ = std::move(moved);
    }
    rows_.insert(fresh.begin(), fresh.end());
}
