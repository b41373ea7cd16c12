/*
 * Moves an arm by working out two new end points for its axis, B on the ring and A at the far end,
 * and passing them to one closing routine that erases, rebuilds and redraws. Both entry points
 * read the old geometry first, since the closing step erases the arm it is measured on.
 */
#include "engine/varia_asse.h"

#include "data/geometria.h"
#include "data/numeri.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "engine/asse_ramo.h"
#include "engine/cancella_per_pagina.h"
#include "engine/disegna_ramo.h"
#include "engine/strumenti_disegno.h"
#include "engine/testi_motore.h"
#include "platform/os/message_box.h"

#include <stdexcept>

namespace anulo {

using namespace motore;

namespace {

// The step in radians with its sign: "+" and 90 give about 1.571, while "-" or any other text
// gives -1.571.
double Passo(const std::string& segno, double passo) {
    return segno == "+" ? Gtr(passo) : -Gtr(passo);
}

// T1 to T5: the arm erased, its axis rebuilt from A (far end) and B (ring
// point), the arm drawn again, and the outcome shown on the page.
void Chiudi(PaginaRami& pagina, int ramo, const cad::Point& A, const cad::Point& B) {
    auto& s = stato();
    // The arm on show, whose axis the outcome concerns; checked before anything
    // is erased.
    const int k = pagina.lbRamoNum();
    if (k < 1 || k > 7) throw std::out_of_range("lbRamoNum fuori da 1..7");
    CancellaPerPagina(pagina, 10);
    CancellaPerPagina(pagina, ramo);
    RicostruisciAsseRamo(ramo, A.x, A.y, B.x, B.y);
    ImpostaTagRamo(ramo);
    DisegnaRamo(ramo, pagina);

    // The callers clear the flag just before the redraw, so true here was raised by the steps
    // above and not by an earlier command.
    if (s.StatoComando.bParametriErrati) {
        os::messageBox().show(testi::ParametriErratiAsse,
                              os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                              testi::TitoloInformazione);
        pagina.setLbSelRamoVisible(true);
        pagina.setCbAntTOTEnabled(false);
        pagina.setCbAvantiEnabled(false);
        CancellaPerPagina(pagina, ramo);
        // With an empty line stored, a later step on this arm stops at the isErased test.
        s.EntitaRamo.LineaAsseRamo[k] = cad::Line{};
        disegno().Regen(0);
        return;
    }
    pagina.setTesto(CampoRami::tbAsseRamo, TestoNumero(GradiInteri(s.EntitaRamo.LineaAsseRamo[k].Angle())));
}

void ControllaRamo(int ramo) {
    if (ramo < 1 || ramo > 7) throw std::out_of_range("ramo fuori da 1..7");
}

} // namespace

void VariaAngoloRamo(PaginaRami& pagina, int ramo, const std::string& segno, double passo) {
    ControllaRamo(ramo);
    auto& s = stato();
    const cad::Line asse = s.EntitaRamo.LineaAsseRamo[ramo];
    if (asse.isErased()) return; // no axis, or one erased since
    s.StatoComando.bParametriErrati = false;
    // The start point is the pivot and stays put; only the far end moves. An axis of length 20 at
    // 0 degrees, turned by "+" 90, ends 20 units straight above B.
    const cad::Point B = asse.StartPoint();
    const double a = asse.Angle() + Passo(segno, passo);
    const cad::Point A = utilita().PolarPoint(B, a, asse.Length());
    Chiudi(pagina, ramo, A, B);
}

void RuotaRamo(PaginaRami& pagina, int ramo, const std::string& segno, double passo) {
    ControllaRamo(ramo);
    auto& s = stato();
    const cad::Line asse = s.EntitaRamo.LineaAsseRamo[ramo];
    if (asse.isErased()) return; // no axis, or one erased since
    s.StatoComando.bParametriErrati = false;
    const cad::Line radiale = s.EntitaRamo.LineaRadialeRamo[ramo];
    // The skew is kept as a difference of angles: with the axis at 50 degrees and the radial line
    // at 40 it is 10, so a step of "+" 5 puts them at 55 and 45.
    const double sghembo = asse.Angle() - radiale.Angle();
    const double L = asse.Length();
    const double r = radiale.Angle() + Passo(segno, passo);
    const cad::Point C = s.EntitaAnello.CerchioEsterno.Center();
    cad::Utility u = utilita();
    const cad::Point B = u.PolarPoint(C, r, radiale.Length());
    const cad::Point A = u.PolarPoint(B, r + sghembo, L);
    Chiudi(pagina, ramo, A, B);
}

} // namespace anulo
