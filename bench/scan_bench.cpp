// Compares the program with the system's own uninstaller over the same
// registrations, for several numbers of registrations, and prints one table.
//
//   scan_bench.exe --program C:\path\Uninstaller.exe --templates C:\folder
//                  [--reference C:\path\Reference.exe] [--rounds 5] [--limit 600]
//                  [--no-in-process] [--also C:\other\Uninstaller.exe]... N...
//
// Each --also program (another build, say) is timed to ready as well, in turn
// with the others, and gets a line of its own below the size's row.
//
// For each N it fills the Uninstall branch (a throwaway prefix's: the branch
// is replaced) and then, for a number of rounds, alternately times the real
// program from its start to its ready main window and the system's
// `uninstaller --list`, and with --reference the least program that shows
// the same main window over the same registrations; medians of each, the
// ratio of the program's and the listing's medians and the program's time
// beyond the reference's go in the table. One run of the program's main window inside this
// benchmark (started as `--in-process EXPECTED --language FILE`) times its first scan and a Refresh
// with the window shown, and counts the image lists' icons. This process keeps a hidden window for
// the whole run, as a session's shell would, so the desktop stays open between the programs it
// starts.
//
//   scan_bench.exe --write N --templates C:\folder
//
// only writes the registrations for N and leaves them, to look at the
// program over them by hand.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/in_process_scan.h"
#include "bench/timed_runs.h"
#include "bench/uninstall_fixture.h"

namespace {

constexpr int kDefaultRounds = 5;
constexpr double kDefaultLimitSeconds = 600;
constexpr int kWarmUpSize = 100;

struct Options {
    std::string program;
    std::string templates;
    std::string reference;
    std::vector<std::string> others;
    int rounds = kDefaultRounds;
    bool inProcess = true;
    double limit = kDefaultLimitSeconds;
    std::vector<int> sizes;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--program" && hasValue) {
            options.program = argv[++i];
        } else if (argument == "--templates" && hasValue) {
            options.templates = argv[++i];
        } else if (argument == "--reference" && hasValue) {
            options.reference = argv[++i];
        } else if (argument == "--also" && hasValue) {
            options.others.push_back(argv[++i]);
        } else if (argument == "--no-in-process") {
            options.inProcess = false;
        } else if (argument == "--rounds" && hasValue) {
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--limit" && hasValue) {
            options.limit = std::max(1.0, std::atof(argv[++i]));
        } else if (std::atoi(argument.c_str()) > 0) {
            options.sizes.push_back(std::atoi(argument.c_str()));
        } else {
            return false;
        }
    }
    return !options.program.empty() && !options.templates.empty() && !options.sizes.empty();
}

// The figures of one side over the rounds. Once a run is over the limit the
// side's remaining rounds at that size are skipped: they would be too.
struct Series {
    std::vector<double> seconds;
    bool overLimit = false;
    bool failed = false;

