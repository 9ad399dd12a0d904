// Any bytes as a store file, under any key, first through the file layout alone, then on disk through the
// store: nothing crashes; a file either reads as the value its layout holds or is kept aside whole; a
// value written comes back; and the layout is canonical (what parses serializes to the same bytes).
// Input: one byte n, then n bytes of key (fewer if the input ends), then the file's bytes.
#include "engine/platform/FilePreferenceStore.h"
#include "engine/platform/StoreFileFormat.h"

#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "store file: %s\n", what);
    std::abort();
}

// One scratch folder for the whole run, emptied before each input. In memory where the system has such a
// folder: the store flushes every write, and on a disk the flushes would be nearly all the run does.
const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "qv-fuzz-store-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "no scratch folder");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qv;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t keyLength =
        input.empty() ? 0 : std::min<size_t>(static_cast<uint8_t>(input[0]), input.size() - 1);
    const std::string key = input.substr(input.empty() ? 0 : 1, keyLength);
    const std::string file = input.substr(std::min(input.size(), 1 + keyLength));

    StoreFileFormat::Fault fault;
    const std::optional<std::string> parsed = StoreFileFormat::Parse(file, key, fault);
    Require(parsed.has_value() == (fault == StoreFileFormat::Fault::None),
            "a fault without a value or the reverse");
    if (parsed) Require(StoreFileFormat::Serialize(key, *parsed) == file, "the layout is not canonical");
    StoreFileFormat::Fault again;
    Require(StoreFileFormat::Parse(StoreFileFormat::Serialize(key, file), key, again) == file,
            "a value does not round-trip");
    long pid = 0;
    if (StoreFileFormat::IsTemporaryName(file, pid)) Require(pid > 0, "a temporary name without a writer");

    const std::filesystem::path& folder = Scratch();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(e.path(), ec);
    const std::filesystem::path path = folder / FilePreferenceStore::FileNameOf(key);
    { std::ofstream(path, std::ios::binary) << file; }
    // A file under a hashed long name may be another long key's: the store leaves it be and keeps off it.
    const bool othersFile =
        fault == StoreFileFormat::Fault::OtherKey && path.filename().string().find('~') != std::string::npos;
    {
        FilePreferenceStore store(folder.string());
        if (parsed) {
            Require(store.HasKey(key) && store.GetString(key) == *parsed, "a good file does not read");
        } else {
            Require(!store.HasKey(key), "a bad file reads as a value");
            if (!othersFile)
                Require(Slurp(path.string() + ".unreadable-1") == file, "a bad file is not kept aside whole");
        }
        Require(store.SetString(key, "written") != othersFile,
                "a write fails, or goes over another key's file");
    }
    if (!othersFile)
        Require(FilePreferenceStore(folder.string()).GetString(key) == "written",
                "a written value does not come back");
    return 0;
}
