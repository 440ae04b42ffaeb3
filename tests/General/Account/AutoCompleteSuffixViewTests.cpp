#include <gtest/gtest.h>

#include "AccountTestSupport.h"
#include "General/Account/AutoCompleteSuffixView.h"
#include "General/Account/ZUNAccountDesign.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "TextTyping.h"

namespace {

const std::vector<std::string> kDomains{"lantingmail.com", "lantingmail.cn", "example.com",
                                        "sample.test",     "example.net",    "post.test"};

class RecordingSuffixDelegate : public AutoCompleteSuffixViewDelegate {
public:
    void autoCompleteSuffixViewDidSelectItemWithSuffix(AutoCompleteSuffixView&, const std::string& s) override {
        chosen.push_back(s);
    }
    std::vector<std::string> chosen;
};

class AutoCompleteSuffixViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        field = std::make_shared<UITextField>(CGRectMake(20, 100, 300, 40));
        window->addSubview(field);
    }
    template <class View>
    std::shared_ptr<View> bind(std::shared_ptr<View> view) {
        window->addSubview(view);
        field->becomeFirstResponder();
        return view;
    }
    void type(const std::string& text) {
        retypeText(*field, text);
        window->layoutIfNeeded();
    }
    std::vector<std::string> rows(const std::shared_ptr<AutoCompleteSuffixView>& view) {
        std::vector<std::string> texts;
        for (long row = 0; row < view->numberOfRowsInSection(*view, 0); ++row)
            texts.push_back(accountTestRowText(view, 0, row));
        return texts;
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITextField> field;
};

TEST_F(AutoCompleteSuffixViewTest, SuggestionsFollowTheTypedText) {
    auto view = bind(AutoCompleteSuffixView::initWithInputField(field, kDomains));
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->frame().origin.y, 140);
    EXPECT_EQ(view->frame().size.height, 33 * 6);

    struct Case {
        std::string typed;
        std::vector<std::string> shown;  // empty: the list hides
    };
    const std::vector<Case> cases{
        {"abc",
         {"abc@lantingmail.com", "abc@lantingmail.cn", "abc@example.com", "abc@sample.test", "abc@example.net",
          "abc@post.test"}},
        {"abc@",
         {"abc@lantingmail.com", "abc@lantingmail.cn", "abc@example.com", "abc@sample.test", "abc@example.net",
          "abc@post.test"}},
        {"abc@l", {"abc@lantingmail.com", "abc@lantingmail.cn"}},
        {"abc@s", {"abc@sample.test"}},
        {"abc@lantingmail.com", {}},  // the one row equals the text
        {"", {}},
        {"a@b@c", {}},
    };
    for (const auto& c : cases) {
        type(c.typed);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(view->isHidden(), c.shown.empty());
        if (!c.shown.empty()) {
            EXPECT_EQ(rows(view), c.shown);
            EXPECT_EQ(view->frame().size.height, 33.0 * static_cast<double>(c.shown.size()));
        }
    }

    // Limited height: the rows scroll inside.
    view->setMaxDisplayHeight(100);
    type("x");
    EXPECT_EQ(view->frame().size.height, 100);
}

TEST_F(AutoCompleteSuffixViewTest, ChoosingARowFillsTheFieldAndTellsTheDelegate) {
    auto view = bind(AutoCompleteSuffixView::initWithInputField(field, kDomains));
    auto delegate = std::make_shared<RecordingSuffixDelegate>();
    view->setAutoCompleteSuffixViewdelegate(delegate);
    type("ab");
    ASSERT_TRUE(accountTestTapRow(view, 0, 2));
    EXPECT_EQ(field->text(), "ab@example.com");
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(delegate->chosen, std::vector<std::string>{"ab@example.com"});

    // The list keeps under the field when the field moves.
    field->setFrame(CGRectMake(10, 200, 250, 40));
    view->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(view->frame().origin.x, 10);
    EXPECT_EQ(view->frame().origin.y, 240);
    EXPECT_EQ(view->frame().size.width, 250);
}

TEST_F(AutoCompleteSuffixViewTest, LoginVariantListsMatchingRecentAccountsFirst) {
    auto view = bind(ZUNLoginAutoCompleteSuffixView::initWithInputField(field, kDomains));
    view->recentPassmereArray = {"abc1@x.cn", "zz@y.cn", "z@example.com", "abc1@x.cn"};
    EXPECT_NEAR(view->rowHeight(), ZUNAccountDesignLength(100), 1e-9);
    type("abc");
    EXPECT_EQ(rows(view),
              (std::vector<std::string>{"abc1@x.cn", "abc@lantingmail.com", "abc@lantingmail.cn", "abc@example.com",
                                        "abc@sample.test", "abc@example.net", "abc@post.test"}));
    // A recent account equal to a generated address is listed once, on top.
    type("z");
    EXPECT_EQ(rows(view), (std::vector<std::string>{"zz@y.cn", "z@example.com", "z@lantingmail.com", "z@lantingmail.cn",
                                                    "z@sample.test", "z@example.net", "z@post.test"}));
    // Seven rows under a maximum of four rows' height.
    view->setMaxDisplayHeight(ZUNAccountDesignLength(400));
    type("z");
    EXPECT_NEAR(view->frame().size.height, ZUNAccountDesignLength(400), 1e-9);

    EXPECT_EQ(ZUNLoginAutoCompleteSuffixView::removeSpaceString(" a b\t\nc\xE3\x80\x80"
                                                                "d"),
              "abcd");
    ASSERT_TRUE(accountTestTapRow(view, 0, 0));
    EXPECT_EQ(field->text(), "zz@y.cn");
}

}  // namespace
