// qv_bake_sound <asset_dir>: synthesises every sound effect and the three music loops as OGG Vorbis under
// <asset_dir>/Audios/ and lists them in <asset_dir>/manifest-sound.json.
#include "tools/bake/sound/Effects.h"
#include "tools/bake/sound/Music.h"
#include "tools/bake/sound/OggWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace qv::bake;

constexpr float EFFECT_QUALITY = 0.3f;
constexpr float MUSIC_QUALITY = 0.15f;

// 32-bit FNV-1a hash; the multiplication wraps by design. The same path gives the same serial in
// every bake.
uint32_t SerialOf(const std::string& path) {
    uint32_t h = 2166136261u;
    for (unsigned char c : path) h = (h ^ c) * 16777619u;
    return h;
}

struct Stats {
    std::string path;
    double seconds;
    float peak, rms;
    uintmax_t bytes;
};

// RMS and peak are taken over the samples of both channels together, while the duration comes from
// the first. The file must already be under its final name for its size to be read.
Stats Measure(const std::string& path, const std::vector<const Mono*>& channels,
              const std::filesystem::path& file) {
    double sum = 0;
    float peak = 0;
    size_t n = 0;
    for (const Mono* c : channels)
        for (float s : *c) sum += double(s) * s, peak = std::max(peak, std::abs(s)), ++n;
    std::error_code ec;
    return {path, double(channels[0]->size()) / SAMPLE_RATE, peak,
            float(std::sqrt(sum / std::max<size_t>(1, n))), std::filesystem::file_size(file, ec)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_bake_sound <asset_dir>\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::filesystem::path root = argv[1];
    // Guards `stats` and `failures` while the workers run.
    std::mutex lock;
    std::vector<Stats> stats;
    std::vector<std::string> failures;

    auto write = [&](const std::string& path, const std::vector<const Mono*>& channels, float quality) {
        const auto file = root / (path + ".ogg");
        std::filesystem::create_directories(file.parent_path());
        // The temporary file sits in the same directory, so the rename stays within one file
        // system. WriteOgg has closed it by the time it returns.
        const auto temp = file.string() + ".part";
        WriteOgg(temp, channels, quality, SerialOf(path), std::filesystem::path(path).filename().string());
        std::filesystem::rename(temp, file);  // never leave a half-written sound under the real name
        // Taken after encoding, so threads wait for each other only while measuring and storing.
        std::lock_guard<std::mutex> g(lock);
        stats.push_back(Measure(path, channels, file));
    };
    // Jobs: each music track, and the effects together; spread over the cores there are.
    std::vector<std::function<void()>> jobs;
    for (int i = 0; i < MUSIC_TRACKS; ++i)
        jobs.push_back([&, i] {
            MusicTrack t = RenderMusic(i);
            write(t.path, {&t.samples.L, &t.samples.R}, MUSIC_QUALITY);
        });
    // The effects are written one after another, so an exception in one ends this job and skips
    // those after it.
    jobs.push_back([&] {
        for (const Effect& e : RenderEffects()) write(e.path, {&e.samples}, EFFECT_QUALITY);
    });
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands each index to one worker. With 4 jobs, indices 0 to 3 do work
        // and any higher one ends the loop.
        for (size_t j; (j = next++) < jobs.size();) {
            try {
                jobs[j]();
            } catch (const std::exception& ex) {
                std::lock_guard<std::mutex> g(lock);
                failures.push_back(ex.what());
            }
        }
    };
    // hardware_concurrency may return 0, hence the minimum of 1. With 16 cores and 4 jobs, 4
    // threads start.
    const unsigned threads =
        std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), unsigned(jobs.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    // After the joins, both lists can be read without the lock.
    for (auto& t : pool) t.join();
    for (const auto& f : failures) std::fprintf(stderr, "qv_bake_sound: %s\n", f.c_str());
    // Any failure stops here, before the manifest is touched, though sounds already finished stay
    // on disk.
    if (!failures.empty()) return 1;

    // Threads finish in varying order; sorting keeps the manifest the same from bake to bake.
    std::sort(stats.begin(), stats.end(), [](const Stats& a, const Stats& b) { return a.path < b.path; });
    std::ofstream manifest(root / "manifest-sound.json", std::ios::trunc);
    manifest << "{ \"sounds\": [";
    uintmax_t total = 0;
    for (size_t i = 0; i < stats.size(); ++i) {
        manifest << (i ? ",\n    " : "\n    ") << '"' << stats[i].path << '"';
        total += stats[i].bytes;
    }
    manifest << "\n] }\n";
    // The stream stays in a failed state after an unsuccessful open too, so this one test covers
    // both.
    if (!manifest) {
        std::fprintf(stderr, "qv_bake_sound: cannot write the manifest\n");
        return 1;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("qv_bake_sound: %zu sounds, %.0f kB, in %.1f s\n", stats.size(), total / 1024.0, secs);
    if (std::getenv("QV_BAKE_VERBOSE"))
        for (const auto& s : stats)
            std::printf("  %-32s %6.2f s  peak %.3f  rms %.3f  %6.1f kB\n", s.path.c_str(), s.seconds, s.peak,
                        s.rms, s.bytes / 1024.0);
    return 0;
}