    bool Wanted() const { return !overLimit && !failed; }
    void Add(const TimedRun& run) {
        if (run.finished)
            seconds.push_back(run.seconds);
        else if (run.overLimit)
            overLimit = true;
        else
            failed = true;
    }
    bool HasMedian() const { return Wanted() && !seconds.empty(); }
    double Median() const {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
};

std::string Cell(const Series& series, double limit) {
    char text[32];
    if (series.overLimit)
        std::snprintf(text, sizeof text, "> %.0f", limit);
    else if (series.HasMedian())
        std::snprintf(text, sizeof text, "%.3f", series.Median());
    else
        std::snprintf(text, sizeof text, "failed");
    return text;
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string ListOf(const std::vector<double>& values) {
    std::string text;
    for (double seconds : values) {
        char one[24];
        std::snprintf(one, sizeof one, " %.3f", seconds);
        text += one;
    }
    return text;
}

std::string RunList(const Series& series) {
    std::string text;
    for (double seconds : series.seconds) {
        char one[24];
        std::snprintf(one, sizeof one, " %.3f", seconds);
        text += one;
    }
    if (series.overLimit) text += " (then over the limit)";
    if (series.failed) text += " (then failed)";
    return text;
}

// One scan of the in-process run, from its report line.
struct ScanFigures {
    bool known = false;
    double seconds = 0;
    int items = 0;
    int largeImages = 0;
    int smallImages = 0;
};

// The last line of the output that starts with `name` and a blank.
std::string FindLine(const std::string& output, const char* name) {
    const std::string key = std::string(name) + " ";
    std::string found;
    for (size_t at = 0; at < output.size();) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end == std::string::npos ? end : end - at);
        if (line.compare(0, key.size(), key) == 0) found = line.substr(key.size());
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return found;
}

ScanFigures FindScan(const std::string& output, const char* name) {
    ScanFigures figures;
    figures.known = std::sscanf(FindLine(output, name).c_str(), "%lf %d %d %d", &figures.seconds,
                                &figures.items, &figures.largeImages, &figures.smallImages) == 4;
    return figures;
}

// The visible items' icons, and sorting and searching.
struct ViewFigures {
    bool iconsKnown = false;
    double iconsSeconds = 0;
    bool arrangeKnown = false;
    double sortMs = 0;
    double searchMs = 0;
    bool wholeKnown = false;
    double wholeSeconds = 0;
    double wholePeakMib = 0;
};

ViewFigures FindViewFigures(const std::string& output) {
    ViewFigures figures;
    figures.iconsKnown =
        std::sscanf(FindLine(output, "icons").c_str(), "%lf", &figures.iconsSeconds) == 1;
    figures.arrangeKnown = std::sscanf(FindLine(output, "arrange").c_str(), "%lf %lf",
                                       &figures.sortMs, &figures.searchMs) == 2;
    figures.wholeKnown = std::sscanf(FindLine(output, "whole").c_str(), "%lf %lf",
                                     &figures.wholeSeconds, &figures.wholePeakMib) == 2;
    return figures;
}

// A child that ended without reporting a scan failed; one that was ended
// had gone past the limit.
std::string ScanCell(const ScanFigures& scan, bool childFinished, double limit) {
    char text[32];
    if (scan.known)
        std::snprintf(text, sizeof text, "%.3f", scan.seconds);
    else if (childFinished)
        std::snprintf(text, sizeof text, "failed");
    else
        std::snprintf(text, sizeof text, "> %.0f", limit);
    return text;
}

std::string LanguageFileBeside(const std::string& program) {
    const size_t dot = program.find_last_of('.');
    return program.substr(0, dot) + ".lng";
}

std::string Today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute);
    return text;
}

void PrintHeader(const Options& options) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    std::printf("Scan benchmark, %s, %lu cores, %d rounds, limit %.0f s per run\n", Today().c_str(),
                system.dwNumberOfProcessors, options.rounds, options.limit);
    std::printf("%6s %6s %9s %9s %6s %9s %8s %9s %10s %7s %9s %9s %13s %13s %8s %10s %8s %10s\n",
                "N", "listed", "ready(s)", "peer(s)", "ratio", "ref(s)", "+ref(ms)", "first(s)",
                "refresh(s)", "ref/1st", "peak(MiB)", "icons(s)", "images 1st", "images 2nd",
                "sort(ms)", "search(ms)", "whole(s)", "peak2(MiB)");
    std::fflush(stdout);
}

void PrintFooter() {
    std::printf(
        "ready: median seconds from starting Uninstaller.exe to its main window shown with\n"
        "  every listed item and no progress dialog; peer: median seconds of the system's\n"
        "  'uninstaller --list' over the same keys, run alternately; ratio: ready / peer.\n"
        "  The program is ready once an item is selected and its details are shown too.\n"
        "ref: median seconds of the reference program (the main window's template, the\n"
        "  same registrations' names, no icons, no selection, no details), run\n"
        "  alternately with the other two; +ref: ready - ref, in milliseconds.\n"
        "first: the first scan inside this benchmark (window hidden); refresh: a Refresh\n"
        "  with the window shown, each the median of as many runs; ref/1st: refresh / first.\n"
        "peak: Uninstaller.exe's peak working set (median), read 2 s after it is ready,\n"
        "  once the items in view show their icons; icons: seconds from showing the window (after "
        "the first scan)\n"
        "  until the items in view show their own icons (median); images: large/small\n"
        "  image list sizes after the first scan and after the Refresh (slots held for the\n"
        "  icons in view, not one per program).\n"
        "sort: median ms to sort by a column (name, size, both ways) and draw the list;\n"
        "  search: median ms of a search keystroke ('e', 'ed', ... 'editor', cleared)\n"
        "  until the list is drawn; both in the Details-less list view, window shown.\n"
        "whole: seconds after the Refresh's list shows until every entry is read whole (a\n"
        "  scan reads first only what the list needs); peak2: the in-process benchmark's\n"
        "  peak working set then, after two scans read whole (median of each).\n"
        "Per 100 registrations: 40 Windows Installer entries, 40 with an icon file of\n"
        "  their own (10 quoted with an index, 10 .ico), 10 whose icon file is missing,\n"
        "  9 named only by an uninstaller that exists, 1 not listed.\n");
}

