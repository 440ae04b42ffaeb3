#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Media/ZUNPhotoBrowserServices.h"

namespace {

TEST(ZoomTransitionContext, OnlyAWholeNumberUnderTheIndexKeyIsAnIndex) {
    const std::string key = ZUNPhotoBrowserViewControllerZoomTransitionIndexKey;
    struct Case {
        Json context;
        std::optional<long> index;
    };
    const Case cases[] = {
        {Json{{key, 3}}, 3},
        {Json{{key, 0}}, 0},
        {Json{{key, -1}}, -1},
        {Json{{key, 2.5}}, std::nullopt},
        {Json{{key, "2"}}, std::nullopt},
        {Json{{"other", 2}}, std::nullopt},
        {Json::array({2}), std::nullopt},
        {Json(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ZUNZoomTransitionIndexOfContext(c.context), c.index) << c.context.dump();
}

}  // namespace
