// The data-set generator: draws, synthesises and writes every picture, font, sound and
// song of the game, and the resource manifest, into one folder.
//
//   datagen <resources.tsv> <output folder> [--fonts <dir>] [--emoji <file>] [--jobs <n>]
//           [--contact-sheet <file.png>]
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "tools/datagen/Artist.h"
#include "tools/datagen/AudioFile.h"
#include "tools/datagen/ContactSheet.h"
#include "tools/datagen/ImageFont.h"
#include "tools/datagen/Manifest.h"
#include "tools/datagen/Music.h"
#include "tools/datagen/PngFile.h"
#include "tools/datagen/ResourceTable.h"
#include "tools/datagen/Synth.h"

using namespace datagen;

namespace {

// Goes to both the synthesis and the WAV writer; the two must agree, or effects would play at the
// wrong pitch and speed.
constexpr int kSoundRate = 22050;

bool MakeFolders(const std::string& path)
{
    if (plat::MakeDirectories(path, 0755))
        return true;
    std::fprintf(stderr, "datagen: cannot create folder %s\n", path.c_str());
    return false;
}

std::string FolderOf(const std::string& file)
{
    // "music/a.ogg" gives "music"; a name without a slash gives ".", which still forms a valid
    // path when joined to the output folder.
    const size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? "." : file.substr(0, slash);
}

struct Options {
    std::string table, out, fonts = "/usr/share/fonts/truetype/dejavu",
                            emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", sheet;
    int jobs = 2;
};

bool ProduceUnchecked(const ResourceRow& row, const Options& opt, Artist& artist);

// Makes one row's file; every worker has its own artist and faces. A malformed recipe
// argument (a bad number in the table) is reported against its row.
bool Produce(const ResourceRow& row, const Options& opt, Artist& artist)
{
    // An exception that left a worker thread would end the whole program, so it is caught here and
    // counts as a failure of this row alone.
    try {
        return ProduceUnchecked(row, opt, artist);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen: %s: bad argument '%s' (%s)\n", row.id.c_str(), row.arg.c_str(), e.what());
        return false;
    }
}

// Chooses the maker by the row's kind and writes the file below the output folder, which must
// already have its subfolders. Returns false after any failure, and may throw on a malformed
// argument.
bool ProduceUnchecked(const ResourceRow& row, const Options& opt, Artist& artist)
{
    const std::string path = opt.out + "/" + row.file;
    if (row.kind == "image") {
        Canvas canvas;
        if (!artist.Draw(row, canvas)) {
            std::fprintf(stderr, "datagen: %s: recipe '%s' gave no %dx%d picture\n", row.id.c_str(), row.recipe.c_str(),
                         row.width, row.height * row.cels);
            return false;
        }
        return WritePng(path, canvas);
    }
    // An unknown effect name does not fail here, since SoundEffect falls back to a chime; an
    // unknown song does.
    if (row.kind == "sound")
        return WriteWav(path, SoundEffect(row.arg, kSoundRate), kSoundRate);
    if (row.kind == "music") {
        const std::vector<float> song = RenderSong(row.arg);
        if (song.empty()) {
            std::fprintf(stderr, "datagen: %s: unknown song '%s'\n", row.id.c_str(), row.arg.c_str());
            return false;
        }
        // Fixed serial per song: the same samples give the same bytes.
        uint32_t serial = 0x6272616d;
        for (const char c : row.arg)
            serial = serial * 33 + uint8_t(c);
        // The mask clears the top bit, so the serial is never negative as an int.
        return WriteOgg(path, song, kMusicRate, 0.0f, int(serial & 0x7fffffff));
    }
    if (row.kind == "font") {
        // The size goes with the 127 in the sscanf format, which leaves room for the closing zero;
        // change both together. The face name cannot contain spaces.
        char face[128] = {0};
        int size = 0, lo = 0, hi = 0, wrapTop = 0;
        // An optional fifth number: blank rows a wrapped text keeps above its first line.
        const int read = std::sscanf(row.arg.c_str(), "%127s %d %d %d %d", face, &size, &lo, &hi, &wrapTop);
        // With only four values read, wrapTop keeps its 0. The character range stays within one
        // byte, as text is in a single-byte code page.
        if (read < 4 || size < 4 || size > 200 || lo < 32 || hi > 255 || lo > hi || wrapTop < 0 || wrapTop > 100) {
            std::fprintf(stderr, "datagen: %s: bad font argument '%s'\n", row.id.c_str(), row.arg.c_str());
            return false;
        }
        Typeface typeface(opt.fonts + "/" + face);
        return typeface.Ok() && WriteImageFont(typeface, size, lo, hi, path, wrapTop);
    }
    std::fprintf(stderr, "datagen: %s: unknown kind %s\n", row.id.c_str(), row.kind.c_str());
    return false;
}

}  // namespace

