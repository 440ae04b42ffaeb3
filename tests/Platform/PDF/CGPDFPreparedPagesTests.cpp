/*
 * Draws PDF pages ahead of time into a folder and checks that a document then answers from those
 * files with the renderer's own pixels, passing over files it cannot use. A forked child writes
 * the files, and ZUN_PREPARED_PAGES_DIR names their folder to the test process. The variable has
 * to be set before the document is created, and renderedPage points it elsewhere. The first test
 * watches the process's mappings for libpoppler; the second spoils one file per case and tells by
 * a painted mark whether the prepared picture was shown.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PDFTestDocuments.h"
#include "Platform/PDF/CGPDFDocument.h"
#include "PlatformTest.h"

namespace {

using PDFPreparedPages = PlatformTest;

// Prepared pages of pdfTestTwoPages (page 1 at 40 × 20, page 2 at 10 × 10) written
// into the folder by a child process, so that this one has not loaded the
// renderer.
void writePreparedTwoPages(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        const bool written = CGPDFDocument::writePreparedPages(
            pdfTestTwoPages(), {{1, CGSizeMake(40, 20)}, {2, CGSizeMake(10, 10)}}, folder.string(), &error);
        if (!written) std::fprintf(stderr, "%s\n", error.c_str());
        // _exit ends the child here without running exit handlers or flushing stdio buffers copied
        // from the test process, and keeps it from going on into the test body. The status carries
        // the result to the parent.
        _exit(written ? 0 : 1);
    }
    int status = 0;
    // Waiting makes the files complete before the caller reads them. A child killed by a signal
    // fails the WIFEXITED check below, so a crash is not taken for success.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::vector<std::filesystem::path> preparedFiles(const std::filesystem::path& folder, const std::string& ending) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().string().ends_with(ending)) found.push_back(entry.path());
    // Directory iteration comes in no particular order, so sorting gives callers a stable list.
    std::sort(found.begin(), found.end());
    return found;
}

// The pages the renderer itself draws (no prepared pages).
std::vector<std::uint8_t> renderedPage(std::size_t page, CGSize pixels) {
    // The setting outlasts this call, so a test that wants prepared pages afterwards must set the
    // folder again.
    setenv("ZUN_PREPARED_PAGES_DIR", "/nonexistent", 1);
    auto image = CGPDFDocument::createWithData(pdfTestTwoPages())->imageOfPage(page, pixels);
    return image ? image->rgba() : std::vector<std::uint8_t>{};
}

TEST_F(PDFPreparedPages, PreparedPagesAnswerAsTheRendererWithoutLoadingIt) {
    const auto folder = sandboxRoot() / "prepared";
    writePreparedTwoPages(folder);
    setenv("ZUN_PREPARED_PAGES_DIR", folder.c_str(), 1);
    auto document = CGPDFDocument::createWithData(pdfTestTwoPages());
    ASSERT_TRUE(document);
    EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document), 2u);
    EXPECT_EQ(document->pageSize(1), CGSizeMake(100, 100));
    // Page numbers start at 1, so with two pages both 0 and 3 are outside and give a zero size.
    EXPECT_EQ(document->pageSize(3), CGSizeZero);
    EXPECT_EQ(document->pageSize(0), CGSizeZero);
    auto first = document->imageOfPage(1, CGSizeMake(40, 20));
    auto second = document->imageOfPage(2, CGSizeMake(10.2, 9.8));  // rounded, as the renderer's sizes are
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(document->imageOfPage(3, CGSizeMake(40, 20)));
    EXPECT_FALSE(document->imageOfPage(1, CGSizeMake(0, 20)));
    // This holds only while nothing earlier in the process has mapped the library, which is why
    // the comparisons through renderedPage come last.
    EXPECT_FALSE(pdfTestMapped("libpoppler")) << "prepared pages loaded the renderer";

    // A size that was not prepared loads the renderer then, for this document.
    auto other = document->imageOfPage(1, CGSizeMake(30, 30));
    ASSERT_TRUE(other);
    EXPECT_TRUE(pdfTestMapped("libpoppler"));
    // The first two pictures came from the files; the renderer draws the same pages now, and the
    // bytes must agree exactly.
    EXPECT_EQ(first->rgba(), renderedPage(1, CGSizeMake(40, 20)));
    EXPECT_EQ(second->rgba(), renderedPage(2, CGSizeMake(10, 10)));
    EXPECT_EQ(other->rgba(), renderedPage(1, CGSizeMake(30, 30)));
}

void overwritePreparedFile(const std::filesystem::path& file, std::uintmax_t offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing contents; with out alone the file
    // would be emptied first.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(std::streamoff(offset));
    stream.write(bytes.data(), std::streamsize(bytes.size()));
}

// Prepared pages answer only documents of the very bytes they were drawn
// from, and only pictures whose files are whole: the pictures of page 1 are
// overwritten with a mark, which a document shows only when it uses them.
TEST_F(PDFPreparedPages, PreparedPagesAreUsedOnlyForTheSameBytesAndWholeFiles) {
    struct Case {
        const char* what;
        void (*spoil)(const std::filesystem::path& pages, const std::filesystem::path& raster);
        bool marked;
    };
    const Case cases[] = {
        {"whole, of the same bytes", [](const std::filesystem::path&, const std::filesystem::path&) {}, true},
        {"the document's bytes differ from the recorded ones",
         [](const std::filesystem::path& pages, const std::filesystem::path&) {
             // A byte of the recorded copy (after the magic and the count), turned over.
             std::ifstream in(pages, std::ios::binary);
             in.seekg(16 + 200);
             // Inverting all eight bits guarantees a different byte, whatever the old value was.
             overwritePreparedFile(pages, 16 + 200, std::string(1, char(~in.get())));
         },
         false},
        {"the record of the document is cut short",
         [](const std::filesystem::path& pages, const std::filesystem::path&) {
             std::filesystem::resize_file(pages, std::filesystem::file_size(pages) - 8);
         },
         false},
        {"the picture is cut short",
         [](const std::filesystem::path&, const std::filesystem::path& raster) {
             std::filesystem::resize_file(raster, std::filesystem::file_size(raster) - 4);
         },
         false},
        {"the picture's header names another page",
         [](const std::filesystem::path&, const std::filesystem::path& raster) {
             // The length 8 is given because the literal holds zero bytes; without it the string
             // would end after the first byte.
             overwritePreparedFile(raster, 16, std::string("\x02\0\0\0\0\0\0\0", 8));
         },
         false},
    };
    const auto reference = renderedPage(1, CGSizeMake(40, 20));
    ASSERT_EQ(reference.size(), 40u * 20 * 4);
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per case keeps spoiled files from reaching the next case and leaves one match
        // for each ending checked below.
        const auto folder = sandboxRoot() / ("prepared-" + std::to_string(run++));
        writePreparedTwoPages(folder);
        const auto pages = preparedFiles(folder, ".pages");
        const auto rasters = preparedFiles(folder, "-1-40x20.argb");
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_EQ(rasters.size(), 1u);
        // The mark: every pixel opaque grey.
        overwritePreparedFile(rasters[0], 40, std::string(40 * 20 * 4, '\x80'));
        c.spoil(pages[0], rasters[0]);
        setenv("ZUN_PREPARED_PAGES_DIR", folder.c_str(), 1);
        auto document = CGPDFDocument::createWithData(pdfTestTwoPages());
        ASSERT_TRUE(document);
        EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document), 2u);
        auto image = document->imageOfPage(1, CGSizeMake(40, 20));
        ASSERT_TRUE(image);
        // A difference from the reference means the mark was shown. Only the unspoiled case
        // expects that; in the others the picture must equal the renderer's.
        EXPECT_EQ(image->rgba() != reference, c.marked);
    }
}

}  // namespace
