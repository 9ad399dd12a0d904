/*
 * Builds sound files byte by byte in memory and writes them below a uniquely named temporary
 * directory. Wav and OggHeaders assemble their bytes and pass them to Write, which also takes
 * arbitrary content for tests of bad files. The directory lives as long as the SoundFolder object,
 * so the object has to outlast whatever reads from it.
 */
#pragma once
// A throw-away asset folder with generated sound files, for the audio tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace qv::test {

class SoundFolder {
public:
    SoundFolder() {
        // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer, and
        // the same string then holds the real path.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "qvaudio-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _root = pattern;
    }
    ~SoundFolder() {
        // The overload with an error code does not throw on a file system error, which matters
        // inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    // A copy would share the directory, and whichever object died first would delete it for the
    // other.
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;
    std::string Root() const { return _root.string(); }

    /// A mono 16-bit 44.1 kHz sine of `seconds` at `relPath` (with extension).
    void Wav(const std::string& relPath, double seconds, double hz = 440) {
        const uint32_t rate = 44100, frames = static_cast<uint32_t>(seconds * rate);
        std::string b = "RIFF";
        // WAV numbers are little-endian, so the low byte goes first whatever the host's byte
        // order.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
        };
        auto u16 = [&](uint16_t v) {
            b.push_back(char(v & 0xFF));
            b.push_back(char(v >> 8));
        };
        // The RIFF size leaves out its own first 8 bytes: 0.25 s is 11025 frames or 22050 data
        // bytes, giving 36 + 22050 = 22086.
        u32(36 + frames * 2);
        b += "WAVEfmt ";
        // Format chunk: its size, PCM, one channel, sample rate, bytes per second, bytes per
        // frame, bits per sample. A change to channels or width must be carried through all of
        // these and the data size.
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        b += "data";
        u32(frames * 2);
        for (uint32_t i = 0; i < frames; ++i)
            u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(6.283185307 * hz * i / rate))));
        Write(relPath, b);
    }

    /// The headers of an OGG Vorbis stream of `seconds` (enough for the recording device, not for decoding).
    void OggHeaders(const std::string& relPath, double seconds) {
        auto page = [](uint8_t type, uint64_t granule, const std::string& packet) {
            std::string p = "OggS";
            p.push_back(0), p.push_back(char(type));
            for (int i = 0; i < 8; ++i) p.push_back(char((granule >> (8 * i)) & 0xFF));
            p.append(12, '\0');  // serial, sequence, checksum
            // One segment with its length in a single byte, which holds for packets under 255
            // bytes; the two used here have 24 and 40.
            p.push_back(1), p.push_back(char(packet.size()));
            return p + packet;
        };
        std::string id("\x01vorbis", 7);
        id.append(4, '\0');
        id.push_back(1);
        // The explicit length keeps the zero bytes, at which a plain C string would end.
        id += std::string("\x44\xAC\0\0", 4);  // 44100
        id.append(8, '\0');
        // The last page's granule position is the total sample count, from which a reader gets the
        // length: 32 s × 44100 = 1411200.
        Write(relPath,
              page(2, 0, id) + page(4, static_cast<uint64_t>(seconds * 44100), std::string(40, 'x')));
    }

    void Write(const std::string& relPath, const std::string& bytes) {
        // relPath must be relative, since joining an absolute path would replace the root.
        const auto p = _root / relPath;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Write returns.
        std::ofstream(p, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path _root;
};

}  // namespace qv::test
