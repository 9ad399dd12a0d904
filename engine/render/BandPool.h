#pragma once
// A small set of persistent worker threads that share out the numbered tasks of one job at a time (the
// software target's horizontal bands). The calling thread works on the job too, and takes over tasks a
// late worker has not started, so a busy machine slows a job down but never stalls it.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

class BandPool {
public:
    /// One task of a job: called once for each index in [0, tasks), from any of the pool's threads.
    struct Job {
        virtual void Run(int task) = 0;

    protected:
        ~Job() = default;
    };

    /// Starts threads − 1 workers (none for 1 or less).
    explicit BandPool(int threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    /// Threads that work on a job, the caller's included.
    int Threads() const { return static_cast<int>(_workers.size()) + 1; }
    /// Runs job.Run(0 … tasks − 1) and returns when every task is done. While another thread's job runs,
    /// this one runs on the calling thread alone.
    void Run(Job& job, int tasks);

    /// Splits rows [0, rows) into bands of at least MIN_BAND_ROWS and runs band(y0, y1) on each, a few
    /// bands per thread (so a thread that starts late leaves its bands to the others); pool null runs one
    /// band of every row on the calling thread.
    template <class Band>
    static void ForBands(BandPool* pool, int rows, Band&& band);
    static constexpr int MIN_BAND_ROWS = 16, BANDS_PER_THREAD = 3;

    /// The threads the software target draws with on this machine: none besides the caller where there
    /// are no threads (a browser build without them) or one core, else a few (more add little: the bands
    /// share one memory bus).
    static int HardwareThreads();
    /// The process's shared pool of HardwareThreads(), started on first use.
    static BandPool& Shared();

private:
    void Work();
    /// Takes and runs tasks of the job published as generation until none is left.
    void Drain(uint32_t generation);
    std::vector<std::thread> _workers;
    std::mutex _running;  // one job at a time
    // Generation (high 32 bits), task count (next 16) and the next task to take (low 16) in one word, so a
    // worker that wakes late can never take a task of a job it did not see published.
    std::atomic<uint64_t> _tasks{0};
    std::atomic<uint32_t> _generation{0};
    std::atomic<int> _done{0};
    Job* _job = nullptr;
    bool _stop = false;
};

template <class Band>
void BandPool::ForBands(BandPool* pool, int rows, Band&& band) {
    const int threads = pool ? pool->Threads() : 1;
    const int bands = threads > 1 ? std::clamp(rows / MIN_BAND_ROWS, 1, threads * BANDS_PER_THREAD) : 1;
    if (bands <= 1) {
        band(0, rows);
        return;
    }
    struct Bands final : Job {
        Band& band;
        int rows, bands;
        Bands(Band& b, int r, int n) : band(b), rows(r), bands(n) {}
        void Run(int task) override { band(rows * task / bands, rows * (task + 1) / bands); }
    } job(band, rows, bands);
    pool->Run(job, bands);
}

}  // namespace qv