// One run of each side on a small fixture, not counted: it brings the
// programs and Wine's libraries into memory.
void WarmUp(const Options& options) {
    std::fprintf(stderr, "warm-up runs (not counted)\n");
    const FixtureSummary fixture = WriteUninstallFixture(kWarmUpSize, options.templates);
    TimeProgramToReady(options.program, fixture.listed, options.limit);
    TimePeerListing(options.limit);
    if (!options.reference.empty())
        TimeProgramToReady(options.reference, fixture.listed, options.limit, FirstLook::kListed);
}

void MeasureSize(const Options& options, int size) {
    std::fprintf(stderr, "N = %d: writing the registrations\n", size);
    const FixtureSummary fixture = WriteUninstallFixture(size, options.templates);
    if (!fixture.complete)
        std::fprintf(stderr, "N = %d: some registrations or files could not be made\n", size);
    const int expected = fixture.listed;
    // One run of each side, not counted: the first reading after so many
    // writes pays for the registry's settling (measured: up to twice as long,
    // on both sides).
    TimeProgramToReady(options.program, expected, options.limit);
    TimePeerListing(options.limit);
    const bool withReference = !options.reference.empty();
    if (withReference)
        TimeProgramToReady(options.reference, expected, options.limit, FirstLook::kListed);

    Series ready, peer, reference;
    std::vector<Series> others(options.others.size());
    std::vector<double> peaks;
    const int sides = 3 + static_cast<int>(others.size());
    for (int round = 0; round < options.rounds; ++round) {
        // Turn which side goes first, so a slow spell hits every side alike.
        for (int turn = 0; turn < sides; ++turn) {
            const int side = (turn + round) % sides;
            if (side == 0 && ready.Wanted()) {
                const ProgramRun run =
                    TimeProgramToReady(options.program, expected, options.limit,
                                       FirstLook::kSelectedWithDetails, options.inProcess);
                ready.Add(run);
                if (run.finished && options.inProcess) peaks.push_back(run.peakMegabytes);
            } else if (side == 1 && peer.Wanted()) {
                peer.Add(TimePeerListing(options.limit));
            } else if (side == 2 && withReference && reference.Wanted()) {
                reference.Add(TimeProgramToReady(options.reference, expected, options.limit,
                                                 FirstLook::kListed, options.inProcess));
            } else if (side >= 3 && others[side - 3].Wanted()) {
                others[side - 3].Add(
                    TimeProgramToReady(options.others[side - 3], expected, options.limit,
                                       FirstLook::kSelectedWithDetails, options.inProcess));
            }
        }
        std::fprintf(stderr, "N = %d: round %d of %d done\n", size, round + 1, options.rounds);
    }
    std::fprintf(stderr, "N = %d: ready%s\nN = %d: peer%s\n", size, RunList(ready).c_str(), size,
                 RunList(peer).c_str());
    if (withReference)
        std::fprintf(stderr, "N = %d: reference%s\n", size, RunList(reference).c_str());
    for (std::size_t i = 0; i < others.size(); ++i)
        std::fprintf(stderr, "N = %d: also %s%s\n", size, options.others[i].c_str(),
                     RunList(others[i]).c_str());

    char arguments[MAX_PATH + 64];
    std::snprintf(arguments, sizeof arguments, "--in-process %d --language \"%s\"", expected,
                  LanguageFileBeside(options.program).c_str());
    // The first scan and a Refresh, each the median of as many runs as the
    // other sides had: one run of either varies as much as Wine does.
    ChildOutput child;
    ScanFigures first, refresh;
    std::vector<double> firsts, refreshes, icons, sorts, searches, wholes, wholePeaks;
    for (int round = 0; options.inProcess && round < options.rounds; ++round) {
        std::fprintf(stderr, "N = %d: in-process scans, run %d\n", size, round + 1);
        child = RunSelf(arguments, options.limit);
        first = FindScan(child.text, "first");
        refresh = FindScan(child.text, "refresh");
        if (!first.known || !refresh.known) break;
        firsts.push_back(first.seconds);
        refreshes.push_back(refresh.seconds);
        const ViewFigures view = FindViewFigures(child.text);
        if (view.iconsKnown) icons.push_back(view.iconsSeconds);
        if (view.wholeKnown) {
            wholes.push_back(view.wholeSeconds);
            wholePeaks.push_back(view.wholePeakMib);
        }
        if (view.arrangeKnown) {
            sorts.push_back(view.sortMs);
            searches.push_back(view.searchMs);
        }
    }
    if (first.known && refresh.known) {
        first.seconds = MedianOf(firsts);
        refresh.seconds = MedianOf(refreshes);
    }
    std::fprintf(stderr, "N = %d: first%s\nN = %d: refresh%s\n", size, ListOf(firsts).c_str(), size,
                 ListOf(refreshes).c_str());

    char ratio[16] = "-", refreshRatio[16] = "-", peak[16] = "-", iconCell[16] = "-";
    char sortCell[16] = "-", searchCell[16] = "-", beyondReference[16] = "-";
    char wholeCell[16] = "-", wholePeakCell[16] = "-";
    if (!wholes.empty()) {
        std::snprintf(wholeCell, sizeof wholeCell, "%.3f", MedianOf(wholes));
        std::snprintf(wholePeakCell, sizeof wholePeakCell, "%.1f", MedianOf(wholePeaks));
    }
    if (ready.HasMedian() && reference.HasMedian())
        std::snprintf(beyondReference, sizeof beyondReference, "%.1f",
                      (ready.Median() - reference.Median()) * 1000);
    if (!icons.empty()) std::snprintf(iconCell, sizeof iconCell, "%.3f", MedianOf(icons));
    if (!sorts.empty()) std::snprintf(sortCell, sizeof sortCell, "%.1f", MedianOf(sorts));
    if (!searches.empty()) std::snprintf(searchCell, sizeof searchCell, "%.1f", MedianOf(searches));
    char images1[24] = "-", images2[24] = "-";
    if (ready.HasMedian() && peer.HasMedian())
        std::snprintf(ratio, sizeof ratio, "%.2f", ready.Median() / peer.Median());
    const std::string firstCell =
        options.inProcess ? ScanCell(first, child.finished, options.limit) : "-";
    const std::string refreshCell =
        options.inProcess ? ScanCell(refresh, child.finished, options.limit) : "-";
    if (first.known && refresh.known && first.seconds > 0)
        std::snprintf(refreshRatio, sizeof refreshRatio, "%.2f", refresh.seconds / first.seconds);
    if (!peaks.empty()) {
        std::sort(peaks.begin(), peaks.end());
        std::snprintf(peak, sizeof peak, "%.1f", peaks[peaks.size() / 2]);
    }
    if (first.known)
        std::snprintf(images1, sizeof images1, "%d/%d", first.largeImages, first.smallImages);
    if (refresh.known)
        std::snprintf(images2, sizeof images2, "%d/%d", refresh.largeImages, refresh.smallImages);

    std::printf("%6d %6d %9s %9s %6s %9s %8s %9s %10s %7s %9s %9s %13s %13s %8s %10s %8s %10s\n",
                size, expected, Cell(ready, options.limit).c_str(),
                Cell(peer, options.limit).c_str(), ratio,
                withReference ? Cell(reference, options.limit).c_str() : "-", beyondReference,
                firstCell.c_str(), refreshCell.c_str(), refreshRatio, peak, iconCell, images1,
                images2, sortCell, searchCell, wholeCell, wholePeakCell);
    for (std::size_t i = 0; i < others.size(); ++i) {
        char beyond[16] = "-";
        if (others[i].HasMedian() && reference.HasMedian())
            std::snprintf(beyond, sizeof beyond, "%.1f",
                          (others[i].Median() - reference.Median()) * 1000);
        std::printf("%6d   also %s: ready %s, +ref %s ms\n", size, options.others[i].c_str(),
                    Cell(others[i], options.limit).c_str(), beyond);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--in-process") == 0) {
        const std::string language = argc >= 5 ? argv[4] : std::string();
        return MeasureInProcessScans(std::atoi(argv[2]), language);
    }
    if (argc == 5 && std::strcmp(argv[1], "--write") == 0 &&
        std::strcmp(argv[3], "--templates") == 0) {
        const FixtureSummary fixture = WriteUninstallFixture(std::atoi(argv[2]), argv[4]);
        std::printf("%d listed%s\n", fixture.listed, fixture.complete ? "" : ", some not made");
        return fixture.complete ? 0 : 1;
    }
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: scan_bench --program PATH --templates FOLDER [--reference PATH] "
                     "[--rounds R] [--limit SECONDS] [--no-in-process] N...\n");
        return 2;
    }
    // Hidden, never shown: it only keeps the session's desktop open.
    HWND keeper = CreateWindowExA(0, "STATIC", "scan_bench", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);

    PrintHeader(options);
    WarmUp(options);
    for (int size : options.sizes) MeasureSize(options, size);
    PrintFooter();
    ClearUninstallFixture();
    DestroyWindow(keeper);
    return 0;
}
