/*
 * Runs the resume preview screen against a fake server and a fake resume store, and then lays out
 * some resume cells on their own. The fixture's open() builds the summary record that the list
 * would hand over, puts a counting list under the preview and pushes it; loaded() waits for the
 * answer. The preview writes the fresh name, time and photo into that shared record and asks the
 * list to refresh after a load, so the tests look at the record and the counter as well as at the
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../View/RecruitmentTestWindow.h"
#include "FakeRecruitmentServer.h"
#include "FakeResumeStore.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITextField.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/View/CellTextField.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/ResumeButton.h"
#include "Sections/Recruitment/View/ResumeCells.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"
#include "Sections/Recruitment/ViewController/ResumeEditVC.h"
#include "Sections/Recruitment/ViewController/ResumePreviewVC.h"

namespace {

constexpr std::int64_t kUpdated = 1425180600000;  // 2015-03-01 11:30 in Asia/Shanghai

// Makes real PNG data, so that the served photo can be decoded. If encoding yields nothing, the
// result is empty data.
NSData photoBytes() {
    const auto png = UIImagePNGRepresentation(HRResource::createImageWithColor(UIColor::redColor()));
    return png.value_or(NSData());
}

// Stands in for the resume list: counts the refreshes it is asked for.
class CountingList : public BaseVC, public ResumeRefreshing {
public:
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

class RecruitmentResumePreviewTest : public PlatformTest {
public:
    // The host has to be set and the store installed before open() pushes the preview, whose load
    // goes to this server.
    void SetUp() override {
        PlatformTest::SetUp();
        app = showRecruitmentWindow();
        AppInfo::share()->setHost(server.host());
        AppInfo::share()->setPassport("玩家甲");
        store.install();
    }
    // Runs after each test of the fixture: a request the server rejected or a problem the store
    // noted fails the test, even when its own expectations held.
    void TearDown() override {
        EXPECT_TRUE(server.rejections().empty());
        EXPECT_EQ(store.problems(), std::vector<std::string>{});
        PlatformTest::TearDown();
    }
    // The record has just the id, the two types, the completeness and perhaps a photo, so a name
    // seen later must come from the load. The list is registered with AppInfo before the preview
    // is pushed, ready for the refresh that follows a load. An id the store doesn't know is
    // allowed and leads to a failed load.
    void open(std::int64_t recruitType, std::int64_t type, std::int64_t id, bool complete = true) {
        info = ResumeInfoObj::resumeInfoFromDictionary(
            {{"id", id}, {"recruitType", recruitType}, {"type", type}, {"isCompleted", complete}});
        info->portraintImage = presetPhoto;
        list = std::make_shared<CountingList>();
        AppInfo::share()->setResumesVC(list);
        preview = std::make_shared<ResumePreviewVC>();
        preview->info = info;
        navigation = UINavigationController::initWithRootViewController(list);
        app->mainWindow->setRootViewController(navigation);
        navigation->pushViewController(preview, false);
        runUntilIdle();
        app->mainWindow->layoutIfNeeded();
    }
    // The groups are empty until the reply has been taken in. The condition given to settle is
    // true from the start, so that call adds nothing but its own waiting for what the reply set
    // off.
    bool loaded() {
        return runUntil([&] { return preview->groups().has_value(); }) && settle([] { return true; });
    }
    NSInteger rows(NSInteger section) { return preview->tableView()->numberOfRowsInSection(section); }
    // A table only has cells for rows near the visible part, so the row is scrolled into view
    // first. This moves the table, and a cell fetched earlier may no longer be the one on screen.
    std::shared_ptr<UITableViewCell> cellAt(NSInteger row, NSInteger section) {
        const auto path = NSIndexPath::indexPathForRow(row, section);
        preview->tableView()->scrollToRowAtIndexPath(path, UITableViewScrollPositionTop, false);
        preview->tableView()->layoutIfNeeded();
        return preview->tableView()->cellForRowAtIndexPath(path);
    }
    // Counts GET requests from requestsBefore on, which lets a test with several cases leave out
    // the downloads of the earlier ones.
    std::vector<std::string> photoRequests() {
        std::vector<std::string> targets;
        const auto requests = server.server().requests();
        for (size_t i = requestsBefore; i < requests.size(); ++i) {
            if (requests[i].method == "GET") targets.push_back(requests[i].target);
        }
        return targets;
    }

    FakeRecruitmentServer server;
    FakeResumeStore store{server};
    size_t requestsBefore = 0;
    std::shared_ptr<UIImage> presetPhoto;  // the summary's photo when the preview opens
    std::shared_ptr<RecruitmentTestAppDelegate> app;
    std::shared_ptr<ResumeInfoObj> info;
    std::shared_ptr<CountingList> list;
    std::shared_ptr<ResumePreviewVC> preview;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(RecruitmentResumePreviewTest, LoadShowsTheHeadAndOnlyTheFirstGroupOpen) {
    const auto id = store.add(0, 1, Json::object(),
                              {{"resumeName", "校招简历"},
                               {"updateTime", kUpdated},
                               {"name", "李明"},
                               {"gender", 1},
                               {"resumeEducationList", Json::array({{{"major", "数学"}}, {{"major", "物理"}}})}});
    server.servePhoto(1, id, photoBytes());
    // The false marks the resume as incomplete, which the head line shows below as "不完整".
    open(0, 1, id, false);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(preview->title(), "简历详情");
    EXPECT_EQ(info->resumeName, "校招简历") << "the list's record shows the fresh name";
    EXPECT_EQ(info->updateTime, kUpdated);
    EXPECT_EQ(list->refreshes, 1);

    ASSERT_EQ(preview->tableView()->numberOfSections(), 10);
    auto head = std::dynamic_pointer_cast<ResumeBaseInfoCell>(cellAt(0, 0));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->resumeName()->text(), "校招简历");
    EXPECT_EQ(head->time()->text(), "2015-03-01 11:30");
    EXPECT_EQ(head->completed()->text(), "校招 | 非美术 | 不完整");
    EXPECT_EQ(preview->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height, 84);
    // The photo arrives after the groups and is stored in the record, so it needs a wait of its
    // own. The head cell then has to show that same image object.
    ASSERT_TRUE(runUntil([&] { return info->portraintImage != nullptr; }));
    EXPECT_EQ(photoRequests(),
              (std::vector<std::string>{"/appPortals/resume/getPhoto?type=1&id=" + std::to_string(id)}));
    EXPECT_EQ(head->portrait()->image(), info->portraintImage);

    // Section 0 is the head and sections 1 to 9 are the groups. An open group has a header row
    // plus its fields, here 1 + 14, and a closed one just the header.
    EXPECT_EQ(rows(1), 14 + 1) << "基本信息 open";
    auto header = std::dynamic_pointer_cast<GroupHeaderCell>(cellAt(0, 1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->textLabel()->text(), "基本信息");
    // The button is selected while its group is closed and not selected while it is open, the
    // reverse of what one might expect.
    EXPECT_FALSE(header->disclosureBtn()->isSelected());
    EXPECT_EQ(header->disclosureBtn()->tag(), 1001);
    for (NSInteger section = 2; section <= 9; ++section) EXPECT_EQ(rows(section), 1) << section;

    // 教育经历: two entries, a separator between; a header tap and a button tap do the same.
    preview->tableView()->delegate()->didSelectRowAtIndexPath(*preview->tableView(),
                                                              NSIndexPath::indexPathForRow(0, 2));
    // Two entries of 8 fields, one separator and the header make 18 rows. The header is row 0, the
    // first entry takes rows 1 to 8, the separator row 9 and the second entry rows 10 to 17, so
    // the major, fifth in an entry, is at rows 5 and 14.
    ASSERT_EQ(rows(2), 8 * 2 + 1 + 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<SeparatorCell>(cellAt(9, 2)));
    auto major = std::dynamic_pointer_cast<LabelCell>(cellAt(5, 2));
    ASSERT_TRUE(major);
    EXPECT_EQ(major->field()->textValue, "数学");
    auto educationHeader = std::dynamic_pointer_cast<GroupHeaderCell>(cellAt(0, 2));
    ASSERT_TRUE(educationHeader);
    preview->onTouchDisclosureButton(educationHeader->disclosureBtn());
    EXPECT_EQ(rows(2), 1);
    EXPECT_TRUE(educationHeader->disclosureBtn()->isSelected());
    preview->onTouchDisclosureButton(educationHeader->disclosureBtn());
    ASSERT_EQ(rows(2), 18);
    major = std::dynamic_pointer_cast<LabelCell>(cellAt(9 + 5, 2));
    ASSERT_TRUE(major);
    EXPECT_EQ(major->field()->textValue, "物理") << "the rows come back in their order";

    // An empty group: one no-data row, 100 high.
    auto works = std::dynamic_pointer_cast<GroupHeaderCell>(cellAt(0, 3));
    ASSERT_TRUE(works);
    preview->onTouchDisclosureButton(works->disclosureBtn());
    ASSERT_EQ(rows(3), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<NoDataCell>(cellAt(1, 3)));
    EXPECT_EQ(preview->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 3)).size.height, 100);

    // A reload collapses every group but the first again and downloads no second photo.
    preview->refresh();
    // The list's second refresh tells that the reload has been answered. Waiting for groups()
    // would not do, since they may still hold the first load's value.
    ASSERT_TRUE(runUntil([&] { return list->refreshes == 2; }));
    EXPECT_TRUE(settle([] { return true; }));
    EXPECT_EQ(rows(2), 1);
    EXPECT_EQ(photoRequests().size(), 1u);
}

// Recruit type 1 with type 1 takes its photo from the file service, by the photo's id and md5; the
// other kinds tested ask getPhoto by type and resume id. A photo already in the record spares the
// getPhoto download (0/2 preset), but not the one from the file service (1/1 preset), where the
// new photo replaces it.
TEST_F(RecruitmentResumePreviewTest, PhotosComeFromTheirServiceOrShowTheDefault) {
    struct Case {
        std::int64_t recruitType, type;
        bool served;
        const char* expectedPath;  // null: no download
        bool preset = false;       // the summary already holds a photo
    };
    auto files = server.fileURL("");
    files.pop_back();  // without its closing "/"
    BaseData::share()->fielUrl = files;
    // The id "p&q" must go out as p%26q and the md5 "ab=" as ab%3D; an unescaped & would end the
    // id parameter in the middle.
    const Case cases[] = {
        {1, 1, true, "/files/file/attach/getImage.html?id=p%26q&md5=ab%3D"},
        {1, 1, false, "/files/file/attach/getImage.html?id=p%26q&md5=ab%3D"},
        {1, 2, false, "/appPortals/resume/getPhoto?type=2&id="},
        {0, 2, true, "/appPortals/resume/getPhoto?type=2&id="},
        {0, 2, true, nullptr, true},
        {1, 1, true, "/files/file/attach/getImage.html?id=p%26q&md5=ab%3D", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recruitType << "/" << c.type << (c.served ? " served" : "")
                                        << (c.preset ? " preset" : ""));
        requestsBefore = server.server().requests().size();
        const auto id = store.add(c.recruitType, c.type, Json::object(),
                                  {{"resumeName", "简历"}, {"photo", {{"id", "p&q"}, {"md5", "ab="}}}});
        // The file route is set anew in each case, so a photo served earlier doesn't linger. When
        // not served, it answers with two bytes that are no image although they are labelled as
        // PNG, so the fallback has to come from failed decoding. For getPhoto it is enough that
        // nothing is registered under the new id.
        if (c.served) {
            server.servePhoto(c.type, id, photoBytes());
            server.serveFile("file/attach/getImage.html", photoBytes(), "image/png");
        } else {
            server.serveFile("file/attach/getImage.html", NSData{'n', 'o'}, "image/png");
        }
        const auto preset = c.preset ? HRResource::createImageWithColor(UIColor::greenColor()) : nullptr;
        presetPhoto = preset;
        open(c.recruitType, c.type, id);
        ASSERT_TRUE(loaded());
        cellAt(0, 0);
        // That no download happens can't be waited for, so pending work is run to its end first.
        // The preset image must still be the same object.
        if (!c.expectedPath) {
            runUntilIdle();
            EXPECT_TRUE(photoRequests().empty());
            EXPECT_EQ(info->portraintImage, preset);
            continue;
        }
        // A request alone is not enough, because the image is set after the answer. Without a
        // preset this waits for a first image, with one for its replacement.
        ASSERT_TRUE(runUntil([&] { return !photoRequests().empty() && info->portraintImage != preset; }));
        std::string expected = c.expectedPath;
        // Paths ending in "id=" get the id that the store assigned in this case. The file service
        // paths end in "%3D" and stay as they are.
        if (expected.back() == '=') expected += std::to_string(id);
        EXPECT_EQ(photoRequests(), std::vector<std::string>{expected});
        // The comparison is between image objects, not pixels: the preview must hold the very
        // object that imageNamed returns for the default portrait.
        const auto fallback = UIImage::imageNamed("defaultPortrait");
        ASSERT_TRUE(fallback);
        if (c.served) {
            EXPECT_NE(info->portraintImage, fallback);
        } else {
            EXPECT_EQ(info->portraintImage, fallback);
        }
    }
}

// The first set of fields is the short form that the edit screen reads and saves, the second the
// full resume that the preview shows. The names differ between them: the sex is "sex" in one and
// "gender" in the other.
TEST_F(RecruitmentResumePreviewTest, EditOpensTheMatchingFormAndASaveReloadsThePreview) {
    const auto id = store.add(1, 1,
                              {{"resumeName", "社招简历"},
                               {"name", "李明"},
                               {"sex", 2},
                               {"birthDate", 647971200000},
                               {"papersType", 1},
                               {"papersNumber", "E1"},
                               {"email", "a@lantingmail.com"},
                               {"mobilePhone", "13800000000"},
                               {"highSchool", "大学"},
                               {"highDegreeStr", 8},
                               {"eduMajors", "数学"},
                               {"companyName", ""}},
                              {{"resumeName", "社招简历"}, {"gender", 2}});
    // The form's choices for paper type and education need entries with the values 1 and 8, the
    // ones stored in papersType and highDegreeStr above.
    BaseData::share()->paperTypes = {ListItemObj::itemWithTitle("身份证", 1, "")};
    BaseData::share()->eduLevels = {ListItemObj::itemWithTitle("本科", 8, "")};
    open(1, 1, id);
    ASSERT_TRUE(loaded());
    info->resumeName = "列表里的名字";
    ASSERT_TRUE(PlatformTouchSimulator::tap(preview->editButton()));
    ASSERT_TRUE(runUntil([&] { return navigation->topViewController() != preview; }));
    runUntilIdle();
    auto form = std::dynamic_pointer_cast<SocialOthersEditVC>(navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->resumeId, id);
    EXPECT_FALSE(form->isCreation);
    // The form holds the preview weakly, so it doesn't keep it alive; the navigation stack does.
    EXPECT_EQ(form->previewVC.lock(), preview);
    EXPECT_EQ(form->groups.at(0)->fields.at(2)->intergerValue, 2) << "sex read from the short form";
    EXPECT_EQ(form->groups.at(0)->fields.at(3)->longlongValue, 647971200000);
    // The first load has already refreshed the list, so the save is recognised by a count above
    // this one.
    const auto loadsBefore = list->refreshes;
    ASSERT_TRUE(PlatformTouchSimulator::tap(form->commitButton()));
    ASSERT_TRUE(runUntil([&] { return list->refreshes > loadsBefore; })) << "the preview reloads, then the list";
    EXPECT_TRUE(settle([] { return true; }));
    advance(1);
    // A refused save would show up as a tip, and putting its text into the failure tells why the
    // form did not close.
    if (auto tip = HRTipsView::current()) ADD_FAILURE() << tip->tips();
    EXPECT_EQ(navigation->topViewController(), preview);
    // The millisecond value is 16:00 UTC on 14 July 1990, which is already 15 July in
    // Asia/Shanghai. The date is saved as text for the local day; formatting it in UTC would give
    // the 14th.
    EXPECT_EQ(store.resumes().at(id).mini.value("birthDate", Json()), "1990-07-15");
}

// No resume was added, so id 999 is unknown. The groups stay unset, and the table then has no
// sections at all, not even the head, instead of the 10 of a loaded resume.
TEST_F(RecruitmentResumePreviewTest, AFailedLoadShowsTheMessageAndKeepsTheScreenEmpty) {
    open(0, 2, 999);
    ASSERT_TRUE(runUntil([] { return HRTipsView::current() != nullptr; }));
    EXPECT_EQ(HRTipsView::current()->tips(), "简历不存在");
    EXPECT_EQ(HRTipsView::current()->type(), 3);
    EXPECT_FALSE(preview->groups());
    EXPECT_EQ(preview->tableView()->numberOfSections(), 0);
}

// MARK: cells

TEST_F(RecruitmentResumePreviewTest, PersonAndAttachmentCellsLayOutAsTold) {
    auto head = std::make_shared<ResumeBaseInfoCell>(UITableViewCellStyleDefault, "h");
    head->setFrame(CGRectMake(0, 0, 320, 84));
    head->layoutIfNeeded();
    // A radius of 27.5 is half of 55, which makes the portrait a circle. It ends at 20 + 55 = 75;
    // the labels start 18 further on at 93 and, 209 wide, end at 302, which leaves 18 on the right
    // of the 320 wide cell.
    EXPECT_EQ(head->portrait()->frame(), CGRectMake(20, 14, 55, 55));
    EXPECT_EQ(head->portrait()->layer()->cornerRadius(), 27.5);
    EXPECT_EQ(head->portrait()->layer()->borderWidth(), AppInfo::share()->borderWidth());
    for (const auto& label : {head->resumeName(), head->time(), head->completed()}) {
        EXPECT_EQ(label->frame().size.width, 209);
        EXPECT_EQ(label->frame().origin.x, 93);
    }

    auto attachment = std::make_shared<AppendixCell>(UITableViewCellStyleDefault, "a");
    auto field = std::make_shared<FieldObj>();
    field->textValue = "作品集.pdf";
    attachment->setField(field);
    EXPECT_EQ(attachment->textLabel()->text(), "作品集.pdf");
    EXPECT_EQ(attachment->textLabel()->numberOfLines(), 0);
    // Setting an empty field on the same cell must clear the old file name, as happens when a
    // table reuses a cell for another row.
    attachment->setField(std::make_shared<FieldObj>());
    EXPECT_EQ(attachment->textLabel()->text(), "");

    auto getResumes = std::make_shared<GetResumesCell>(UITableViewCellStyleDefault, "g");
    getResumes->setFrame(CGRectMake(0, 0, 375, 44));
    getResumes->layoutIfNeeded();
    // The button keeps 10 from the right edge, 375 - 10 - 85 = 280, and is centred in the height,
    // (44 - 25) / 2 = 9.5.
    EXPECT_EQ(getResumes->btn()->frame(), CGRectMake(280, 9.5, 85, 25));
    EXPECT_EQ(getResumes->btn()->currentTitle(), "获取简历");

    auto social = std::make_shared<SocialArtPersonalInfoCell>(UITableViewCellStyleDefault, "s");
    social->setFrame(CGRectMake(0, 0, 320, 320));
    social->layoutIfNeeded();
    ASSERT_EQ(social->captions().size(), 9u);
    // The caption spans 70 to 100 and the button 74 to 96, so both are centred on 85. The controls
    // start at 90, 5 after the caption's right edge, and the company field reaches 310, 10 short
    // of the cell's edge.
    EXPECT_EQ(social->captions()[1]->frame(), CGRectMake(10, 70, 75, 30));
    EXPECT_EQ(social->sexBtn->frame(), CGRectMake(90, 74, 91, 22));
    EXPECT_EQ(social->companyTf->frame(), CGRectMake(90, 284, 220, 22));
    EXPECT_EQ(social->captions()[8]->textAlignment(), NSTextAlignmentRight);

    auto campus = std::make_shared<ArtCampusPersonalInfoCell>(UITableViewCellStyleDefault, "c");
    // The test supplies these three controls itself, and setEditable is then checked on them
    // alone.
    campus->nameTf = std::make_shared<UITextField>();
    campus->majorTf = std::make_shared<UITextField>();
    campus->sexBtn = std::make_shared<UIButton>(UIButtonTypeCustom);
    // False comes first and true second, so the loop shows that a cell locked once can be opened
    // for editing again.
    for (const bool editable : {false, true}) {
        campus->setEditable(editable);
        EXPECT_EQ(campus->nameTf->isEnabled(), editable);
        EXPECT_EQ(campus->majorTf->borderStyle(), editable ? UITextBorderStyle::RoundedRect : UITextBorderStyle::None);
        EXPECT_EQ(campus->sexBtn->isEnabled(), editable);
        EXPECT_TRUE(campus->sexBtn->titleColorForState(UIControlStateNormal)
                        ->isEqual(*(editable ? UIColor::colorWithRed(0, 122.0 / 255.0, 1, 1) : UIColor::blackColor())));
    }
}

}  // namespace
