#include "inventory/registration_reader.h"

#include "registry/key_walk.h"

namespace {

// An opened branch and the names of its subkeys.
struct OpenedSource {
    UninstallSource source;
    OpenedKey branch;
    std::vector<KeyName> names;
};

}  // namespace

void ReadRegistrations(KeyStore& store, const std::vector<UninstallSource>& sources,
                       const RegistrationObserver& observer) {
    std::vector<OpenedSource> opened;
    std::size_t total = 0;
    for (const UninstallSource& source : sources) {
        OpenedKey branch(store, source.root, kUninstallBranchName, source.view);
        if (!branch) continue;
        std::vector<KeyName> names;
        EnumerateSubkeys(store, branch.Get(), [&names](const KeyName& name) {
            if (IsAddressableKeyName(name)) names.push_back(name);
            return true;
        });
        total += names.size();
        opened.push_back({source, std::move(branch), std::move(names)});
    }
    if (observer.onTotal) observer.onTotal(total);

    std::size_t done = 0;
    for (const OpenedSource& source : opened) {
        for (const KeyName& name : source.names) {
            UninstallEntry entry = ReadUninstallEntry(store, source.branch.Get(), source.source, name);
            ++done;
            if (observer.onEntry) observer.onEntry(std::move(entry), done);
        }
    }
}
