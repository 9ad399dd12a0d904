/*
 * Turns an input recording into a compact byte string and back, and moves that string to and from
 * disk. Frames are stored as differences from the frame before, behind a byte of flags, so writer
 * and reader must walk them in the same order from the same default frame. Decoding checks magic,
 * version and checksum before it reads the remaining fields, and a failure yields no recording but
 * a message in the error string. Saving goes through a temporary file that is renamed onto the
 * target.
 */
#include "engine/platform/InputRecording.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace qv {
namespace {

constexpr char MAGIC[8] = {'Q', 'V', 'I', 'N', 'P', 'U', 'T', '\n'};
constexpr size_t HEADER_BYTES = sizeof MAGIC + 2;  // magic, format version
constexpr size_t CHECKSUM_BYTES = 8;

constexpr int KEY_COUNT = static_cast<int>(Key::Count);
// Version 1 files knew the first four keys, in the same order.
constexpr int KEY_COUNT_V1 = 4;
// The key mask's top bits carry the held fire control and a change of the held steering.
constexpr uint32_t FIRE_HELD_BIT = 1u << 31;
constexpr uint32_t STEERING_BIT = 1u << 30;  // f32 steering (-1 … 1) follows the mask
static_assert(KEY_COUNT <= 30, "keys share one 32-bit mask per frame with two flags");

// Per-frame flags: what the frame holds and which values follow it.
enum FrameFlag : uint8_t {
    HELD = 1 << 0,
    QUIT = 1 << 1,
    FOCUS_LOST = 1 << 2,
    FOCUS_GAINED = 1 << 3,
    POSITION = 1 << 4,  // x, y follow (they differ from the previous frame's)
    DELTA = 1 << 5,     // dt follows (it differs from the previous frame's)
    SCREEN = 1 << 6,    // width, height follow
    KEYS = 1 << 7,      // a key mask follows
};
// Header flags.
enum HeaderFlag : uint8_t { RECORDED_HEADLESS = 1 << 0, HAS_RECORD = 1 << 1, CUT_SHORT = 1 << 2 };

// 64-bit FNV-1a; the multiplication is meant to wrap modulo 2^64. Both constants belong to the
// file format, since changing either makes existing files fail their checksum.
uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Comparing bits instead of values keeps playback exact: +0 and -0 count as different, and a NaN
// equals itself, neither of which holds for ==.
uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

class Writer {
public:
    template <class T>
    void Put(T v) {
        static_assert(std::is_integral_v<T>);
        using U = std::make_unsigned_t<T>;
        // The lowest byte goes first whatever the machine's own order, so a 16-bit 0x0102 is
        // stored as 02 01. The width comes from T, which makes the argument's type part of the
        // format.
        U u = static_cast<U>(v);
        for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
    }
    void PutFloat(float f) { Put(FloatBits(f)); }
    void PutBytes(std::string_view s) { out.append(s); }
    std::string out;
};

/// Reads little-endian values; any read past the end marks the reader failed and returns zeros.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _b(bytes) {}
    template <class T>
    T Get() {
        static_assert(std::is_integral_v<T>);
        using U = std::make_unsigned_t<T>;
        if (!Need(sizeof(T))) return 0;
        U u = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<U>(static_cast<unsigned char>(_b[_at + i])) << (8 * i);
        _at += sizeof(T);
        return static_cast<T>(u);
    }
    float GetFloat() {
        uint32_t u = Get<uint32_t>();
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    std::string GetBytes(size_t n) {
        if (!Need(n)) return {};
        std::string s(_b.substr(_at, n));
        _at += n;
        return s;
    }
    size_t Left() const { return _b.size() - _at; }
    bool ok = true;

private:
    bool Need(size_t n) {
        // Comparing with what is left avoids a sum that could overflow. Once ok is false it stays
        // false, so a caller may read a run of fields and test it once at the end.
        if (!ok || Left() < n) ok = false;
        return ok;
    }
    std::string_view _b;
    size_t _at = 0;
};

bool Finite(float f, float limit) { return std::isfinite(f) && std::fabs(f) <= limit; }
bool ScreenSize(int w, int h) { return w > 0 && h > 0 && w <= 16384 && h <= 16384; }

// Every field of InputFrame is written by WriteFrame and read by ReadFrame. The structured bindings below
// stop compiling when a field is added or removed: give the new field a place in the frame layout, raise
// FORMAT_VERSION and describe it in docs/replay-format.md before fixing the binding.
void WriteFrame(Writer& w, const RecordedFrame& frame, RecordedFrame& previous) {
    const auto& [held, position, keysDown, quit, focusLost, focusGained, screenWidth, screenHeight, moveAxis,
                 fireHeld] = frame.input;
    uint32_t keys = 0;
    for (int k = 0; k < KEY_COUNT; ++k)
        if (keysDown[k]) keys |= 1u << k;
    // Steering is stored only when it changes, including a change back to 0. Its bit makes the
    // mask non-zero, which forces the mask out and tells the reader that a float follows. If
    // steering alone moves from 0 to 0.5, the frame takes 9 bytes: flags, mask 0x40000000 and the
    // float.
    const bool steered = FloatBits(moveAxis) != FloatBits(previous.input.moveAxis);
    if (fireHeld) keys |= FIRE_HELD_BIT;
    if (steered) keys |= STEERING_BIT;
    const bool moved = FloatBits(position.x) != FloatBits(previous.input.pointerPosition.x) ||
                       FloatBits(position.y) != FloatBits(previous.input.pointerPosition.y);
    const bool newDt = FloatBits(frame.dt) != FloatBits(previous.dt);
    // Sizes are not compared with the previous frame: 0 by 0 means that this frame brings none,
    // and ReadFrame restores it as such.
    const bool screen = screenWidth != 0 || screenHeight != 0;
    uint8_t flags = (held ? HELD : 0) | (quit ? QUIT : 0) | (focusLost ? FOCUS_LOST : 0) |
                    (focusGained ? FOCUS_GAINED : 0) | (moved ? POSITION : 0) | (newDt ? DELTA : 0) |
                    (screen ? SCREEN : 0) | (keys ? KEYS : 0);
    // The order from here on is the layout ReadFrame expects. A frame with nothing held and
    // nothing changed is this one zero byte.
    w.Put(flags);
    if (moved) {
        w.PutFloat(position.x);
        w.PutFloat(position.y);
    }
    if (newDt) w.PutFloat(frame.dt);
    if (screen) {
        w.Put<int32_t>(screenWidth);
        w.Put<int32_t>(screenHeight);
    }
    if (keys) w.Put(keys);
    if (steered) w.PutFloat(moveAxis);
    previous = frame;
}

// Returns false with an empty error when the bytes run out and with a message when a value is out
// of range; DecodeRecording tells the two apart that way. The error string must therefore be empty
// on entry.
bool ReadFrame(Reader& r, RecordedFrame& frame, const RecordedFrame& previous, int keyCount,
               std::string& error) {
    auto& [held, position, keysDown, quit, focusLost, focusGained, screenWidth, screenHeight, moveAxis,
           fireHeld] = frame.input;
    const uint8_t flags = r.Get<uint8_t>();
    held = flags & HELD;
    quit = flags & QUIT;
    focusLost = flags & FOCUS_LOST;
    focusGained = flags & FOCUS_GAINED;
    // Position, frame time and steering carry over from the previous frame unless a flag says they
    // follow.
    position = previous.input.pointerPosition;
    frame.dt = previous.dt;
    if (flags & POSITION) {
        position.x = r.GetFloat();
        position.y = r.GetFloat();
    }
    if (flags & DELTA) frame.dt = r.GetFloat();
    screenWidth = screenHeight = 0;
    if (flags & SCREEN) {
        screenWidth = r.Get<int32_t>();
        screenHeight = r.Get<int32_t>();
    }
    const uint32_t mask = (flags & KEYS) ? r.Get<uint32_t>() : 0;
    // The two flag bits are removed so that the range check below sees key bits alone. With 4
    // keys, a mask of 0x10 shifted right by 4 leaves 1 and is refused.
    const uint32_t keys = mask & ~(FIRE_HELD_BIT | STEERING_BIT);
    for (int k = 0; k < KEY_COUNT; ++k) keysDown[k] = keys & (1u << k);
    fireHeld = mask & FIRE_HELD_BIT;
    moveAxis = (mask & STEERING_BIT) ? r.GetFloat() : previous.input.moveAxis;
    // Must come before the range checks: a read past the end returns zeros, which could pass them.
    if (!r.ok) return false;
    // Frame time and steering are tested as negated ranges because every ordered comparison with a
    // NaN is false, so a NaN is refused as well.
    if (!Finite(position.x, 1e6f) || !Finite(position.y, 1e6f))
        error = "damaged: a pointer position is not a number";
    else if (!(frame.dt >= 0 && frame.dt <= 3600))
        error = "damaged: a frame time is out of range";
    else if ((flags & SCREEN) && !ScreenSize(screenWidth, screenHeight))
        error = "damaged: a screen size is out of range";
    else if (keys >> keyCount)
        error = "damaged: a key this build does not have";
    else if (!(moveAxis >= -1.f && moveAxis <= 1.f))
        error = "damaged: a steering value is out of range";
    return error.empty();
}

}  // namespace

