// System libraries load from the system folder, whatever lies beside the
// program. A library that refuses to load and leaves a marker is planted
// beside this test program as shfolder.dll, and the test runs with Wine told to
// prefer native files for shfolder.dll (its registration sets
// WINEDLLOVERRIDES): then Wine's loader, like Windows', takes a library asked
// for by name from the program's folder first. Each case first shows that a
// search by name takes the planted copy, so the test cannot pass for want of
// a plant.

#include "framework/system_library.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "settings/module_paths.h"

namespace {

constexpr char kPlantedLibrary[] = "shfolder.dll";
constexpr char kMarkerSuffix[] = ".loaded";

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string BesideProgram(const std::string& name) { return ModuleFolder() + "\\" + name; }

std::string SystemFolder() {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

std::string LoadedFrom(HMODULE library) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(library, path, MAX_PATH);
    return path;
}

struct PlantCase {
    const char* name;          // the planted file's name
    const char* systemExport;  // an export of the system folder's library of that name, or
                               // null when the system folder has none
};

void PrintTo(const PlantCase& c, std::ostream* out) { *out << c.name; }

const PlantCase kPlants[] = {
    {kPlantedLibrary, "SHGetFolderPathA"},
    {"beside_only.dll", nullptr},
};

class PlantedBesideTheProgram : public testing::TestWithParam<PlantCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Exists(BesideProgram(kPlantedLibrary))) << "the plant is built beside the test";
        if (Planted() != BesideProgram(kPlantedLibrary)) {
            ASSERT_TRUE(
                CopyFileA(BesideProgram(kPlantedLibrary).c_str(), Planted().c_str(), FALSE));
            copied_ = true;
        }
        DeleteFileA(Marker().c_str());
    }
    void TearDown() override {
        DeleteFileA(Marker().c_str());
        if (copied_) DeleteFileA(Planted().c_str());
    }

    std::string Planted() const { return BesideProgram(GetParam().name); }
    std::string Marker() const { return Planted() + kMarkerSuffix; }

private:
    bool copied_ = false;
};

TEST_P(PlantedBesideTheProgram, IsTakenByNameButNeverByLoadSystemLibrary) {
    const PlantCase& c = GetParam();
    {
        const UniqueLibrary byName(LoadLibraryA(c.name));
        EXPECT_FALSE(byName) << "the plant refuses to load";
        ASSERT_TRUE(Exists(Marker())) << "a search by name did not take the plant";
        DeleteFileA(Marker().c_str());
    }

    const UniqueLibrary library = LoadSystemLibrary(c.name);
    EXPECT_FALSE(Exists(Marker())) << "LoadSystemLibrary took the plant";
    if (!c.systemExport) {
        EXPECT_FALSE(library);
        return;
    }
    ASSERT_TRUE(library);
    EXPECT_EQ(
        lstrcmpiA(LoadedFrom(library.get()).c_str(), (SystemFolder() + "\\" + c.name).c_str()), 0)
        << LoadedFrom(library.get());
    EXPECT_NE(FindExport<FARPROC>(library.get(), c.systemExport), nullptr);
}

INSTANTIATE_TEST_SUITE_P(, PlantedBesideTheProgram, testing::ValuesIn(kPlants),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

TEST(LoadSystemLibrary, AMissingLibraryGivesAnEmptyOwnerAndNoExports) {
    const UniqueLibrary library = LoadSystemLibrary("no such library.dll");
    EXPECT_FALSE(library);
    EXPECT_EQ(FindExport<FARPROC>(library.get(), "DllMain"), nullptr);
}

}  // namespace
