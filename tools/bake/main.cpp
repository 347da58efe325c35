/*
 * Runs one bake job from the command line: the first argument picks the mode, and the number of
 * arguments must suit it. A mode that finishes gives exit code 0, and a std::exception from it
 * becomes a message on stderr and code 1. Arguments that suit no mode print the usage and give 2,
 * so a calling script can tell a failed bake from a wrong call.
 */
#include "tools/bake/AtlasBaker.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/DependencyFile.h"
#include "tools/bake/IconPicture.h"
#include "tools/bake/LayoutSheet.h"

#include "platform/vector/VectorLibrary.h"
#include "tools/bake/ParallelFor.h"
#include "tools/bake/SheetPreview.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE =
    "usage: bake --atlas ART_FOLDER OUTPUT_FOLDER [DEPFILE]   writes OUTPUT_FOLDER/HD and SD\n"
    "       bake --sheet ART_FOLDER OUT.png [PREFIX]\n"
    "       bake --layout CLASS OUT.png [LAYOUT_FOLDER]   by default ./assets/layouts\n"
    "       bake --icon SVG OUT.png SIZE   its element `icon`, the drawing's width scaled to SIZE pixels\n";

int usage()
{
    std::fputs(USAGE, stderr);
    return 2;
}

int run(const std::vector<std::string>& args)
{
    if (args.size() == 4 && args[0] == "--icon") {
        int size = 0;
        try {
            size = std::stoi(args[3]);
        } catch (const std::exception&) {
            // Text that is no number and a number too large for an int both end here, with the
            // argument named.
            throw bake::BakeError("--icon: " + args[3] + " is no size in pixels");
        }
        bake::savePng(bake::drawIcon(args[1], size), args[2]);
        return 0;
    }
    if ((args.size() == 3 || args.size() == 4) && args[0] == "--atlas") {
        bake::ArtFolder folder(args[1]);
        bake::AtlasBaker baker(folder, bake::defaultThreads());
        baker.bake(args[2]);
        // Comes after the bake, so a bake that throws writes no dependency file. The file names
        // the HD atlas alone as the output.
        if (args.size() == 4) {
            std::filesystem::path atlas =
                std::filesystem::path(args[2]) / bake::AtlasBaker::HD_FOLDER / (folder.name() + ".atf");
            bake::writeDependencyFile(args[3], atlas, baker.sources());
        }
        return 0;
    }
    if ((args.size() == 3 || args.size() == 4) && args[0] == "--sheet") {
        bake::AtlasBaker baker(bake::ArtFolder(args[1]), bake::defaultThreads());
        baker.writeSheet(args[2], args.size() == 4 ? args[3] : std::string());
        return 0;
    }
    if ((args.size() == 3 || args.size() == 4) && args[0] == "--layout") {
        std::filesystem::path folder = args.size() == 4 ? args[3] : std::string(pf::VectorLibrary::LAYOUT_FOLDER);
        // The default folder is relative to where the tool is started, so a start from elsewhere
        // is told here by the folder's name.
        if (!std::filesystem::is_directory(folder)) {
            throw bake::BakeError(folder.string() + ": no folder of layouts here");
        }
        pf::VectorLibrary library;
        library.addFolder(folder);
        bake::LayoutSheet::write(library, args[1], args[2]);
        return 0;
    }
    // A known mode with the wrong number of arguments falls through to here too, such as --icon
    // without its size.
    return usage();
}

} // namespace

int main(int argc, char** argv)
{
    // Leaves out the program's name, so the mode is args[0] and counts towards the size: --icon
    // and its three values make 4.
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return run(args);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bake: %s\n", error.what());
        return 1;
    }
}
