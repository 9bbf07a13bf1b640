// (Linux) A save survives a power loss: the new file's bytes reach the disk before the
// rename puts it in place, and the folder's new entry after it. Seen through the spy.
#include <gtest/gtest.h>

#include <filesystem>

#include "libc_spy.h"
#include "shield/crash_vault.h"
#include "shield_support.h"

namespace korven::shieldtest {
namespace {
namespace fs = std::filesystem;

TEST(VaultDurability, FlushesTheNewFileBeforeTheRenameAndTheFolderAfterIt) {
    TempUserFolder folder;
    ASSERT_TRUE(writeSessionFile("KorvenTransientShaper", "KORVENTSI_V1:0:0.5,"));  // folders now exist
    spy::takeFileCalls();
    ASSERT_TRUE(writeSessionFile("KorvenTransientShaper", "KORVENTSI_V1:4:0.25,"));
    const std::vector<spy::FileCall> calls = spy::takeFileCalls();

    const fs::path session = fs::canonical(folder.vaultPath());
    size_t renamed = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "rename" && fs::weakly_canonical(calls[i].to) == session) renamed = i;
    }
    ASSERT_LT(renamed, calls.size()) << "no rename onto the session file";
    const fs::path temporary = fs::weakly_canonical(calls[renamed].path);
    bool fileFlushedBefore = false;
    for (size_t i = 0; i < renamed; ++i) {
        fileFlushedBefore |= !calls[i].directory && fs::weakly_canonical(calls[i].path) == temporary;
    }
    bool folderFlushedAfter = false;
    for (size_t i = renamed + 1; i < calls.size(); ++i) {
        folderFlushedAfter |= calls[i].directory && fs::weakly_canonical(calls[i].path) == session.parent_path();
    }
    EXPECT_TRUE(fileFlushedBefore) << temporary;
    EXPECT_TRUE(folderFlushedAfter) << session.parent_path();
    EXPECT_EQ(readBytes(folder.vaultPath()), "KORVENTSI_V1:4:0.25,");
}

}  // namespace
}  // namespace korven::shieldtest
