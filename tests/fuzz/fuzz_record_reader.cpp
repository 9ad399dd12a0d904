// Any bytes as a stored record: the reader never crashes, never hands the game a value outside the ranges
// its laws compute with, and whatever it reads writes back to a text that reads the same, byte for byte.
#include "game/core/RecordXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "record reader: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qv;
    const RecordReadResult r = RecordXml::Read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r.IsRecord) {
        Require(!r.Error.empty(), "a text that is no record must say why");
        return 0;
    }
    DataGame read = r.Data;
    Require(read.BringIntoRange().empty(), "a value read lies outside its range");
    const std::string written = RecordXml::Write(r.Data);
    const RecordReadResult back = RecordXml::Read(written);
    Require(back.IsRecord && back.Rejected.empty() && back.Clamped.empty(),
            "a written record does not read back");
    Require(back.Data == r.Data, "a written record reads back other values");
    Require(RecordXml::Write(back.Data) == written, "writing again changes the text");
    return 0;
}
