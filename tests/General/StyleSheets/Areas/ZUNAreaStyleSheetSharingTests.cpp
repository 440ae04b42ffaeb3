/*
 * Checks that each style-sheet class hands out one shared instance and that inherited values live
 * in one place, in the sheet of the class that introduces them. Compile-time assertions first make
 * sure that no sheet lists a value its parent already answers. The runtime tests then compare
 * instances and value addresses along the parent chain, write through one sheet and read through
 * others, and change the screen after creation. The last two tests repeat the identity checks from
 * several threads. Several tests depend on which sheet is requested first and at which screen
 * size, so the order of calls inside them matters.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <type_traits>
#include <vector>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "PlatformTest.h"
#include "ZUNAreaStyleSheetList.h"

namespace {

// No area sheet redeclares a value that an ancestor sheet already answers:
// each entry of a sheet's own list must be unknown to its parent (and so to
// every ancestor up to the base sheet).
template <class Sheet, class Getter>
constexpr bool areaSheetAnswers(Getter) {
    // The getter is never called; only its type is used. Its trailing decltype names the value's
    // getter, so a sheet without that getter makes the lambda non-invocable and the result false.
    // With a plain deduced return type the compiler would have to instantiate the body, and an
    // unknown name would then be a hard error.
    return std::is_invocable_v<Getter, const Sheet&>;
}
// Only the getter's name counts here: an entry that repeats an ancestor's name under another type
// fails the assertion too.
#define ZUN_EXPECT_NEW_VALUE(Parent, type, name, Name)                                                                 \
    static_assert(!areaSheetAnswers<Parent>([](const auto& sheet) -> decltype(sheet.name()) { return sheet.name(); }), \
                  #name " is already a value of an ancestor sheet");
// Turns one sheet row into one assertion per value: VALUES is expanded with the macro above, and
// Parent travels along as its first argument.
#define ZUN_EXPECT_NEW_VALUES(Sheet, Parent, VALUES) VALUES(ZUN_EXPECT_NEW_VALUE, Parent)
// For the ZUNKDLWHeroFormStyleSheet row Parent is ZUNKDLWStyleSheet, so listing orangeColor again
// in the hero form's values would stop the build.
ZUN_AREA_STYLE_SHEETS(ZUN_EXPECT_NEW_VALUES)
// The check itself sees inherited values.
static_assert(areaSheetAnswers<ZUNKDLWStyleSheet>([](const auto& sheet) -> decltype(sheet.colorOfBackground()) {
    return sheet.colorOfBackground();
}));
// Here the value comes from a middle sheet instead of the base. If the probe answered false for
// everything, the negated assertions above would all pass, and these two positive ones would fail.
static_assert(areaSheetAnswers<ZUNKDLWHeroFormStyleSheet>([](const auto& sheet) -> decltype(sheet.orangeColor()) {
    return sheet.orangeColor();
}));
#undef ZUN_EXPECT_NEW_VALUES
#undef ZUN_EXPECT_NEW_VALUE

class ZUNAreaStyleSheetSharing : public PlatformTest {};

TEST_F(ZUNAreaStyleSheetSharing, EverySheetHasOneSharedInstanceAnsweringBaseValuesWithTheBaseObjects) {
    const auto base = ZUNStyleSheet::currentStyleSheet();
    // Holds plain addresses, so two classes handing out the same object would collapse into one
    // entry and lower the final count.
    std::set<const void*> instances;
#define ZUN_CHECK_SHEET(Sheet, Parent, VALUES)                                                      \
    {                                                                                               \
        SCOPED_TRACE(#Sheet);                                                                       \
        const auto sheet = Sheet::currentStyleSheet();                                              \
        ASSERT_NE(sheet, nullptr);                                                                  \
        EXPECT_EQ(sheet, Sheet::currentStyleSheet());                                               \
        EXPECT_EQ(sheet, Sheet::defaultStyleSheet());                                               \
        EXPECT_EQ(sheet->colorOfBackground(), base->colorOfBackground());                           \
        EXPECT_EQ(sheet->fontOfH3(), base->fontOfH3());                                             \
        EXPECT_EQ(&sheet->lengthOfGlobalLeftRightMargin(), &base->lengthOfGlobalLeftRightMargin()); \
        EXPECT_EQ(&sheet->userHeaderTagConfig(), &base->userHeaderTagConfig());                     \
        instances.insert(sheet);                                                                    \
    }
    // Colours are handles, so equality there already means the same object. The margin and the tag
    // configuration are compared by address, since equal contents would not prove sharing. A null
    // sheet ends the whole test through ASSERT_NE, before it is dereferenced.
    ZUN_AREA_STYLE_SHEETS(ZUN_CHECK_SHEET)
#undef ZUN_CHECK_SHEET
    EXPECT_EQ(instances.size(), 33u);
    // Rules out an area class that simply returns the base sheet, which would satisfy all the
    // comparisons with base above.
    EXPECT_EQ(instances.count(base), 0u);
}

// Every value a second-level sheet inherits from its parent is the parent's
// shared object (the same storage, not an equal copy).
#define ZUN_EXPECT_PARENT_OBJECT(owner, type, name, Name) EXPECT_EQ(&child->name(), &parent->name()) << #name;

TEST_F(ZUNAreaStyleSheetSharing, SecondLevelSheetsAnswerTheirParentsValuesWithTheParentsObjects) {
    {
        const auto parent = ZUNKDLWStyleSheet::currentStyleSheet();
        auto child = ZUNKDLWHeroFormStyleSheet::currentStyleSheet();
        // The per-value macro refers to locals named child and parent, so each block has to
        // declare both. The tilde merely fills the macro's owner parameter, which its expansion
        // never uses.
        ZUN_KDLW_STYLE_SHEET_VALUES(ZUN_EXPECT_PARENT_OBJECT, ~)
        auto skill = ZUNKDLWSkillStyleSheet::currentStyleSheet();
        EXPECT_EQ(&skill->orangeColor(), &parent->orangeColor());
        EXPECT_EQ(&skill->heroClosableCellSize(), &parent->heroClosableCellSize());
    }
    {
        const auto parent = ZUNPRXEStyleSheet::currentStyleSheet();
        const auto child = ZUNPRXEGCStyleSheet::currentStyleSheet();
        ZUN_PRXE_STYLE_SHEET_VALUES(ZUN_EXPECT_PARENT_OBJECT, ~)
    }
    {
        const auto parent = ZUNVMRTStyleSheet::currentStyleSheet();
        // Typed as a pointer to the parent class so that the same variable can later hold the
        // skill sheet and the value list can be expanded a second time.
        ZUNVMRTStyleSheet* child = ZUNVMRTAttributeStyleSheet::currentStyleSheet();
        // If child were the parent object itself, every address comparison that follows would hold
        // trivially.
        EXPECT_NE(child, parent);
        ZUN_VMRT_STYLE_SHEET_VALUES(ZUN_EXPECT_PARENT_OBJECT, ~)
        child = ZUNVMRTSkillStyleSheet::currentStyleSheet();
        ZUN_VMRT_STYLE_SHEET_VALUES(ZUN_EXPECT_PARENT_OBJECT, ~)
    }
    {
        const auto parent = ZUNGameSimulatorStyleSheet::currentStyleSheet();
        const auto child = ZUNVMRTSimulatorPublishStyleSheet::currentStyleSheet();
        ZUN_GAME_SIMULATOR_STYLE_SHEET_VALUES(ZUN_EXPECT_PARENT_OBJECT, ~)
    }
}

#undef ZUN_EXPECT_PARENT_OBJECT

TEST_F(ZUNAreaStyleSheetSharing, ASecondLevelSheetAskedFirstBuildsItsParentsSharedSheet) {
    // The first request of this process goes to the second-level class.
    const auto child = ZUNPRXEGCStyleSheet::currentStyleSheet();
    // The parent is requested only after its child. Matching addresses below mean that making the
    // child used the shared parent sheet and not a private one.
    const auto parent = ZUNPRXEStyleSheet::currentStyleSheet();
    EXPECT_EQ(&child->generalCellSize(), &parent->generalCellSize());
    // Two levels up: the value passes from the base sheet through ZUNPRXEStyleSheet to the child.
    EXPECT_EQ(&child->colorOfRedTint(), &ZUNStyleSheet::currentStyleSheet()->colorOfRedTint());
}

TEST_F(ZUNAreaStyleSheetSharing, AValueWrittenThroughASharedSheetIsSeenThroughEverySheetThatInheritsIt) {
    const auto orange = UIColor::colorWithRed(1, 0.5, 0, 1);
    // The setter is inherited, so it writes to the storage of ZUNKDLWStyleSheet, which the sibling
    // skill sheet reads as well.
    ZUNKDLWHeroFormStyleSheet::currentStyleSheet()->setOrangeColor(orange);
    EXPECT_EQ(ZUNKDLWStyleSheet::currentStyleSheet()->orangeColor(), orange);
    EXPECT_EQ(ZUNKDLWSkillStyleSheet::currentStyleSheet()->orangeColor(), orange);

    const auto background = UIColor::colorWithWhite(0.5, 1);
    ZUNDiamondStyleSheet::currentStyleSheet()->setColorOfBackground(background);
    EXPECT_EQ(ZUNStyleSheet::currentStyleSheet()->colorOfBackground(), background);
    // This sheet reaches the base through ZUNVMRTStyleSheet, and within this test it is first
    // requested after the write, yet it still answers the new colour.
    EXPECT_EQ(ZUNVMRTSkillStyleSheet::currentStyleSheet()->colorOfBackground(), background);

    // An area sheet's own values stay its own: the parent does not answer them,
    // and a sibling's record is another.
    ZUNKDLWHeroFormStyleSheet::currentStyleSheet()->setHeroFormViewCellSize(1234);
    EXPECT_EQ(ZUNKDLWHeroFormStyleSheet::currentStyleSheet()->heroFormViewCellSize(), 1234);
    // Both classes list a value of this name under different parents. Addresses are compared
    // because the two sizes could be equal.
    EXPECT_NE(&ZUNVMRTSkillStyleSheet::currentStyleSheet()->sizeOfPickItemView(),
              &ZUNVMRTSimulatorPublishStyleSheet::currentStyleSheet()->sizeOfPickItemView());
}

TEST_F(ZUNAreaStyleSheetSharing, ADirectlyMadeSheetSharesNothing) {
    const auto shared = ZUNKDLWHeroFormStyleSheet::currentStyleSheet();
    ZUNKDLWHeroFormStyleSheet own;
    // The three checks cover one value from each level: the sheet's own, its parent's and the
    // base's. A directly constructed sheet has separate storage for all of them.
    EXPECT_NE(&own.heroFormViewCellSize(), &shared->heroFormViewCellSize());
    EXPECT_NE(&own.orangeColor(), &shared->orangeColor());
    EXPECT_NE(&own.colorOfBackground(), &shared->colorOfBackground());
    // Separate storage, equal number: no screen change lies between the two creations.
    EXPECT_EQ(own.heroFormViewCellSize(), shared->heroFormViewCellSize());
}

TEST_F(ZUNAreaStyleSheetSharing, SharedValuesKeepTheScreenOfTheirCreation) {
    // Must come before the first request, as a sheet computes its values when it is made. The 42
    // below would not appear if the shared sheet had been created earlier at 320 × 480, where the
    // value is 18.
    PlatformDevice::setScreen(CGSizeMake(375, 667), 2);
    const auto diamond = ZUNDiamondStyleSheet::currentStyleSheet();
    EXPECT_EQ(diamond->yToMiddleViewTop(), 42);
    PlatformDevice::setScreen(CGSizeMake(320, 480), 2);
    EXPECT_EQ(ZUNDiamondStyleSheet::currentStyleSheet()->yToMiddleViewTop(), 42);
    EXPECT_EQ(ZUNDiamondStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin(), 17);
    // A sheet made first now takes its own values from the new screen, and its
    // inherited base values from the base sheet made before.
    EXPECT_EQ(ZUNPhotoPickerStyleSheet::currentStyleSheet()->albumCellSize(), 78);
    // The two sources are visible side by side: 78 is the album cell size for a 320-point width
    // (it is 92 at 375), while the margin stays at the 17 fixed under the earlier screen.
    EXPECT_EQ(ZUNPhotoPickerStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin(), 17);
    ZUNDiamondStyleSheet own;
    // A direct instance made at the same moment gives 18, so the 42 above comes from the time of
    // creation and not from the formula.
    EXPECT_EQ(own.yToMiddleViewTop(), 18);
}

TEST(ZUNAreaStyleSheetThreads, ConcurrentFirstRequestsShareOneSheetPerClass) {
    constexpr int kThreads = 8;
    // Sized before the threads start, and each thread writes only to its own index, so no lock is
    // needed. Growing the vectors inside the threads would be a data race.
    std::vector<const void*> heroForms(kThreads), skills(kThreads), kdlwColors(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it; the vectors are
        // captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&, i] {
            const auto heroForm = ZUNKDLWHeroFormStyleSheet::currentStyleSheet();
            const auto skill = ZUNKDLWSkillStyleSheet::currentStyleSheet();
            heroForms[i] = heroForm;
            skills[i] = skill;
            // Even threads reach the parent's colour through the skill sheet, odd ones through the
            // hero form, so comparing slot 1 with slot 0 also compares the two paths.
            kdlwColors[i] = i % 2 ? &heroForm->orangeColor() : &skill->orangeColor();
        });
    }
    // The results may be read only after every thread has been joined.
    for (auto& thread : threads) thread.join();
    for (int i = 1; i < kThreads; ++i) {
        EXPECT_EQ(heroForms[i], heroForms[0]);
        EXPECT_EQ(skills[i], skills[0]);
        EXPECT_EQ(kdlwColors[i], kdlwColors[0]);
    }
    EXPECT_EQ(kdlwColors[0], &ZUNKDLWStyleSheet::currentStyleSheet()->orangeColor());
}

// Threads that first ask after the sheets exist (and after a value was written
// through one) get those very sheets, on every request, not sheets of their own.
TEST(ZUNAreaStyleSheetThreads, LaterThreadsGetTheSheetsMadeBeforeThem) {
    const auto base = ZUNStyleSheet::currentStyleSheet();
    const auto homepage = ZUNHomepageStyleSheet::currentStyleSheet();
    // The local handle keeps the colour alive, so its address can be compared after the threads
    // end.
    auto red = UIColor::redColor();
    homepage->setColorOfBackground(red);
    constexpr int kThreads = 4;
    std::vector<const void*> bases(kThreads), homepages(kThreads), colors(kThreads);
    // Starts at zero and gains one for each request that returns the same sheet as the thread's
    // first one; 100 means that none differed.
    std::vector<int> stable(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            homepages[i] = ZUNHomepageStyleSheet::currentStyleSheet();
            bases[i] = ZUNStyleSheet::currentStyleSheet();
            // Read through the base although it was written through the homepage sheet, so a
            // thread with a base sheet of its own would show a different address.
            colors[i] = ZUNStyleSheet::currentStyleSheet()->colorOfBackground().get();
            for (int read = 0; read < 100; ++read)
                stable[i] += ZUNHomepageStyleSheet::currentStyleSheet() == homepages[i];
        });
    }
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(bases[i], base);
        EXPECT_EQ(homepages[i], homepage);
        EXPECT_EQ(colors[i], red.get());
        EXPECT_EQ(stable[i], 100);
    }
}

}  // namespace
