// One call of the arm builder: the arm's working set, the state of the kerb
// radius searches and the steps, in the order DisegnaRamo runs them. Each step
// is defined in the file of its own part of the arm.
#pragma once

#include "data/pagine.h"
#include "platform/cad/entity.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace anulo::motore {

// An early end whose message the user has already seen.
struct UscitaAnticipata {};

// The passes one side's radius search may take: enough for a search from the
// largest radius the page accepts down to the 4 m floor in coarse steps.
inline constexpr int kMassimoPassateCordolo = 3000;

class CostruzioneRamo {
public:
    CostruzioneRamo(int ramo, PaginaRami& pagina) : N(ramo), pagina(pagina) {}

    // Steps 1 to 14; an early end leaves by UscitaAnticipata, ErroreHost or
    // ErroreCalcolo, and the caller then runs ChiudiInAnticipo.
    void Esegui();
    void ChiudiInAnticipo();
    // Tells the designer which part of the arm a failing step left undrawn.
    void AvvisaParteMancante();

private:
    // The steps.
    void InizioRamo();
    void EtichetteRamo();
    void QuoteAccesso();
    void BaseIsola();
    void DisegnaIngresso();
    void DisegnaUscita();
    void RaccordiIsola();
    void Banchine();
    void Visibilita();
    void LineeCorsieIngresso() { LineeCorsie(true); }
    void LineeCorsieUscita() { LineeCorsie(false); }
    void CalcoloAngoloConflitto();
    void CostruzioneAngoloBeta();
    void ValoriAssestati();
    void FineRamo();

    // Island edge and nose of one side, at the end of its kerb step.
    void BordoIsola(bool ingresso);
    void LineeCorsie(bool ingresso);
    void MetaBeta(bool ingresso);
    // The island outline removed after a fillet that cannot be made.
    void AbbandonaIsola();
    // A construction entity: tagged, yet removed by an early end.
    template <class T> T Costruzione(T entita) {
        Nuova(entita);
        MarcaSenzaLayer(entita);
        return entita;
    }
    void MarcaSenzaLayer(cad::Entity& entita);

    // Kerb work of the entry and exit steps.
    enum class Esito { Riprova, Prosegui };
    void Cordolo(bool ingresso);
    Esito PassataCordolo(bool ingresso);
    void Riduci(bool ingresso);
    Esito ChiudiRiduzione(bool ingresso);
    void Aumenta(bool ingresso);
    Esito ChiudiAumento(bool ingresso);
    double& Raggio(bool ingresso);
    void Nota(bool ingresso);
    void Avviso(bool ingresso, bool troppoGrande);
    [[noreturn]] void Pavimento(bool ingresso);
    [[noreturn]] void NessunRaggio(bool ingresso);

    // Entities made and not yet tagged: an early end removes them, so nothing
    // untagged stays in the user's drawing.
    template <class T> T Nuova(T entita) {
        nonMarcate_.push_back(entita);
        return entita;
    }
    void MarcaInLayer(cad::Entity& entita, const char* nomeLayer);
    // Deletes the entity and empties its slot.
    template <class T> void Elimina(T& entita) {
        entita.Delete();
        Dimentica(entita);
        entita = T{};
    }
    void Dimentica(const cad::Entity& entita);

    const int N;
    PaginaRami& pagina;
    // What the step now running draws (one of the texts' parts), for a refusal.
    const char* parteInCorso = nullptr;

    // Working set.
    cad::Line approccio;    // from the axis end, entry side
    cad::Line stradaUscita; // from the axis end, exit side
    cad::Point angoloIsolaIngresso, angoloIsolaUscita;
    cad::Arc arcoBaseIsola, arcoBaseIsolaEsterno;
    cad::Point centroIngresso, centroUscita; // Ci, Co
    cad::Arc arcoCordoloIngresso, arcoSvasaturaIngresso;
    cad::Line lineaCentroIngresso; // Ci to the ring centre; the shoulder step uses it
    cad::Arc arcoCordoloUscita, arcoSvasaturaUscita;
    cad::Line lineaLavoro; // the width line of the side being drawn
    cad::Arc arcoLocalizza1, arcoLocalizza2;
    cad::Line lineaAdatta1, lineaAdatta2;
    // Island edges and noses; the visibility step reads the two kept entry arcs.
    cad::Arc bordoIngressoTenuto, nasoIngressoTenuto;
    cad::Arc offsetNasoIngresso, offsetBordoIngresso, offsetNasoUscita, offsetBordoUscita;
    cad::Arc raccordoPunta, raccordoAngoloIngresso, raccordoAngoloUscita;

    // Radius search, shared by the entry and the exit.
    const double passoFine = 0.1, passoMedio = 1.0, passoGrosso = 5.0;
    double passo = 5.0;
    std::int16_t faseRiduzione = 0, faseAumento = 0;
    bool raggioRidotto = false, raggioAumentato = false;
    // The too-big radius before a reduction was held at the 4 m floor: the
    // step back returns there rather than above it.
    std::optional<double> primaDelPavimento;
    // The side's radius as its notice quotes it: the page's box shows only the
    // arm on show, so an arm drawn by a redraw of all arms quotes its own value
    // from before the search (and, after a notice, the radius it settled on).
    double raggioCitato = 0;

    std::vector<cad::Entity> nonMarcate_;
};

} // namespace anulo::motore
