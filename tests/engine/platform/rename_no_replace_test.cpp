/*
 * Holds two ways of renaming inside an open folder to one contract: a free target name takes the
 * file, an existing one gives EEXIST with both files untouched, and a missing source gives ENOENT.
 * Each way runs in its own scratch folder, and contents are read back as well as names.
 */
#include "engine/platform/RenameNoReplace.h"
#include "store_test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace qv {
namespace {

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both ways must move to a free name and leave an existing one alone, whichever the platform uses.
TEST(RenameNoReplace, MovesToAFreeNameAndNeverReplaces) {
    using Rename = int (*)(int, const char*, const char*);
    for (Rename rename : {&RenameNoReplace, &RenameNoReplaceByLink}) {
        test::ScratchFolder dir;
        std::ofstream(dir.Sub("a")) << "A";
        std::ofstream(dir.Sub("b")) << "B";
        const int fd = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0);

        // Cleared first, so the EEXIST checked below can only come from this call.
        errno = 0;
        EXPECT_EQ(rename(fd, "a", "b"), -1);
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(Slurp(dir.Sub("a")), "A");
        EXPECT_EQ(Slurp(dir.Sub("b")), "B");

        EXPECT_EQ(rename(fd, "a", "c"), 0);
        EXPECT_EQ(test::Entries(dir.Path()), (std::set<std::string>{"b", "c"}));
        EXPECT_EQ(Slurp(dir.Sub("c")), "A");

        EXPECT_EQ(rename(fd, "missing", "d"), -1);
        EXPECT_EQ(errno, ENOENT);
        ::close(fd);
    }
}

}  // namespace
}  // namespace qv
