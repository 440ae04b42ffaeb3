#include <fstream>
#include "PlatformTest.h"

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformSandbox.h"

class NSObjectTest : public PlatformTest {};

TEST_F(NSObjectTest, AssociatedObjectsDieWithTheirOwner) {
    static const char key = 0;
    bool destroyed = false;
    {
        auto object = std::make_shared<NSObject>();
        std::shared_ptr<int> tracked(new int(1), [&destroyed](int* p) {
            destroyed = true;
            delete p;
        });
        object->setAssociatedObject(&key, std::move(tracked));
        ASSERT_NE(object->associatedValue<std::shared_ptr<int>>(&key), nullptr);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST_F(NSObjectTest, SettingAnEmptyValueRemovesTheAssociation) {
    static const char key = 0;
    auto object = std::make_shared<NSObject>();
    object->setAssociatedObject(&key, 42);
    EXPECT_EQ(std::any_cast<int>(object->associatedObject(&key)), 42);
    object->setAssociatedObject(&key, std::any());
    EXPECT_FALSE(object->associatedObject(&key).has_value());
}

TEST_F(NSObjectTest, ReinstallWipesTheContainerButKeepsTheKeychainFolder) {
    const auto marker = PlatformSandbox::containerPath() / "Documents/marker";
    const auto kept = PlatformSandbox::keychainDirectory() / "kept";
    std::filesystem::create_directories(marker.parent_path());
    { std::ofstream(marker) << "x"; }
    { std::ofstream(kept) << "x"; }
    PlatformSandbox::simulateReinstall();
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_TRUE(std::filesystem::is_directory(PlatformSandbox::containerPath() / "Library/Caches"));
}
