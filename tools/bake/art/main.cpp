// qv_bake_art <asset_dir>: draws every picture of the game with Cairo into atlases, writes the cannon and
// boss skeletons, the art manifest and a contact sheet. Exits non-zero with a message when anything fails.

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "tools/bake/art/Bakers.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_bake_art <asset_dir>\n");
        return 2;
    }
    const std::filesystem::path assetDir = argv[1];
    const auto start = std::chrono::steady_clock::now();
    try {
        qv::bake::ArtBook book;
        // The modules draw independent pictures; running them side by side keeps the build quick. Each one
        // reports failure through its own exception slot, checked in a fixed order.
        const std::vector<std::function<void(qv::bake::ArtBook&)>> modules = {
            qv::bake::BakeBackdrops, qv::bake::BakeCannons, qv::bake::BakeBosses, qv::bake::BakeGameplay,
            qv::bake::BakeEffects,   qv::bake::BakeUi,      qv::bake::BakeIcons,
        };
        std::vector<std::exception_ptr> errors(modules.size());
        std::vector<std::thread> workers;
        for (size_t i = 0; i < modules.size(); ++i) {
            workers.emplace_back([&, i] {
                try {
                    modules[i](book);
                } catch (...) {
                    errors[i] = std::current_exception();
                }
            });
        }
        for (std::thread& t : workers) t.join();
        for (const std::exception_ptr& e : errors) {
            if (e) std::rethrow_exception(e);
        }
        book.WriteAll(assetDir);
        qv::bake::BakeContactSheet(book, assetDir);
        qv::bake::BakeAppIcons(assetDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qv_bake_art: error: %s\n", e.what());
        return 1;
    }
    // Cairo keeps its font faces and fontconfig its configuration until told to let go; letting go here
    // leaves nothing behind for a leak checker to report.
    cairo_debug_reset_static_data();
    FcFini();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("qv_bake_art: baked art into %s in %.1f s\n", assetDir.string().c_str(), seconds);
    return 0;
}