std::string EncodeRecording(const InputRecording& rec) {
    Writer w;
    w.PutBytes(std::string_view(MAGIC, sizeof MAGIC));
    w.Put(InputRecording::FORMAT_VERSION);
    // Cut to the longest name DecodeRecording accepts; a longer one would make the file
    // unreadable.
    const std::string_view build = std::string_view(rec.buildId).substr(0, InputRecording::MAX_BUILD_ID);
    w.Put(static_cast<uint16_t>(build.size()));
    w.PutBytes(build);
    // Put takes its width from the field's type, so the seed and the start ticks must stay 64 bits
    // wide to match the reads in DecodeRecording.
    w.Put(rec.seed);
    w.Put(rec.clockStartTicks);
    w.Put<int32_t>(rec.screenWidth);
    w.Put<int32_t>(rec.screenHeight);
    w.Put<uint8_t>((rec.headless ? RECORDED_HEADLESS : 0) | (rec.startRecord ? HAS_RECORD : 0) |
                   (rec.cutShort ? CUT_SHORT : 0));
    // Presence has its own header flag, so an empty starting record (length 0) stays distinct from
    // none at all.
    if (rec.startRecord) {
        w.Put(static_cast<uint32_t>(rec.startRecord->size()));
        w.PutBytes(*rec.startRecord);
    }
    w.Put<uint8_t>(KEY_COUNT);
    w.Put(static_cast<uint32_t>(rec.frames.size()));
    // DecodeRecording starts from the same default frame. Changing the defaults of RecordedFrame
    // would change what the first frames of existing files mean.
    RecordedFrame previous;
    for (const RecordedFrame& f : rec.frames) WriteFrame(w, f, previous);
    w.Put(rec.finalHash);
    // Has to be the last thing written: it covers every byte before it, magic and version
    // included.
    w.Put(Fnv1a(w.out));
    // The string is a member of a local, so without the move it would be copied.
    return std::move(w.out);
}

