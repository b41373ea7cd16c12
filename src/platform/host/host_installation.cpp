/*
 * Brings the host's keys into the registry in two steps. First the installation's file is opened
 * as a registry of its own and its release key is copied, key by key, into the machine hive; then
 * the user's keys are written if the release key has no "CurVer". A missing file or one without
 * the product key is noted as a problem and the second step still runs, while a RegistryError ends
 * the whole call.
 */
#include "platform/host/host_installation.h"

#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/registry.h"

#include <QString>

#include <filesystem>

namespace host {

namespace {

namespace fs = std::filesystem;
using os::Hive;

void put(os::Registry& reg, const std::string& key, const std::string& name,
         const os::RegistryValue& v) {
    switch (v.kind) {
    case os::RegistryValue::Kind::Text:
        reg.writeText(Hive::LocalMachine, key, name, v.text);
        break;
    case os::RegistryValue::Kind::Number:
        reg.writeNumber(Hive::LocalMachine, key, name, v.number);
        break;
    case os::RegistryValue::Kind::Raw:
        reg.writeRaw(Hive::LocalMachine, key, name, v.rawType, v.bytes);
        break;
    }
}

// Registry names do not distinguish letter case, so neither does this test.
bool sameName(const std::string& a, const char* b) {
    return QString::fromStdString(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// The key and the keys below it, value by value; only what differs is written.
// The host's folder is the one the installation runs from: the file holds the
// folder it was made in, which a copied or moved installation no longer is.
void copyMachineKey(const os::Registry& from, os::Registry& to, const std::string& key,
                    const std::string& hostFolder) {
    // Writing values is what otherwise brings a key into being here; one with no values needs its
    // own call, or it would be lost in the copy.
    if (from.valueNames(Hive::LocalMachine, key).empty()) to.createKey(Hive::LocalMachine, key);
    for (const auto& name : from.valueNames(Hive::LocalMachine, key)) {
        auto v = from.read(Hive::LocalMachine, key, name);
        // Only the product key's own "InstallDir" is replaced; a value of that name in another key
        // is copied as it stands. The value is reset first, so nothing of what the file held
        // remains.
        if (v && sameName(key, kHostProductKey) && sameName(name, "InstallDir")) {
            *v = {};
            v->text = hostFolder;
        }
        // Compared after the replacement above, so an unchanged installation writes nothing at the
        // next start. Values and keys found only in the registry are left alone, as nothing is
        // deleted.
        const auto old = to.read(Hive::LocalMachine, key, name);
        if (v && (!old || *v != *old)) put(to, key, name, *v);
    }
    for (const auto& sub : from.subKeys(Hive::LocalMachine, key))
        copyMachineKey(from, to, key + "\\" + sub, hostFolder);
}

// What the host writes for a user at its first run; "CurVer" last, so that a
// run stopped half-way is done again at the next start.
void writeUserKeys(os::Registry& reg) {
    const std::string user = hostUserFolder();
    const std::string product = kHostProductKey;
    const std::string profiles = product + "\\Profiles";
    // The unnamed value of "Profiles" gives the profile in use. If there is one already, perhaps
    // written by a run that stopped before "CurVer", it is kept.
    if (!reg.read(Hive::CurrentUser, profiles, "")) {
        reg.writeText(Hive::CurrentUser, profiles, "", kHostFirstProfile);
        reg.createKey(Hive::CurrentUser, profiles + "\\" + kHostFirstProfile);
    }
    reg.writeText(Hive::CurrentUser, product + "\\FixedProfile\\General", "ProfileStorage",
                  user + "Support/Profiles/FixedProfile.aws");
    reg.writeText(Hive::CurrentUser, product, "RoamableRootFolder", user);
    reg.writeText(Hive::CurrentUser, product, "LocalRootFolder", user);
    // With an error code, a folder that cannot be made does not throw, and "CurVer" is still
    // written.
    std::error_code ec;
    fs::create_directories(fs::path(user) / "Support", ec);
    reg.writeText(Hive::CurrentUser, kHostReleaseKey, "CurVer", kHostVersion);
}

} // namespace

std::string hostUserFolder() {
    // The separator is added by hand because a joined path does not end with one, and
    // writeUserKeys appends "Support/..." directly.
    return (fs::path(os::configFolder()) / "CAD integrato").string() + "/";
}

InstallationRecord recordInstallation(const std::string& installationFolder) {
    InstallationRecord r;
    const std::string file = (fs::path(installationFolder) / kMachineKeysFile).string();
    try {
        os::Registry& reg = os::registry();
        if (!os::fileExists(file)) {
            r.problem = "Il file \"" + file + "\" del CAD integrato non è stato trovato.";
        } else {
            const os::Registry machine(file);
            // Checked before copying, so a file of some other kind leaves the registry untouched.
            if (!machine.keyExists(Hive::LocalMachine, kHostProductKey)) {
                r.problem = "Il file \"" + file + "\" non contiene le chiavi del CAD integrato.";
            } else {
                // lexically_normal() resolves ".." but keeps a final separator, and such a path
                // has no file name. "/opt/anulo/" therefore goes through parent_path() to
                // "/opt/anulo", and both spellings give "/opt/anulo/CAD integrato/". Without this
                // the two would differ and the value would be rewritten.
                const fs::path folder = fs::absolute(installationFolder).lexically_normal();
                const std::string hostFolder =
                    (folder.has_filename() ? folder : folder.parent_path()).string() + "/" +
                    kHostFolder + "/";
                copyMachineKey(machine, reg, kHostReleaseKey, hostFolder);
                r.machineKeys = true;
            }
        }
        if (reg.readText(Hive::CurrentUser, kHostReleaseKey, "CurVer").empty()) {
            writeUserKeys(reg);
            r.userKeysWritten = true;
        }
    } catch (const os::RegistryError& e) {
        // The flags set before the exception stay: machineKeys may be true along with a problem
        // when only the user's keys failed.
        r.problem = e.what();
    }
    return r;
}

InstallationRecord recordInstallation() {
    return recordInstallation(os::installationFolder());
}

} // namespace host
