#include <gtest/gtest.h>

#include "StaticFilesTestSupport.h"

namespace static_files_test {
namespace {

using Differences = ZUNStaticFilesInfoModel::Differences;

std::shared_ptr<ZUNStaticFilesInfoModel> model(const Json& json) {
    auto result = ZUNStaticFilesInfoModel::modelWithDictionary(json);
    EXPECT_TRUE(result) << json.dump();
    return result;
}

Json differenceEntry(const std::string& path, const char* digest) {
    Json file = {{"path", path}};
    if (digest) file["digest"] = digest;
    return file;
}

struct DifferenceCase {
    const char* label;
    // A braced list of one Json is a copy for some compilers and an array of
    // one for others: write a one-element list as Json::array({…}).
    Json installed;   // "files" of the installed record
    Json offered;     // "files" of the offered record
    FileTree onDisk;  // files present below the installed package
    Differences expected;
};

void PrintTo(const DifferenceCase& value, std::ostream* out) {
    *out << value.label;
}

class ZUNStaticFilesDifferenceTest : public StaticFilesTest, public ::testing::WithParamInterface<DifferenceCase> {};

TEST_P(ZUNStaticFilesDifferenceTest, ClassifiesEveryPath) {
    const auto& param = GetParam();
    const fs::path root = sandboxRoot() / "installed";
    fs::create_directories(root);
    for (const auto& [path, content] : param.onDisk) writeText(root / path, content);

    const auto installed = model({{"version", 1}, {"files", param.installed}});
    const auto offered = model({{"version", 2}, {"files", param.offered}});
    EXPECT_EQ(installed->differentFilesPathWithOtherStaticFilesInfoModel(*offered, root.string()), param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZUNStaticFilesDifferenceTest,
    ::testing::Values(
        DifferenceCase{"SameModifiedDeletedAdded",
                       {differenceEntry("a", "1"), differenceEntry("b", "2"), differenceEntry("c", "3")},
                       {differenceEntry("a", "1"), differenceEntry("b", "9"), differenceEntry("d", "4")},
                       {{"a", "A"}, {"b", "B"}, {"c", "C"}},
                       {{"a", ZUNStaticFileStatusFileSame},
                        {"b", ZUNStaticFileStatusFileModify},
                        {"c", ZUNStaticFileStatusFileDelete},
                        {"d", ZUNStaticFileStatusFileAdd}}},
        DifferenceCase{"UnsortedListsAreWalkedInPathOrder",
                       {differenceEntry("z/y", "1"), differenceEntry("B", "2"), differenceEntry("a", "3")},
                       {differenceEntry("a", "3"), differenceEntry("z/y", "1"), differenceEntry("b", "5")},
                       {{"z/y", ""}, {"a", ""}, {"B", ""}},
                       {{"B", ZUNStaticFileStatusFileDelete},
                        {"a", ZUNStaticFileStatusFileSame},
                        {"b", ZUNStaticFileStatusFileAdd},
                        {"z/y", ZUNStaticFileStatusFileSame}}},
        DifferenceCase{"SameDigestButMissingOnDiskIsFetched",
                       Json::array({differenceEntry("config/a.json", "1")}),
                       Json::array({differenceEntry("config/a.json", "1")}),
                       {},
                       {{"config/a.json", ZUNStaticFileStatusFileAdd}}},
        DifferenceCase{"NestedAndOddlyWrittenPathsAreFoundOnDisk",
                       {differenceEntry("./a", "1"), differenceEntry("/b", "2"), differenceEntry("x/y/z.json", "3"),
                        differenceEntry("x/gone.json", "4")},
                       {differenceEntry("./a", "1"), differenceEntry("/b", "2"), differenceEntry("x/y/z.json", "3"),
                        differenceEntry("x/gone.json", "4")},
                       {{"a", ""}, {"b", ""}, {"x/y/z.json", ""}},
                       {{"./a", ZUNStaticFileStatusFileSame},
                        {"/b", ZUNStaticFileStatusFileSame},
                        {"x/gone.json", ZUNStaticFileStatusFileAdd},
                        {"x/y/z.json", ZUNStaticFileStatusFileSame}}},
        DifferenceCase{"MissingDigestOnEitherSideIsModify",
                       {differenceEntry("a", nullptr), differenceEntry("b", "2"), differenceEntry("c", nullptr)},
                       {differenceEntry("a", "1"), differenceEntry("b", nullptr), differenceEntry("c", nullptr)},
                       {{"a", ""}, {"b", ""}, {"c", ""}},
                       {{"a", ZUNStaticFileStatusFileModify},
                        {"b", ZUNStaticFileStatusFileModify},
                        {"c", ZUNStaticFileStatusFileModify}}},
        DifferenceCase{"EverythingNew",
                       Json::array(),
                       {differenceEntry("x", "1"), differenceEntry("y", "2")},
                       {},
                       {{"x", ZUNStaticFileStatusFileAdd}, {"y", ZUNStaticFileStatusFileAdd}}},
        DifferenceCase{"EverythingGoneAndNullEntriesSkipped",
                       {differenceEntry("x", "1"), nullptr},
                       Json::array({nullptr}),
                       {{"x", ""}},
                       {{"x", ZUNStaticFileStatusFileDelete}}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace static_files_test
