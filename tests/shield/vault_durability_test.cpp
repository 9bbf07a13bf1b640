// (Linux) A save survives a power loss: the new file's bytes reach the disk before the
// rename puts it in place, and the folder's new entry after it; and a save killed before
// its new file is complete leaves no file. Seen through the spy.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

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
    // The file is known by its inode: it may have had no name yet when it was flushed.
    size_t flushed = renamed;
    for (size_t i = 0; i < renamed; ++i) {
        if (!calls[i].directory && calls[i].inode == calls[renamed].inode) flushed = i;
    }
    const bool fileFlushedBefore = flushed < renamed;
    bool folderFlushedAfter = false;
    for (size_t i = renamed + 1; i < calls.size(); ++i) {
        folderFlushedAfter |= calls[i].directory && fs::weakly_canonical(calls[i].path) == session.parent_path();
    }
    EXPECT_TRUE(fileFlushedBefore) << temporary;
    // Where the folder's file system has unnamed files, the new file got its name only
    // once its bytes were on the disk: a save killed before that leaves nothing behind.
    const int unnamed = open(session.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0 && fileFlushedBefore) {
        close(unnamed);
        EXPECT_TRUE(calls[flushed].path.ends_with(" (deleted)")) << "flushed as " << calls[flushed].path;
    }
    EXPECT_TRUE(folderFlushedAfter) << session.parent_path();
    EXPECT_EQ(readBytes(folder.vaultPath()), "KORVENTSI_V1:4:0.25,");
}

}  // namespace
}  // namespace korven::shieldtest
