// Natively the contract tests run over the in-memory store alone.

#include "tests/registry/registry_fixture.h"

std::vector<RegistryFixtureKind> RegistryFixtures() {
    return {{"Memory", [] { return MakeMemoryFixture(false); }},
            {"MemoryWow64", [] { return MakeMemoryFixture(true); }}};
}

std::vector<RegistryFixtureKind> Wow64RegistryFixtures() { return {}; }
