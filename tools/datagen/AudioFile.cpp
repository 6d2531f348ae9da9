/*
 * Turns float samples into finished sound files: WAV bytes are laid out by hand, while Ogg goes
 * through libvorbis and libogg. The Ogg path moves in one direction, from samples to analysis
 * blocks to packets to pages, and only pages reach the disk. Both writers report a file that can't
 * be opened on stderr and return false, and both end with a flush whose result tells the caller
 * whether the writes succeeded.
 */
#include "tools/datagen/AudioFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace datagen {

namespace {

// Shifting the bytes out lowest first gives the little-endian order RIFF needs on any host:
// 0x01020304 is written as 04 03 02 01.
void Put32(std::ofstream& out, uint32_t v)
{
    const char b[4] = {char(v & 255), char((v >> 8) & 255), char((v >> 16) & 255), char((v >> 24) & 255)};
    out.write(b, 4);
}

void Put16(std::ofstream& out, uint16_t v)
{
    const char b[2] = {char(v & 255), char((v >> 8) & 255)};
    out.write(b, 2);
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate)
{
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        return false;
    }
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. 1000 samples give 2000 data bytes and a size of 2036.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, uint32_t(rate));
    Put32(out, uint32_t(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    // Clamping comes before the cast because a louder sample would wrap to the opposite sign. 0.5
    // becomes 16384 and -1 becomes -32767.
    for (const float s : samples)
        Put16(out, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    return bool(out.flush());
}

bool WriteOgg(const std::string& path, const std::vector<float>& stereo, int rate, float quality, int serial)
{
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fprintf(stderr, "datagen: Vorbis encoder refused its settings\n");
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "brambleway datagen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    // Flushing here closes the header pages, since Vorbis requires audio to begin on a fresh page.
    while (ogg_stream_flush(&os, &og) != 0) {
        out.write(reinterpret_cast<const char*>(og.header), og.header_len);
        out.write(reinterpret_cast<const char*>(og.body), og.body_len);
    }
    const size_t frames = stereo.size() / 2;
    const size_t chunk = 4096;
    bool eos = false;
    for (size_t pos = 0; !eos;) {
        const size_t n = std::min(chunk, frames - pos);
        if (n == 0) {
            // A count of zero tells the encoder that the input has ended, so it releases its last
            // blocks and marks the final packet. Empty input gets here on the first round.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) {
                buffer[0][i] = stereo[(pos + i) * 2];
                buffer[1][i] = stereo[(pos + i) * 2 + 1];
            }
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    out.write(reinterpret_cast<const char*>(og.header), og.header_len);
                    out.write(reinterpret_cast<const char*>(og.body), og.body_len);
                    if (ogg_page_eos(&og))
                        eos = true;
                }
            }
        }
        if (n == 0)
            break;
    }
    while (!eos && ogg_stream_flush(&os, &og) != 0) {
        out.write(reinterpret_cast<const char*>(og.header), og.header_len);
        out.write(reinterpret_cast<const char*>(og.body), og.body_len);
    }
    // The block and the analysis state go before vi, which they were set up from and which
    // libvorbis wants cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return bool(out.flush());
}

}  // namespace datagen
