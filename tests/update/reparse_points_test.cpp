// Which folders of a path are looked at for a reparse point, through the attribute
// lookup the rule takes as a parameter (Wine cannot make a junction).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/reparse_points.h"

namespace {

using korven::platform::reachedThroughReparsePoint;

// Takes the place of the system's attribute lookup: it answers from a map and notes each path in
// the order it was asked.
struct Disk {
    std::map<std::string, DWORD> attributes;
    std::vector<std::string> asked;
    DWORD operator()(const std::string& path) {
        asked.push_back(path);
        const auto found = attributes.find(path);
        // INVALID_FILE_ATTRIBUTES has all bits set, the reparse bit among them. The rule must
        // therefore sort it out before testing bits, or every missing path would count as a
        // junction.
        return found == attributes.end() ? INVALID_FILE_ATTRIBUTES : found->second;
    }
};

TEST(ReparsePoints, AnyFolderOnTheWayOrTheFileItself) {
    const DWORD folder = FILE_ATTRIBUTE_DIRECTORY, junction = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    struct Case {
        std::map<std::string, DWORD> disk;
        std::string path;
        bool reached;
    };
    // One reparse point at any level is enough, even when the entries below it are plain or
    // missing. Forward slashes separate folders too.
    const Case cases[] = {
        {{{"C:\\A", folder}, {"C:\\A\\B", folder}, {"C:\\A\\B\\U.exe", 0}}, "C:\\A\\B\\U.exe", false},
        {{{"C:\\A", junction}, {"C:\\A\\B", folder}}, "C:\\A\\B\\U.exe", true},
        {{{"C:\\A", folder}, {"C:\\A\\B", junction}}, "C:\\A\\B\\U.exe", true},
        {{{"C:\\A", folder}, {"C:\\A\\U.exe", FILE_ATTRIBUTE_REPARSE_POINT}}, "C:\\A\\U.exe", true},
        {{{"C:/A", junction}}, "C:/A/U.exe", true},
        {{{"\\\\srv\\share\\A", junction}}, "\\\\srv\\share\\A\\U.exe", true},
        {{{"\\\\srv\\share\\A", folder}}, "\\\\srv\\share\\A\\U.exe", false},
    };
    for (const Case& c : cases) {
        Disk disk{c.disk, {}};
        EXPECT_EQ(reachedThroughReparsePoint(c.path, std::ref(disk)), c.reached) << c.path;
    }
}

TEST(ReparsePoints, EveryFolderBelowTheRootIsAsked) {
    Disk disk;
    // std::ref keeps the lookups on this object; a copy would fill its own list and leave asked
    // empty here.
    EXPECT_FALSE(reachedThroughReparsePoint("D:\\X\\Y\\U.exe", std::ref(disk)));
    EXPECT_EQ(disk.asked, (std::vector<std::string>{"D:\\X", "D:\\X\\Y", "D:\\X\\Y\\U.exe"}));
    disk.asked.clear();
    EXPECT_FALSE(reachedThroughReparsePoint("\\\\srv\\share\\X\\U.exe", std::ref(disk)));
    // For a network path the server and share together are the root, so the first question is
    // about X.
    EXPECT_EQ(disk.asked, (std::vector<std::string>{"\\\\srv\\share\\X", "\\\\srv\\share\\X\\U.exe"}));
}

}  // namespace
