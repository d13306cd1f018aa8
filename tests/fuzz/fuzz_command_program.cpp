#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "inventory/command_program.h"
#include "inventory/icon_location.h"
#include "tests/logic/fake_program_search.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Candidates are non-empty pieces of the command, trimmed, within the ANSI
// path limit, each longer than the one before.
void CheckCandidates(const std::string& command, const std::vector<std::string>& candidates) {
    std::size_t previous = 0;
    for (const std::string& candidate : candidates) {
        Require(!candidate.empty() && candidate.size() <= kLongestAnsiPath);
        Require(candidate.size() > previous);
        previous = candidate.size();
        Require(!IsBlank(candidate.front()) && !IsBlank(candidate.back()));
        Require(command.find(candidate) != std::string::npos);
    }
}

// The search asks only about fully qualified paths. Each candidate that names
// a file gives one existing path among those asked (a bare name's search ends
// at its first folder that holds it), and the search ends at the second: the
// outcome follows from how many asked paths exist. A program it finds comes
// from a candidate: the candidate itself (mapped), or a folder and the
// candidate as a bare name.
void CheckLookup(const ProgramLookup& lookup, const std::vector<std::string>& candidates,
                 const FakeProgramSearch& search) {
    std::vector<std::string> existing;
    for (const std::string& asked : search.asked) {
        Require(IsFullyQualifiedPath(asked));
        if (search.Holds(asked)) existing.push_back(asked);
    }
    switch (lookup.outcome) {
        case ProgramLookup::Outcome::kNotFound: Require(existing.empty()); break;
        case ProgramLookup::Outcome::kAmbiguous:
            Require(existing.size() == 2 && search.Holds(search.asked.back()));
            break;
        case ProgramLookup::Outcome::kFound:
            Require(existing.size() == 1 && existing[0] == lookup.program);
            break;
    }
    if (lookup.outcome != ProgramLookup::Outcome::kFound) {
        Require(lookup.program.empty());
        return;
    }
    const std::string& found = lookup.program;
    bool fromCandidate = false;
    for (const std::string& candidate : candidates) {
        for (const std::string& name : {candidate, candidate + ".exe"}) {
            const bool bare = name.find_first_of("\\/:") == std::string::npos;
            fromCandidate |=
                found == search.MapPath(name) || (bare && EndsWith(found, "\\" + name));
        }
    }
    Require(fromCandidate);
}

// A parsed icon location is trimmed, without quotes, and reads back the same
// when written in the usual form.
void CheckIconLocation(const std::string& text) {
    const IconLocation location = ParseDisplayIcon(text);
    Require(location.path.size() <= text.size());
    Require(location.path.find('"') == std::string::npos);
    if (location.path.empty()) {
        Require(location.index == 0);
        return;
    }
    Require(!IsBlank(location.path.front()) && !IsBlank(location.path.back()));
    const std::string index = std::to_string(location.index);
    for (const std::string& written :
         {location.path + "," + index, "\"" + location.path + "\" , " + index}) {
        const IconLocation again = ParseDisplayIcon(written);
        Require(again.path == location.path && again.index == location.index);
    }
}

// Bytes below the table's size stand for pieces that matter to the parsers,
// so that short inputs reach quoted paths, indices and known folders.
std::string Expand(const std::string& bytes) {
    static const char* const kPieces[] = {
        "\"",
        ",",
        " ",
        "\t",
        "-",
        "0",
        "9",
        "2147483648",
        "C:\\",
        "\\",
        ".exe",
        ";",
        "C:\\Windows\\System32",
        "cmd",
        "\\\\server\\share\\",
        "%SystemRoot%",
    };
    constexpr std::size_t kPieceCount = sizeof kPieces / sizeof kPieces[0];
    std::string text;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < kPieceCount) {
            text += kPieces[byte];
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    FakeProgramSearch search;
    if (input.ConsumeBool()) {
        search.mapFrom = "C:\\Windows\\System32\\";
        search.mapTo = "C:\\Windows\\Sysnative\\";
    }
    const std::uint32_t fileChoices = input.ConsumeIntegral<std::uint32_t>();
    search.path = Expand(input.ConsumeRandomLengthString(40));
    const std::string command = Expand(input.ConsumeRemainingBytesAsString());

    const std::vector<std::string> candidates = ProgramCandidates(command);
    CheckCandidates(command, candidates);

    // Each candidate may exist as written (relative ones too, as planted
    // files would), with ".exe", or in the system folder or its 64-bit twin.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::string& candidate = candidates[i];
        switch ((fileChoices >> (2 * (i % 16))) & 3) {
            case 0: search.AddFile(candidate); break;
            case 1: search.AddFile(candidate + ".exe"); break;
            case 2: search.AddFile("C:\\Windows\\System32\\" + candidate + ".exe"); break;
            default: search.AddFile("C:\\Windows\\Sysnative\\" + candidate); break;
        }
    }
    const ProgramLookup lookup = LookUpCommandProgram(command, search);
    CheckLookup(lookup, candidates, search);

    CheckIconLocation(command);
    CheckIconLocation(search.path);
    return 0;
}