std::optional<InputRecording> DecodeRecording(std::string_view bytes, std::string_view expectedBuild,
                                              std::string& error) {
    error.clear();
    if (bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
        error = "not a Quorvane input recording";
        return std::nullopt;
    }
    Reader head(bytes.substr(sizeof MAGIC));
    const uint16_t version = head.Get<uint16_t>();
    // At least 18 bytes are needed (8 magic, 2 version, 8 checksum). This keeps the subtraction
    // and the substr calls below within range.
    if (!head.ok || bytes.size() < HEADER_BYTES + CHECKSUM_BYTES) {
        error = "damaged: the file ends inside its header";
        return std::nullopt;
    }
    // Tested ahead of the checksum, so a file in another format is reported by its version number
    // and not as damaged.
    if (version < InputRecording::OLDEST_READ_VERSION || version > InputRecording::FORMAT_VERSION) {
        error = "written in recording format " + std::to_string(version) + "; this build reads formats " +
                std::to_string(InputRecording::OLDEST_READ_VERSION) + " to " +
                std::to_string(InputRecording::FORMAT_VERSION);
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - CHECKSUM_BYTES);
    Reader sum(bytes.substr(body.size()));
    if (sum.Get<uint64_t>() != Fnv1a(body)) {
        error = "damaged: its checksum does not match (cut short or altered)";
        return std::nullopt;
    }

    Reader r(body.substr(HEADER_BYTES));
    InputRecording rec;
    const uint16_t buildLength = r.Get<uint16_t>();
    if (buildLength > InputRecording::MAX_BUILD_ID) {
        error = "damaged: the build name is too long";
        return std::nullopt;
    }
    rec.buildId = r.GetBytes(buildLength);
    // The ok test keeps a name cut off by the end of the data from being reported as another
    // build. An empty expectedBuild accepts a recording of any build.
    if (r.ok && !expectedBuild.empty() && rec.buildId != expectedBuild) {
        error = "recorded by build " + rec.buildId + ", this is build " + std::string(expectedBuild) +
                "; a recording plays back only on the build that made it";
        return std::nullopt;
    }
    rec.seed = r.Get<uint64_t>();
    rec.clockStartTicks = r.Get<int64_t>();
    rec.screenWidth = r.Get<int32_t>();
    rec.screenHeight = r.Get<int32_t>();
    const uint8_t flags = r.Get<uint8_t>();
    rec.headless = flags & RECORDED_HEADLESS;
    rec.cutShort = flags & CUT_SHORT;
    if (flags & HAS_RECORD) {
        const uint32_t length = r.Get<uint32_t>();
        if (length > InputRecording::MAX_RECORD_BYTES || length > r.Left()) {
            error = "damaged: the starting record's length is out of range";
            return std::nullopt;
        }
        rec.startRecord = r.GetBytes(length);
    }
    const uint8_t keyCount = r.Get<uint8_t>();
    const uint32_t frameCount = r.Get<uint32_t>();
    // Tested before the values are judged, since failed reads have left zeros in them.
    if (!r.ok) {
        error = "damaged: the file ends inside its header";
        return std::nullopt;
    }
    if (flags & ~(RECORDED_HEADLESS | HAS_RECORD | CUT_SHORT))
        error = "damaged: unknown header flags";
    else if (!ScreenSize(rec.screenWidth, rec.screenHeight))
        error = "damaged: the screen size is out of range";
    else if (keyCount != (version == 1 ? KEY_COUNT_V1 : KEY_COUNT))
        error = "recorded with " + std::to_string(keyCount) + " keys; this build has " +
                std::to_string(KEY_COUNT);
    else if (frameCount > r.Left())
        error = "damaged: more frames than the file holds";  // a frame takes a byte at least
    if (!error.empty()) return std::nullopt;

    // The count was just checked against the bytes left, so a damaged count cannot ask for more
    // frames than the file has bytes.
    rec.frames.resize(frameCount);
    RecordedFrame previous;
    for (uint32_t i = 0; i < frameCount; ++i) {
        if (!ReadFrame(r, rec.frames[i], previous, keyCount, error)) {
            if (error.empty())
                error = "damaged: the file ends inside frame " + std::to_string(i + 1);
            else
                error += " (frame " + std::to_string(i + 1) + ")";
            return std::nullopt;
        }
        previous = rec.frames[i];
    }
    rec.finalHash = r.Get<uint64_t>();
    // The closing hash must use up the body exactly; leftover bytes mean that the frame data was
    // not read as it was written.
    if (!r.ok || r.Left() != 0) {
        error =
            r.ok ? "damaged: bytes after the last frame" : "damaged: the file ends before its closing hash";
        return std::nullopt;
    }
    return rec;
}

bool SaveRecording(const std::string& path, const InputRecording& recording, std::string& error) {
    const std::string bytes = EncodeRecording(recording);
    const std::string temp = path + ".writing";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushed before the stream is tested, because a full disk may show up only when buffered
        // bytes are written out. The enclosing block closes the file before the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // The message is built before the temporary is removed, as that call may overwrite errno.
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::optional<InputRecording> LoadRecording(const std::string& path, std::string_view expectedBuild,
                                            std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot read it: ") + std::strerror(errno);
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure. The upper bound is applied before the buffer is allocated.
    if (size < 0 || static_cast<uint64_t>(size) > InputRecording::MAX_FILE_BYTES) {
        error = size < 0 ? "cannot read it" : "too large to be a recording";
        return std::nullopt;
    }
    in.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    // Fails as well when fewer bytes arrive than were measured, for instance because the file
    // shrank in between.
    if (!in.read(bytes.data(), size)) {
        error = "cannot read it";
        return std::nullopt;
    }
    return DecodeRecording(bytes, expectedBuild, error);
}

}  // namespace qv