// Reads the options, loads the table, makes the folders, writes the manifest, then lets a pool of
// threads produce the files. Exit codes are 2 for a wrong command line, 1 for a failure while
// working and 0 for success.
int main(int argc, char** argv)
{
    Options opt;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without its value matches no branch and is reported as unknown. The
        // job count is held to 1..16, so 99 becomes 16 and a word that is not a number becomes 1.
        const bool hasValue = i + 1 < argc;
        if (a == "--fonts" && hasValue)
            opt.fonts = argv[++i];
        else if (a == "--emoji" && hasValue)
            opt.emoji = argv[++i];
        else if (a == "--contact-sheet" && hasValue)
            opt.sheet = argv[++i];
        else if (a == "--jobs" && hasValue)
            opt.jobs = std::max(1, std::min(16, std::atoi(argv[++i])));
        else if (!a.empty() && a[0] != '-')
            positional.push_back(a);
        else {
            std::fprintf(stderr, "datagen: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (positional.size() != 2) {
        std::fprintf(stderr,
                     "usage: datagen <resources.tsv> <output folder> [--fonts <dir>] [--emoji <file>] [--jobs <n>] "
                     "[--contact-sheet <file.png>]\n");
        return 2;
    }
    opt.table = positional[0];
    opt.out = positional[1];

    std::vector<ResourceRow> rows;
    std::string error;
    if (!LoadResourceTable(opt.table, rows, error)) {
        std::fprintf(stderr, "datagen: %s\n", error.c_str());
        return 1;
    }
    if (!MakeFolders(opt.out + "/properties"))
        return 1;
    // All folders exist before any worker starts, so the workers only have to open files.
    for (const ResourceRow& r : rows)
        if (!MakeFolders(opt.out + "/" + FolderOf(r.file)))
            return 1;

    {
        std::ofstream manifest(opt.out + "/properties/resources_full.xml", std::ios::binary);
        manifest << ManifestXml(rows);
        // Flushing forces the buffered text out, so a write error is seen here and not lost in the
        // destructor.
        if (!manifest.flush()) {
            std::fprintf(stderr, "datagen: cannot write the manifest\n");
            return 1;
        }
    }

    // Songs first: they take longest, so the pool finishes evenly.
    std::vector<size_t> order;
    // Only the list of indices is reordered; rows keeps the table's order, which the contact sheet
    // also receives.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == "music")
            order.push_back(i);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind != "music")
            order.push_back(i);

    // One artist per worker, all made and checked before the first thread starts, so missing fonts
    // end the run without any thread to stop.
    std::vector<std::unique_ptr<Artist>> artists;
    for (int j = 0; j < opt.jobs; ++j) {
        artists.emplace_back(new Artist(opt.fonts, opt.emoji));
        if (!artists.back()->Ok()) {
            std::fprintf(stderr, "datagen: fonts missing (DejaVu in %s, emoji %s)\n", opt.fonts.c_str(),
                         opt.emoji.c_str());
            return 1;
        }
    }
    std::atomic<size_t> next{0};
    // Workers only ever set this to true and carry on with the next row, so one run reports every
    // row that fails.
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    // j is captured by value because the loop changes it while threads are starting. The rest is
    // captured by reference and outlives the threads, which are joined below.
    for (int j = 0; j < opt.jobs; ++j)
        workers.emplace_back([&, j] {
            // fetch_add hands each index to one worker. With three rows and two workers, 0, 1 and
            // 2 are each given out once, and the workers stop when they draw 3 and 4.
            for (size_t k; (k = next.fetch_add(1)) < order.size();)
                if (!Produce(rows[order[k]], opt, *artists[size_t(j)]))
                    failed = true;
        });
    // Must come before failed is read and before the first artist is used again for the contact
    // sheet.
    for (std::thread& t : workers)
        t.join();
    if (failed)
        return 1;

    if (!opt.sheet.empty() && !WriteContactSheet(rows, *artists[0], opt.sheet))
        return 1;
    return 0;
}
