// Every input of fuzz/corpus/<target>/ and fuzz/regressions/<target>/ runs
// through its target as the fuzzer ran it: none may crash, hang or leak
// (the sanitizer build shows the last two).
#include "FuzzTargets.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Returns the regular files directly inside the folder, without descending into subfolders. The
// calls take an error_code instead of throwing, so a target that has no regressions folder just
// gives an empty list.
std::vector<std::string> FilesIn(const boost::filesystem::path& folder)
{
    std::vector<std::string> files;
    boost::system::error_code error;
    if (!boost::filesystem::is_directory(folder, error))
        return files;
    for (boost::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        if (boost::filesystem::is_regular_file(it->path(), error))
            files.push_back(it->path().string());
    }
    // Directory iteration has no defined order; sorting makes runs replay in the same sequence.
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode keeps the bytes as stored, with no newline translation on Windows.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(FuzzReplay, EveryStoredInputRunsThroughItsTarget)
{
    const boost::filesystem::path root(VREL_FUZZ_DIR);
    for (const st_FuzzTarget& target : kFuzzTargets)
    {
        // Counted over both sets together: one file in either is enough, but a target with none
        // fails instead of passing without having run.
        size_t replayed = 0;
        for (const char* set : {"corpus", "regressions"})
        {
            for (const std::string& file : FilesIn(root / set / target.name))
            {
                // Adds the file's path to a failure message, since the expectation alone doesn't
                // say which input was running.
                SCOPED_TRACE(file);
                const std::string input = Read(file);
                EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(input.data()), input.size()),
                          0);
                ++replayed;
            }
        }
        EXPECT_GT(replayed, 0u) << "no stored inputs for " << target.name;
    }
}
