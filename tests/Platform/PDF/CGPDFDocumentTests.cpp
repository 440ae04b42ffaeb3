/*
 * Opens small PDFs from memory, renders their pages and checks sizes and single pixels. The other
 * tests watch the plugin behind CGPDFDocument: it is mapped when the first document is opened, and
 * the process ends if its file or interface version is missing.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "PDFTestDocuments.h"
#include "Platform/Foundation/PlatformPlugin.h"
#include "Platform/PDF/CGPDFDocument.h"
#include "Platform/Plugins/PlatformPDFPluginInterface.h"
#include "PlatformTest.h"

namespace {

std::vector<std::uint8_t> pixel(const CGImage& image, std::size_t x, std::size_t y) {
    auto at = image.rgba().begin() + long((y * image.width() + x) * 4);
    return std::vector<std::uint8_t>(at, at + 4);
}

using PDFDocument = PlatformTest;

TEST_F(PDFDocument, PagesAndTheirImages) {
    auto document = CGPDFDocument::createWithData(pdfTestTwoPages());
    ASSERT_TRUE(document);
    EXPECT_EQ(CGPDFDocumentGetNumberOfPages(document), 2u);
    // Pages count from 1; a number past the end gives a zero size.
    EXPECT_EQ(document->pageSize(1), CGSizeMake(100, 100));
    EXPECT_EQ(document->pageSize(3), CGSizeZero);

    // 40 × 20 pixels: the square page fits as 20 × 20 in the middle (x 10…30).
    auto first = document->imageOfPage(1, CGSizeMake(40, 20));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 40u);
    EXPECT_EQ(pixel(*first, 20, 10), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // What the page leaves unpainted stays transparent instead of turning white.
    EXPECT_EQ(pixel(*first, 11, 1)[3], 0);  // the page's empty corner
    EXPECT_EQ(pixel(*first, 2, 10)[3], 0);  // outside the page
    auto second = document->imageOfPage(2, CGSizeMake(10, 10));
    EXPECT_EQ(pixel(*second, 0, 0), (std::vector<std::uint8_t>{0, 0, 255, 255}));

    EXPECT_FALSE(document->imageOfPage(0, CGSizeMake(10, 10)));
    EXPECT_FALSE(document->imageOfPage(3, CGSizeMake(10, 10)));
    EXPECT_FALSE(document->imageOfPage(1, CGSizeMake(0, 10)));
    // 400 million pixels are refused, just as an empty size is.
    EXPECT_FALSE(document->imageOfPage(1, CGSizeMake(20000, 20000)));
    EXPECT_FALSE(CGPDFDocument::createWithData(dataFromString("%PDF-1.4 nonsense")));
    EXPECT_FALSE(CGPDFDocument::createWithData({}));
    EXPECT_FALSE(CGPDFDocument::createWithFile("/nonexistent.pdf"));
}

// The PDF library is mapped with the first document, not at launch; a plugin
// that cannot be had ends the process saying which file and why.
TEST_F(PDFDocument, TheRendererIsLoadedWithTheFirstDocumentOnly) {
    EXPECT_FALSE(pdfTestMapped("libpoppler")) << "mapped before any document";
    EXPECT_TRUE(CGPDFDocument::createWithData(pdfTestTwoPages()));
    EXPECT_TRUE(pdfTestMapped("libpoppler"));
    EXPECT_TRUE(pdfTestMapped(PlatformPlugin::folder() + "/PlatformPDFPlugin.so"));
}

TEST_F(PDFDocument, AMissingPluginOrVersionIsFatal) {
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork. The setenv below happens in that child, so the second check still looks in the usual
    // folder.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            setenv("ZUN_PLUGIN_DIR", "/nonexistent", 1);
            PlatformPlugin::entryTable(PlatformPDFPluginInterface::kPluginName, 1);
        },
        "/nonexistent/PlatformPDFPlugin.so does not load");
    // Here the file loads, and it is the lookup of version 99 that fails.
    EXPECT_DEATH(PlatformPlugin::entryTable(PlatformPDFPluginInterface::kPluginName, 99),
                 "PlatformPDFPlugin.so has no interface of version 99");
}

}  // namespace
