#pragma once

// Result of every ordering comparison of the platform (texts, dates, versions).
enum NSComparisonResult : int {
    NSOrderedAscending = -1,
    NSOrderedSame = 0,
    NSOrderedDescending = 1,
};
