#pragma once
// Shared by the store tests: a fresh folder per test and a look at what lies in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace qv::test {

/// A new empty folder under the test temp dir, removed again when the fixture ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "qvstore-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::string Sub(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

/// Names of the entries directly inside `folder`.
inline std::set<std::string> Entries(const std::filesystem::path& folder) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        out.insert(e.path().filename().string());
    return out;
}

/// Entries whose name contains `mark`.
inline int CountContaining(const std::filesystem::path& folder, const std::string& mark) {
    int n = 0;
    for (const auto& name : Entries(folder))
        if (name.find(mark) != std::string::npos) ++n;
    return n;
}

/// The bytes of a file (empty when it cannot be read).
inline std::string ReadRaw(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Replaces a file with exactly `bytes`.
inline void WriteRaw(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Runs `body` and counts the lines it wrote to stderr that contain `needle`.
template <class F>
int StderrLinesWith(const std::string& needle, F&& body) {
    ::testing::internal::CaptureStderr();
    body();
    std::istringstream lines(::testing::internal::GetCapturedStderr());
    int n = 0;
    for (std::string line; std::getline(lines, line);) n += line.find(needle) != std::string::npos;
    return n;
}

}  // namespace qv::test
