// The program's Windows-style paths resolved below the installation folder
// without regard to letter case.
#include "platform/os/paths.h"

#include "support/esegui_comando.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace os;
namespace fs = std::filesystem;

namespace {

fs::path cartellaProva(const std::string& nome) {
    return prova::cartellaVuota("test_os/" + nome);
}

// Parent folders are made first because ofstream creates only the file, never the folders above
// it.
void tocca(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

} // namespace

TEST(Percorsi, ComponentiSenzaRiguardoAlleMaiuscole) {
    const fs::path base = cartellaProva("percorsi");
    tocca(base / "Support" / "default3.anu");
    tocca(base / "dwg" / "Segnali" / "1DARE.dxf");
    fs::create_directories(base / "Tmp");
    tocca(base / "doppio" / "a.txt");
    // Differs from the file above only in case, so the test needs a file system that keeps the two
    // apart; on one that ignores case there would be a single file.
    tocca(base / "doppio" / "A.txt");
    const std::string b = base.string();

    struct Caso {
        const char* programma;
        fs::path atteso;
    };
    // Each component is matched against the disk, and what is not found keeps its spelling: in
    // tmp\TEMP_.anu the folder becomes Tmp while the new file stays TEMP_.anu. In
    // support\..\TMP\.\a the first two components cancel out, TMP becomes Tmp and the dot
    // disappears. For Doppio\a.TXT neither file matches exactly, and A.txt comes first because
    // capitals sort before small letters.
    const Caso casi[] = {
        {"Support\\default3.anu", base / "Support" / "default3.anu"},
        {"support\\DEFAULT3.ANU", base / "Support" / "default3.anu"},
        {"SUPPORT/default3.anu", base / "Support" / "default3.anu"},
        {"DWG\\segnali\\1dare.DXF", base / "dwg" / "Segnali" / "1DARE.dxf"},
        {"tmp\\TEMP_.anu", base / "Tmp" / "TEMP_.anu"},              // new file: name as written
        {"Nuova\\Sotto\\x.anu", base / "Nuova" / "Sotto" / "x.anu"}, // nothing exists: as written
        {"support\\..\\TMP\\.\\a", base / "Tmp" / "a"},
        {"doppio\\A.txt", base / "doppio" / "A.txt"}, // the exact name wins over another case
        {"Doppio\\a.TXT", base / "doppio" / "A.txt"}, // else the first in name order
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.programma);
        // Compared as paths, component by component, so a doubled separator in the result would
        // not count as a difference.
        EXPECT_EQ(fs::path(nativePath(c.programma, b)), c.atteso);
        // A base folder with a trailing slash must lead to the same file.
        EXPECT_EQ(fs::path(nativePath(c.programma, b + "/")), c.atteso);
    }
    // An absolute path with the program's separators and the wrong case.
    EXPECT_EQ(fs::path(nativePath(b + "\\SUPPORT\\Default3.anu")),
              base / "Support" / "default3.anu");
}

TEST(Percorsi, CartellaDiInstallazione) {
    const fs::path base = cartellaProva("installazione");
    tocca(base / "Support" / "default4.anu");
    setInstallationFolder(base.string() + "/");
    // The folder was set with a trailing slash and is given back without it.
    EXPECT_EQ(installationFolder(), base.string());
    // With no base argument, nativePath resolves below the folder set above.
    EXPECT_EQ(fs::path(nativePath("SUPPORT\\default4.anu")), base / "Support" / "default4.anu");
    setInstallationFolder("");
    EXPECT_NE(installationFolder(), "");
}

TEST(Percorsi, DisegniDwgEDwtDiventanoDxf) {
    const fs::path base = cartellaProva("disegni");
    tocca(base / "Support" / "_000_AnuloCAD_sys.dxf");
    tocca(base / "Dwt" / "AnuloCAD 2014.dxf");
    // Ends in a backslash on purpose: the paths below mix the native separators of the base with
    // the program's own.
    const std::string b = base.string() + "\\";
    struct Caso {
        std::string programma;
        fs::path atteso;
    };
    // Only .dxf files exist on disk. A .dwg or .Dwt ending is exchanged for .dxf, and folder case
    // is still corrected: support\_000_AnuloCAD_sys.dwg gives Support/_000_AnuloCAD_sys.dxf. The
    // ending must match whole, so x.dwgz stays as it is.
    const Caso casi[] = {
        {b + "support\\_000_AnuloCAD_sys.dwg", base / "Support" / "_000_AnuloCAD_sys.dxf"},
        {b + "Dwt\\AnuloCAD 2014.Dwt", base / "Dwt" / "AnuloCAD 2014.dxf"},
        {b + "Support\\default3.anu",
         base / "Support" / "default3.anu"}, // not a drawing: unchanged
        {b + "x.dwgz", base / "x.dwgz"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.programma);
        EXPECT_EQ(fs::path(nativeDrawingPath(c.programma)), c.atteso);
    }
}

TEST(Percorsi, EseguibiliSenzaSuffissoExe) {
    const fs::path base = cartellaProva("eseguibili");
    tocca(base / "AnuloCAD 2014");
    tocca(base / "Exe" / "Qv_2014");
    tocca(base / "Exe" / "QV_BRV10");
    const std::string b = base.string() + "/";
    struct Caso {
        std::string programma;
        fs::path atteso;
    };
    // The suffix is dropped in any case and the rest is matched against the disk: qv_2014.EXE
    // loses .EXE, then finds Qv_2014. In Exe/.Exe nothing would remain of the name, so it is kept;
    // in Exe.Exe/Qv_2013 the suffix belongs to the folder and stays.
    const Caso casi[] = {
        {b + "AnuloCAD 2014.Exe", base / "AnuloCAD 2014"},
        {b + "Exe/Qv_2014.Exe", base / "Exe" / "Qv_2014"},
        {b + "exe\\QV_BRV10.exe", base / "Exe" / "QV_BRV10"},  // folder case, lower suffix
        {b + "Exe/qv_2014.EXE", base / "Exe" / "Qv_2014"},     // name case
        {b + "Exe/Qv_2014", base / "Exe" / "Qv_2014"},         // already native
        {b + "Exe/.Exe", base / "Exe" / ".Exe"},               // a name, not a suffix
        {b + "Exe.Exe/Qv_2013", base / "Exe.Exe" / "Qv_2013"}, // only the file's own suffix
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.programma);
        EXPECT_EQ(fs::path(nativeExecutablePath(c.programma)), c.atteso);
    }
}
