/*
 * Encodes float samples held in memory into one OGG Vorbis file through three libraries' worth of
 * state: Vorbis analysis makes packets, the ogg stream groups them into pages, and stdio writes
 * the pages. Three header packets go first, then audio in chunks, then an end mark. Write errors
 * are gathered in a flag and thrown only after the codec state is cleared.
 */
#include "tools/bake/sound/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace qv::bake {

void WriteOgg(const std::string& file, const std::vector<const Mono*>& channels, float quality,
              uint32_t serial, const std::string& title) {
    const int nch = static_cast<int>(channels.size());
    if (nch < 1 || nch > 2) throw std::invalid_argument("WriteOgg: one or two channels");
    // The first channel sets the length for both, so a second one must be at least as long.
    const size_t frames = channels[0]->size();
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!out) throw std::runtime_error("cannot write " + file);

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, nch, SAMPLE_RATE, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis encoder refused the settings for " + file);
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ENCODER", "qv_bake_sound");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // Masking the top bit keeps the serial non-negative as an int.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7FFFFFFF));

    bool ok = true;
    auto writePage = [&](const ogg_page& og) {
        ok &= std::fwrite(og.header, 1, size_t(og.header_len), out.get()) == size_t(og.header_len);
        ok &= std::fwrite(og.body, 1, size_t(og.body_len), out.get()) == size_t(og.body_len);
    };
    {
        ogg_packet header, comment, code;
        vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
        ogg_stream_packetin(&os, &header);
        ogg_stream_packetin(&os, &comment);
        ogg_stream_packetin(&os, &code);
        ogg_page og;
        while (ogg_stream_flush(&os, &og)) writePage(og);  // audio starts on a fresh page
    }
    // Moves finished blocks through the bitrate manager into packets. Pages go out when full;
    // flush also forces out the last, partly filled one.
    auto drain = [&](bool flush) {
        ogg_packet op;
        ogg_page og;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) writePage(og);
            }
        }
        if (flush)
            while (ogg_stream_flush(&os, &og)) writePage(og);
    };
    // 10000 frames, for example, go in as 4096, 4096 and 1808.
    constexpr size_t CHUNK = 4096;
    for (size_t at = 0; at < frames; at += CHUNK) {
        const size_t n = std::min(CHUNK, frames - at);
        // The buffer belongs to the encoder and is requested anew for each chunk.
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (int c = 0; c < nch; ++c)
            for (size_t i = 0; i < n; ++i)
                buf[c][i] = std::clamp((*channels[size_t(c)])[at + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain(false);
    }
    vorbis_analysis_wrote(&vd, 0);  // end of stream: the last page carries the exact length
    drain(true);

    // Teardown runs in reverse: the block and analysis state refer to vi, so it goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (!ok) throw std::runtime_error("short write to " + file);
}

}  // namespace qv::bake
