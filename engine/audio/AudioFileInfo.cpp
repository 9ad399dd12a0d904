/*
 * Finds a sound's length and format by reading a few headers, so the cost hardly depends on how
 * long the sound is. Probe picks a reader by the first four bytes and hands it the open stream and
 * the file size. The WAV reader walks the chunks forwards and divides the data size by the frame
 * size; the Ogg reader takes the format from the first page and the length from the last. Input
 * that does not fit gives an empty result.
 */
#include "engine/audio/AudioFileInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace qv {
namespace {

// Reads a little-endian number of at most 8 bytes, whatever the host's byte order: 44 AC 00 00
// (hex) gives 68 + 172 * 256 = 44100.
uint64_t Le(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

std::optional<AudioFileInfo> ProbeWav(std::ifstream& in, uint64_t fileSize) {
    unsigned char head[12];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head + 8, "WAVE", 4) != 0)
        return std::nullopt;
    AudioFileInfo info;
    uint64_t blockAlign = 0;
    uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        unsigned char chunk[8];
        in.seekg(static_cast<std::streamoff>(pos));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        const uint64_t size = Le(chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) break;
            info.Channels = static_cast<int>(Le(fmt + 2, 2));
            info.SampleRate = static_cast<int>(Le(fmt + 4, 4));
            blockAlign = Le(fmt + 12, 2);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format has to come before the data, since the length cannot be worked out
            // without rate and frame size.
            if (info.SampleRate <= 0 || blockAlign == 0) return std::nullopt;
            const uint64_t bytes = std::min(size, fileSize - pos - 8);  // a cut file plays what it has
            // The integer division drops an incomplete last frame: 176,400 bytes in 4-byte frames
            // are 44,100 frames, 1 s at 44,100 Hz.
            info.Seconds = static_cast<double>(bytes / blockAlign) / info.SampleRate;
            return info;
        }
        // RIFF pads odd chunks to an even length, so a size of 5 moves on by 14.
        pos += 8 + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<AudioFileInfo> ProbeOgg(std::ifstream& in, uint64_t fileSize) {
    // First page: the Vorbis identification packet gives channels and rate.
    unsigned char page[27 + 255];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(page), 27)) return std::nullopt;
    // A single byte, hence at most 255, which is the room page has after the 27-byte header.
    const int segments = page[26];
    if (!in.read(reinterpret_cast<char*>(page + 27), segments)) return std::nullopt;
    unsigned char id[16];
    if (!in.read(reinterpret_cast<char*>(id), 16) || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0)
        return std::nullopt;
    AudioFileInfo info;
    info.Channels = id[11];
    info.SampleRate = static_cast<int>(Le(id + 12, 4));
    if (info.SampleRate <= 0) return std::nullopt;
    // Last page: its granule position is the stream's length in samples.
    const uint64_t tail = std::min<uint64_t>(fileSize, 65536);
    std::vector<unsigned char> buf(tail);
    in.seekg(static_cast<std::streamoff>(fileSize - tail));
    if (!in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(tail)))
        return std::nullopt;
    // Scans backwards so that the last page is met first. Starting 27 bytes before the end keeps a
    // whole page header inside buf, and i is tested for 0 before the decrement because it is
    // unsigned.
    for (size_t i = tail >= 27 ? tail - 27 : 0;; --i) {
        if (std::memcmp(&buf[i], "OggS", 4) == 0 && buf[i + 4] == 0) {
            const uint64_t granule = Le(&buf[i + 6], 8);
            // All ones means that no packet ends on this page, so the search goes on to an earlier
            // one.
            if (granule != UINT64_MAX) {
                info.Seconds = static_cast<double>(granule) / info.SampleRate;
                return info;
            }
        }
        if (i == 0) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<AudioFileInfo> AudioFileInfo::Probe(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const auto end = in.tellg();
    // Also catches a failed tellg, which gives -1.
    if (end < 28) return std::nullopt;
    const uint64_t size = static_cast<uint64_t>(end);
    in.seekg(0);
    char magic[4];
    if (!in.read(magic, 4)) return std::nullopt;
    if (std::memcmp(magic, "RIFF", 4) == 0) return ProbeWav(in, size);
    if (std::memcmp(magic, "OggS", 4) == 0) return ProbeOgg(in, size);
    return std::nullopt;
}

}  // namespace qv
