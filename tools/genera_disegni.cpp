// Writes the drawings the program ships, with the built-in host's own DXF writer:
// the system drawing (the program's layers and text style), the give-way triangle
// of the road markings and the host's template drawing.
//
//   genera_disegni <assets folder>
#include "platform/cad/dxf.h"

#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

using namespace cad;

namespace {

struct StratoSistema {
    const char* nome;
    int colore;
    const char* tipoLinea;
    bool acceso;
};

// The fourteen layers of the roundabout: the built edge bright, construction grey
// and dashed, axes dash-dot, the checks (conflict, deflection, visibility) in
// colours of their own, the backup hidden.
const StratoSistema kStrati[] = {
    {"ANULO_CAD_DISEGNO", 7, "Continuous", true},
    {"ANULO_CAD_COSTRUZIONI", 8, "DASHED", true},
    {"ANULO_CAD_ASSI", 1, "CENTER", true},
    {"ANULO_CAD_TESTO", 2, "Continuous", true},
    {"ANULO_CAD_QUOTE", 3, "Continuous", true},
    {"ANULO_CAD_CORSIE", 7, "DASHED", true},
    {"ANULO_CAD_BANCHINA", 9, "Continuous", true},
    {"ANULO_CAD_ANGOLOCONFLITTO", 6, "Continuous", true},
    {"ANULO_CAD_ANGOLOBETA", 5, "Continuous", true},
    {"ANULO_CAD_VISIBILITA", 4, "HIDDEN", true},
    {"ANULO_CAD_RETINO", 8, "Continuous", true},
    {"ANULO_CAD_RETINO_FV", 33, "Continuous", true},
    {"ANULO_CAD_TEMP", 7, "Continuous", true},
    {"ANULO_CAD_BAK", 8, "Continuous", false},
};

Document nuovo(Application& app) {
    Document d = app.Documents().Add();
    d.SetVariable("MEASUREMENT", Value(std::int16_t{1}));
    d.SetVariable("INSUNITS", Value(std::int16_t{6}));
    return d;
}

void disegnoDiSistema(Application& app, const std::filesystem::path& file) {
    Document d = nuovo(app);
    for (const auto& s : kStrati) {
        Layer l = d.Layers().Add(s.nome);
        l.color(s.colore);
        l.Linetype(s.tipoLinea);
        l.LayerOn(s.acceso);
    }
    TextStyle t = d.TextStyles().Add("AnuloCAD");
    t.fontFile("DejaVuSans.ttf");
    t.Width(1.0);
    dxf::write(d, file.string());
}

// Road marking "dare precedenza" (Fig. II 432): base 0.50 m, height 0.60 m. The
// base point is the middle of the base, which lies on the row of triangles; the
// apex points along -Y, so that the insertion's rotation (the direction of the
// entering traffic less 90 degrees) turns it towards the approaching driver.
void triangoloPrecedenza(Application& app, const std::filesystem::path& file) {
    Document d = nuovo(app);
    Block ms = d.ModelSpace();
    const Point a{-0.25, 0, 0}, b{0.25, 0, 0}, apice{0, -0.60, 0};
    std::vector<Entity> contorno{ms.AddLine(a, b), ms.AddLine(b, apice), ms.AddLine(apice, a)};
    Hatch pieno = ms.AddHatch(1, "SOLID", false);
    pieno.AppendOuterLoop(contorno);
    pieno.Evaluate();
    dxf::write(d, file.string());
}

void modello(Application& app, const std::filesystem::path& file) {
    Document d = nuovo(app);
    dxf::write(d, file.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_disegni <cartella assets>\n");
        return 2;
    }
    const std::filesystem::path assets(argv[1]);
    try {
        Application app;
        for (const char* dir : {"Support", "dwg/support", "Dwt"})
            std::filesystem::create_directories(assets / dir);
        disegnoDiSistema(app, assets / "Support" / "_000_AnuloCAD_sys.dxf");
        triangoloPrecedenza(app, assets / "dwg" / "support" /
                                     "6DARE PRECEDENZA - Fig.II 432C Art.144.dxf");
        modello(app, assets / "Dwt" / "AnuloCAD 2014.dxf");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "genera_disegni: %s\n", e.what());
        return 1;
    }
    return 0;
}
